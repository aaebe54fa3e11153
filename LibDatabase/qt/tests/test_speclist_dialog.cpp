// The schema dialog: its window and bar, the list, the test build and apply,
// the close question, the script errors at opening, the narrow layout and
// the definitions files.
#include "LibDatabase/qt/tests/test_speclist_dialog.h"

#include "LibDatabase/db/script/hvdbscript.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibGui/qt/tests/guiapptestsupport.h"

#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <sstream>

using hvguitest::ModalAnswerer;
using namespace schematest;

namespace {

// Opens the schema dialog on a prepared schema and plays a fixed list of answers to the windows
// that come up, in order. Checks on the live dialog stand inside the answers; checks on the
// database, the recorded errors and the opener's results follow the run. Tests that need a changed
// definition set its text on the database before the run, since the dialog works on that same
// database. The file tests near the end add helpers that write an input file and fill in Qt's file
// dialog.
class SchemaDialog : public hvguitest::DialogTest {
protected:
    SchemaDialog() : m_schema(make_schema()) {}
    HVDatabase* db() { return m_schema.database.get(); }
    // Plays the answers and returns the dialog's status. The default specId of -1 opens the dialog
    // with no spec chosen, while a real id selects that spec and shows its script errors. The
    // count check fails when an expected window never came, so a test that passes one answer also
    // states that no question followed.
    int run(const std::vector<ModalAnswerer::Answer>& answers, int specId = -1) {
        int used = 0;
        const int status = run_schema(db(), specId, m_opener, answers, &used);
        EXPECT_EQ(used, static_cast<int>(answers.size()));
        return status;
    }

    hvguitest::RecordedDialogs m_errors;
    Schema m_schema;
    // Gathers the results reported on closing. Tests compare it with a single HVErrC_ok, which
    // also shows that an attempt to close that was called off reported nothing.
    Opener m_opener;
};

// Texts of the bar's items from left to right: a button's tool tip up to its
// first line end, "stretch" for a spacer.
std::vector<std::string> bar_items(HVSpecListQt* dialog) {
    auto* bar = dialog->findChild<HVButtonBoxQt*>("buttonBox");
    std::vector<std::string> items;
    QBoxLayout* layout = bar->button_layout();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // Spacers are tested first because they have no widget to cast. A widget that is not a
        // push button adds nothing to the list.
        if (item->spacerItem()) {
            items.push_back("stretch");
        } else if (auto* button = qobject_cast<QPushButton*>(item->widget())) {
            // Keeps what stands before the first line end, so a tip of "A\nB" gives "A", and a tip
            // of one line is kept whole.
            items.push_back(button->toolTip().section('\n', 0, 0).toStdString());
        }
    }
    return items;
}

}  // namespace

TEST_F(SchemaDialog, TheWindowIsBuiltAsTheDesignerBuildsIt) {
    EXPECT_EQ(run({on_dialog([](HVSpecListQt* d) {
                       EXPECT_EQ(d->objectName(), "HVSpecListQt");
                       EXPECT_EQ(d->windowTitle(), "Database Schema");
                       // The layouts are looked up by object name, so renaming one breaks this
                       // test even if the window looks the same.
                       for (const char* name : {"verticalLayout_4", "horizontalLayout_2", "verticalLayout_3",
                                                "verticalLayout_2", "horizontalLayout", "verticalLayout"})
                           EXPECT_NE(d->findChild<QLayout*>(name), nullptr) << name;
                       // This box is a different widget from the "buttonBox" that bar_items reads;
                       // it exists but must stay hidden.
                       EXPECT_TRUE(d->findChild<HVButtonBoxQt*>("mButtonBox")->isHidden());
                       EXPECT_TRUE(spec_list(d)->isHeaderHidden());
                       EXPECT_EQ(spec_list(d)->toolTip(), "The list of existing object specs and queries.");
                       auto* details = d->findChild<HVTextBrowserQt*>("specDetails");
                       EXPECT_EQ(details->font().family(), "Courier");
                       EXPECT_EQ(details->toolTip(), "The details of the selected spec.");
                       EXPECT_EQ(d->findChild<QGroupBox*>("buildBox")->title(), "Build Results");
                       EXPECT_FALSE(build_box_shown(d));
                       EXPECT_EQ(d->findChild<QPushButton*>("buildCloseButton")->toolTip(),
                                 "Close the build results view.");
                       EXPECT_EQ(d->findChild<QPushButton*>("closeDetailsButton")->toolTip(),
                                 "Close the details view.");
                   }),
                   finish()}),
              HVErrC_ok);
}

TEST_F(SchemaDialog, TheBarReadsHelpToCloseWithTheKeysOfTheirShortcuts) {
    run({on_dialog([](HVSpecListQt* d) {
             const std::vector<std::string> expected = {"Show help for this page.",
                                                        "Add a new spec/query",
                                                        "Clone the selected spec/query",
                                                        "Edit the selected spec/query",
                                                        "Delete the selected spec/query",
                                                        "stretch",
                                                        "Import specs and queries from an external file.",
                                                        "Export specs and queries to an external file.",
                                                        "Test build the spec.",
                                                        "Apply all specs to the database.",
                                                        "stretch",
                                                        "Close this dialog."};
             // Comparing the whole list fixes the order, the two stretches and the absence of
             // other buttons in one step.
             EXPECT_EQ(bar_items(d), expected);
             const std::vector<std::pair<std::string, QKeySequence>> keys = {
                 {"Apply", QKeySequence("Ctrl+Shift+B")}, {"Test build", QKeySequence("Ctrl+B")},
                 {"Clone", QKeySequence("Ctrl+Shift+C")}, {"Delete", QKeySequence(Qt::Key_Delete)},
                 {"Edit", QKeySequence("Ctrl+E")},        {"Add", QKeySequence("Ctrl+I")}};
             for (const auto& key : keys) {
                 QPushButton* button = bar_button(d, key.first);
                 // ASSERT leaves only this lambda, before the null button would be used; the
                 // finish step after it still closes the dialog.
                 ASSERT_NE(button, nullptr) << key.first;
                 EXPECT_EQ(button->shortcut(), key.second) << key.first;
             }
         }),
         finish()});
}

TEST_F(SchemaDialog, SpecsComeBeforeQueriesEachByName) {
    run({on_dialog([](HVSpecListQt* d) {
             // The kind outranks the name: "Q: Late" stands below "OS: Visit" although L comes
             // before V.
             const std::vector<std::string> expected = {"OS: Base",  "OS: Call", "OS: Default",
                                                        "OS: Spare", "OS: TopLevel", "OS: Twin",
                                                        "OS: Visit", "Q: Late",  "Q: Overdue"};
             EXPECT_EQ(rows_of(d), expected);
         }),
         finish()});
}

TEST_F(SchemaDialog, TheSelectedDefinitionShowsItsText) {
    run({on_dialog([](HVSpecListQt* d) {
             auto* details = d->findChild<HVTextBrowserQt*>("specDetails");
             select_rows(d, {"OS: Call"});
             // The text is shown as stored, with the inherits line unexpanded and the last line
             // end kept.
             EXPECT_EQ(details->toPlainText().toStdString(), "inherits Base;\n$<Who> = init();\n");
             select_rows(d, {"Q: Late"});
             // The second selection replaces the first text and does not add to it.
             EXPECT_EQ(details->toPlainText().toStdString(), "Field: Title=Who, From=Call, Value=Who;\n");
         }),
         finish()});
}

TEST_F(SchemaDialog, ClosingWithNothingChangedClosesAtOnce) {
    // One answer is enough here: with need_apply unset, the Close button raises no question.
    EXPECT_EQ(run({on_dialog([](HVSpecListQt* d) { press(d, "Close this dialog."); })}), HVErrC_ok);
    EXPECT_EQ(m_opener.results, std::vector<int>{HVErrC_ok});
}

TEST_F(SchemaDialog, AnEmptyDatabaseBuildsPassed) {
    HVDatabase empty("HarvoltTest");
    // Calls run_schema directly because run always opens the fixture's filled schema.
    run_schema(&empty, -1, m_opener,
               {on_dialog([](HVSpecListQt* d) {
                    EXPECT_TRUE(rows_of(d).empty());
                    // The outcome is read in the same answer, so the press has to take effect
                    // before the next line; press_now is used for that.
                    press_now(d, "Test build");
                    EXPECT_EQ(results_of(d), "Passed");
                    EXPECT_TRUE(build_box_shown(d));
                    // A test build changes nothing that would have to be applied, so it leaves the
                    // flag alone.
                    EXPECT_FALSE(d->need_apply());
                }),
                finish()});
    EXPECT_TRUE(m_errors.shown().empty());
}

TEST_F(SchemaDialog, AFailingDefinitionIsSelectedWithItsMessageAndTheLaterOnesAreNotBuilt) {
    // Base is first in the list, so the build fails at once and the specs after it can show that
    // they were not reached.
    db()->find_object_spec(m_schema.base)->set_text("oops;\n");
    // The line number 7 is a marker. Spare comes after Base, and finding 7 still there after the
    // run shows that the build stopped before touching it.
    db()->find_object_spec(m_schema.spare)->set_source("old.hvo", 7);
    run({on_dialog([this](HVSpecListQt* d) {
             press_now(d, "Test build");
             const std::string results = results_of(d);
             EXPECT_NE(results.find("Base:1:"), std::string::npos) << results;
             EXPECT_NE(results.find("Unknown symbol"), std::string::npos) << results;
             const QList<QTreeWidgetItem*> selected = spec_list(d)->selectedItems();
             ASSERT_EQ(selected.size(), 1);
             EXPECT_EQ(selected.first()->text(0), "OS: Base");
             EXPECT_EQ(db()->find_object_spec(m_schema.visit)->file_line(), -1);
             EXPECT_EQ(db()->find_object_spec(m_schema.spare)->file_line(), 7);
         }),
         finish()});
    // The failure is shown in the results box only.
    EXPECT_TRUE(m_errors.shown().empty());
}

TEST_F(SchemaDialog, ApplyAfterAFailedBuildSaysSoKeepsTheQuestionAndEmitsNothing) {
    db()->find_object_spec(m_schema.base)->set_text("oops;\n");
    int applied = 0;
    BoxSeen message;
    BoxSeen question;
    // The run goes: apply fails and says so, Close asks, Yes tries again and fails with the same
    // kind of box, the dialog stays, Close asks again and No lets it go. The status is still
    // HVErrC_ok, because leaving without applying is not an error.
    EXPECT_EQ(run({on_dialog([&](HVSpecListQt* d) {
                       // The signal is connected inside the answer because the dialog exists only
                       // during the run. The counter is captured by reference and outlives it.
                       QObject::connect(d, &HVSpecListQt::specs_applied, [&] { ++applied; });
                       press(d, "Apply all specs");
                   }),
                   on_box("Ok", &message),
                   on_dialog([](HVSpecListQt* d) {
                       EXPECT_TRUE(d->need_apply());
                       EXPECT_TRUE(d->isVisible());
                       press(d, "Close this dialog.");
                   }),
                   on_box("Yes", &question), on_box("Ok"),
                   on_dialog([](HVSpecListQt* d) {
                       // A failed apply from the question leaves the results readable.
                       EXPECT_TRUE(d->isVisible());
                       press(d, "Close this dialog.");
                   }),
                   on_box("No")}),
              HVErrC_ok);
    EXPECT_EQ(message.title, "Apply Specs");
    EXPECT_EQ(message.text, "There were build error - See \"Results\"");
    EXPECT_EQ(question.title, "Apply Specs");
    EXPECT_EQ(question.text, "Do you want to apply the spec changes?");
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(m_opener.results, std::vector<int>{HVErrC_ok});
}

TEST_F(SchemaDialog, ASuccessfulApplyEmitsItAndCloseNoLongerAsks) {
    int applied = 0;
    // Adds a Time variable whose presence after the run proves that the new text was built, not
    // just stored.
    db()->find_object_spec(m_schema.visit)->set_text("$<Place> = init();\n$<Time> = init();\n");
    EXPECT_EQ(run({on_dialog([&](HVSpecListQt* d) {
                       QObject::connect(d, &HVSpecListQt::specs_applied, [&] { ++applied; });
                       press_now(d, "Apply all specs");
                       EXPECT_EQ(results_of(d), "Applied");
                       EXPECT_TRUE(build_box_shown(d));
                       EXPECT_FALSE(d->need_apply());
                       // The flag has been cleared, so this closes without a question and the list
                       // needs no further answer.
                       press_now(d, "Close this dialog.");
                   })}),
              HVErrC_ok);
    EXPECT_EQ(applied, 1);
    EXPECT_NE(db()->find_object_spec(m_schema.visit)->find_var_spec("Time"), nullptr);
    EXPECT_EQ(m_opener.results, std::vector<int>{HVErrC_ok});
}

// The close question after a change: No closes unapplied, Cancel and Escape
// keep the dialog, Yes applies and closes.
TEST_F(SchemaDialog, TheCloseQuestionsCancelAndEscapeKeepTheDialogAndYesAppliesAndCloses) {
    db()->find_object_spec(m_schema.visit)->set_text("$<Place> = init();\n$<Time> = init();\n");
    BoxSeen refusal;
    // Pressing Delete with nothing selected is a short way to set need_apply: it brings one
    // message box and leaves the definitions alone.
    EXPECT_EQ(run({on_dialog([](HVSpecListQt* d) { press(d, "Delete the selected"); }), on_box("Ok", &refusal),
                   on_dialog([](HVSpecListQt* d) {
                       EXPECT_TRUE(d->need_apply());
                       press(d, "Close this dialog.");
                   }),
                   on_box("Cancel"), on_dialog([](HVSpecListQt* d) { press(d, "Close this dialog."); }),
                   [](QWidget* box) {
                       hvguitest::key_to(box, Qt::Key_Escape);
                       // If the key did not close the box, closing it here lets the run go on to
                       // the next answer.
                       if (box->isVisible()) box->close();
                   },
                   on_dialog([](HVSpecListQt* d) {
                       EXPECT_TRUE(d->isVisible());
                       EXPECT_TRUE(d->need_apply());
                       press(d, "Close this dialog.");
                   }),
                   on_box("Yes")}),
              HVErrC_ok);
    EXPECT_EQ(refusal.title, "Delete Spec");
    EXPECT_EQ(refusal.text, "Please select a spec to delete.");
    // Yes has built the changed text, so the variable added before the run can now be found.
    EXPECT_NE(db()->find_object_spec(m_schema.visit)->find_var_spec("Time"), nullptr);
    EXPECT_EQ(m_opener.results, std::vector<int>{HVErrC_ok});
}

TEST_F(SchemaDialog, NoToTheCloseQuestionClosesWithoutApplying) {
    db()->find_object_spec(m_schema.visit)->set_text("$<Place> = init();\n$<Time> = init();\n");
    EXPECT_EQ(run({on_dialog([](HVSpecListQt* d) { press(d, "Delete the selected"); }), on_box("Ok"),
                   on_dialog([](HVSpecListQt* d) { press(d, "Close this dialog."); }), on_box("No")}),
              HVErrC_ok);
    // Setting a text does not create its variables; a build does that. After No the new text is
    // stored but Time is still unknown.
    EXPECT_EQ(db()->find_object_spec(m_schema.visit)->find_var_spec("Time"), nullptr);
    EXPECT_EQ(m_opener.results, std::vector<int>{HVErrC_ok});
}

TEST_F(SchemaDialog, ScriptErrorsAtOpeningAreListedOneLineEachAfterAnEmptyLine) {
    HVObjectSpec* visit = db()->find_object_spec(m_schema.visit);
    visit->add_script(new HVDBScript("on_edit", "go();", ""));
    // This script gets no error and stands between two that do, so the expected text shows that it
    // is skipped without leaving a gap.
    visit->add_script(new HVDBScript("on_quiet", "ok();", ""));
    visit->add_script(new HVDBScript("on_view", "stop();", ""));
    // Indexes follow the order of adding: 0 is on_edit and 2 is on_view.
    visit->script_at(0)->set_error(3, "go is not defined");
    visit->script_at(2)->set_error(1, "stop is not defined");
    run({on_dialog([](HVSpecListQt* d) {
             EXPECT_TRUE(build_box_shown(d));
             EXPECT_EQ(results_of(d),
                       "\nVisit: Script on_edit line 3: go is not defined\nVisit: Script on_view line 1: stop is "
                       "not defined");
             const QList<QTreeWidgetItem*> selected = spec_list(d)->selectedItems();
             ASSERT_EQ(selected.size(), 1);
             EXPECT_EQ(selected.first()->text(0), "OS: Visit");
         }),
         finish()},
        m_schema.visit);
}

TEST_F(SchemaDialog, ASpecWithoutScriptErrorsIsOnlySelected) {
    run({on_dialog([](HVSpecListQt* d) {
             EXPECT_FALSE(build_box_shown(d));
             EXPECT_EQ(results_of(d), "");
             ASSERT_EQ(spec_list(d)->selectedItems().size(), 1);
             EXPECT_EQ(spec_list(d)->selectedItems().first()->text(0), "OS: Twin");
         }),
         finish()},
        m_schema.twin);
}

TEST_F(SchemaDialog, TheBuildResultsCloseButtonHidesThem) {
    run({on_dialog([](HVSpecListQt* d) {
             press_now(d, "Test build");
             // The box must be open first, or finding it hidden after the click would prove
             // nothing.
             ASSERT_TRUE(build_box_shown(d));
             d->findChild<QPushButton*>("buildCloseButton")->click();
             EXPECT_FALSE(build_box_shown(d));
         }),
         finish()});
}

// At 700 pixels or less one panel shows at a time; above, both.
TEST_F(SchemaDialog, TheNarrowLayoutShowsTheListOrTheDetails) {
    struct Case {
        int width;
        bool select;
        // What must be visible: the list, the details, the frame with the details' close button,
        // then the Clone, Edit and Delete buttons, and last the Test build and Apply buttons.
        bool list, details, frame, rowButtons, buildButtons;
    };
    // The widths 701 and 700 sit on either side of the limit. At 700 with a row selected, the
    // details, their frame and the row buttons show while the list and the build buttons are
    // hidden; at 701 the selection makes no difference.
    const std::vector<Case> cases = {{701, false, true, true, false, true, true},
                                     {701, true, true, true, false, true, true},
                                     {700, false, true, false, false, false, true},
                                     {700, true, false, true, true, true, false}};
    for (const Case& c : cases) {
        run({on_dialog([&c](HVSpecListQt* d) {
                 d->resize(c.width, 600);
                 // A minimum size could refuse the resize, and the case would then be checked at
                 // the wrong width.
                 ASSERT_EQ(d->width(), c.width);
                 // Selecting a row brings the display up to date. Without a selection there is no
                 // such change, so update_display is called directly.
                 if (c.select)
                     select_rows(d, {"OS: Visit"});
                 else
                     d->update_display();
                 const std::string at = std::to_string(c.width) + (c.select ? " selected" : "");
                 EXPECT_EQ(!spec_list(d)->isHidden(), c.list) << at;
                 EXPECT_EQ(!d->findChild<QWidget*>("specDetails")->isHidden(), c.details) << at;
                 EXPECT_EQ(!d->findChild<QFrame*>("closeButtonFrame")->isHidden(), c.frame) << at;
                 for (const char* tip : {"Clone", "Edit", "Delete"})
                     EXPECT_EQ(!bar_button(d, tip)->isHidden(), c.rowButtons) << at << " " << tip;
                 for (const char* tip : {"Test build", "Apply"})
                     EXPECT_EQ(!bar_button(d, tip)->isHidden(), c.buildButtons) << at << " " << tip;
             }),
             finish()});
    }
}

TEST_F(SchemaDialog, TheDetailsCloseButtonBringsTheListBackUnselected) {
    run({on_dialog([](HVSpecListQt* d) {
             d->resize(700, 600);
             select_rows(d, {"Q: Late"});
             ASSERT_TRUE(spec_list(d)->isHidden());
             d->findChild<QPushButton*>("closeDetailsButton")->click();
             EXPECT_FALSE(spec_list(d)->isHidden());
             // The selection must be cleared as well, since in the narrow layout a selected row is
             // what puts the details in place of the list.
             EXPECT_TRUE(spec_list(d)->selectedItems().isEmpty());
             EXPECT_TRUE(d->findChild<QWidget*>("specDetails")->isHidden());
         }),
         finish()});
}

// ---------------------------------------------------------------- files

namespace {

// Types the name into Qt's file dialog and accepts it.
ModalAnswerer::Answer choose_file(const QString& path, std::string* title) {
    // The path is copied into the answer, but title is kept as a pointer, so the caller's string
    // must outlive the run. It may be null when the title does not matter.
    return [path, title](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (title) *title = dialog->windowTitle().toStdString();
        EXPECT_EQ(dialog->nameFilters(), QStringList{"*.hvo"});
        // This is the object name of the line edit in Qt's own widget dialog; a native file dialog
        // has no such child, so the test relies on the widget one.
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setText(path);
        QTest::keyClick(field, Qt::Key_Return);
        // A name that was not accepted leaves the dialog open. Rejecting it lets the run continue,
        // and the test then fails on its later checks.
        if (dialog->isVisible()) dialog->reject();
    };
}

// Returns void because ASSERT_TRUE needs it; a failure ends this function but not the calling
// test. The file is closed when the function returns, so the text is on disk before the dialog
// reads it.
void write_text(const QString& path, const std::string& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writes up to the first zero byte, which is enough for plain definition text.
    file.write(text.c_str());
}

}  // namespace

TEST_F(SchemaDialog, ExportWritesEveryDefinitionToTheChosenFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("schema.hvo");
    std::string title;
    run({on_dialog([](HVSpecListQt* d) { press(d, "Export"); }), choose_file(path, &title), finish()});
    EXPECT_EQ(title, "Export Spec");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    // A spec is written after a line of 72 # signs, between "{Visit" and "}". A query stands
    // between "<Late" and ">" in the same way.
    EXPECT_NE(text.find(std::string(72, '#') + "\n{Visit\n" + kPlaceText + "}\n"), std::string::npos);
    EXPECT_NE(text.find("<Late\nField: Title=Who, From=Call, Value=Who;\n>\n"), std::string::npos);
}

TEST_F(SchemaDialog, NoFileChosenDoesNothing) {
    run({on_dialog([](HVSpecListQt* d) { press(d, "Export"); }), hvguitest::close_it(),
         on_dialog([](HVSpecListQt* d) {
             // A cancelled file dialog must leave the flag unset, which is also why the last Close
             // in this list needs no answer to a question.
             EXPECT_FALSE(d->need_apply());
             press(d, "Import");
         }),
         hvguitest::close_it(), on_dialog([](HVSpecListQt* d) {
             EXPECT_FALSE(d->need_apply());
             press(d, "Close this dialog.");
         })});
    EXPECT_TRUE(m_errors.shown().empty());
    EXPECT_EQ(m_opener.results, std::vector<int>{HVErrC_ok});
}

TEST_F(SchemaDialog, ImportReplacesKnownTextsAddsNewOnesAndAsksToApply) {
    QTemporaryDir dir;
    const QString path = dir.filePath("in.hvo");
    // One block for each outcome: Spare exists and gets a new text, while the spec Fresh and the
    // query Soon are new and must appear as rows.
    write_text(path, "{Spare\n$<More> = init();\n}\n{Fresh\n$<New> = init();\n}\n<Soon\nField: Title=A, From=Visit, "
                     "Value=Place;\n>\n");
    std::string title;
    run({on_dialog([](HVSpecListQt* d) { press(d, "Import"); }), choose_file(path, &title),
         on_dialog([](HVSpecListQt* d) {
             // Imported definitions are stored but not yet applied, so the dialog must ask before
             // it closes.
             EXPECT_TRUE(d->need_apply());
             const std::vector<std::string> rows = rows_of(d);
             EXPECT_NE(std::find(rows.begin(), rows.end(), "OS: Fresh"), rows.end());
             EXPECT_NE(std::find(rows.begin(), rows.end(), "Q: Soon"), rows.end());
         }),
         finish()});
    EXPECT_EQ(title, "Import Spec");
    // The stored text is what stands between the opening and closing lines, with its line end and
    // without the braces.
    EXPECT_EQ(db()->find_object_spec(m_schema.spare)->text(), "$<More> = init();\n");
    EXPECT_TRUE(m_errors.shown().empty());
}

TEST_F(SchemaDialog, ABadImportLineChangesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.hvo");
    // The Spare block is valid and comes before the stray line, so an import that worked block by
    // block would already have replaced Spare's text.
    write_text(path, "{Spare\n$<More> = init();\n}\nstray line\n");
    run({on_dialog([](HVSpecListQt* d) { press(d, "Import"); }), choose_file(path, nullptr),
         on_dialog([](HVSpecListQt* d) { EXPECT_FALSE(d->need_apply()); }), finish()});
    // The old text shows that the file is read to its end before any definition is changed.
    EXPECT_EQ(db()->find_object_spec(m_schema.spare)->text(), "$<Extra> = init();\n");
    ASSERT_EQ(m_errors.shown().size(), 1u);
    // The line-by-line detail is in the second message of the recorded error, at index 1.
    EXPECT_NE(m_errors.shown().front().message(1).find("error: Unknown line \"stray line\" outside spec definition."),
              std::string::npos)
        << m_errors.shown().front().message(1);
}

TEST_F(SchemaDialog, TheDumpShowsTheBuildOutcomeAndTheApplyFlag) {
    run({on_dialog([](HVSpecListQt* d) {
             // Building first gives the dump an outcome to show, the "Passed" looked for below.
             press_now(d, "Test build");
             std::ostringstream out;
             d->dump(out, 0);
             const std::string text = out.str();
             EXPECT_EQ(text.rfind("HVSpecListQt", 0), 0u);
             EXPECT_NE(text.find("latestCompile"), std::string::npos);
             EXPECT_NE(text.find("Passed"), std::string::npos);
             EXPECT_NE(text.find("needApply"), std::string::npos);
             // The base class part stands under its own heading, so the heading must come before
             // the base's name.
             EXPECT_LT(text.find("Base Class"), text.find("HVDialogQt"));
         }),
         finish()});
}
