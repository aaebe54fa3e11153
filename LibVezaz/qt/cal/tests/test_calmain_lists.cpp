// The calorie main window's lists: My Foods and My Exercise with their
// commands and menus, foods and exercises deleted, copies edited, the food
// table read-only and its foods brought into My Foods, once, and in the editor
// only when the user asks for it.
#include "LibVezaz/qt/cal/tests/calmaintestsupport.h"

#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QThread>
#include <QTimer>

namespace {

using calmain::CalMainTest;
using calmain::note_box;
using calmain::press;
using hvguitest::ModalAnswerer;

class CalMainLists : public CalMainTest {
protected:
    void SetUp() override {
        open_file();
        window->show();
    }
    void show_tab(QWidget* tab) {
        window->tabWidget->setCurrentWidget(tab);
        ASSERT_EQ(window->update_display(), 0);
    }
    // Selects the list's row of the id as a click does.
    void select(HVTreeWidgetQt* list, int id) {
        QTreeWidgetItem* row = list->find_item(HVId(id, -1, -1));
        ASSERT_NE(row, nullptr) << id;
        list->scrollToItem(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
    }
    // The world's food or exercise of that name in the window's vezaz; -1 for none.
    int input_id(const std::string& name) {
        const HVDInput* input = manager().find_input(world.id_of(name));
        return input != nullptr && input->name() == name ? input->id() : -1;
    }
    // The id of the one row the list shows selected; -1 else.
    int selected_id(HVTreeWidgetQt* list) {
        const QList<QTreeWidgetItem*> rows = list->selectedItems();
        return rows.size() == 1 ? list->item_id(rows.front()).m_id : -1;
    }
    // The live foods and exercises of that name.
    int count_named(const std::string& name) {
        const auto& inputs = manager().cal_data()->m_inputs;
        int count = 0;
        for (int i = 0; i < inputs.size(); ++i) {
            const HVDInput* input = inputs.at(i);
            count += input != nullptr && manager().find_input(input->id()) == input && input->name() == name;
        }
        return count;
    }
    std::vector<std::string> menu_of(HVTreeWidgetQt* /*list*/, const QPoint& pos, void (HVCalMainQt::*slot)(QPoint)) {
        return calmain::menu_texts([&] { (window.get()->*slot)(pos); });
    }
    QPoint row_point(HVTreeWidgetQt* list, int id) {
        QTreeWidgetItem* row = list->find_item(HVId(id, -1, -1));
        list->scrollToItem(row);
        return list->visualItemRect(row).center();
    }
    // The food table read from a CSV file of one food, loaded to the end.
    void load_table() {
        const std::string csv = m_folder + "/table.csv";
        ASSERT_TRUE(hvtest::write_file(
            csv, "Category,Name,Serve Name,Serve Size,Serve Units,Protein\nFruit,Quince,one,100,g,1\n"));
        HVNuttab* table = HVNuttab::instance();
        ASSERT_EQ(table->start_load(*vezaz, csv), HVErrC_ok);
        QElapsedTimer timer;
        timer.start();
        int status = table->load_status();
        while (status == HVErrC_okNotFinished && timer.elapsed() < 20000) {
            QThread::msleep(5);
            status = table->load_status();
        }
        ASSERT_EQ(status, HVErrC_ok);
    }
    // The food table's one food, loaded, with the external id that each food of
    // the food table carries (a CSV file gives none); -1 when it is not there.
    int table_quince() {
        load_table();
        const HVPtrArray<HVDInput> found = HVNuttab::instance()->cal_mgr()->find_inputs("Fruit", true, "Quince", -1);
        EXPECT_EQ(found.size(), 1);
        if (found.size() != 1) return -1;
        found.at(0)->set_ext_id("Q7");
        return found.at(0)->id();
    }
    // Brings the table food into My Foods as a user does: selected, copied, its
    // serve taken as offered, then the dialogs after it answered in turn. My
    // Foods is shown then; the food it shows selected.
    int bring_in(int tableId, const std::vector<ModalAnswerer::Answer>& after = {}) {
        show_tab(window->foodDBTab);
        select(window->foodDBList, tableId);
        std::vector<ModalAnswerer::Answer> answers{press("ok_pressed")};
        answers.insert(answers.end(), after.begin(), after.end());
        inputedit::PromptAnswerer(answers).run([&] {
            window->actionCopy->trigger();
            hvguitest::deliver_answers();
        });
        EXPECT_EQ(window->tabWidget->currentWidget(), window->foodTab);
        show_tab(window->foodTab);
        return selected_id(window->foodList);
    }
};

TEST_F(CalMainLists, DeletingAFoodLeavesItsRecordsOneOffCopiesInOneStep) {
    const int apple = input_id("Apple");
    ASSERT_GE(apple, 0);
    for (int day = 5; manager().records_of_input(apple).size() < 3 && day < 9; ++day) {
        HVDBObject* record = nullptr;
        ASSERT_EQ(manager().add_record(HVDate::now() - HVDuration::from_seconds(86400 * day),
                                       manager().meal_at(0)->id(), apple, false, nullptr, record),
                  0);
    }
    ASSERT_EQ(manager().records_of_input(apple).size(), 3);
    ASSERT_EQ(vezaz->save_changes("Records"), 0);
    const int uses = manager().records_of_input(apple).size();
    show_tab(window->foodTab);
    select(window->foodList, apple);
    std::string seen;
    ModalAnswerer().then(note_box(&seen, 2)).run([&] { window->actionDelete->trigger(); });
    hvguitest::deliver_answers();
    EXPECT_EQ(seen, "Remove Food|Are you sure you want to remove Apple?");
    EXPECT_NE(manager().find_input(apple), nullptr);
    ModalAnswerer().then(note_box(&seen, 1)).run([&] { window->actionDelete->trigger(); });
    hvguitest::deliver_answers();
    EXPECT_EQ(manager().find_input(apple), nullptr);
    EXPECT_EQ(vezaz->undo_label(), "Delete Food");
    int oneOffs = 0;
    const HVPtrArray<HVDRecord> records = manager().records_in(HVDateSlot(), -1);
    for (int i = 0; i < records.size(); ++i)
        if (records.at(i)->one_off_input() && records.at(i)->one_off_input()->name() == "Apple") ++oneOffs;
    EXPECT_EQ(oneOffs, uses);
}

TEST_F(CalMainLists, DeletingAnExerciseAsksUnderItsOwnTitle) {
    const int walk = input_id("Brisk Walk");
    show_tab(window->exerciseTab);
    select(window->exerciseList, walk);
    std::string seen;
    ModalAnswerer().then(note_box(&seen, 1)).run([&] { window->actionDelete->trigger(); });
    hvguitest::deliver_answers();
    EXPECT_EQ(seen, "Remove Exercise|Are you sure you want to remove Brisk Walk?");
    EXPECT_EQ(manager().find_input(walk), nullptr);
}

TEST_F(CalMainLists, ACopiedExerciseIsSelectedAndOpensInItsEditor) {
    const int walk = input_id("Brisk Walk");
    show_tab(window->exerciseTab);
    select(window->exerciseList, walk);
    QString title;
    ModalAnswerer().then(press("ok_pressed", &title)).run([&] { window->actionCopy->trigger(); });
    EXPECT_EQ(title.toStdString(), "Edit Exercise");
    EXPECT_EQ(count_named("Brisk Walk"), 2);
}

TEST_F(CalMainLists, TheListsMenusAndNoneOverEmptySpace) {
    show_tab(window->foodTab);
    const int apple = input_id("Apple");
    select(window->foodList, apple);
    EXPECT_EQ(menu_of(window->foodList, row_point(window->foodList, apple),
                      &HVCalMainQt::on_foodList_customContextMenuRequested),
              (std::vector<std::string>{"Add to My Foods", "-", "Copy", "Edit", "Delete"}));
    // Filtered to a few rows, the list ends in empty space.
    window->findChild<HVLineEditQt*>("filterField")->setText("Apple");
    show_tab(window->foodTab);
    ASSERT_LT(window->foodList->topLevelItemCount(), 5);
    const QPoint empty(5, window->foodList->viewport()->height() - 2);
    EXPECT_TRUE(menu_of(window->foodList, empty, &HVCalMainQt::on_foodList_customContextMenuRequested).empty());
}

TEST_F(CalMainLists, AMeasurementOffersEditAndDeleteOnly) {
    set_day({2026, 3, 15, 18});
    show_tab(window->dayTab);
    ASSERT_EQ(window->measurementList->topLevelItemCount(), 1);
    QTreeWidgetItem* row = window->measurementList->topLevelItem(0);
    const QPoint pos = window->measurementList->visualItemRect(row).center();
    EXPECT_EQ(menu_of(window->measurementList, pos, &HVCalMainQt::on_measurementList_customContextMenuRequested),
              (std::vector<std::string>{"Edit", "Delete"}));
}

TEST_F(CalMainLists, TheFoodTableCannotBeChanged) {
    show_tab(window->foodDBTab);
    std::string seen;
    ModalAnswerer().then(note_box(&seen)).run([&] { window->on_actionAdd_triggered(); });
    EXPECT_EQ(seen, "Add...|You cannot add foods to this database.   Add them to my foods instead.");
    ModalAnswerer().then(note_box(&seen)).run([&] { window->on_actionDelete_triggered(); });
    EXPECT_EQ(seen, "Delete Food|You cannot remove foods from this database.");
    EXPECT_FALSE(window->actionAddVezaz->isEnabled());
}

TEST_F(CalMainLists, ATableFoodComesIntoMyFoodsOnce) {
    const int taken = bring_in(table_quince());
    ASSERT_NE(manager().find_input(taken), nullptr);
    EXPECT_EQ(manager().find_input(taken)->name(), "Quince");
    EXPECT_EQ(count_named("Quince"), 1);
    show_tab(window->foodTab);
    EXPECT_EQ(selected_id(window->foodList), taken);
}

TEST_F(CalMainLists, AnEqualTableFoodBroughtInAgainReusesTheFoodOfMyFoods) {
    const int quince = table_quince();
    const int first = bring_in(quince);
    ASSERT_NE(manager().find_input(first), nullptr);
    EXPECT_EQ(bring_in(quince), first);
    EXPECT_EQ(count_named("Quince"), 1);
}

// "EditTransferredFood" set to each text in a test of its own: each has fresh
// settings, so no value set for another case can reach it.
class CalMainTransfer : public CalMainLists, public ::testing::WithParamInterface<const char*> {};

TEST_P(CalMainTransfer, OnlyOneOpensTheEditorOnATableFoodBroughtIn) {
    const std::string value = GetParam();
    ASSERT_EQ(m_settings.value("EditTransferredFood"), "<absent>");
    m_settings.set("EditTransferredFood", value);
    ASSERT_EQ(m_settings.value("EditTransferredFood"), value);
    const bool opens = value == "1";
    QString title;
    std::vector<ModalAnswerer::Answer> editor;
    if (opens) editor.push_back(press("ok_pressed", &title));
    const int taken = bring_in(table_quince(), editor);
    EXPECT_EQ(title.toStdString(), opens ? "Edit Food" : "");
    ASSERT_NE(manager().find_input(taken), nullptr);
    EXPECT_EQ(manager().find_input(taken)->name(), "Quince");
}

INSTANTIATE_TEST_SUITE_P(Values, CalMainTransfer, ::testing::Values("1", "true", "yes", ""));

}  // namespace
