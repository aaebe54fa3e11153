// The editor of one stored query: its name and text, built on Ok, restored on Cancel.
#include "LibDatabase/qt/hvqueryeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/hvnewrecordguard.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

namespace {

// Edits one stored query in a dialog, after finding it, making a new one or copying another. The
// name is written into the query as it is typed, while the text is held in a working copy, m_text,
// and reaches the query on a build, on Ok or after an external edit. Ok parses the query, checks
// the name, commits and closes, in that order, and stops at the first step that fails. Cancel
// first asks and then passes the answer to the base class.
HVQuery* query_to_edit(HVDatabase* database, int queryId, int copyFromId, bool& creating, int& status) {
    creating = queryId < 0;
    status = HVErrC_ok;
    if (!creating) return database->queries_and_notes()->find_query(queryId);
    std::unique_ptr<HVQuery> made;
    // With both ids negative the query starts empty. An id to copy from that is not found leaves
    // made empty, and the result is null with an ok status.
    if (copyFromId < 0) {
        made.reset(database->new_query());
    } else if (const HVQuery* source = database->queries_and_notes()->find_query(copyFromId)) {
        made.reset(database->new_query());
        made->copy_from(*source);
        // A copy of "Totals" is named "TotalsCopy". Copying that query twice gives the same name
        // again, which name_problem refuses on Ok.
        made->set_name(source->name() + "Copy");
    }
    if (!made) return nullptr;
    // From here the unique_ptr no longer deletes the query, which is about to go into the
    // database's table.
    HVQuery* query = made.release();
    HVNewRecordGuard guard(*database, query);
    if (is_error(database->queries_and_notes()->add_query(query))) {
        status = trace_error(HV_LOCATION);
        return nullptr;
    }
    return query;
}

}  // namespace

int HVQueryEditQt::open(HVDatabase* database, int queryId, int copyFromId, HVSlotQt callback, QWidget* parent) {
    bool creating = false;
    int status = HVErrC_ok;
    HVQuery* query = query_to_edit(database, queryId, copyFromId, creating, status);
    if (is_error(status)) return trace_error(HV_LOCATION);
    // The dialog is made in a lambda and not up front, because its constructor reads the query's
    // text and a null query must not get that far.
    if (is_error(run_editor(
            database, query, creating, "Assertion Failed: query != nullptr",
            [&] { return new HVQueryEditQt(database, query, parent); }, callback)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

HVQueryEditQt::HVQueryEditQt(HVDatabase* database, HVQuery* query, QWidget* parent)
    : HVDefEditQt(database, parent), m_query(query) {
    // The form comes first, since set_up fills the button bars that build_form makes.
    build_form();
    set_up(false);
}

HVQueryEditQt::~HVQueryEditQt() = default;

void HVQueryEditQt::build_form() {
    setObjectName("HVQueryEditQt");
    setWindowTitle("Edit Query");
    setWindowIcon(QIcon(":/LibGui/images/32/Edit.png"));
    resize(601, 668);
    auto* layout = new QVBoxLayout(this);
    m_topBox = new_raised_button_box(this, "mButtonBox");
    layout->addWidget(m_topBox);
    auto* nameRow = new QHBoxLayout();
    m_nameLabel = new_field_label(this, "queryNameLabel", "Query Name");
    nameRow->addWidget(m_nameLabel);
    m_nameField = new_field(this, "queryNameField", "The name for the query.");
    nameRow->addWidget(m_nameField);
    layout->addLayout(nameRow);
    m_details = new_text_box(this, "queryDetails", "The actual details of the query.", true);
    layout->addWidget(m_details, 1);
    layout->addWidget(new_build_box(this, "The results of the latest build of the query."));
    m_bottomBox = new_raised_button_box(this, "buttonBox");
    layout->addWidget(m_bottomBox);
    // Connects the on_queryNameField and on_queryDetails slots by object name, so it must run
    // after the children exist, and renaming a child would cut its slot off.
    QMetaObject::connectSlotsByName(this);
}

void HVQueryEditQt::set_up(bool again) {
    link_bars(m_topBox, m_bottomBox, again);
    reset_build_state();
    add_ok_cancel(m_bottomBox);
    add_help(m_bottomBox, "vezaz_query.html", "This window lets you edit the details of a query.");
    add_build_and_external(m_bottomBox);
    connect_accept_reject();
    // Starts the working copy. It is done here and not in update_display, which runs again while
    // the user types.
    m_text = m_query->text();
}

std::ostream& HVQueryEditQt::dump(std::ostream& out, int indent) const {
    {
        // The block ends the life of d before the base class writes to the same stream.
        HVDump d("HVQueryEditQt", &out, indent);
        d.add("m_testResults", m_testResults);
        d.write_line("Base Class");
    }
    return HVDialogQt::dump(out, indent + 1);
}

// The working text: at first the query's own, and a later refresh must not
// undo what the user typed.
int HVQueryEditQt::update_display() {
    m_nameField->set_text(m_query->name(), true, true);
    show_working_text(m_details, m_text);
    if (is_error(show_build_results())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVQueryEditQt::on_queryNameField_textChanged(QString text) {
    m_query->set_name(text.toStdString());
    mark_changed();
}

void HVQueryEditQt::on_queryDetails_textChanged() {
    // The text is kept as make_quotes_plain returns it, so the parser may see other quotes than
    // the field shows.
    make_quotes_plain(m_text, m_details->toPlainText().toStdString());
    mark_changed();
}

// Prompts are rebuilt from the text too, so a faulty Prompt line is found here
// and the query in memory is the one a reload gives.
int HVQueryEditQt::test_build() {
    // Parses what the query holds and not m_text, so callers have to run set_text first, as
    // build_pressed and ok_pressed do.
    return run_test_build([this](int* line) { return m_query->parse(false, line); }, m_details);
}

void HVQueryEditQt::build_pressed() {
    if (is_editing_externally()) return;
    m_query->set_text(m_text);
    // Only a level of 3 or more stops here, while Ok already stops at 2 when it commits.
    if (slot_step([this] { return test_build(); }, HV_LOCATION, 3) >= 3) return;
    if (slot_step([this] { return show_build_results(); }, HV_LOCATION, 3) < 3) show_build_box(true);
}

std::string HVQueryEditQt::name_problem() const {
    const std::string name = m_query->name();
    if (name.empty()) return "The query needs a name.";
    for (int i = 0; i < m_database->queries_and_notes()->query_count(); ++i) {
        const HVQuery* other = m_database->queries_and_notes()->query_at(i);
        // The query itself is skipped by its address, so an unchanged name is no duplicate. The
        // comparison is exact: "Totals" and "totals" may both exist.
        if (other != m_query && other->name() == name) return "Another query is called " + name + ".";
    }
    return std::string();
}

void HVQueryEditQt::ok_pressed() {
    if (is_editing_externally()) return;
    m_query->set_text(m_text);
    // A return from here on leaves the dialog open with the user's text in it.
    if (!build_for_ok([this] { return test_build(); }, "query")) return;
    const std::string problem = name_problem();
    if (!problem.empty()) return refuse_name(problem, "query");
    if (slot_step([this] { return m_database->commit_edit(m_query->id(), "Edit objectquery"); }, HV_LOCATION, 2) >=
        2)
        return;
    // Closing comes after the commit, so the caller gets the id only of a query that was
    // committed.
    slot_step([this] { return close_dialog(m_query->id(), false); }, HV_LOCATION, 2);
}

void HVQueryEditQt::cancel_pressed() {
    if (is_editing_externally()) return;
    ask_cancel(this, &HVQueryEditQt::cancel_confirmed, m_query->id());
}

void HVQueryEditQt::cancel_confirmed(string answer) { answer_cancel(answer, m_query->id()); }

void HVQueryEditQt::edit_pressed() {
    std::string text;
    // Without a text from the external editor, nothing is changed.
    if (!external_edit(m_query->id(), m_text, text)) return;
    // The query, the working copy and the field take the new text together; otherwise the next
    // build would put the old working copy back into the query.
    m_query->set_text(text);
    m_text = text;
    set_text_quietly(m_details, m_query->text());
    mark_changed();
}
