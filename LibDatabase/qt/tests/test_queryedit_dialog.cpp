// The query editor: adding, cloning, renaming, the test build, Ok and Cancel, unusable names.
#include "LibDatabase/qt/hvqueryeditqt.h"
#include "LibDatabase/qt/tests/defedittestsupport.h"

#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/query/hvqueryprompt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"

#include <QLabel>
#include <QScreen>
#include <QTimer>

using namespace defedittest;
using hvguitest::ModalAnswerer;

namespace {

// Drives the query editor against a real database holding one query, "Overdue". Tests of the whole
// path call open(), which runs the modal window and feeds it a list of answers, one for each modal
// window that appears. Others use show_editor() to show the window without blocking and operate it
// step by step. Outcomes are read from the id the window closes with, the query in the database,
// the build results and the session file, which gets an entry when an edit is committed.
const char* const kOverdue = "Field: Title=Name, From=Task, Value=Name;\n";

class QueryEdit : public EditorTest {
protected:
    QueryEdit() : database(file_database("plans.db")) { overdue = add_query(*database, "Overdue", kOverdue); }

    // A query id edits that query; -1 adds one, copied from copyFromId unless that is -1 too. The
    // titles of the windows that appeared are kept, so a test can count them and see whether a
    // question was asked.
    int open(int queryId, int copyFromId, std::vector<ModalAnswerer::Answer> answers) {
        ModalAnswerer answerer;
        for (auto& answer : answers) answerer.then(answer);
        int status = -1;
        answerer.run(
            [&] { status = HVQueryEditQt::open(database.get(), queryId, copyFromId, HVSlotQt(), nullptr); });
        titles = answerer.titles();
        return status;
    }
    // Returns an answer that expects the editor itself as the modal window and fails the test
    // otherwise. It can be used twice in one list, when the editor is on top again after a message
    // box.
    ModalAnswerer::Answer with_dialog(std::function<void(HVQueryEditQt*)> act) {
        return [this, act](QWidget* modal) {
            auto* dialog = qobject_cast<HVQueryEditQt*>(modal);
            ASSERT_NE(nullptr, dialog);
            QObject::connect(dialog, &HVDialogQt::finished_closing, [this](int r) { result = r; });
            activate(dialog);
            // Later, so that a message box it opens is answered too.
            QTimer::singleShot(0, dialog, [dialog, act] { act(dialog); });
        };
    }
    static ModalAnswerer::Answer press(int button) {
        return [button](QWidget* box) { QTest::mouseClick(hvguitest::box_button(box, button), Qt::LeftButton); };
    }
    // The edit is begun here because the window is built directly and not through open(). A test
    // that does not finish with Ok has to call cancel_edit() itself.
    HVQueryEditQt* show_editor(int queryId) {
        EXPECT_EQ(HVErrC_ok, database->begin_edit(queryId, false, -1));
        // Replaces and deletes the window of an earlier call, so pointers from that call must not
        // be used any more.
        shownDialog.reset(new HVQueryEditQt(database.get(), database->queries_and_notes()->find_query(queryId), nullptr));
        QObject::connect(shownDialog.get(), &HVDialogQt::finished_closing, [this](int r) { result = r; });
        show_window(shownDialog.get());
        return shownDialog.get();
    }
    static HVLineEditQt* name_field(QWidget* d) { return d->findChild<HVLineEditQt*>("queryNameField"); }
    static HVTextEditQt* details(QWidget* d) { return d->findChild<HVTextEditQt*>("queryDetails"); }
    HVQuery* query_named(const std::string& name) const {
        for (int i = 0; i < database->queries_and_notes()->query_count(); ++i)
            if (database->queries_and_notes()->query_at(i)->name() == name) return database->queries_and_notes()->query_at(i);
        return nullptr;
    }
    // Reads the file anew on each call, so it shows what has been written up to that moment.
    std::string session() const { return hvtest::read_file(database->session()->session_file_path(database->file_name())); }

    std::unique_ptr<HVDatabase> database;
    int overdue = -1;
    // Neither a cancelled edit, which gives -1, nor a query id, so -99 means that the window has
    // not closed.
    int result = -99;
    std::vector<QString> titles;
    // Declared after the database and so destroyed before it, as the window works on that
    // database.
    std::unique_ptr<HVQueryEditQt> shownDialog;
};

}  // namespace

TEST_F(QueryEdit, TheWindowIsBuiltWithItsNamesAndTexts) {
    open(overdue, -1, {with_dialog([](HVQueryEditQt* d) {
             EXPECT_EQ("Edit Query", d->windowTitle());
             // Built 601 x 668, and no taller than the test screen lets it open.
             EXPECT_EQ(601, d->width());
             EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry()));
             EXPECT_EQ("Query Name", d->findChild<QLabel*>("queryNameLabel")->text());
             EXPECT_EQ("The name for the query.", name_field(d)->toolTip());
             EXPECT_EQ("The actual details of the query.", details(d)->toolTip());
             EXPECT_EQ("Courier", details(d)->fontFamily());
             EXPECT_EQ("The results of the latest build of the query.",
                       d->findChild<QTextBrowser*>("buildText")->toolTip());
             EXPECT_EQ("Overdue", name_field(d)->text());
             EXPECT_EQ(kOverdue, details(d)->toPlainText().toStdString());
             // The build results stay hidden until a build has something to show.
             EXPECT_FALSE(build_box_shown(d));
             click(d, "Cancel");
         })});
}

TEST_F(QueryEdit, OpenedAndCancelledAtOnceAsksNothing) {
    open(overdue, -1, {with_dialog([](HVQueryEditQt* d) { click(d, "Cancel"); })});
    // One title is the editor alone: an edit without changes is cancelled without a question.
    ASSERT_EQ(1u, titles.size());
    EXPECT_EQ(-1, result);
    EXPECT_FALSE(database->queries_and_notes()->find_query(overdue)->is_locked());
}

TEST_F(QueryEdit, AddingMakesADefaultQueryAndCancelDeletesIt) {
    const int before = database->queries_and_notes()->query_count();
    open(-1, -1, {with_dialog([&](HVQueryEditQt* d) {
             // The new query is in the database as soon as the window is open, so Cancel has to
             // delete it and not merely drop it.
             EXPECT_EQ(before + 1, database->queries_and_notes()->query_count());
             click(d, "Cancel");
         })});
    EXPECT_EQ(before, database->queries_and_notes()->query_count());
}

TEST_F(QueryEdit, ACloneIsNamedAfterItsSourceAndCancelDeletesIt) {
    open(-1, overdue, {with_dialog([&](HVQueryEditQt* d) {
             // The name is the source's name with "Copy" added, and the text is taken over
             // unchanged.
             ASSERT_NE(nullptr, query_named("OverdueCopy"));
             EXPECT_EQ(kOverdue, query_named("OverdueCopy")->text());
             click(d, "Cancel");
         })});
    EXPECT_EQ(nullptr, query_named("OverdueCopy"));
}

TEST_F(QueryEdit, AMissingQueryIsAnAssertion) {
    // The missing query stops the call before a window opens, so no answers are needed; a missing
    // source for a clone ends the same way.
    EXPECT_EQ("Assertion Failed: query != nullptr", hvtest::thrown_message([&] { open(9999, -1, {}); }));
    EXPECT_EQ("Assertion Failed: query != nullptr", hvtest::thrown_message([&] { open(-1, 9999, {}); }));
}

TEST_F(QueryEdit, ATypedNameRenamesAtOnceAndYesUndoesIt) {
    std::string during;
    open(overdue, -1,
         {with_dialog([&](HVQueryEditQt* d) {
              // Selects the old name so that typing replaces it.
              name_field(d)->selectAll();
              QTest::keyClicks(name_field(d), "Late");
              // Read before Cancel, to show that typing alone already changes the query in the
              // database.
              during = database->queries_and_notes()->find_query(overdue)->name();
              click(d, "Cancel");
          }),
          press(1)});
    EXPECT_EQ("Late", during);
    // The editor and one question: having changed something, Cancel asks first, and button 1
    // agrees to undo.
    ASSERT_EQ(2u, titles.size());
    EXPECT_EQ("Cancel Edit", titles[1]);
    EXPECT_EQ("Overdue", database->queries_and_notes()->find_query(overdue)->name());
    EXPECT_EQ(-1, result);
}

TEST_F(QueryEdit, AnUnknownStatementWordIsABuildErrorAndNothingIsCommitted) {
    std::string results;
    open(overdue, -1,
         {with_dialog([](HVQueryEditQt* d) {
              type_text(d->findChild<HVTextEditQt*>("queryDetails"), std::string(kOverdue) + "Fetch: From=Task;\n");
              click(d, "Ok");
          }),
          [](QWidget* box) {
              EXPECT_EQ("There is an error in this query (see build results).",
                        box->findChild<QLabel*>("messageField")->text());
              QTest::mouseClick(hvguitest::box_button(box, 1), Qt::LeftButton);
          },
          with_dialog([&](HVQueryEditQt* d) {
              results = build_text(d);
              EXPECT_TRUE(build_box_shown(d));
              EXPECT_EQ(2, cursor_line(details(d)));
              // Closes the window with -1 directly, not through the Cancel button, so no further
              // question needs an answer.
              d->close_dialog(-1, true);
          })});
    ASSERT_EQ(3u, titles.size());
    EXPECT_EQ("Build Error", titles[1]);
    EXPECT_EQ("Overdue:2: error  Unknown symbol \"Fetch\"", results);
    // A committed edit leaves this text in the session file; its absence shows that Ok stopped at
    // the build error.
    EXPECT_EQ(std::string::npos, session().find("Edit objectquery"));
    // The edit begun by open() is still held after closing this way and is released here.
    database->cancel_edit(overdue);
}

TEST_F(QueryEdit, TheTestBuildChecksTheTypedTextAndItsPrompts) {
    HVQueryEditQt* d = show_editor(overdue);
    type_text(details(d), std::string(kOverdue) + "# c\nPrompt: Value=x;\n");
    press_shortcut(d, Qt::Key_B, "Test build");
    EXPECT_TRUE(build_box_shown(d));
    EXPECT_EQ("Overdue:3: error  Missing Title for Prompt", build_text(d));
    EXPECT_EQ(3, cursor_line(details(d)));
    type_text(details(d), std::string(kOverdue) + "Prompt: Title=When, Value=today;\n");
    press_shortcut(d, Qt::Key_B, "Test build");
    EXPECT_EQ("Passed", build_text(d));
    // The test build puts the prompts of the typed text into the query at once, before any Ok.
    EXPECT_NE(nullptr, database->queries_and_notes()->find_query(overdue)->find_prompt("When"));
    database->cancel_edit(overdue);
}

TEST_F(QueryEdit, OkCommitsTheTextAndClosesWithTheId) {
    HVQueryEditQt* d = show_editor(overdue);
    type_text(details(d), "# nothing yet\n");
    click(d, "Ok");
    // Ok closes with the id of the query, here for a text that holds only a comment, which builds
    // without an error.
    EXPECT_EQ(overdue, result);
    EXPECT_EQ("# nothing yet\n", database->queries_and_notes()->find_query(overdue)->text());
    EXPECT_NE(std::string::npos, session().find("Edit objectquery"));
}

TEST_F(QueryEdit, UnusableNamesAreRefused) {
    add_query(*database, "Taken", kOverdue);
    const struct {
        const char* name;
        // No name at all, and a name that another query already has.
        const char* message;
    } cases[] = {{"", "The query needs a name."}, {"Taken", "Another query is called Taken."}};
    for (const auto& c : cases) {
        HVQueryEditQt* d = show_editor(overdue);
        name_field(d)->setText(c.name);
        ModalAnswerer answerer;
        // Ok opens a message box, which blocks until button 1 is pressed, so its answer must be
        // ready before the click.
        answerer.then(press(1));
        answerer.run([&] { click(d, "Ok"); });
        EXPECT_EQ(c.message, build_text(d));
        EXPECT_TRUE(d->isVisible());
        // Still the starting value: the window was refused its close and stays open.
        EXPECT_EQ(-99, result);
        // Ends the edit so that the next case can begin one on the same query, and brings the old
        // name back.
        database->cancel_edit(overdue);
        EXPECT_EQ("Overdue", database->queries_and_notes()->find_query(overdue)->name());
    }
}

TEST_F(QueryEdit, AfterAnExternalEditOkCommitsWhatTheEditorReturned) {
    FakeEditor fake;
    use_editor(fake.command());
    fake.answer("# from the editor");
    HVQueryEditQt* d = show_editor(overdue);
    type_text(details(d), "# typed\n");
    press_shortcut(d, Qt::Key_E, "Edit using");
    // The editor gets what is typed in the window, not the text stored with the query.
    EXPECT_EQ("# typed\n", fake.seen());
    click(d, "Ok");
    EXPECT_EQ(overdue, result);
    // The returned text replaces the typed one, with the line end that the external edit adds to
    // its last line.
    EXPECT_EQ("# from the editor\n", database->queries_and_notes()->find_query(overdue)->text());
}
