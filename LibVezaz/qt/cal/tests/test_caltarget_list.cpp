// The target list: its rows, reordering, editing and deleting, and the food
// table reloaded with the targets on Close.
#include "LibVezaz/qt/cal/hvdcaltargetlistqt.h"
#include "LibVezaz/qt/cal/tests/calgoaltestsupport.h"
#include "LibVezaz/tests/calimporttestsupport.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QThread>

#include <fstream>
#include <set>
#include <sstream>

#include <sys/stat.h>

using namespace calgoal;

namespace {

// Runs the target list on the fixture's data. The food table is one shared instance that outlives
// a dialog, so the helpers below compare its targets with those of the fixture's own manager.
class TargetList : public GoalDialogTest {
protected:
    // Releases the shared food table so that the next test starts without this one's load. The
    // body runs before the base fixture is destroyed, so the world handed to the loader still
    // exists at this point.
    ~TargetList() override { HVNuttab::release_instance(); }

    // Opens the list modally and returns the status of open. The steps answer the list, and the
    // answers in more serve the editors and questions it opens, in turn.
    int list(const Steps& steps, const std::vector<ModalAnswerer::Answer>& more = {}) {
        std::vector<ModalAnswerer::Answer> answers{once_open(steps)};
        answers.insert(answers.end(), more.begin(), more.end());
        return run([&] { return HVDCalTargetListQt::open(vezaz(), &caller); }, answers);
    }
    // Lists that are not about Close are closed by the window manager, which
    // leaves the food table alone.
    static QTreeWidget* rows(QWidget* list) { return list->findChild<QTreeWidget*>("targetList"); }
    // Reads the names in display order, the order that Up and Down change. It asks
    // targets_in_order rather than walking the manager's slots.
    std::vector<std::string> names_in_order() {
        std::vector<std::string> names;
        const HVPtrArray<HVDCalTarget> targets = manager().targets_in_order();
        for (int i = 0; i < targets.size(); ++i) names.push_back(targets.at(i)->name());
        return names;
    }
    // Makes a target through the manager, without the editor. It is not calculated, so the amounts
    // given here are the ones in force; they are daily amounts, and -1 means no bound.
    HVDCalTarget* add_target(const std::string& name, int period, double minimum, double maximum) {
        HVDCalTarget* target = nullptr;
        EXPECT_EQ(manager().new_target(target), HVErrC_ok);
        target->set_name(name);
        target->set_value_id(8);
        target->set_units(HVUnits::unit_from_name("g"));
        target->set_calculated(false);
        target->set_period(period, false);
        target->set_minimum(minimum);
        target->set_maximum(maximum);
        return target;
    }
    // The food table's answer once its loader has stopped, within a time limit.
    static int finished_load() {
        // Asks every 5 ms for up to 20 seconds. If the loader is still busy then, the "not
        // finished" status is returned, so the caller's check fails instead of the test hanging.
        QElapsedTimer timer;
        timer.start();
        int status = HVNuttab::instance()->load_status();
        while (status == HVErrC_okNotFinished && timer.elapsed() < 20000) {
            QThread::msleep(5);
            status = HVNuttab::instance()->load_status();
        }
        return status;
    }
    // A multiset ignores the order of the targets but still counts a name that occurs twice. Empty
    // slots of the table's manager are skipped.
    static std::multiset<std::string> table_target_names() {
        std::multiset<std::string> names;
        HVCalMgr* table = HVNuttab::instance()->cal_mgr();
        for (int i = 0; i < table->target_count(); ++i)
            if (const HVDCalTarget* target = table->target_at(i)) names.insert(target->name());
        return names;
    }
    std::multiset<std::string> own_target_names() {
        const std::vector<std::string> names = names_in_order();
        return std::multiset<std::string>(names.begin(), names.end());
    }
};

TEST_F(TargetList, RowsShowTheDailyAmountsTheCalculatedTickAndThePeriod) {
    const struct {
        int period;
        const char* text;
    } periods[] = {{0, ""},         {10, "per day/wk"}, {20, "per day/mo"}, {30, "per day/yr"},
                   {100, "per week"}, {200, "per month"}, {300, "per year"}};
    // Each target is named after its period, "P100" for example, so the checks can find its row
    // whatever its place in the list.
    for (const auto& p : periods) add_target("P" + std::to_string(p.period), p.period, 2000, -1);
    ASSERT_EQ(list([&](QWidget* dialog) {
                  EXPECT_EQ(dialog->windowTitle(), "Targets");
                  QTreeWidget* tree = rows(dialog);
                  QTreeWidgetItem* header = tree->headerItem();
                  EXPECT_EQ(header->text(0) + "|" + header->text(1) + "|" + header->text(2) + "|" +
                                header->text(3) + "|" + header->text(4),
                            "Target|Minimum|Maximum|Calc|Period");
                  EXPECT_EQ(column_texts(tree, 0), names_in_order());
                  for (const auto& p : periods) {
                      QTreeWidgetItem* row = row_named(tree, QString("P%1").arg(p.period));
                      ASSERT_NE(row, nullptr);
                      // The daily amount is shown for every period: a weekly target also reads
                      // "2,000", not 14,000. Only the last column tells the periods apart.
                      EXPECT_EQ(row->text(1), "2,000");
                      EXPECT_EQ(row->text(2), "");
                      // The calculated tick is drawn as an icon, so an empty icon means that the
                      // amounts were typed.
                      EXPECT_TRUE(row->icon(3).isNull());
                      EXPECT_EQ(row->text(4), p.text);
                  }
                  // The protein target is calculated.
                  EXPECT_FALSE(row_named(tree, "Protein")->icon(3).isNull());
                  dialog->close();
              }),
              HVErrC_ok);
}

TEST_F(TargetList, UpAndDownSwapNeighboursAndDoNothingAtTheEndsOrWithoutASelection) {
    const std::vector<std::string> start = names_in_order();
    // With three targets or more, row 1 is neither the first nor the last, so moving it up is a
    // true swap in the middle.
    ASSERT_GE(start.size(), 3u);
    std::vector<std::string> moved = start;
    // The expected order is worked out from the start order, so the test doesn't depend on which
    // targets the world holds.
    std::swap(moved[0], moved[1]);
    ASSERT_EQ(list([&](QWidget* dialog) {
                  QTreeWidget* tree = rows(dialog);
                  QPushButton* up = tip_button(dialog, "Move the target up.");
                  QPushButton* down = tip_button(dialog, "Move the target down.");
                  // Nothing has been selected yet, so Down must leave the order alone.
                  click(down);
                  EXPECT_EQ(names_in_order(), start);
                  click_row(tree, tree->topLevelItem(0));
                  click(up);
                  EXPECT_EQ(names_in_order(), start);
                  click_row(tree, tree->topLevelItem(tree->topLevelItemCount() - 1));
                  click(down);
                  EXPECT_EQ(names_in_order(), start);
                  // The selection follows the moved target: a second Up does nothing more.
                  click_row(tree, tree->topLevelItem(1));
                  click(up);
                  EXPECT_EQ(names_in_order(), moved);
                  EXPECT_EQ(column_texts(tree, 0), moved);
                  // With A, B, C, the first Up on B gives B, A, C. If the selection had stayed on
                  // row 1, this second Up would move A and give A, B, C again.
                  click(up);
                  EXPECT_EQ(names_in_order(), moved);
                  EXPECT_EQ(tree->selectedItems().value(0)->text(0).toStdString(), moved[0]);
                  dialog->close();
              }),
              HVErrC_ok);
}

TEST_F(TargetList, EditWithoutASelectionOnlyRefreshes) {
    ASSERT_EQ(list([&](QWidget* dialog) {
                  // The name is changed behind the open list, so the new name can appear in a row
                  // only through a refresh.
                  manager().find_target(world.target_id(calworld::CalWorld::kProtein))->set_name("Proteins");
                  shortcut(dialog, tip_button(dialog, "Edit this target"), Qt::Key_E, Qt::ControlModifier);
                  EXPECT_NE(row_named(rows(dialog), "Proteins"), nullptr);
                  dialog->close();
              }),
              HVErrC_ok);
    // titles holds the windows that were opened. The list alone shows that no editor came up.
    EXPECT_EQ(titles, std::vector<QString>{"Targets"});
}

TEST_F(TargetList, DeleteAsksAndOnlyYesDeletes) {
    const int proteinId = world.target_id(calworld::CalWorld::kProtein);
    QString asked;
    ASSERT_EQ(list(
                  [&](QWidget* dialog) {
                      QTreeWidget* tree = rows(dialog);
                      click_row(tree, row_named(tree, "Protein"));
                      // Three attempts follow, answered in turn by Escape, by closing the question
                      // and by a yes. The row is clicked only once, so the selection has to
                      // survive the two refusals.
                      shortcut(dialog, tip_button(dialog, "Delete this target"), Qt::Key_Delete);
                      // The answer has to be delivered before the target is checked; until then
                      // the question is still open.
                      hvguitest::deliver_answers();
                      EXPECT_NE(manager().find_target(proteinId), nullptr);
                      EXPECT_NE(row_named(tree, "Protein"), nullptr);
                      // Closed by the window manager, the question sends no answer.
                      shortcut(dialog, tip_button(dialog, "Delete this target"), Qt::Key_Delete);
                      hvguitest::deliver_answers();
                      EXPECT_NE(manager().find_target(proteinId), nullptr);
                      shortcut(dialog, tip_button(dialog, "Delete this target"), Qt::Key_Delete);
                      hvguitest::deliver_answers();
                      EXPECT_EQ(manager().find_target(proteinId), nullptr);
                      for (const std::string& name : column_texts(tree, 0)) EXPECT_NE(name, "Protein");
                      dialog->close();
                  },
                  {hvguitest::type_key(Qt::Key_Escape), hvguitest::close_it(), message_answer(&asked, 1)}),
              HVErrC_ok);
    // Three questions in all, which proves that the two refused attempts did ask and that the
    // target wasn't kept merely because the key did nothing.
    EXPECT_EQ(titles, (std::vector<QString>{"Targets", "Delete Target", "Delete Target", "Delete Target"}));
    EXPECT_EQ(asked, "Are you sure you want to delete Protein?");
}

TEST_F(TargetList, AddThenCancelLeavesTheListAsItWas) {
    const std::vector<std::string> before = names_in_order();
    std::vector<std::string> shown;
    ASSERT_EQ(list([&](QWidget* dialog) {
                  shortcut(dialog, tip_button(dialog, "Add a new target."), Qt::Key_I, Qt::ControlModifier);
                  // Read while the list is open. The editor makes a live target as soon as it
                  // opens, so a leftover row would show here if Cancel had not removed it.
                  shown = column_texts(rows(dialog), 0);
                  dialog->close();
              },
                   {inner([](QWidget* editor) { click(box_button(editor, "Cancel")); })}),
              HVErrC_ok);
    // Shows that the editor did open. Otherwise an Add that did nothing would pass the checks
    // below.
    EXPECT_EQ(titles, (std::vector<QString>{"Targets", "Target"}));
    EXPECT_EQ(shown, before);
    EXPECT_EQ(names_in_order(), before);
    EXPECT_FALSE(vezaz()->any_object_locked());
}

TEST_F(TargetList, ADoubleClickEditsThatTargetAndTheRowShowsTheEdit) {
    std::string editing;
    ASSERT_EQ(list([&](QWidget* dialog) {
                  QTreeWidget* tree = rows(dialog);
                  double_click_row(tree, row_named(tree, "Protein"));
                  // The double click returns only after the editor has closed, so the row must
                  // already carry the new name here.
                  EXPECT_NE(row_named(tree, "Protein per day"), nullptr);
                  dialog->close();
              },
                   {inner([&](QWidget* editor) {
                       auto* label = editor->findChild<HVLineEditQt*>("labelField");
                       // Notes the name the editor opened with, which shows that it is editing the
                       // row that was double clicked.
                       editing = label->text().toStdString();
                       type_into(label, "Protein per day");
                       click(box_button(editor, "Ok"));
                   })}),
              HVErrC_ok);
    EXPECT_EQ(editing, "Protein");
}

TEST_F(TargetList, CloseReloadsTheFoodTableWithTheTargets) {
    // Names the file of foods that the reload on Close reads.
    m_settings.set("ExtDB", std::string(HV_TEST_DATA_DIR) + "/extfoods.csv");
    add_target("Added here", 0, 1, 2);
    ASSERT_EQ(list([&](QWidget* dialog) { click(box_button(dialog, "Close")); }), HVErrC_ok);
    // The load goes on after the list has closed, so it must have finished before the table's
    // targets and foods are read.
    ASSERT_EQ(finished_load(), HVErrC_ok);
    EXPECT_EQ(table_target_names(), own_target_names());
    // Finding a food from the file shows that the foods were read too and not only the targets.
    EXPECT_NE(caltest::find_input_named(*HVNuttab::instance()->cal_mgr(), "Egg"), nullptr);
}

TEST_F(TargetList, CloseWaitsForALoadUnderWayThenReloadsWithTheNewTargets) {
    caltest::ScratchFile files;
    const std::string pipe = files.folder() + "/pipe.csv";
    // Opening a named pipe for reading blocks until something opens it for writing, which lets the
    // test hold the first load for as long as it needs.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The setting names an ordinary file while the first load reads the pipe, so the table's
    // external file tells at the end which of the two loads came last.
    m_settings.set("ExtDB", std::string(HV_TEST_DATA_DIR) + "/extfoods.csv");
    // The loader reads from the pipe, and waits there, until the test writes into it.
    ASSERT_EQ(HVNuttab::instance()->start_load(world.vezaz(), pipe), HVErrC_ok);
    bool waited = false;
    QString label;
    ASSERT_EQ(list([&](QWidget* dialog) {
                  // Added after the first load has begun, to show that Close loads the table again
                  // once that load is done.
                  add_target("Added while loading", 0, 1, 2);
                  // The click returns with the list still open: Close can't go on until the first
                  // load ends, and a progress box is shown meanwhile.
                  click(box_button(dialog, "Close"));
                  auto* progress = dialog->findChild<QProgressDialog*>("progressDialog");
                  ASSERT_NE(progress, nullptr);
                  label = progress->labelText();
                  // All three must hold at the same moment: the progress box is up, the list is
                  // still there, and its rows can't be used.
                  waited = progress->isVisible() && dialog->isVisible() && !rows(dialog)->isEnabled();
                  // This must be the last step. The temporary stream opens the pipe, writes a
                  // heading and one food, and closes at the end of the statement, which gives the
                  // loader its end of file. The first load can then finish and the list can go on
                  // to the reload.
                  std::ofstream(pipe, std::ios::binary) << "C,N,SN,SS,SU,Total Fat\nB,Bean,one,1,g,1\n";
              }),
              HVErrC_ok);
    EXPECT_TRUE(waited);
    EXPECT_EQ(label, "Loading Database...");
    ASSERT_EQ(finished_load(), HVErrC_ok);
    // The table ends with the file from the settings and not the pipe, so the second load did take
    // place.
    EXPECT_EQ(HVNuttab::instance()->cal_mgr()->external_file(), std::string(HV_TEST_DATA_DIR) + "/extfoods.csv");
    EXPECT_EQ(table_target_names(), own_target_names());
    // Exactly one: the reload replaces the targets of the first load and doesn't add to them.
    EXPECT_EQ(table_target_names().count("Added while loading"), 1u);
}

TEST_F(TargetList, TheDumpNamesTheListAndItsBase) {
    std::string dump, page;
    ASSERT_EQ(list([&](QWidget* dialog) {
                  std::ostringstream out;
                  // The cast relies on the steps being handed the list dialog itself. Dump and
                  // help page are copied out because the dialog is gone after the run.
                  static_cast<HVDCalTargetListQt*>(dialog)->dump(out, 0);
                  dump = out.str();
                  page = help_page(dialog);
                  dialog->close();
              }),
              HVErrC_ok);
    EXPECT_EQ(page, "cal_targetlist.html");
    EXPECT_EQ(dump.rfind("TargetListQt", 0), 0u) << dump;
    EXPECT_NE(dump.find("Base Class"), std::string::npos);
}

}  // namespace
