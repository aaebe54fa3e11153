// Showing or editing one script of a record, with the error of its last run.
#include "LibDatabase/qt/hvscripteditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/script/hvscripttrust.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScriptEngine>
#include <QScriptSyntaxCheckResult>
#include <QVBoxLayout>

#include <memory>

namespace {

// The script the dialog opens on: the record's own in edit mode (none for a
// new one), its spec's in view mode; null with a failing status when missing.
HVDBScript* script_to_show(HVDatabase* database, HVDBObject* object, int scriptIndex, bool editable,
                           int& status) {
    status = HVErrC_ok;
    if (editable && scriptIndex < 0) return nullptr;
    const HVDBObject* holder = object;
    if (!editable) {
        holder = database->find_object_spec(object->spec_id());
        if (holder == nullptr) {
            status = report_error(HVErrC_NullPointer, HV_LOCATION, "%s", "Could not locate the object spec.");
            return nullptr;
        }
    }
    HVDBScript* script = holder->script_at(scriptIndex);
    if (script == nullptr)
        status = report_error(HVErrC_NullPointer, HV_LOCATION, "%s", "Could not locate the numbered script.");
    return script;
}

}  // namespace

int HVScriptEditQt::open(HVDatabase* database, HVDBObject* object, int scriptIndex, bool editable,
                         QWidget* parent) {
    // An edit of the record under way would commit or restore over the script.
    if (editable && object->is_locked())
        return report_user_error(HVErrC_ObjectLocked, HV_LOCATION, "%s", "Finish or cancel the open edit first.");
    int status = HVErrC_ok;
    HVDBScript* script = script_to_show(database, object, scriptIndex, editable, status);
    if (is_error(status)) return trace_error(HV_LOCATION);
    if (is_error(run_dialog(new HVScriptEditQt(database, object, script, editable, parent))))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

HVScriptEditQt::HVScriptEditQt(HVDatabase* database, HVDBObject* owner, HVDBScript* script, bool editable,
                               QWidget* parent)
    : HVDefEditQt(database, parent), m_owner(owner), m_target(script), m_editable(editable) {
    build_form();
    set_up(false);
    if (script) m_script = *script;
}

HVScriptEditQt::~HVScriptEditQt() = default;

void HVScriptEditQt::build_form() {
    setObjectName("HVScriptEditQt");
    setWindowTitle("Script Edit");
    resize(593, 634);
    auto* layout = new QVBoxLayout(this);
    m_topBox = new_raised_button_box(this, "mButtonBox");
    layout->addWidget(m_topBox);
    m_mainFrame = new_raised_frame(this, "mainFrame");
    auto* frameLayout = new QVBoxLayout(m_mainFrame);
    auto* nameRow = new QHBoxLayout();
    nameRow->setContentsMargins(5, 5, 5, 5);
    m_nameLabel = new_field_label(m_mainFrame, "nameLabel", "Name");
    nameRow->addWidget(m_nameLabel);
    m_nameField = new_field(m_mainFrame, "nameField", "The name of the script.");
    nameRow->addWidget(m_nameField);
    m_shortcutLabel = new_field_label(m_mainFrame, "shortcutLabel", "Shortcut");
    nameRow->addWidget(m_shortcutLabel);
    m_shortcutField = new_field(m_mainFrame, "shortcutField", "The shortcut to use for the script.");
    m_shortcutField->setMaximumWidth(60);
    m_shortcutField->setMaxLength(10);
    nameRow->addWidget(m_shortcutField);
    frameLayout->addLayout(nameRow);
    m_scriptField = new_text_box(m_mainFrame, "scriptField", "The actual text of the script.", false);
    frameLayout->addWidget(m_scriptField, 1);
    m_errorText = new HVTextBrowserQt(m_mainFrame);
    m_errorText->setObjectName("errorText");
    m_errorText->setToolTip("Any errors reported about the script.");
    m_errorText->hide();
    frameLayout->addWidget(m_errorText);
    layout->addWidget(m_mainFrame, 1);
    m_bottomBox = new_raised_button_box(this, "buttonBox");
    layout->addWidget(m_bottomBox);
    // The working copy follows the typing, so that a refresh shows it again.
    connect(m_nameField, &QLineEdit::textChanged,
            [this](const QString& text) { m_script.set_name(text.toStdString()); });
    connect(m_shortcutField, &QLineEdit::textChanged,
            [this](const QString& text) { m_script.set_shortcut(text.toStdString()); });
    connect(m_scriptField, &QTextEdit::textChanged,
            [this] { m_script.set_script(m_scriptField->toPlainText().toStdString()); });
}

void HVScriptEditQt::set_up(bool again) {
    link_bars(m_topBox, m_bottomBox, again);
    if (m_editable) {
        add_ok_cancel(m_bottomBox);
        add_build_and_external(m_bottomBox);
    } else {
        m_bottomBox->add_close_button_connected(this, &HVScriptEditQt::cancel_pressed, "Close this window.", false);
        m_nameField->setEnabled(false);
        m_shortcutField->setEnabled(false);
        m_scriptField->setEnabled(false);
    }
    add_help(m_bottomBox, "vezaz_script.html", "This dialog lets edit a Javascript script.");
    connect_accept_reject();
}

std::ostream& HVScriptEditQt::dump(std::ostream& out, int indent) const {
    {
        HVDump d("HVScriptEditQt", &out, indent);
        d.write_line("Base Class");
    }
    return HVDialogQt::dump(out, indent + 1);
}

int HVScriptEditQt::update_display() {
    m_nameField->set_text(m_script.name(), true, true);
    m_shortcutField->set_text(m_script.shortcut(), true, true);
    if (m_scriptField->toPlainText().toStdString() != m_script.script())
        set_text_quietly(m_scriptField, m_script.script());
    if (m_script.error_text().empty()) show_error_text(std::string());
    else show_error_text("Line " + std::to_string(m_script.error_line()) + ", " + m_script.error_text());
    return HVErrC_ok;
}

// Errors are data: shown as plain text, hidden when there is none.
void HVScriptEditQt::show_error_text(const std::string& text) {
    m_errorText->setPlainText(QString::fromStdString(text));
    m_errorText->setVisible(!text.empty());
}

// Only a syntax check: nothing of the script runs here. An unfinished script
// (an open brace or string) is an error too, though it has no line.
void HVScriptEditQt::build_pressed() {
    if (is_editing_externally() || !m_editable) return;
    std::string text;
    make_quotes_plain(text, m_scriptField->toPlainText().toStdString());
    const QScriptSyntaxCheckResult check = QScriptEngine::checkSyntax(QString::fromStdString(text));
    if (check.state() == QScriptSyntaxCheckResult::Valid) return show_error_text(std::string());
    const std::string message = check.errorMessage().toStdString();
    show_error_text(message.empty() ? "The script is not complete." : message);
}

void HVScriptEditQt::ok_pressed() {
    if (is_editing_externally()) return;
    m_script.set_name(m_nameField->get_text());
    m_script.set_shortcut(m_shortcutField->get_text());
    m_script.set_script(m_scriptField->toPlainText().toStdString());
    m_script.clear_error();
    if (m_editable && slot_step([this] { return store(); }, HV_LOCATION, 2) >= 2) return;
    slot_step([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION, 2);
}

// The script reaches the session file and undo as one step; a text written
// here is the user's own and becomes trusted, an unchanged one keeps its trust.
int HVScriptEditQt::store() {
    const bool changedText = m_target == nullptr || m_target->script() != m_script.script();
    if (m_target) {
        *m_target = m_script;
    } else {
        std::unique_ptr<HVDBScript> added(new HVDBScript(m_script));
        if (is_error(m_owner->add_script(added.get()))) return trace_error(HV_LOCATION);
        m_target = added.release();
    }
    if (changedText && is_error(HVScriptTrust::instance().trust(m_script.script()))) return trace_error(HV_LOCATION);
    m_owner->mark_modified(HV_LOCATION, true);
    if (is_error(m_database->save_changes("Edit Script"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVScriptEditQt::cancel_pressed() {
    if (is_editing_externally()) return;
    slot_step([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION, 2);
}

// The external editor gets the typed text; the typed name and shortcut stay,
// as the working copy follows the typing.
void HVScriptEditQt::edit_pressed() {
    if (!m_editable) return;
    std::string text;
    if (!external_edit(m_owner->id(), m_scriptField->toPlainText().toStdString(), text)) return;
    m_script.set_script(text);
    slot_step([this] { return update_display(); }, HV_LOCATION, 2);
}
