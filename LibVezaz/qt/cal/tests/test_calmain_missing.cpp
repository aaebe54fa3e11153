// The calorie main window's missing-values pass, plans made records and the
// search of the list tabs.
#include "LibVezaz/qt/cal/tests/calmaintestsupport.h"

#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/hvlineeditqt.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/vezaz/cal/hvdinput.h"
#include "LibVezaz/vezaz/cal/hvdrecord.h"

#include <QAction>
#include <QTextEdit>

namespace {

using calmain::CalMainTest;
using calmain::note_box;
using calmain::press;
using hvguitest::ModalAnswerer;

class CalMainMissing : public CalMainTest {
protected:
    void SetUp() override {
        open_file();
        window->show();
        ASSERT_EQ(manager().clear_missing_values(), 0);
        ASSERT_EQ(vezaz->save_changes("Opened"), 0);
        window->busy_user();
    }
    std::pair<size_t, size_t> missing() {
        std::vector<int> inputs;
        std::vector<int> records;
        EXPECT_EQ(manager().missing_value_lists(inputs, records), 0);
        return {inputs.size(), records.size()};
    }
    // The food's protein becomes unknown.
    void forget_protein(const std::string& name) {
        HVDInput* food = manager().find_input(world.id_of(name));
        ASSERT_NE(food, nullptr);
        food->set_target_amount(manager().target_id_for_value(calworld::CalWorld::kProtein), -1, &manager(), false);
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
    answerer.then(note_box(&question, 2)).then(press("cancel_pressed"));
    EXPECT_EQ(answerer.run([&] {
        window->actionMissingValues->trigger();
        for (int turn = 0; turn < 4; ++turn) hvguitest::deliver_answers();
    }), 2);
    EXPECT_EQ(missing().first, 1u);
}

TEST_F(CalMainMissing, YesSetsEveryUnknownAmountToZero) {
    forget_protein("Apple");
    std::string question;
    ModalAnswerer().then(note_box(&question, 1)).run([&] { window->actionMissingValues->trigger(); });
    hvguitest::deliver_answers();
    EXPECT_EQ(missing(), std::make_pair(size_t(0), size_t(0)));
}

TEST_F(CalMainMissing, UncheckingAStoredFoodsPlanMakesItARecordWithoutAsking) {
    HVDRecord* record = manager().records_in(HVDateSlot(), -1).at(0);
    record->set_planned(true);
    QPushButton plan;
    plan.setProperty("ID", record->id());
    QObject::connect(&plan, &QPushButton::toggled, window.get(), &HVCalMainQt::plan_changed);
    plan.setCheckable(true);
    plan.setChecked(true);
    EXPECT_EQ(ModalAnswerer().run([&] { plan.setChecked(false); }), 0);
    EXPECT_FALSE(manager().find_record(record->id())->is_planned());
}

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
