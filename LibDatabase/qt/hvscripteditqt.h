#ifndef HVSCRIPTEDITQT_H
#define HVSCRIPTEDITQT_H

#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/qt/hvdefeditqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDBObject;
class HVLineEditQt;
class HVTextBrowserQt;
class HVTextEditQt;
class QFrame;
class QLabel;

// Shows or edits one JavaScript script of a record: its name, shortcut and
// text, with the error of its last run. In edit mode Ok stores the working
// copy into the record's script (or appends a new one), trusts a changed
// text, and saves the step "Edit Script"; the test build only checks the
// syntax and runs nothing. In view mode the fields are disabled and only
// Close is offered. The result is HVErrC_ok after Ok, HVErrC_okCancel else.
class HVScriptEditQt : public HVDefEditQt {
    Q_OBJECT

public:
    // Edit mode: the record's own script at that index, a new one when the
    // index is negative. View mode: the script at that index of the record's spec.
    static int open(HVDatabase* database, HVDBObject* object, int scriptIndex, bool editable, QWidget* parent);

    HVScriptEditQt(HVDatabase* database, HVDBObject* owner, HVDBScript* script, bool editable, QWidget* parent);
    ~HVScriptEditQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    void set_up(bool again);

    const HVDBScript& working_script() const { return m_script; }

    HVScriptEditQt(const HVScriptEditQt&) = delete;
    HVScriptEditQt& operator=(const HVScriptEditQt&) = delete;

public slots:
    void ok_pressed() override;
    void cancel_pressed() override;
    void build_pressed() override;
    void edit_pressed() override;

private:
    void build_form();
    void show_error_text(const std::string& text);
    int store();

    HVDBObject* m_owner;
    HVDBScript* m_target;
    HVDBScript m_script;
    bool m_editable;

    HVButtonBoxQt* m_topBox;
    QFrame* m_mainFrame;
    QLabel* m_nameLabel;
    HVLineEditQt* m_nameField;
    QLabel* m_shortcutLabel;
    HVLineEditQt* m_shortcutField;
    HVTextEditQt* m_scriptField;
    HVTextBrowserQt* m_errorText;
    HVButtonBoxQt* m_bottomBox;
};

#endif
