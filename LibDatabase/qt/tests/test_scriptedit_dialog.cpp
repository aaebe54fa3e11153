// The script editor in edit and view mode: new scripts, the last run's error,
// the test build, trust, Cancel.
#include "LibDatabase/qt/hvscripteditqt.h"
#include "LibDatabase/qt/tests/defedittestsupport.h"

#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/script/hvscripttrust.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"

#include <QScreen>
#include <QTimer>

using namespace defedittest;
using hvguitest::ModalAnswerer;

namespace {

// The owner starts with one script, "greet". A test reaches the dialog in one of two ways:
// show_editor() builds it directly and returns at once, so the test can act on it line by line,
// while open() goes through the static HVScriptEditQt::open and needs its actions queued
// beforehand. Both ways can leave the closing code in result.
class ScriptEdit : public EditorTest {
protected:
    ScriptEdit() : database(file_database("plans.db")) {
        owner = database->find_object(hvtest::add_node(*database, nullptr));
        owner->add_script(new HVDBScript("greet", "say('hi');\n", "G"));
        // Drops whatever the setup left in the shared error object, so that a test reads only its
        // own messages.
        HVError::instance()->clear_details();
    }
    HVScriptEditQt* show_editor(HVDBScript* script, bool editable) {
        // The new dialog is built first and then the one from an earlier call is destroyed, so a
        // pointer kept from that call is dead afterwards.
        shownDialog.reset(new HVScriptEditQt(database.get(), owner, script, editable, nullptr));
        QObject::connect(shownDialog.get(), &HVDialogQt::finished_closing, [this](int r) { result = r; });
        show_window(shownDialog.get());
        return shownDialog.get();
    }
    // The answers are used in the order given, one for each modal window. An index of -1 asks for
    // a new script. An exception from the dialog's open passes through to the caller, which the
    // tests of missing scripts rely on.
    int open(int index, bool editable, std::vector<ModalAnswerer::Answer> answers) {
        ModalAnswerer answerer;
        for (auto& answer : answers) answerer.then(answer);
        int status = -1;
        answerer.run([&] { status = HVScriptEditQt::open(database.get(), owner, index, editable, nullptr); });
        return status;
    }
    ModalAnswerer::Answer with_dialog(std::function<void(HVScriptEditQt*)> act) {
        // The action is captured by value because it runs long after with_dialog() has returned.
        return [this, act](QWidget* modal) {
            auto* dialog = qobject_cast<HVScriptEditQt*>(modal);
            ASSERT_NE(nullptr, dialog);
            // open() creates the dialog itself, so this is the first point where the fixture can
            // listen for its closing code.
            QObject::connect(dialog, &HVDialogQt::finished_closing, [this](int r) { result = r; });
            activate(dialog);
            // The action waits for the next turn of the event loop, so it starts after this answer
            // has returned. With the dialog as context, the timer is dropped if the dialog is gone
            // by then.
            QTimer::singleShot(0, dialog, [dialog, act] { act(dialog); });
        };
    }
    static HVLineEditQt* name_field(QWidget* d) { return d->findChild<HVLineEditQt*>("nameField"); }
    static HVLineEditQt* shortcut_field(QWidget* d) { return d->findChild<HVLineEditQt*>("shortcutField"); }
    static HVTextEditQt* script_field(QWidget* d) { return d->findChild<HVTextEditQt*>("scriptField"); }
    static HVTextBrowserQt* error_text(QWidget* d) { return d->findChild<HVTextBrowserQt*>("errorText"); }
    // The record's spec, holding one script.
    int give_owner_a_spec() {
        // From here on index 0 means two scripts: "greet" on the record itself, used in edit mode,
        // and "remind" in the spec, used in view mode.
        const int spec = add_spec(*database, "Visit", "@Script remind >\"\nnote();\n\"<;\n");
        database->apply_spec(owner, spec, false);
        HVError::instance()->clear_details();
        return spec;
    }
    // The tests search this text for "Edit Script", the name of the step that Ok writes.
    std::string session() const { return hvtest::read_file(database->session()->session_file_path(database->file_name())); }

    // Declared above shownDialog so that it is destroyed after it: the dialog holds pointers to
    // the database and to the owner.
    std::unique_ptr<HVDatabase> database;
    HVDBObject* owner = nullptr;
    // Stays at -99 until a dialog reports that it has closed, so a dialog that never closed is not
    // taken for one that ended with Ok.
    int result = -99;
    std::unique_ptr<HVScriptEditQt> shownDialog;
};

}  // namespace

TEST_F(ScriptEdit, EditModeShowsTheScriptWithItsBar) {
    FakeEditor fake;
    use_editor(fake.command());
    HVScriptEditQt* d = show_editor(owner->script_at(0), true);
    EXPECT_EQ("Script Edit", d->windowTitle());
    // Built 593 x 634, and no taller than the test screen lets it open.
    EXPECT_EQ(593, d->width());
    // The height is only bounded here and not compared with a number, since it depends on the test
    // screen. The frame geometry counts the title bar and borders too.
    EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry()));
    EXPECT_EQ("greet", name_field(d)->text());
    EXPECT_EQ("G", shortcut_field(d)->text());
    EXPECT_EQ("say('hi');\n", script_field(d)->toPlainText());
    EXPECT_EQ("The shortcut to use for the script.", shortcut_field(d)->toolTip());
    EXPECT_EQ(60, shortcut_field(d)->maximumWidth());
    EXPECT_FALSE(error_text(d)->isVisible());
    const std::vector<std::string> bar = bar_buttons(d);
    ASSERT_EQ(5u, bar.size());
    // A position of 0 means the tooltip starts with this text; what follows it is left open.
    EXPECT_EQ(0u, bar[0].find("Show help for this page."));
    EXPECT_EQ("Edit using the external editor.\n(Ctrl+E)", bar[1]);
    EXPECT_EQ("Test build the spec.\n(Ctrl+B)", bar[2]);
    EXPECT_EQ("Ok", bar[3]);
    EXPECT_EQ("Cancel", bar[4]);
}

TEST_F(ScriptEdit, ViewModeIsDisabledWithHelpAndCloseAndCtrlReturnStoresNothing) {
    give_owner_a_spec();
    open(0, false, {with_dialog([](HVScriptEditQt* d) {
             EXPECT_EQ("remind", name_field(d)->text());
             EXPECT_FALSE(name_field(d)->isEnabled());
             EXPECT_FALSE(shortcut_field(d)->isEnabled());
             EXPECT_FALSE(script_field(d)->isEnabled());
             const std::vector<std::string> bar = bar_buttons(d);
             ASSERT_EQ(2u, bar.size());
             EXPECT_EQ(0u, bar[0].find("Show help for this page."));
             EXPECT_EQ("Close", bar[1]);
             EXPECT_EQ("Close this window.\n(Esc)", bar_button(d, "Close")->toolTip());
             // Ctrl+Return is the last thing done, with no click on Close. The dialog must end
             // with HVErrC_ok, yet add no script and write no step to the session file.
             QTest::keyClick(d, Qt::Key_Return, Qt::ControlModifier);
         })});
    EXPECT_EQ(HVErrC_ok, result);
    EXPECT_EQ(1, owner->script_count());
    EXPECT_EQ(std::string::npos, session().find("Edit Script"));
}

TEST_F(ScriptEdit, ANewScriptIsAppendedOnOkAndNothingOnCancel) {
    open(-1, true, {with_dialog([](HVScriptEditQt* d) {
             EXPECT_EQ("", name_field(d)->text());
             EXPECT_EQ("", script_field(d)->toPlainText());
             click(d, "Cancel");
         })});
    // Cancel has a code of its own, so a caller can tell it from Ok. The owner still has its
    // single script, and the Ok below then puts the new one at index 1.
    EXPECT_EQ(HVErrC_okCancel, result);
    EXPECT_EQ(1, owner->script_count());
    open(-1, true, {with_dialog([](HVScriptEditQt* d) {
             name_field(d)->setText("on_edit");
             script_field(d)->setPlainText("count = 1;\n");
             click(d, "Ok");
         })});
    EXPECT_EQ(HVErrC_ok, result);
    ASSERT_EQ(2, owner->script_count());
    EXPECT_EQ("on_edit", owner->script_at(1)->name());
    EXPECT_EQ("count = 1;\n", owner->script_at(1)->script());
}

TEST_F(ScriptEdit, TheLastRunsErrorIsShownAndOkClearsIt) {
    owner->script_at(0)->set_error(7, "ReferenceError: Can't find variable: say");
    HVScriptEditQt* d = show_editor(owner->script_at(0), true);
    EXPECT_TRUE(error_text(d)->isVisible());
    EXPECT_EQ("Line 7, ReferenceError: Can't find variable: say", error_text(d)->toPlainText());
    // The text is left as it was, and Ok alone resets the stored error to line -1 and an empty
    // text. The dialog shown afterwards therefore hides the error field.
    click(d, "Ok");
    EXPECT_EQ(-1, owner->script_at(0)->error_line());
    EXPECT_EQ("", owner->script_at(0)->error_text());
    HVScriptEditQt* again = show_editor(owner->script_at(0), true);
    EXPECT_FALSE(error_text(again)->isVisible());
}

TEST_F(ScriptEdit, TheTestBuildShowsASyntaxErrorThenHidesItAndStoresNothing) {
    HVScriptEditQt* d = show_editor(owner->script_at(0), true);
    // type_text() replaces what the field holds, so each build sees just the new text.
    type_text(script_field(d), "if (a {\n");
    press_shortcut(d, Qt::Key_B, "Test build");
    EXPECT_TRUE(error_text(d)->isVisible());
    EXPECT_FALSE(error_text(d)->toPlainText().isEmpty());
    // An endless loop with correct syntax: the build must only check the text, because running it
    // would never return.
    type_text(script_field(d), "while (true) {}\n");
    click(d, "Test build");
    EXPECT_FALSE(error_text(d)->isVisible());
    type_text(script_field(d), "function f() {");
    click(d, "Test build");
    EXPECT_TRUE(error_text(d)->isVisible());
    // The builds worked on the field's text. Without Ok the record keeps its script.
    EXPECT_EQ("say('hi');\n", owner->script_at(0)->script());
}

TEST_F(ScriptEdit, TheShortcutTakesTenCharacters) {
    HVScriptEditQt* d = show_editor(owner->script_at(0), true);
    // The field starts with "G", which would use up one of the ten places. Once it is empty,
    // twelve typed letters leave the first ten, and "k" and "l" are refused.
    shortcut_field(d)->clear();
    QTest::keyClicks(shortcut_field(d), "abcdefghijkl");
    EXPECT_EQ("abcdefghij", shortcut_field(d)->text());
}

TEST_F(ScriptEdit, MissingSpecsAndScriptsAreReported) {
    // Viewing needs a spec, and the owner has none yet, so this check must come before
    // give_owner_a_spec(). The answer lists are empty because the exception comes in place of a
    // dialog.
    EXPECT_EQ("Could not locate the object spec.", hvtest::thrown_message([&] { open(0, false, {}); }));
    EXPECT_EQ("Could not locate the numbered script.", hvtest::thrown_message([&] { open(5, true, {}); }));
    give_owner_a_spec();
    // The spec now exists but holds one script, so index 3 is past its end.
    EXPECT_EQ("Could not locate the numbered script.", hvtest::thrown_message([&] { open(3, false, {}); }));
}

TEST_F(ScriptEdit, EditModeWaitsForAnOpenEditOfTheRecord) {
    ASSERT_EQ(HVErrC_ok, database->begin_edit(owner->id(), false, -1));
    // A busy record comes back as an error status with a user message, unlike a missing script,
    // which throws.
    EXPECT_TRUE(is_error(open(0, true, {})));
    EXPECT_EQ("Finish or cancel the open edit first.", current_user_message());
    HVError::instance()->clear_details();
    // Ends the edit begun above, so that none is open when the database is destroyed.
    database->cancel_edit(owner->id());
}

TEST_F(ScriptEdit, OkSavesTheStepAndAReopenedFileHasTheScript) {
    HVScriptEditQt* d = show_editor(owner->script_at(0), true);
    type_text(script_field(d), "say('bye');\n");
    click(d, "Ok");
    EXPECT_NE(std::string::npos, session().find("Edit Script"));
    // A second database reads the same file while the first is still open. The test never calls
    // save_changes() itself, so the new text can be there only through Ok.
    HVDatabase reopened("HarvoltTest");
    ASSERT_EQ(HVErrC_ok, reopened.open_read_only(database->file_name(), true, true));
    const HVDBObject* record = reopened.find_object(owner->id());
    ASSERT_NE(nullptr, record);
    ASSERT_EQ(1, record->script_count());
    EXPECT_EQ("say('bye');\n", record->script_at(0)->script());
}

TEST_F(ScriptEdit, AChangedTextBecomesTrustedAndAnUnchangedHeldOneStaysHeld) {
    // The trust list is shared by the whole program and goes by the script's text. This makes sure
    // that no earlier test has already added the text.
    ASSERT_FALSE(HVScriptTrust::instance().is_trusted("say('hi');\n"));
    HVScriptEditQt* d = show_editor(owner->script_at(0), true);
    // Only the name changes, and storing with Ok must not make the unchanged text trusted.
    // Otherwise renaming a script from elsewhere would be enough to release it.
    name_field(d)->setText("hello");
    click(d, "Ok");
    EXPECT_EQ("hello", owner->script_at(0)->name());
    EXPECT_FALSE(HVScriptTrust::instance().is_trusted("say('hi');\n"));
    d = show_editor(owner->script_at(0), true);
    type_text(script_field(d), "say('trusted');\n");
    click(d, "Ok");
    EXPECT_TRUE(HVScriptTrust::instance().is_trusted("say('trusted');\n"));
}

TEST_F(ScriptEdit, TheExternalEditorGetsTheTypedTextAndTypedNamesStay) {
    FakeEditor fake;
    use_editor(fake.command());
    // Set before the shortcut is pressed, since the fake editor answers during that call. The
    // answer has no line end, but the field shows it with one.
    fake.answer("say('edited');");
    HVScriptEditQt* d = show_editor(owner->script_at(0), true);
    name_field(d)->setText("typed name");
    shortcut_field(d)->setText("T");
    type_text(script_field(d), "say('typed');\n");
    press_shortcut(d, Qt::Key_E, "Edit using");
    EXPECT_EQ("say('typed');\n", fake.seen());
    EXPECT_EQ("typed name", name_field(d)->text());
    EXPECT_EQ("T", shortcut_field(d)->text());
    EXPECT_EQ("say('edited');\n", script_field(d)->toPlainText());
    // The edited text is only in the field so far; the record changes with the Ok that follows.
    EXPECT_EQ("say('hi');\n", owner->script_at(0)->script());
    click(d, "Ok");
    EXPECT_EQ("say('edited');\n", owner->script_at(0)->script());
    EXPECT_TRUE(HVScriptTrust::instance().is_trusted("say('edited');\n"));
    EXPECT_TRUE(edit_files_left().empty());
}

TEST_F(ScriptEdit, CancelClosesWithoutAskingAndChangesNothing) {
    HVScriptEditQt* d = show_editor(owner->script_at(0), true);
    type_text(script_field(d), "changed();\n");
    // No answerer is set up, so a question about the unsaved text would find nobody to close it.
    click(d, "Cancel");
    EXPECT_EQ(HVErrC_okCancel, result);
    EXPECT_EQ("say('hi');\n", owner->script_at(0)->script());
}
