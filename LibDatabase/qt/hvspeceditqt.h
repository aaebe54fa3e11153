#ifndef HVSPECEDITQT_H
#define HVSPECEDITQT_H

#include "LibDatabase/qt/hvdefeditqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <iosfwd>
#include <set>
#include <string>

class HVButtonBoxQt;
class HVLineEditQt;
class HVObjectSpec;
class HVTextEditQt;
class QFrame;
class QLabel;

// The editor of one object spec: its name and its definition text. The spec
// is locked and backed up while the dialog is open; Ok builds it and commits
// "Edit objectspec" (a new name is carried into the other specs' references),
// Cancel restores it, or deletes it again when the dialog made it. The result
// is the spec's id after Ok, -1 after Cancel.
class HVSpecEditQt : public HVDefEditQt {
    Q_OBJECT

public:
    // specId >= 0 edits that spec; otherwise a new spec, or a copy of
    // copyFromId (named after it with "Copy") when that is not negative.
    static int open(HVDatabase* database, int specId, int copyFromId, HVSlotQt callback, QWidget* parent);

    HVSpecEditQt(HVDatabase* database, HVObjectSpec* spec, QWidget* parent);
    ~HVSpecEditQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    void set_up(bool again);
    int test_build();

    const std::string& working_name() const { return m_name; }
    const std::string& working_text() const { return m_text; }

    HVSpecEditQt(const HVSpecEditQt&) = delete;
    HVSpecEditQt& operator=(const HVSpecEditQt&) = delete;

public slots:
    void on_specNameField_textChanged(QString text);
    void on_specDetails_textChanged();
    void ok_pressed() override;
    void cancel_pressed() override;
    void confirm_cancel(string answer);
    void build_pressed() override;
    void edit_pressed() override;

private:
    void build_form();
    // Empty, or the name of another spec: the reason, else empty.
    std::string name_problem() const;
    int commit();
    int rename_references(const std::string& oldName);
    void trust_new_scripts() const;

    HVObjectSpec* m_spec;
    std::string m_name;
    std::string m_text;
    // The spec's script texts when the dialog opened.
    std::set<std::string> m_scriptsAtOpen;

    HVButtonBoxQt* m_topBox;
    QFrame* m_editFrame;
    QLabel* m_nameLabel;
    HVLineEditQt* m_nameField;
    HVTextEditQt* m_details;
    HVButtonBoxQt* m_bottomBox;
};

#endif
