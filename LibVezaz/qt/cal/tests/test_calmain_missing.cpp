// The calorie main window's missing-values pass, plans made records and the
// search of the list tabs.
#include "LibVezaz/qt/cal/tests/calmaintestsupport.h"

#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include <QAction>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace {

using calmain::CalMainTest;
using calmain::note_box;
using calmain::press;
using hvguitest::ModalAnswerer;

// Each test begins with no unknown amounts and a commit labelled "Opened", then makes just the
// gaps it needs with forget_protein or a one-off copy and drives the window's own action or
// button. Boxes and editors are answered from a prepared list, in order, while the action runs.
class CalMainMissing : public CalMainTest {
protected:
    void SetUp() override {
        open_file();
        window->show();
        // Unknown amounts the world brings along would add to the counts the tests compare, so
        // they are set first. The commit that follows gives the undo label a known value: a label
        // still "Opened" later means nothing was committed since.
        ASSERT_EQ(manager().clear_missing_values(), 0);
        ASSERT_EQ(vezaz->save_changes("Opened"), 0);
        window->busy_user();
    }
    // The first number counts stored foods and exercises with an unknown amount, the second counts
    // records whose own one-off copy has one.
    std::pair<size_t, size_t> missing() {
        std::vector<int> inputs;
        std::vector<int> records;
        EXPECT_EQ(manager().missing_value_lists(inputs, records), 0);
        return {inputs.size(), records.size()};
    }
    int protein() { return manager().target_id_for_value(calworld::CalWorld::kProtein); }
    HVDInput* input(const std::string& name) { return manager().find_input(world.id_of(name)); }
    // The food's protein becomes unknown.
    void forget_protein(const std::string& name) {
        HVDInput* food = input(name);
        ASSERT_NE(food, nullptr);
        // An amount of -1 means unknown. Zero is a known amount and is not listed as missing,
        // which is why the pass can fill gaps with 0.
        food->set_target_amount(protein(), -1, &manager(), false);
    }
    // A record of the day's first meal with its own copy of the food.
    HVDRecord* add_one_off(const HVDInput& food, bool planned) {
        // The input id is -1 because the food is handed over as an object instead, and the record
        // then holds its own copy. Nothing is committed here, and the result is null when no
        // record was made, so callers check it first.
        HVDBObject* made = nullptr;
        EXPECT_EQ(manager().add_record(day(), manager().meal_at(0)->id(), -1, planned, &food, made), 0);
        return dynamic_cast<HVDRecord*>(made);
    }
    // A plan's check button, checked, as the display makes it.
    std::unique_ptr<QPushButton> plan_button(HVDRecord* record) {
        // The order matters. The record is planned and its id is on the button before the first
        // toggle, because checking the button already emits toggled to plan_changed. setCheckable
        // comes before setChecked, since Qt ignores a check on a button that is not checkable. The
        // test's later uncheck is then a real change of state.
        record->set_planned(true);
        std::unique_ptr<QPushButton> plan(new QPushButton);
        plan->setProperty("ID", record->id());
        QObject::connect(plan.get(), &QPushButton::toggled, window.get(), &HVCalMainQt::plan_changed);
        plan->setCheckable(true);
        plan->setChecked(true);
        return plan;
    }
    HVLineEditQt* filter() { return window->findChild<HVLineEditQt*>("filterField"); }
};

TEST_F(CalMainMissing, WithNothingMissingTheCommandSaysSo) {
    std::string seen;
    ModalAnswerer().then(note_box(&seen)).run([&] { window->actionMissingValues->trigger(); });
    EXPECT_EQ(seen, "Missing Values|There are no missing values.");
    EXPECT_EQ(vezaz->undo_label(), "Opened");
}

TEST_F(CalMainMissing, CancelInTheEditorEndsThePass) {
    forget_protein("Apple");
    std::string question;
    ModalAnswerer answerer;
    // Button 2 declines the offer to set zeros, so the pass goes on to the food's editor, where
    // Cancel is pressed.
    answerer.then(note_box(&question, 2)).then(press("cancel_pressed"));
    // The run returns how many dialogs were answered. The four extra rounds of event delivery give
    // a pass that wrongly continued the chance to ask again, so exactly 2 shows that it ended.
    EXPECT_EQ(answerer.run([&] {
        window->actionMissingValues->trigger();
        for (int turn = 0; turn < 4; ++turn) hvguitest::deliver_answers();
    }), 2);
    EXPECT_EQ(missing().first, 1u);
}

// The editor's answer, as a user gives it: the food's name noted, the number
// typed into its empty protein value, then Ok.
ModalAnswerer::Answer type_protein(std::vector<std::string>* names, const char* typed) {
    // The lambda runs long after this function returns, so it captures by value. Only the pointer
    // to the names is copied: the vector must outlive the answerer's run.
    return [=](QWidget* editor) {
        names->push_back(editor->findChild<HVLineEditQt*>("nameField")->text().toStdString());
        inputedit::type_into(inputedit::cell_edit(editor, inputedit::row_named(editor, "Protein (")), typed);
        hvtypeedittest::click(hvtypeedittest::box_button(editor, "Ok"));
    };
}

TEST_F(CalMainMissing, TwoFoodsAreEditedInTurnUntilNothingIsMissing) {
    forget_protein("Apple");
    forget_protein("Pear");
    ASSERT_EQ(missing(), std::make_pair(size_t(2), size_t(0)));
    // Sized to three at once because the answers keep pointers to the elements; growing the vector
    // later would leave them dangling.
    std::vector<std::string> boxes(3);
    std::vector<std::string> edited;
    // Two foods take two rounds of question and editor, and the fifth answer meets the closing box
    // once nothing is missing.
    inputedit::PromptAnswerer answerer({note_box(&boxes[0], 2), type_protein(&edited, "3"), note_box(&boxes[1], 2),
                                        type_protein(&edited, "4"), note_box(&boxes[2])});
    answerer.run([&] {
        window->actionMissingValues->trigger();
        // A food offered again would find no answer left: bounded, never a hang.
        EXPECT_TRUE(QTest::qWaitFor([&boxes] { return !boxes[2].empty(); }, 30000));
    });
    const std::string question = "Missing Values|Would you like to save time, and set any missing values to 0?";
    EXPECT_EQ(boxes, (std::vector<std::string>{question, question, "Missing Values|There are no missing values."}));
    EXPECT_EQ(edited, (std::vector<std::string>{"Apple", "Pear"}));
    EXPECT_DOUBLE_EQ(input("Apple")->target_amount(protein()), 3);
    EXPECT_DOUBLE_EQ(input("Pear")->target_amount(protein()), 4);
    // Each food was committed by its editor; the last turn committed nothing.
    EXPECT_EQ(vezaz->undo_label(), "Edit Input");
    EXPECT_FALSE(vezaz->any_object_locked());
}

TEST_F(CalMainMissing, YesSetsEveryUnknownAmountToZeroInFoodsExercisesAndOneOffs) {
    forget_protein("Apple");
    // The exercise needs a value that can be unknown, so a target is added under 130, the inputs
    // are brought up to date with it, and the same number then finds its id.
    ASSERT_EQ(manager().add_default_target("Time", false, 130, 400, std::string(), false), 0);
    ASSERT_EQ(manager().update_input_targets(), 0);
    const int time = manager().target_id_for_value(130);
    input("Brisk Walk")->set_target_amount(time, -1, &manager(), false);
    // Only this copy loses its protein. The stored Pear keeps its amount, so the gap can be found
    // in the record alone.
    HVDInput pear(*input("Pear"));
    pear.set_target_amount(protein(), -1, &manager(), false);
    HVDRecord* record = add_one_off(pear, false);
    ASSERT_NE(record, nullptr);
    std::vector<int> inputs;
    std::vector<int> records;
    ASSERT_EQ(manager().missing_value_lists(inputs, records), 0);
    // Other inputs may lack the new Time value too, so the test asks only that these two are
    // listed, while the record list must match exactly.
    for (const char* name : {"Apple", "Brisk Walk"})
        ASSERT_NE(std::find(inputs.begin(), inputs.end(), world.id_of(name)), inputs.end()) << name;
    ASSERT_EQ(records, std::vector<int>{record->id()});
    std::string question;
    ModalAnswerer().then(note_box(&question, 1)).run([&] { window->actionMissingValues->trigger(); });
    hvguitest::deliver_answers();
    EXPECT_EQ(missing(), std::make_pair(size_t(0), size_t(0)));
    EXPECT_EQ(input("Apple")->target_amount(protein()), 0);
    EXPECT_EQ(input("Brisk Walk")->target_amount(time), 0);
    EXPECT_EQ(manager().find_record(record->id())->one_off_input()->target_amount(protein()), 0);
}

TEST_F(CalMainMissing, UncheckingAStoredFoodsPlanMakesItARecordWithoutAsking) {
    HVDRecord* record = manager().records_in(HVDateSlot(), -1).at(0);
    std::unique_ptr<QPushButton> plan = plan_button(record);
    // No answers are prepared and the count must be 0: a stored food's plan turns into a record
    // with no dialog.
    EXPECT_EQ(ModalAnswerer().run([&] { plan->setChecked(false); }), 0);
    EXPECT_FALSE(manager().find_record(record->id())->is_planned());
}

TEST_F(CalMainMissing, UncheckingAOneOffPlanAsksForItsValuesAndCommitsTheEntry) {
    HVDRecord* record = add_one_off(*input("Pear"), true);
    ASSERT_NE(record, nullptr);
    // Committed under its own label, so that "Add Entry" at the end can come only from the commit
    // made after the dialog.
    ASSERT_EQ(vezaz->save_changes("Planned"), 0);
    const int id = record->id();
    std::unique_ptr<QPushButton> plan = plan_button(record);
    QString title;
    ModalAnswerer().then(calmain::note_then_press(&title, "Ok")).run([&] { plan->setChecked(false); });
    hvguitest::deliver_answers();
    EXPECT_EQ(title.toStdString(), "Enter Values...");
    ASSERT_NE(manager().find_record(id), nullptr);
    EXPECT_FALSE(manager().find_record(id)->is_planned());
    EXPECT_EQ(vezaz->undo_label(), "Add Entry");
}

// A text that matches nowhere leaves the window on the food table's tab with the filter still set.
// The last search starts from there and still reaches My Foods, so the starting tab does not
// decide the result.
TEST_F(CalMainMissing, TheSearchEndsOnTheFirstTabThatMatches) {
    window->confirm_search("Brisk");
    EXPECT_EQ(window->tabWidget->currentWidget(), window->exerciseTab);
    EXPECT_EQ(filter()->get_text(), "Brisk");
    window->confirm_search("Nothing like it");
    EXPECT_EQ(window->tabWidget->currentWidget(), window->foodDBTab);
    EXPECT_EQ(filter()->get_text(), "Nothing like it");
    window->confirm_search("Apple");
    EXPECT_EQ(window->tabWidget->currentWidget(), window->foodTab);
}

TEST_F(CalMainMissing, FindWithAnEmptyFieldAsksForTheText) {
    window->tabWidget->setCurrentWidget(window->foodTab);
    QString placeholder;
    ModalAnswerer()
        .then([&placeholder](QWidget* editor) {
            // With no text field the placeholder stays empty and the comparison below fails,
            // instead of a null pointer being read. Ok is then pressed with nothing typed, which
            // must leave the tab and the filter as they were.
            auto* text = editor->findChild<QTextEdit*>();
            if (text != nullptr) placeholder = text->placeholderText();
            ASSERT_TRUE(QMetaObject::invokeMethod(editor, "ok_pressed"));
        })
        .run([&] { window->actionFind->trigger(); });
    hvguitest::deliver_answers();
    EXPECT_EQ(placeholder.toStdString(), "Find Text");
    EXPECT_EQ(window->tabWidget->currentWidget(), window->foodTab);
    EXPECT_EQ(filter()->get_text(), "");
}

}  // namespace
