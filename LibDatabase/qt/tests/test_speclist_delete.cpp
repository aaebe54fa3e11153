// Deleting specs and queries from the schema dialog, the guards that keep a
// schema whole, and the merge of a used spec into one of the same text.
#include "LibDatabase/qt/tests/test_speclist_dialog.h"

#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/journal/hvdbindex.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/errordlgtestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

using hvguitest::ModalAnswerer;
using namespace schematest;

namespace {

// Drives the schema dialog's delete button with a scripted list of answers, then checks what the
// boxes said, which rows are left and what the database holds. delete_rows builds the list, one
// answer per expected window, and its last answer copies the dialog's state into m_needApply and
// m_rowsAfter so that a test can read it after the run. session_count looks at the session file
// instead, to see which steps were written. The derived fixture further down reuses delete_rows
// with one more answer, for the error dialog that a refused write brings up.
class SchemaDelete : public hvguitest::DialogTest {
protected:
    SchemaDelete() : m_schema(make_schema(m_dir.filePath("schema.hvdb").toStdString())) {}
    HVDatabase* db() { return m_schema.database.get(); }
    // Selects the rows, presses Delete and answers the question or message
    // that follows with the label; what the box said.
    BoxSeen delete_rows(const std::vector<std::string>& rows, const char* answer,
                        std::vector<ModalAnswerer::Answer> more = {}) {
        BoxSeen seen;
        // The answers are played in order: the selection and the key press, the first box, the
        // steps in more, and last the look at the dialog that closes it.
        std::vector<ModalAnswerer::Answer> answers = {on_dialog([rows](HVSpecListQt* d) {
                                                          select_rows(d, rows);
                                                          press(d, "Delete the selected");
                                                      }),
                                                      on_box(answer, &seen)};
        // These come between the first box and the closing step, for windows that appear only
        // after the first answer, such as the refusal that follows Yes to a merge.
        for (auto& step : more) answers.push_back(step);
        // The state is read before closing. Closing goes through close_dialog because the Close
        // button asks about unapplied changes once need_apply is set, and no answer here is meant
        // for that question.
        answers.push_back(on_dialog([this](HVSpecListQt* d) {
            m_needApply = d->need_apply();
            m_rowsAfter = rows_of(d);
            d->close_dialog(HVErrC_ok, true);
        }));
        int used = 0;
        run_schema(db(), -1, m_opener, answers, &used);
        // A box that never came leaves answers unused, so this check also covers the tests that
        // ignore the returned text.
        EXPECT_EQ(used, static_cast<int>(answers.size()));
        return seen;
    }
    // How often the session file names the step.
    int session_count(const std::string& label) {
        QFile file(QString::fromStdString(db()->session()->session_file_path(db()->file_name())));
        // The result -1 cannot be mistaken for a count, so a session file that does not open fails
        // a test that expects 1.
        if (!file.open(QIODevice::ReadOnly)) return -1;
        const std::string text = file.readAll().toStdString();
        int count = 0;
        // The search is case-sensitive and goes on one character after each hit, until find
        // returns npos.
        for (size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1)) ++count;
        return count;
    }
    // Looks in the rows kept by the latest delete_rows call; before such a call the list is empty
    // and the answer is false.
    bool listed(const std::string& row) const {
        return std::find(m_rowsAfter.begin(), m_rowsAfter.end(), row) != m_rowsAfter.end();
    }

    // Must stay declared above m_schema: members are initialised in declaration order, and the
    // constructor takes the database path from this directory. Destruction runs the other way, so
    // the directory outlasts the database in it.
    QTemporaryDir m_dir;
    hvguitest::RecordedDialogs m_errors;
    Schema m_schema;
    Opener m_opener;
    bool m_needApply = false;
    std::vector<std::string> m_rowsAfter;
};

}  // namespace

TEST_F(SchemaDelete, TheQuestionNamesTheSelectionInOrderAndYesDeletesIt) {
    // Overdue is named first although the list shows specs above queries, so the expected text
    // tells the order of selection from the order of the list.
    const BoxSeen seen = delete_rows({"Q: Overdue", "OS: Spare"}, "Yes");
    EXPECT_EQ(seen.title, "Delete Spec");
    EXPECT_EQ(seen.text, "Are you sure you want to delete \"Overdue\", \"Spare\"?");
    EXPECT_EQ(db()->find_live_object(m_schema.overdue), nullptr);
    EXPECT_EQ(db()->find_live_object(m_schema.spare), nullptr);
    EXPECT_FALSE(listed("Q: Overdue"));
    EXPECT_FALSE(listed("OS: Spare"));
    EXPECT_TRUE(listed("Q: Late"));
    EXPECT_TRUE(m_needApply);
    // Each deletion is a step of its own.
    EXPECT_EQ(db()->undo_label(), "Delete objectspec");
    // Spare was deleted last and gives the undo label, so the query's own step is looked up in the
    // session file.
    EXPECT_EQ(session_count("Delete query"), 1);
    EXPECT_TRUE(m_errors.shown().empty());
}

TEST_F(SchemaDelete, NoOnlyRefreshes) {
    delete_rows({"OS: Spare"}, "No");
    EXPECT_NE(db()->find_object_spec(m_schema.spare), nullptr);
    EXPECT_TRUE(listed("OS: Spare"));
    // The flag is set although nothing was deleted: asking for a deletion is enough, whatever the
    // answer.
    EXPECT_TRUE(m_needApply);
}

TEST_F(SchemaDelete, GuardedSpecsAreRefusedWithTheirReasons) {
    struct Case {
        std::string row;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"OS: Default", "Object spec \"Default\" is referenced in \"TopLevel\" and cannot be deleted."},
        {"OS: TopLevel", "Cannot delete... All databases must have a \"TopLevel\" object spec."},
        {"OS: Base", "Object spec \"Base\" is referenced in \"Call\" and cannot be deleted."},
        {"OS: Call", "Object spec \"Call\" is in use and cannot be deleted.\nIf the text of this spec is made "
                     "identical to the text of another spec, you will be able to merge the two."},
    };
    // Gives Call a user, which its refusal depends on: a node is added and the spec is then
    // applied to it. The node is taken from the last slot, so with 5 slots it is the one at index
    // 4.
    hvtest::add_node(*db(), nullptr);
    ASSERT_EQ(db()->apply_spec(db()->find_object(db()->object_at(db()->object_slot_count() - 1)->id()),
                               m_schema.call, false),
              HVErrC_ok);
    // The cases can share one database because a refusal leaves it as it was.
    for (const Case& c : cases) {
        const BoxSeen seen = delete_rows({c.row}, "Ok");
        EXPECT_EQ(seen.title, "Delete Spec") << c.row;
        EXPECT_EQ(seen.text, c.message) << c.row;
        EXPECT_TRUE(listed(c.row)) << c.row;
        EXPECT_TRUE(m_needApply);
    }
}

TEST_F(SchemaDelete, DefaultCannotGoEvenWhenNothingRefersToIt) {
    // TopLevel's text is what refers to Default. With the reference gone and the specs resolved
    // again, the refusal can no longer be the "is referenced" one, and the rule that Default must
    // exist shows itself.
    db()->find_object_spec(m_schema.topLevel)->set_text("# nothing\n");
    ASSERT_EQ(db()->definitions()->resolve_all_specs(false), HVErrC_ok);
    const BoxSeen seen = delete_rows({"OS: Default"}, "Ok");
    EXPECT_EQ(seen.text, "Cannot delete... All databases must have a \"Default\" object spec.");
    EXPECT_TRUE(listed("OS: Default"));
}

TEST_F(SchemaDelete, OneRefusalStopsTheWholeRequest) {
    // Late could be deleted by itself and is selected first. That it survives shows that the
    // guards are checked for the whole selection before anything is deleted.
    delete_rows({"Q: Late", "OS: Default"}, "Ok");
    EXPECT_NE(db()->queries_and_notes()->find_query(m_schema.late), nullptr);
}

TEST_F(SchemaDelete, NothingSelectedAsksToSelect) {
    BoxSeen seen;
    run_schema(db(), -1, m_opener,
               {on_dialog([](HVSpecListQt* d) { press(d, "Delete the selected"); }), on_box("Ok", &seen),
                on_dialog([](HVSpecListQt* d) {
                    // Even a request with nothing selected sets the flag.
                    EXPECT_TRUE(d->need_apply());
                    EXPECT_TRUE(spec_list(d)->selectedItems().isEmpty());
                    d->close_dialog(HVErrC_ok, true);
                })});
    EXPECT_EQ(seen.text, "Please select a spec to delete.");
}

TEST_F(SchemaDelete, AUsedSpecMergesIntoItsTwinEverywhere) {
    delete_rows({"OS: Visit"}, "Yes");
    // The merge question came instead of the deletion question.
    EXPECT_EQ(db()->find_live_object(m_schema.visit), nullptr);
    // The records that used Visit must now carry Twin's id, and so must the database's own spec
    // id, checked next.
    for (int id : m_schema.visitRecords) EXPECT_EQ(db()->find_object(id)->spec_id(), m_schema.twin);
    EXPECT_EQ(db()->spec_id(), m_schema.twin);
    EXPECT_FALSE(db()->specs()->spec_in_use(m_schema.visit));
    EXPECT_EQ(db()->undo_label(), "Delete objectspec");
    // This label differs from the undo label in spacing and capitals, so the case-sensitive count
    // finds only the merge's entry.
    EXPECT_EQ(session_count("Delete Object Spec"), 1);
    EXPECT_FALSE(listed("OS: Visit"));
    EXPECT_TRUE(m_errors.shown().empty());
}

TEST_F(SchemaDelete, TheMergeQuestionNamesBothSpecs) {
    const BoxSeen seen = delete_rows({"OS: Visit"}, "No");
    EXPECT_EQ(seen.title, "Delete Spec");
    EXPECT_EQ(seen.text, "Object spec \"Visit\" is in use.\nWould you like to merge to spec \"Visit\" with the spec "
                         "\"Twin\"?");
    EXPECT_NE(db()->find_object_spec(m_schema.visit), nullptr);
    EXPECT_TRUE(listed("OS: Visit"));
}

TEST_F(SchemaDelete, OneExtraBlankPreventsTheMerge) {
    // Adds a blank before the line end. Texts are compared exactly, so Visit has no twin left and
    // gets the plain in-use refusal instead of the merge question.
    db()->find_object_spec(m_schema.twin)->set_text("$<Place> = init(); \n");
    const BoxSeen seen = delete_rows({"OS: Visit"}, "Ok");
    EXPECT_EQ(seen.text, "Object spec \"Visit\" is in use and cannot be deleted.\nIf the text of this spec is made "
                         "identical to the text of another spec, you will be able to merge the two.");
    EXPECT_NE(db()->find_object_spec(m_schema.visit), nullptr);
}

TEST_F(SchemaDelete, AMergeWaitsForAnOpenEdit) {
    ASSERT_EQ(db()->begin_edit(m_schema.visitRecords[0], false, -1), HVErrC_ok);
    BoxSeen refusal;
    // The merge question is still asked while an edit is open; the refusal comes after Yes, hence
    // the extra box.
    delete_rows({"OS: Visit"}, "Yes", {on_box("Ok", &refusal)});
    EXPECT_EQ(refusal.text, "Finish or cancel the open edit first.");
    EXPECT_NE(db()->find_object_spec(m_schema.visit), nullptr);
    // The second record is not the one being edited, so its unchanged id shows that the merge did
    // not move some records before it stopped.
    EXPECT_EQ(db()->find_object(m_schema.visitRecords[1])->spec_id(), m_schema.visit);
    EXPECT_EQ(db()->cancel_edit(m_schema.visitRecords[0]), HVErrC_ok);
}

TEST_F(SchemaDelete, AnIdThatNamesNothingIsShownAndTheOthersAreStillOffered) {
    BoxSeen seen;
    run_schema(db(), -1, m_opener,
               {on_dialog([](HVSpecListQt* d) {
                    select_rows(d, {"OS: Spare"});
                    // No row of the list carries this id, so it is added straight to the widget's
                    // selected ids beside Spare's.
                    d->findChild<HVTreeWidgetQt*>("specList")->m_selectedIds.append(HVId(999, -1, -1));
                    press(d, "Delete the selected");
                }),
                on_box("No", &seen), finish()});
    EXPECT_EQ(seen.text, "Are you sure you want to delete \"Spare\"?");
    // The unknown id is reported through the error recorder and not as a box in the answer list.
    // The size is asserted first because front() on an empty list is undefined.
    ASSERT_EQ(m_errors.shown().size(), 1u);
    EXPECT_EQ(m_errors.shown().front().message(0), "Could not locate spec ID 999 in the database.");
}

namespace {

// What the user asks of the schema dialog while the disk is full: a plain
// deletion, and a deletion that merges a used spec into its twin.
struct RefusedStepCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits; the
    // test body also compares it with "Merge".
    const char* name;
    const char* row;
};

const RefusedStepCase kRefusedSteps[] = {{"Delete", "OS: Spare"}, {"Merge", "OS: Visit"}};

// GoogleTest finds this overload through the type's namespace and prints the name in place of raw
// bytes.
void PrintTo(const RefusedStepCase& c, std::ostream* out) { *out << c.name; }

// Takes the parameter through WithParamInterface because SchemaDelete already brings in the Test
// base, which TestWithParam would add a second time.
class SchemaDeleteRefused : public SchemaDelete, public ::testing::WithParamInterface<RefusedStepCase> {
protected:
    // Deletes the row (Yes to its question, or to the merge's) with the
    // step's write refused as on a full disk, the program's own error
    // dialog answered OK; what it said.
    std::vector<std::string> delete_on_a_full_disk(const std::string& row) {
        // With the real presenter the error comes up as a window that the answers can read and
        // click. The former one is put back before returning.
        const HVErrorPresenter former = set_error_presenter(&HVErrorQt::present_error);
        std::vector<std::string> texts;
        // Lives only inside this function, so the save that the test makes afterwards is not under
        // it.
        HVTestIosSeam fullDisk;
        fullDisk.fail_kind(HVIosSeam::Write, ENOSPC, 1);
        delete_rows({row}, "Yes",
                    {[&texts](QWidget* dialog) {
                         texts.push_back(dialog->findChild<QLabel*>("errorField")->text().toStdString());
                         hvguitest::click(dialog, "okButton");
                     }});
        set_error_presenter(former);
        return texts;
    }
};

}  // namespace

// A deletion or merge whose step the disk refuses is told in the program's
// own error dialog in words that name the file, the reason and that the
// change is kept; its OK leaves the program running, the list shows what
// memory holds, and the next save writes it.
TEST_P(SchemaDeleteRefused, IsToldInWordsAndKeptForTheNextSave) {
    const RefusedStepCase& c = GetParam();
    const bool merge = std::string(c.name) == "Merge";
    const std::vector<std::string> texts = delete_on_a_full_disk(c.row);
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    // Calling rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(texts[0].rfind(db()->file_name() + " could not be saved:\n", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find(std::strerror(ENOSPC)), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("\nYour change is kept while the file is open: the next change or save writes it."),
              std::string::npos)
        << texts[0];
    ASSERT_EQ(db()->save(true, false, true), HVErrC_ok);
    // A second database object reads the file again, so the checks below see what reached the disk
    // and not what memory holds.
    HVDatabase reopened("HarvoltTest");
    ASSERT_EQ(reopened.open_read_only(db()->file_name(), true, false), HVErrC_ok);
    if (merge) {
        for (int id : m_schema.visitRecords) EXPECT_EQ(reopened.find_object(id)->spec_id(), m_schema.twin);
    } else {
        EXPECT_FALSE(listed(c.row));
        EXPECT_EQ(reopened.find_live_object(m_schema.spare), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Refused, SchemaDeleteRefused, ::testing::ValuesIn(kRefusedSteps),
                         [](const ::testing::TestParamInfo<RefusedStepCase>& info) { return info.param.name; });
