// The spec editor: adding, cloning, locked specs, renames carried into
// references, build errors, Cancel.
#include "LibDatabase/qt/hvspeceditqt.h"
#include "LibDatabase/qt/tests/defedittestsupport.h"

#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/script/hvscripttrust.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"

#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <sstream>

using namespace defedittest;
using hvguitest::ModalAnswerer;

namespace {

// The schema dialog's side of the callback.
class CompletionRecorder : public QObject {
    Q_OBJECT

public slots:
    // Called through Qt's string-based connection, so the name and the int argument must match the
    // text the test passes to HVSlotQt. Results are kept in the order they arrive.
    void edit_completed(int result) { results.push_back(result); }

public:
    std::vector<int> results;
};

// There are two ways into the dialog. open() goes through the static entry, which blocks, so the
// test's steps are given as answers, one for each window in turn. show_editor() makes the dialog
// directly and returns it, so the steps can be written in line. Both record the closing value in
// result: the spec's id after Ok, -1 after Cancel. A test that ends without either has to release
// the edit itself with cancel_edit.
class SpecEdit : public EditorTest {
protected:
    // The database has a file because some tests read its session file or open it a second time.
    SpecEdit() : database(file_database("plans.db")) { visit = add_spec(*database, "Visit", "# A visit\n"); }

    // Opens the editor and hands it to the answers (message boxes get their own).
    int open(int specId, int copyFromId, std::vector<ModalAnswerer::Answer> answers) {
        ModalAnswerer answerer;
        for (auto& answer : answers) answerer.then(answer);
        int status = -1;
        // Returns only when the dialog has gone; the answers run in the meantime. An exception
        // from the editor passes out of here, which leaves titles as it was.
        answerer.run([&] { status = HVSpecEditQt::open(database.get(), specId, copyFromId, HVSlotQt(), nullptr); });
        // Holds one title for each answered window, and a dialog that comes back after a box
        // counts again: dialog, box, dialog gives three, with the box at index 1.
        titles = answerer.titles();
        return status;
    }
    // The first answer: takes the dialog and records its result.
    ModalAnswerer::Answer with_dialog(std::function<void(HVSpecEditQt*)> act) {
        return [this, act](QWidget* modal) {
            auto* dialog = qobject_cast<HVSpecEditQt*>(modal);
            ASSERT_NE(nullptr, dialog);
            // The dialog is created inside the static open, so this is the first point at which a
            // test can connect to it. A second with_dialog on the same dialog connects again,
            // which only stores the same value twice.
            QObject::connect(dialog, &HVDialogQt::finished_closing, [this](int r) { result = r; });
            activate(dialog);
            // Later, so that a message box it opens is answered too.
            QTimer::singleShot(0, dialog, [dialog, act] { act(dialog); });
        };
    }
    // Buttons are numbered from 1: in the cancel question 1 is Yes and 2 is No, and in the build
    // error box 1 dismisses it.
    static ModalAnswerer::Answer press(int button) {
        return [button](QWidget* box) { QTest::mouseClick(hvguitest::box_button(box, button), Qt::LeftButton); };
    }
    // The editor on an existing spec as a window of its own, its edit begun as open begins it.
    HVSpecEditQt* show_editor(int specId) {
        // The edit must be open before the dialog exists, since Ok commits it and Cancel drops it.
        EXPECT_EQ(HVErrC_ok, database->begin_edit(specId, false, -1));
        shownDialog.reset(new HVSpecEditQt(database.get(), database->find_object_spec(specId), nullptr));
        QObject::connect(shownDialog.get(), &HVDialogQt::finished_closing, [this](int r) { result = r; });
        show_window(shownDialog.get());
        return shownDialog.get();
    }
    static HVLineEditQt* name_field(QWidget* d) { return d->findChild<HVLineEditQt*>("specNameField"); }
    static HVTextEditQt* details(QWidget* d) { return d->findChild<HVTextEditQt*>("specDetails"); }
    // Returns the first spec with that name or null, so a test can also ask whether a spec is
    // gone.
    HVObjectSpec* spec_named(const std::string& name) const {
        for (int i = 0; i < database->specs()->object_spec_count(); ++i)
            if (database->specs()->object_spec_at(i)->name() == name) return database->specs()->object_spec_at(i);
        return nullptr;
    }

    std::unique_ptr<HVDatabase> database;
    int visit = -1;
    // Starts at a value that is neither -1 nor a spec's id, so a dialog that never closed can be
    // told from a cancelled one.
    int result = -99;
    std::vector<QString> titles;
    // Declared after the database, so a dialog left open by a test is destroyed before the
    // database it points to.
    std::unique_ptr<HVSpecEditQt> shownDialog;
};

}  // namespace

TEST_F(SpecEdit, TheWindowIsBuiltWithItsNamesTextsAndBar) {
    open(visit, -1, {with_dialog([](HVSpecEditQt* d) {
             EXPECT_EQ("Edit Object Spec", d->windowTitle());
             // Built 601 x 668, and no taller than the test screen lets it open.
             EXPECT_EQ(601, d->width());
             EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry()));
             EXPECT_EQ("Spec Name", d->findChild<QLabel*>("specNameLabel")->text());
             EXPECT_EQ("The name to give to the new spec.", name_field(d)->toolTip());
             EXPECT_EQ("The actual details of the spec.", details(d)->toolTip());
             EXPECT_EQ("Courier", details(d)->fontFamily());
             EXPECT_FALSE(details(d)->acceptRichText());
             EXPECT_EQ("The results of the build of the script.",
                       d->findChild<QTextBrowser*>("buildText")->toolTip());
             EXPECT_FALSE(build_box_shown(d));
             // The standard button box exists but stays hidden; the Ok and Cancel that the user
             // sees belong to the bar, checked below.
             EXPECT_FALSE(d->findChild<HVButtonBoxQt*>("mButtonBox")->isVisible());
             EXPECT_EQ("Visit", name_field(d)->text());
             EXPECT_EQ("# A visit\n", details(d)->toPlainText());
             const std::vector<std::string> bar = bar_buttons(d);
             ASSERT_EQ(4u, bar.size());
             EXPECT_EQ("Test build the spec.\n(Ctrl+B)", bar[0]);
             EXPECT_EQ("Ok", bar[2]);
             EXPECT_EQ("Cancel", bar[3]);
             std::ostringstream out;
             d->dump(out, 0);
             EXPECT_NE(std::string::npos, out.str().find("HVSpecEditQt"));
             EXPECT_NE(std::string::npos, out.str().find("Base Class"));
             // Without this the modal dialog would stay open and open() would not return.
             click(d, "Cancel");
         })});
    EXPECT_EQ(-1, result);
}

TEST_F(SpecEdit, WithAnEditorTheBarReadsExternalEditorBuildHelpOkCancel) {
    FakeEditor fake;
    // Set before the dialog opens, so that its bar is made with the extra button: five in all,
    // against four without an editor.
    use_editor(fake.command());
    open(visit, -1, {with_dialog([](HVSpecEditQt* d) {
             const std::vector<std::string> bar = bar_buttons(d);
             ASSERT_EQ(5u, bar.size());
             EXPECT_EQ("Edit using the external editor.\n(Ctrl+E)", bar[0]);
             EXPECT_EQ("Test build the spec.\n(Ctrl+B)", bar[1]);
             // A find result of 0 means the tooltip starts with this text; what follows it is left
             // open.
             EXPECT_EQ(0u, bar[2].find("Show help for this page."));
             click(d, "Cancel");
         })});
}

TEST_F(SpecEdit, AddingMakesAnEmptySpecAndCancelDeletesItAgain) {
    const int before = database->specs()->object_spec_count();
    open(-1, -1, {with_dialog([&](HVSpecEditQt* d) {
             // The new spec is in the database as soon as the dialog shows, not first on Ok, so
             // Cancel has to take it out again.
             EXPECT_EQ(before + 1, database->specs()->object_spec_count());
             EXPECT_EQ("", name_field(d)->text());
             EXPECT_EQ("", details(d)->toPlainText());
             click(d, "Cancel");
         })});
    EXPECT_EQ(-1, result);
    EXPECT_EQ(before, database->specs()->object_spec_count());
    // Only the dialog itself was answered: cancelling an untouched new spec asks no question.
    EXPECT_TRUE(titles.size() == 1u);
}

TEST_F(SpecEdit, ACloneIsNamedAfterItsSourceAndCancelDeletesIt) {
    const int before = database->specs()->object_spec_count();
    open(-1, visit, {with_dialog([&](HVSpecEditQt* d) {
             // Like an added spec, the clone is in the database while the dialog is open, with the
             // source's name plus "Copy" and the source's text.
             ASSERT_NE(nullptr, spec_named("VisitCopy"));
             EXPECT_EQ("# A visit\n", spec_named("VisitCopy")->text());
             EXPECT_EQ("VisitCopy", name_field(d)->text());
             click(d, "Cancel");
         })});
    EXPECT_EQ(nullptr, spec_named("VisitCopy"));
    EXPECT_EQ(before, database->specs()->object_spec_count());
}

TEST_F(SpecEdit, AMissingSpecIsAnAssertionAndNoDialogOpens) {
    // The first call misses the spec to edit, the second the spec to copy. No answers are given,
    // since both throw before a window opens.
    EXPECT_EQ("Assertion Failed: spec != nullptr", hvtest::thrown_message([&] { open(9999, -1, {}); }));
    EXPECT_EQ("Assertion Failed: spec != nullptr", hvtest::thrown_message([&] { open(-1, 9999, {}); }));
}

TEST_F(SpecEdit, ALockedSpecOpensNoDialog) {
    // Takes the lock before the editor tries to begin its own edit. The refusal arrives as a
    // thrown error, not as a returned status.
    ASSERT_EQ(HVErrC_ok, database->begin_edit(visit, false, 7));
    const HVErrDetails refused = hvtest::thrown_detail([&] { open(visit, -1, {}); });
    EXPECT_NE(0, refused.code());
    database->cancel_edit(visit);
}

TEST_F(SpecEdit, UnchangedOkCommitsTheEditAndClosesWithTheId) {
    open(visit, -1, {with_dialog([](HVSpecEditQt* d) { click(d, "Ok"); })});
    EXPECT_EQ(visit, result);
    EXPECT_FALSE(database->find_object_spec(visit)->is_locked());
    // The commit is looked for in the session file, which shows that Ok without a change still
    // writes an edit there.
    const std::string session = hvtest::read_file(database->session()->session_file_path(database->file_name()));
    EXPECT_NE(std::string::npos, session.find("Edit objectspec"));
}

TEST_F(SpecEdit, ARenameRewritesTheExactReferencesOfOtherSpecsAndSavesThem) {
    // Uses both forms that a rename rewrites, "inherits Visit;" and "${Visit}".
    const int other = add_spec(*database, "Other", "inherits Visit;\n$[Object] = ${Visit}[];\n");
    // Two spaces in one line and a space before the semicolon in the other: neither is the exact
    // text the rename looks for, so both lines keep the old name.
    const int loose = add_spec(*database, "Loose", "inherits  Visit;\ninherits Visit ;\n");
    open(visit, -1, {with_dialog([](HVSpecEditQt* d) {
             name_field(d)->selectAll();
             QTest::keyClicks(name_field(d), "Call");
             click(d, "Ok");
         })});
    EXPECT_EQ(visit, result);
    EXPECT_EQ("Call", database->find_object_spec(visit)->name());
    EXPECT_EQ("inherits Call;\n$[Object] = ${Call}[];\n", database->find_object_spec(other)->text());
    EXPECT_EQ("inherits  Visit;\ninherits Visit ;\n", database->find_object_spec(loose)->text());
    // What the session file keeps gives the same texts after a reopen.
    HVDatabase reopened("HarvoltTest");
    ASSERT_EQ(HVErrC_ok, reopened.open_read_only(database->file_name(), true, true));
    ASSERT_NE(nullptr, reopened.find_object_spec(other));
    EXPECT_EQ("inherits Call;\n$[Object] = ${Call}[];\n", reopened.find_object_spec(other)->text());
    EXPECT_EQ("Call", reopened.find_object_spec(visit)->name());
}

TEST_F(SpecEdit, AnErrorOnLineThreeKeepsTheDialogOpenWithTheCursorThere) {
    int line = 0;
    bool focused = false;
    std::string results;
    // The answers are used in order: the first breaks the text and presses Ok, the second
    // dismisses the error box, and the third gets the same dialog back to see what the failed
    // build left.
    open(visit, -1,
         {with_dialog([](HVSpecEditQt* d) {
              type_text(details(d), "# one\n# two\nnonsense here;\n# four\n");
              click(d, "Ok");
          }),
          [&](QWidget* box) {
              EXPECT_EQ("There is an error in this spec (see build results).",
                        box->findChild<QLabel*>("messageField")->text());
              QTest::mouseClick(hvguitest::box_button(box, 1), Qt::LeftButton);
          },
          with_dialog([&](HVSpecEditQt* d) {
              line = cursor_line(details(d));
              focused = details(d)->hasFocus() || QApplication::focusWidget() == details(d);
              results = build_text(d);
              EXPECT_TRUE(build_box_shown(d));
              EXPECT_TRUE(d->isVisible());
              // Closes with -1 directly instead of through Cancel, so no question about lost
              // changes opens. The edit is not ended this way, which is why the test cancels it
              // afterwards.
              d->close_dialog(-1, true);
          })});
    ASSERT_EQ(3u, titles.size());
    EXPECT_EQ("Build Error", titles[1]);
    // Lines count from 1, so 3 is "nonsense here;", the line with the unknown symbol.
    EXPECT_EQ(3, line);
    EXPECT_TRUE(focused);
    EXPECT_NE(std::string::npos, results.find("Unknown symbol \"nonsense\"")) << results;
    database->cancel_edit(visit);
}

TEST_F(SpecEdit, TheTestBuildShowsPassedOrTheErrorAndTheCloseButtonHidesTheBox) {
    HVSpecEditQt* d = show_editor(visit);
    press_shortcut(d, Qt::Key_B, "Test build");
    EXPECT_TRUE(build_box_shown(d));
    EXPECT_EQ("Passed", build_text(d));
    EXPECT_EQ("Passed", d->test_results());
    QTest::mouseClick(d->findChild<QPushButton*>("buildCloseButton"), Qt::LeftButton);
    EXPECT_FALSE(build_box_shown(d));
    type_text(details(d), "# one\n# two\n# three\n# four\nbad;\n");
    press_shortcut(d, Qt::Key_B, "Test build");
    EXPECT_NE(std::string::npos, build_text(d).find("Unknown symbol \"bad\"")) << build_text(d);
    EXPECT_EQ(5, cursor_line(details(d)));
    EXPECT_EQ(0, details(d)->textCursor().positionInBlock());
    EXPECT_TRUE(details(d)->hasFocus());
    type_text(details(d), "bad;\n# two\n");
    click(d, "Test build");
    EXPECT_EQ(1, cursor_line(details(d)));
    EXPECT_EQ(0, details(d)->textCursor().position());
    database->cancel_edit(visit);
}

TEST_F(SpecEdit, UnusableNamesAreRefusedAsBuildErrors) {
    add_spec(*database, "Taken", "# taken\n");
    // A missing name, a name that another spec has, and a name with a character outside letters,
    // digits and "_".
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"", "The spec needs a name."},
                 {"Taken", "Another spec is called Taken."},
                 {"Home visit", "The \"Home visit\" spec name is invalid - It should only contain letters, numbers or "
                                "the \"_\" character"}};
    for (const auto& c : cases) {
        std::string results;
        open(visit, -1,
             {with_dialog([&](HVSpecEditQt* d) {
                  name_field(d)->setText(c.name);
                  click(d, "Ok");
              }),
              press(1), with_dialog([&](HVSpecEditQt* d) {
                  results = build_text(d);
                  d->close_dialog(-1, true);
              })});
        EXPECT_EQ(c.message, results);
        // The refused name stayed in the dialog; the spec in the database was not renamed.
        EXPECT_EQ("Visit", database->find_object_spec(visit)->name());
        // Each round opens the same spec again, and an edit left over from the last one would make
        // that open fail as locked.
        database->cancel_edit(visit);
    }
}

TEST_F(SpecEdit, CancelAfterAChangeAsksAndNoKeepsEverything) {
    open(visit, -1,
         {with_dialog([](HVSpecEditQt* d) {
              // The keys go in at the cursor, which stands at the start of the text, so the result
              // is "x# A visit". type_text, in contrast, replaces the whole text.
              QTest::keyClicks(details(d), "x");
              click(d, "Cancel");
          }),
          [](QWidget* box) {
              EXPECT_EQ("If you Cancel, you will lose your changes. Are you sure you want to cancel?",
                        box->findChild<QLabel*>("messageField")->text());
              // Button 2 is No, so the dialog stays and is handed to the third answer.
              QTest::mouseClick(hvguitest::box_button(box, 2), Qt::LeftButton);
          },
          with_dialog([](HVSpecEditQt* d) {
              EXPECT_TRUE(d->isVisible());
              EXPECT_EQ("x# A visit\n", details(d)->toPlainText());
              EXPECT_TRUE(d->is_changed());
              d->close_dialog(-1, true);
          })});
    ASSERT_EQ(3u, titles.size());
    EXPECT_EQ("Cancel Edit", titles[1]);
    database->cancel_edit(visit);
}

TEST_F(SpecEdit, YesRestoresTheNameAndTextFromBeforeTheDialog) {
    open(visit, -1,
         {with_dialog([](HVSpecEditQt* d) {
              // Name and text are both changed and a test build is run on them, so Cancel has to
              // undo whatever that build put into the spec as well as the typing.
              name_field(d)->setText("Renamed");
              type_text(details(d), "# changed\n");
              click(d, "Test build");
              click(d, "Cancel");
          }),
          press(1)});
    EXPECT_EQ(-1, result);
    EXPECT_EQ("Visit", database->find_object_spec(visit)->name());
    EXPECT_EQ("# A visit\n", database->find_object_spec(visit)->text());
    EXPECT_FALSE(database->find_object_spec(visit)->is_locked());
}

TEST_F(SpecEdit, TheCloseBoxGoesThroughTheCancelQuestion) {
    open(visit, -1,
         {with_dialog([](HVSpecEditQt* d) {
              QTest::keyClicks(details(d), "x");
              // Closing the window has to lead to the same question as the Cancel button; without
              // it the typed "x" would be lost unasked.
              d->close();
          }),
          press(1)});
    // Two windows were answered: the dialog and the question.
    ASSERT_EQ(2u, titles.size());
    EXPECT_EQ("Cancel Edit", titles[1]);
    EXPECT_EQ(-1, result);
    EXPECT_FALSE(database->find_object_spec(visit)->is_locked());
}

TEST_F(SpecEdit, TheExternalEditorGetsTheTypedTextAndOkCommitsWhatItReturned) {
    FakeEditor fake;
    use_editor(fake.command());
    // Sets what the fake editor will hand back, so it must come before the edit starts.
    fake.answer("# from the editor\n");
    HVSpecEditQt* d = show_editor(visit);
    type_text(details(d), "# typed");
    press_shortcut(d, Qt::Key_E, "Edit using");
    // The editor was given the text in the field, not the text stored in the spec, so unsaved
    // typing reaches it.
    EXPECT_EQ("# typed", fake.seen());
    EXPECT_EQ("# from the editor\n", details(d)->toPlainText().toStdString());
    EXPECT_TRUE(d->is_changed());
    click(d, "Ok");
    EXPECT_EQ(visit, result);
    EXPECT_EQ("# from the editor\n", database->find_object_spec(visit)->text());
    // The file used to pass the text to the editor has been removed again.
    EXPECT_TRUE(edit_files_left().empty());
}

TEST_F(SpecEdit, WhileTheEditorRunsTheDialogRefusesToCloseAndToEditAgain) {
    FakeEditor fake;
    use_editor(fake.command());
    fake.answer("# edited\n");
    // Keeps the fake editor running until release(), so the dialog stays in its waiting state long
    // enough to be tested.
    fake.hold();
    HVSpecEditQt* d = show_editor(visit);
    int attempts = 0;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        // Ticks before the editor has started are skipped, as the dialog would still be free to
        // close then.
        if (!fake.ran()) return;
        ++attempts;
        EXPECT_TRUE(d->is_editing_externally());
        // Every way out is tried while the editor runs, and then a second edit. If one of the
        // closes got through, result would no longer be -99.
        d->close();
        click(d, "Cancel");
        click(d, "Ok");
        d->edit_pressed();
        // The second round shows that the first did not end the waiting state. Without the release
        // the click that started the editor would not return.
        if (attempts == 2) fake.release();
    });
    // Started before the click, which comes back only when the editor has ended; the attempts are
    // made by the timer while that click waits.
    poke.start(20);
    click(d, "Edit using");
    poke.stop();
    EXPECT_GE(attempts, 2);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->is_editing_externally());
    EXPECT_EQ(-99, result);
    EXPECT_EQ("# edited\n", details(d)->toPlainText().toStdString());
    EXPECT_TRUE(edit_files_left().empty());
    database->cancel_edit(visit);
}

TEST_F(SpecEdit, TheCallbackHearsTheResult) {
    CompletionRecorder recorder;
    hvguitest::ModalAnswerer answerer;
    // Clicks later, from the dialog's own event loop, as with_dialog does. The result is taken
    // from the callback here, so no signal is connected.
    answerer.then([](QWidget* modal) { QTimer::singleShot(0, modal, [modal] { click(modal, "Ok"); }); });
    answerer.then([](QWidget* modal) { QTimer::singleShot(0, modal, [modal] { click(modal, "Cancel"); }); });
    answerer.run([&] {
        // The leading 1 is the mark that Qt's SLOT macro puts before a slot's signature.
        EXPECT_EQ(HVErrC_ok, HVSpecEditQt::open(database.get(), visit, -1,
                                                HVSlotQt(&recorder, "1edit_completed( int )"), nullptr));
        // Opening the same spec again also needs the first Ok to have released its edit.
        EXPECT_EQ(HVErrC_ok, HVSpecEditQt::open(database.get(), visit, -1,
                                                HVSlotQt(&recorder, "1edit_completed( int )"), nullptr));
    });
    EXPECT_EQ((std::vector<int>{visit, -1}), recorder.results);
}

TEST_F(SpecEdit, AnErrorWithoutALineLeavesTheCursorAtTheStart) {
    HVSpecEditQt* d = show_editor(visit);
    type_text(details(d), "# one\n# two\ninherits Nowhere;\n");
    // Puts the cursor at the end first, so that position 0 afterwards can only come from the
    // build.
    details(d)->moveCursor(QTextCursor::End);
    click(d, "Test build");
    EXPECT_NE(std::string::npos, build_text(d).find("Nowhere")) << build_text(d);
    EXPECT_EQ(0, details(d)->textCursor().position());
    database->cancel_edit(visit);
}

TEST_F(SpecEdit, ScriptsTheEditAddedBecomeTrustedAndOthersKeepTheirTrust) {
    // This script enters through the test's helper and not through the editor, so it starts
    // without trust, as the next line confirms.
    const int held = add_spec(*database, "Held", "@Script on_edit >\"held();\"<;\n");
    ASSERT_FALSE(HVScriptTrust::instance().is_trusted("held();"));
    HVSpecEditQt* d = show_editor(held);
    // Keeps the old script unchanged and adds a second one, so Ok has one script that was there
    // before the edit and one that was not.
    type_text(details(d), "@Script on_edit >\"held();\"<;\n@Script greet >\"hello();\"<;\n");
    click(d, "Ok");
    EXPECT_EQ(held, result);
    EXPECT_TRUE(HVScriptTrust::instance().is_trusted("hello();"));
    // Committing the spec must not raise the standing of a script merely because it was in the
    // text: only "hello();" is new.
    EXPECT_FALSE(HVScriptTrust::instance().is_trusted("held();"));
}

TEST_F(SpecEdit, ARefreshKeepsWhatWasTyped) {
    HVSpecEditQt* d = show_editor(visit);
    name_field(d)->setText("Typed");
    type_text(details(d), "# typed\n");
    // Called with unsaved typing in both fields; a refresh that reloaded them from the spec would
    // bring back "Visit" and "# A visit".
    ASSERT_EQ(HVErrC_ok, d->update_display());
    EXPECT_EQ("Typed", name_field(d)->text());
    EXPECT_EQ("# typed\n", details(d)->toPlainText());
    EXPECT_EQ("# typed\n", d->working_text());
    database->cancel_edit(visit);
}

TEST_F(SpecEdit, AFailedExternalEditIsShownAndKeepsTheText) {
    use_editor("/nonexistent/editor");
    HVSpecEditQt* d = show_editor(visit);
    click(d, "Edit using");
    // The failure goes to the recorded errors rather than a modal box, so the test needs no
    // answerer.
    EXPECT_EQ(std::vector<std::string>{"Could not execute /nonexistent/editor"}, ShownErrors::texts());
    EXPECT_EQ("# A visit\n", details(d)->toPlainText().toStdString());
    // A failed run does not count as a change, so Cancel would have nothing to ask about.
    EXPECT_FALSE(d->is_changed());
    database->cancel_edit(visit);
}

TEST_F(SpecEdit, WithoutAnEditorCtrlEDoesNothing) {
    std::string shown;
    open(visit, -1, {with_dialog([&](HVSpecEditQt* d) {
             // No editor was set for this test, so the shortcut has nothing to start and must
             // leave the text and the changed flag alone.
             press_shortcut(d, Qt::Key_E, "");
             shown = details(d)->toPlainText().toStdString();
             EXPECT_FALSE(d->is_changed());
             // With nothing changed, Cancel closes at once; a question here would find no answer
             // waiting.
             click(d, "Cancel");
         })});
    EXPECT_EQ("# A visit\n", shown);
    EXPECT_EQ(-1, result);
}

#include "test_specedit_dialog.moc"
