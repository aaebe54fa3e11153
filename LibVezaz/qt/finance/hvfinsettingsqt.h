#ifndef HVFINSETTINGSQT_H
#define HVFINSETTINGSQT_H

#include "LibGui/qt/form/hvsettingsformqt.h"

#include <iosfwd>

class HVComboBoxQt;
class HVScrollAreaQt;
class HVVezaz;
class QCheckBox;
class QFrame;
class QGroupBox;
class QVBoxLayout;
class QWidget;

// The finance page of the settings dialog: the narrow statement window, the
// account and budget trees and the breakdown of a budget's display. The
// values live with the finance data of the database file; Ok stores those
// that changed as one undo step, Cancel nothing.
class HVFinSettingsQt : public HVSettingsFormQt {
    Q_OBJECT

public:
    HVFinSettingsQt(HVVezaz* vezaz, QWidget* parent);
    ~HVFinSettingsQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply_settings() override;

    HVFinSettingsQt(const HVFinSettingsQt&) = delete;
    HVFinSettingsQt& operator=(const HVFinSettingsQt&) = delete;

private:
    void setup_ui();

    HVVezaz* m_vezaz;

    QVBoxLayout* verticalLayout_3;
    HVScrollAreaQt* scrollArea;
    QWidget* scrollWidget;
    QVBoxLayout* verticalLayout_2;
    QFrame* mainFrame;
    QVBoxLayout* verticalLayout_4;
    QCheckBox* narrowCheckbox;
    QCheckBox* accountTreeCheckbox;
    QCheckBox* budgetTreeCheckbox;
    QGroupBox* breakdownGroup;
    QVBoxLayout* verticalLayout;
    HVComboBoxQt* breakdownCombo;
};

#endif
