#ifndef HVFORMITEMQTIMPL_H
#define HVFORMITEMQTIMPL_H

#include "LibGui/qt/widget/hvcompleterqt.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <string>
#include <vector>

// The private record of a form item, shared by its source files.
struct HVFormItemQtImpl {
    int m_dataType = HVFormItemQt::TypeText;
    std::string m_label;
    std::string m_value;
    int m_id = 0;
    HVCompleterQt m_completer{nullptr};
    bool m_isFile = true;
    std::string m_pathFilter;
    std::string m_pathStartDir;
    std::vector<std::string> m_choice;
    int m_fieldWidth = 100;
    int m_fieldHeight = -1;
    bool m_signalFinalEdit = false;
    // Guarded: a widget may go with its parent before the item goes.
    QPointer<QLabel> m_labelWidget;
    QPointer<HVLineEditQt> m_lineEdit;
    QPointer<QComboBox> m_comboBox;
    QPointer<QCheckBox> m_checkBox;
    QPointer<QPushButton> m_browseButton;
    QPointer<QLabel> m_valueLabel;
    QPointer<QWidget> m_owner;
};

#endif
