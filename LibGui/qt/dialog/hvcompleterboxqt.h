#ifndef HVCOMPLETERBOXQT_H
#define HVCOMPLETERBOXQT_H

#include "LibGui/qt/widget/hvcompleterqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QString>

#include <iosfwd>
#include <string>
#include <vector>

class QFrame;
class HVButtonBoxQt;
class HVLabelQt;
class HVLineEditQt;
class HVTreeWidgetQt;

// Completion in a window of its own: a field and the choices that match what
// is typed; a row or Ok hands the value back through selected(string), Cancel
// the text it opened with. Modeless; it deletes itself when it closes.
class HVCompleterBoxQt : public HVDialogQt {
    Q_OBJECT

public:
    HVCompleterBoxQt(const std::string& title, const std::string& text, const HVCompleterQt& completer,
                     const std::string& slot, QObject* receiver);
    ~HVCompleterBoxQt() override;

    static int open(const std::string& title, const std::string& text, const HVCompleterQt& completer,
                    const std::string& slot, QObject* receiver);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    const std::vector<std::string>& matches() const { return m_matches; }
    HVLineEditQt* text_field() const { return m_textField; }
    HVTreeWidgetQt* list() const { return m_list; }
    HVLabelQt* title_label() const { return m_titleLabel; }

signals:
    void selected(string value);

public slots:
    void list_selected();
    void ok_pressed();
    void cancel_pressed();
    void text_changed(QString text);

private:
    void build_widgets();
    void finish(const std::string& value, int result);

    std::string m_openingText;
    HVCompleterQt m_completer;
    std::vector<std::string> m_matches;
    QFrame* m_mainFrame;
    HVLabelQt* m_titleLabel;
    HVLineEditQt* m_textField;
    HVTreeWidgetQt* m_list;
    HVButtonBoxQt* m_mButtonBox;
    HVButtonBoxQt* m_buttonBox;
};

#endif
