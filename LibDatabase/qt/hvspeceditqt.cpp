// The editor of one object spec: its name and definition, built on Ok with
// renamed references, restored on Cancel.
#include "LibDatabase/qt/hvspeceditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbparser.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/hvnewrecordguard.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/script/hvscripttrust.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <map>
#include <memory>

namespace {

// Edits one object spec, found by id, newly made, or copied under the source's name plus "Copy"; a
// made spec joins the database before its dialog opens. The typed name and text live in m_name and
// m_text. Build and Ok write the text into the spec itself, while the name waits for the commit.
// Ok then builds, checks the name, commits, trusts new scripts and closes, in that order, and a
// failure up to the commit keeps the later steps from running. Cancel asks first and answers
// through confirm_cancel.
HVObjectSpec* spec_to_edit(HVDatabase* database, int specId, int copyFromId, bool& creating, int& status) {
    creating = specId < 0;
    status = HVErrC_ok;
    if (!creating) return database->find_object_spec(specId);
    std::unique_ptr<HVObjectSpec> made;
    if (copyFromId < 0) {
        made.reset(new HVObjectSpec());
    } else if (const HVObjectSpec* source = database->find_object_spec(copyFromId)) {
        made.reset(new HVObjectSpec(*source));
        made->set_name(source->name() + "Copy");
    }
    // An unknown id to copy from ends here with a null spec but an ok status; the caller passes
    // that null on to run_editor with its assertion text.
    if (!made) return nullptr;
    HVObjectSpec* spec = made.release();
    HVNewRecordGuard guard(*database, spec);
    if (is_error(database->specs()->add_objectspec(spec))) {
        status = trace_error(HV_LOCATION);
        return nullptr;
    }
    return spec;
}

}  // namespace

int HVSpecEditQt::open(HVDatabase* database, int specId, int copyFromId, HVSlotQt callback, QWidget* parent) {
    bool creating = false;
    int status = HVErrC_ok;
    HVObjectSpec* spec = spec_to_edit(database, specId, copyFromId, creating, status);
    // Tells a spec that could not be added from one that was not found, which arrives as null.
    if (is_error(status)) return trace_error(HV_LOCATION);
    // The dialog is made through a callable because its constructor reads the spec at once; a null
    // spec has to be caught before the callable runs.
    if (is_error(run_editor(
            database, spec, creating, "Assertion Failed: spec != nullptr",
            [&] { return new HVSpecEditQt(database, spec, parent); }, callback)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

HVSpecEditQt::HVSpecEditQt(HVDatabase* database, HVObjectSpec* spec, QWidget* parent)
    : HVDefEditQt(database, parent), m_spec(spec) {
    // The script texts are noted before the user can change the spec. trust_new_scripts later
    // compares against them to tell which are new.
    for (int i = 0; i < spec->script_count(); ++i) m_scriptsAtOpen.insert(spec->script_at(i)->script());
    build_form();
    set_up(false);
}

HVSpecEditQt::~HVSpecEditQt() = default;

void HVSpecEditQt::build_form() {
    setObjectName("HVSpecEditQt");
    setWindowTitle("Edit Object Spec");
    setWindowIcon(QIcon(":/LibGui/images/32/Edit.png"));
    resize(601, 668);
    auto* layout = new QVBoxLayout(this);
    m_topBox = new_raised_button_box(this, "mButtonBox");
    layout->addWidget(m_topBox);
    m_editFrame = new_raised_frame(this, "editFrame");
    auto* frameLayout = new QVBoxLayout(m_editFrame);
    auto* nameRow = new QHBoxLayout();
    m_nameLabel = new_field_label(m_editFrame, "specNameLabel", "Spec Name");
    nameRow->addWidget(m_nameLabel);
    m_nameField = new_field(m_editFrame, "specNameField", "The name to give to the new spec.");
    nameRow->addWidget(m_nameField);
    frameLayout->addLayout(nameRow);
    m_details = new_text_box(m_editFrame, "specDetails", "The actual details of the spec.", true);
    frameLayout->addWidget(m_details);
    layout->addWidget(m_editFrame, 1);
    layout->addWidget(new_build_box(this, "The results of the build of the script."));
    m_bottomBox = new_raised_button_box(this, "buttonBox");
    layout->addWidget(m_bottomBox);
    // The slots for specNameField and specDetails are found by these object names, which must be
    // set before this call.
    QMetaObject::connectSlotsByName(this);
}

void HVSpecEditQt::set_up(bool again) {
    link_bars(m_topBox, m_bottomBox, again);
    reset_build_state();
    add_ok_cancel(m_bottomBox);
    add_help(m_bottomBox, "vezaz_spec.html", "This dialog lets you edit an object spec.");
    add_build_and_external(m_bottomBox);
    connect_accept_reject();
    // The working copies start from the spec. Calling set_up again takes them from there anew and
    // drops typed text that has not reached the spec.
    m_text = m_spec->text();
    m_name = m_spec->name();
}

std::ostream& HVSpecEditQt::dump(std::ostream& out, int indent) const {
    {
        HVDump d("HVSpecEditQt", &out, indent);
        d.add("m_testResults", m_testResults);
        d.write_line("Base Class");
    }
    return HVDialogQt::dump(out, indent + 1);
}

// The working name and text: at first they are the spec's own, and a later
// refresh must not undo what the user typed.
int HVSpecEditQt::update_display() {
    m_nameField->set_text(m_name, true, true);
    show_working_text(m_details, m_text);
    if (is_error(show_build_results())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVSpecEditQt::on_specNameField_textChanged(QString text) {
    // The spec keeps its old name for now, since the commit needs that name to find the references
    // to it.
    m_name = text.toStdString();
    mark_changed();
}

void HVSpecEditQt::on_specDetails_textChanged() {
    // m_text follows the field at each change, so Build and Ok read it and not the widget.
    make_quotes_plain(m_text, m_details->toPlainText().toStdString());
    mark_changed();
}

int HVSpecEditQt::test_build() {
    // This resolves the spec itself, not m_text, so both callers set the spec's text first. The
    // line that resolve_spec reports goes to run_test_build together with the text box it belongs
    // to.
    return run_test_build([this](int* line) { return m_database->definitions()->resolve_spec(m_spec, line); }, m_details);
}

void HVSpecEditQt::build_pressed() {
    // While the text is open in an external editor, Build, Ok and Cancel do nothing.
    if (is_editing_externally()) return;
    m_spec->set_text(m_text);
    show_build_box(true);
    // A result of 3 or more stops here; a lesser one still has its build results shown.
    if (slot_step([this] { return test_build(); }, HV_LOCATION, 3) >= 3) return;
    slot_step([this] { return show_build_results(); }, HV_LOCATION, 3);
}

// An empty name makes a definitions file unreadable, two specs of one name
// merge when the file is read back, and a name the spec language does not
// take fails the next build.
std::string HVSpecEditQt::name_problem() const {
    // Tested first, so that an empty name gets its own message and not the one about characters.
    if (m_name.empty()) return "The spec needs a name.";
    if (!HVDBParser::is_identifier(m_name))
        return "The \"" + m_name +
               "\" spec name is invalid - It should only contain letters, numbers or the \"_\" character";
    for (int i = 0; i < m_database->specs()->object_spec_count(); ++i) {
        const HVObjectSpec* other = m_database->specs()->object_spec_at(i);
        // The spec being edited is skipped, so keeping its name is allowed. The comparison is
        // exact: "Person" and "person" count as two names.
        if (other != m_spec && other->name() == m_name) return "Another spec is called " + m_name + ".";
    }
    return std::string();
}

void HVSpecEditQt::ok_pressed() {
    if (is_editing_externally()) return;
    m_spec->set_text(m_text);
    // A failed build ends Ok with the dialog still open and the typed text already in the spec.
    // The name is looked at after a build that passed.
    if (!build_for_ok([this] { return test_build(); }, "spec")) return;
    const std::string problem = name_problem();
    if (!problem.empty()) return refuse_name(problem, "spec");
    if (slot_step([this] { return commit(); }, HV_LOCATION, 2) >= 2) return;
    // Trust comes after the commit, so a failed commit leaves no new text trusted.
    trust_new_scripts();
    slot_step([this] { return close_dialog(m_spec->id(), false); }, HV_LOCATION, 2);
}

int HVSpecEditQt::commit() {
    // A copy of the old name, because set_name replaces the spec's own below.
    const std::string oldName = m_spec->name();
    if (m_name != oldName) {
        // Runs before the spec takes its new name; if it fails, the spec is not renamed and
        // nothing is committed.
        if (is_error(rename_references(oldName))) return trace_error(HV_LOCATION);
        m_spec->set_name(m_name);
    }
    if (is_error(m_database->commit_edit(m_spec->id(), "Edit objectspec"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The specs whose texts the new name changed are saved with the commit, so
// that the file never keeps a reference to the old name.
int HVSpecEditQt::rename_references(const std::string& oldName) {
    // The texts are noted beforehand because the rename does not say which specs it touched.
    // Renaming "Person" to "Human" marks just those specs whose text differs afterwards.
    std::map<HVObjectSpec*, std::string> before;
    for (int i = 0; i < m_database->specs()->object_spec_count(); ++i)
        before[m_database->specs()->object_spec_at(i)] = m_database->specs()->object_spec_at(i)->text();
    if (is_error(m_database->definitions()->rename_spec_references(oldName, m_name))) return trace_error(HV_LOCATION);
    // The edited spec is left out here, as the commit is given its id directly.
    for (const auto& entry : before)
        if (entry.first != m_spec && entry.first->text() != entry.second)
            entry.first->mark_modified(HV_LOCATION, true);
    return HVErrC_ok;
}

// Scripts the edit added or changed are the user's own work; the others keep
// the trust they had.
void HVSpecEditQt::trust_new_scripts() const {
    for (int i = 0; i < m_spec->script_count(); ++i) {
        const std::string text = m_spec->script_at(i)->script();
        // Compared by text, not by position: a spec opened with scripts A and B and left with B
        // and C gets C trusted, and moving B changes nothing. A failure is shown and the loop goes
        // on to the next script.
        if (m_scriptsAtOpen.count(text) == 0 && is_error(HVScriptTrust::instance().trust(text)))
            display_error_status(trace_error(HV_LOCATION), 2);
    }
}

void HVSpecEditQt::cancel_pressed() {
    if (is_editing_externally()) return;
    // Nothing is undone yet; the user's answer comes to confirm_cancel, which passes it on with
    // the spec's id.
    ask_cancel(this, &HVSpecEditQt::confirm_cancel, m_spec->id());
}

void HVSpecEditQt::confirm_cancel(string answer) { answer_cancel(answer, m_spec->id()); }

void HVSpecEditQt::edit_pressed() {
    std::string text;
    // On false the spec, the working text and the field stay as they were.
    if (!external_edit(m_spec->id(), m_text, text)) return;
    // The spec, m_text and the field are all given the new text, so that a following Build or Ok
    // does not bring back the old one.
    m_spec->set_text(text);
    m_text = text;
    set_text_quietly(m_details, m_spec->text());
    // The change is marked by hand here and does not depend on the field's own change signal.
    mark_changed();
}
