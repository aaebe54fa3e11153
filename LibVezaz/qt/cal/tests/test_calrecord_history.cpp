// The record history: statistics, ranks and medals, the ranking order,
// stepping, the graph, a food never recorded, a measurement and ids that vanish.
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdinputhistory.h"
#include "LibVezaz/qt/cal/tests/calrecordtestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"

#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHeaderView>
#include <QTreeWidgetItem>

using namespace calrecord;

namespace {

// Opens the history dialog on records added to a test world and checks what it shows while it is
// open. Records are added first, and recalculated when an amount was changed by hand. Then
// open_history runs a test's steps inside the modal dialog and closes it. The steps read the
// values tree, the details text and the graph scene, and they click real cells, since a click can
// change the ranking order or choose the row that is graphed. The ranking order is kept by the
// manager and so outlives a dialog.
typedef std::function<void(HVDInputHistory*)> HistorySteps;

class History : public RecordTest {
protected:
    // Mango eaten five times a day apart, with these serves.
    std::vector<HVDRecord*> mango_eaten(const std::vector<double>& serves, bool oneOff = false) {
        // Serve i is recorded at noon on day 1 + i, so the order of the returned list is also the
        // order in time. With oneOff each record has an input of its own, whose amounts a test can
        // change.
        std::vector<HVDRecord*> records;
        for (size_t i = 0; i < serves.size(); ++i)
            records.push_back(add_record(at(3, 1 + static_cast<int>(i), 12), meal(1), "Mango", serves[i], oneOff));
        return records;
    }
    // Runs the steps in the open dialog and then presses its close button, so the steps must leave
    // it open. Returns what the open call gave, while the dialog's own outcome arrives in result.
    int open_history(int id, const HistorySteps& steps) {
        return run(
            [&](const HVSlotQt& callback) {
                return HVDInputHistory::open(&world.vezaz(), id, new HVSlotQt(callback), &caller);
            },
            {[steps](QWidget* modal) {
                auto* history = qobject_cast<HVDInputHistory*>(modal);
                // A failed ASSERT leaves only this lambda, so the steps and the closing press are
                // skipped but the test function goes on.
                ASSERT_NE(history, nullptr);
                steps(history);
                press(history, "Close this window.");
            }});
    }
    static HVTreeWidgetQt* tree(QWidget* history) { return history->findChild<HVTreeWidgetQt*>("valuesTree"); }
    // Rows are keyed by id: a target's id for a value, or one of the dialog's constants for rows
    // such as quantity and time. Null when there is no such row.
    static QTreeWidgetItem* row(QWidget* history, int id) { return tree(history)->find_item(HVId(id, -1, -1)); }
    // The six cells are name, value, rank, lowest, average and highest. A missing row gives an
    // empty list, so a caller that takes one cell by index needs the row to be there.
    static std::vector<std::string> texts(QWidget* history, int id) {
        std::vector<std::string> shown;
        if (QTreeWidgetItem* found = row(history, id))
            for (int c = 0; c < 6; ++c) shown.push_back(found->text(c).toStdString());
        return shown;
    }
    // The markup and not the plain text, because a medal can be found only by the file name of its
    // picture.
    static std::string details(QWidget* history) {
        return history->findChild<HVTextBrowserQt*>("detailsField")->toHtml().toStdString();
    }
    static QList<QGraphicsItem*> graph_items(QWidget* history) {
        return history->findChild<QGraphicsView*>("graph")->scene()->items();
    }
    // A mouse click on the row's cell in that column.
    static void click_cell(QWidget* history, int id, int column) {
        HVTreeWidgetQt* list = tree(history);
        QTreeWidgetItem* item = row(history, id);
        ASSERT_NE(item, nullptr);
        // Must come before the position is worked out: the rectangle of a row depends on the
        // scroll position, and a click outside the viewport would miss it.
        list->scrollToItem(item);
        // Takes x from the header section, 4 pixels inside the column, and y from the middle of
        // the row, both in viewport coordinates. The click goes to the viewport for the same
        // reason.
        const QPoint at(list->header()->sectionViewportPosition(column) + 4, list->visualItemRect(item).center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Wants the whole label to match, so "2" is not found inside "0.2".
    static bool has_label(QWidget* history, const QString& text) {
        for (QGraphicsItem* item : graph_items(history))
            if (auto* label = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                if (label->text() == text) return true;
        return false;
    }
    int protein() { return target(calworld::CalWorld::kProtein); }
};

TEST_F(History, AFoodEatenFiveTimesRanksTheRecordsServesWithASilverMedal) {
    const std::vector<HVDRecord*> records = mango_eaten({1, 2, 2, 3, 0.5});
    ASSERT_EQ(open_history(records[1]->id(),
                           [&](HVDInputHistory* history) {
                               // The record has 2 serves. Only the 3 is larger, so it ranks
                               // second, level with the other 2, and gets silver. The average is
                               // 8.5 / 5 = 1.7. The rank can be read here although its column is
                               // hidden, because the text comes from the item.
                               EXPECT_EQ(texts(history, HVDInputHistory::kQuantityRow),
                                         (std::vector<std::string>{"Quantity", "2", "2", "0.5", "1.7", "3"}));
                               EXPECT_EQ(texts(history, HVDInputHistory::kTimeRow)[1],
                                         records[1]->time().to_text("%C"));
                               const std::string html = details(history);
                               EXPECT_NE(html.find("Mango"), std::string::npos);
                               EXPECT_NE(html.find("Recorded 5 times since"), std::string::npos);
                               EXPECT_NE(html.find("Silver.png"), std::string::npos);
                               EXPECT_NE(html.find("Quantity"), std::string::npos);
                               // Stored foods have no ranks of their own to show.
                               EXPECT_TRUE(tree(history)->isColumnHidden(2));
                           }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_ok);
}

TEST_F(History, EqualServesOfOneGiveNoRankAndNoMedal) {
    const std::vector<HVDRecord*> records = mango_eaten({1, 1, 1});
    ASSERT_EQ(open_history(records[0]->id(),
                           [&](HVDInputHistory* history) {
                               // With all serves equal there is nothing to rank, so the cell stays
                               // blank instead of giving everybody first place.
                               EXPECT_EQ(texts(history, HVDInputHistory::kQuantityRow)[2], "");
                               const std::string html = details(history);
                               for (const char* medal : {"Gold.png", "Silver.png", "Bronze.png"})
                                   EXPECT_EQ(html.find(medal), std::string::npos) << medal;
                           }),
              HVErrC_ok);
}

TEST_F(History, RankClicksGoRoundTheOrdersAndTheOrderStaysForTheNextHistory) {
    // One-off records, because the rank column is hidden for stored foods and could not be
    // clicked.
    const std::vector<HVDRecord*> records = mango_eaten({1, 2, 3}, true);
    records[0]->one_off_input()->set_target_amount(protein(), 5, &manager(), false);
    // Needed after changing an amount by hand and before the history opens, so that the ranks are
    // built on the new 5.
    ASSERT_EQ(manager().recalculate(0), HVErrC_ok);
    std::vector<int> orders;
    ASSERT_EQ(open_history(records[0]->id(),
                           [&](HVDInputHistory* history) {
                               EXPECT_FALSE(tree(history)->isColumnHidden(2));
                               // Three clicks go once round the orders, from 0 through 1 and 2
                               // back to 0, each noted after its click.
                               for (int i = 0; i < 3; ++i) {
                                   click_cell(history, protein(), 2);
                                   orders.push_back(manager().target_rank_order(protein()));
                               }
                               // A fourth click leaves the order at 1, which the second dialog
                               // must find again. There the record is last of three.
                               click_cell(history, protein(), 2);
                           }),
              HVErrC_ok);
    EXPECT_EQ(orders, (std::vector<int>{1, 2, 0}));
    ASSERT_EQ(open_history(records[0]->id(),
                           [&](HVDInputHistory* history) {
                               // Lower first: the record's 5 g of protein ranks below the others.
                               EXPECT_EQ(texts(history, protein())[2], "3");
                           }),
              HVErrC_ok);
}

TEST_F(History, PreviousAndNextStopAtTheEndsOfTheHistory) {
    const std::vector<HVDRecord*> records = mango_eaten({1, 2, 3});
    std::vector<int> shown;
    ASSERT_EQ(open_history(records[0]->id(),
                           [&](HVDInputHistory* history) {
                               // Already at the first record, so this press must leave the shown
                               // id alone. It gives the first entry of the list.
                               press(history, "Go to the previous record.");
                               shown.push_back(history->shown_id());
                               // Three presses for two steps: the third comes at the last record
                               // and must stay there, so the last id appears twice.
                               for (int i = 0; i < 3; ++i) {
                                   press(history, "Go to the next record.");
                                   shown.push_back(history->shown_id());
                               }
                               EXPECT_EQ(texts(history, HVDInputHistory::kQuantityRow)[1], "3");
                           }),
              HVErrC_ok);
    EXPECT_EQ(shown, (std::vector<int>{records[0]->id(), records[1]->id(), records[2]->id(), records[2]->id()}));
}

TEST_F(History, TheGraphFollowsTheSelectedRow) {
    const std::vector<HVDRecord*> records = mango_eaten({1, 2, 0.5});
    ASSERT_EQ(open_history(records[0]->id(),
                           [&](HVDInputHistory* history) {
                               EXPECT_FALSE(graph_items(history).isEmpty());  // the first value row
                               // A time has no amount to plot, so selecting its row empties the
                               // graph instead of leaving the old curve.
                               click_cell(history, HVDInputHistory::kTimeRow, 0);
                               EXPECT_TRUE(graph_items(history).isEmpty());
                               click_cell(history, HVDInputHistory::kQuantityRow, 0);
                               // 0.5 and 2 are the lowest and highest of the three serves.
                               EXPECT_TRUE(has_label(history, "0.5"));
                               EXPECT_TRUE(has_label(history, "2"));
                           }),
              HVErrC_ok);
}

TEST_F(History, ADurationIsGraphedInHoursAndLabelledAsADuration) {
    ASSERT_EQ(manager().add_default_target("Time", false, 130, 404, std::string(), false), HVErrC_ok);
    // Brings the inputs in line with the new target before a record is added whose input is given
    // an amount for it.
    ASSERT_EQ(manager().update_input_targets(), HVErrC_ok);
    HVDRecord* walk = add_record(at(3, 2, 17), meal_named("Workout"), "Brisk Walk", 1, true);
    walk->one_off_input()->set_target_amount(target(130), 5400, &manager(), false);
    ASSERT_EQ(manager().recalculate(0), HVErrC_ok);
    ASSERT_EQ(open_history(walk->id(),
                           [&](HVDInputHistory* history) {
                               click_cell(history, target(130), 0);
                               // The expected label is built by the same formatter from the stored
                               // 5400, so the test checks that the graph uses it and does not fix
                               // its wording.
                               EXPECT_TRUE(has_label(history, QString::fromStdString(
                                                                  HVUnits::format_unit_value(5400, 404, 1, false, false) +
                                                                  ": " + walk->time().to_text("%C"))));
                           }),
              HVErrC_ok);
}

TEST_F(History, AFoodNeverRecordedShowsItsValuesPerServe) {
    HVDInput* kiwi = world.input("Kiwi Fruit");
    // Here the id is that of a food and not of a record. The dialog takes either, and without
    // records it has values to show but no quantity and nothing to plot.
    ASSERT_EQ(open_history(kiwi->id(),
                           [&](HVDInputHistory* history) {
                               EXPECT_EQ(texts(history, protein())[1], "0.8 g");
                               EXPECT_EQ(texts(history, target(calworld::CalWorld::kFat))[1], "0.4 g");
                               EXPECT_EQ(row(history, HVDInputHistory::kQuantityRow), nullptr);
                               EXPECT_TRUE(graph_items(history).isEmpty());
                           }),
              HVErrC_ok);
}

TEST_F(History, AMeasurementShowsOneRowAndGraphsEveryMeasurementOfItsTarget) {
    HVDMeasurement* weight = nullptr;
    // The call hands the new measurement back through its second argument, so weight is valid only
    // once this has succeeded.
    ASSERT_EQ(manager().add_measurement(at(3, 10, 8), weight, target(calworld::CalWorld::kWeight), 69000), HVErrC_ok);
    ASSERT_EQ(open_history(weight->id(),
                           [&](HVDInputHistory* history) {
                               EXPECT_EQ(tree(history)->topLevelItemCount(), 1);
                               EXPECT_EQ(texts(history, target(calworld::CalWorld::kWeight))[0], "Weight");
                               // The stored 69000 appears as 69 because the label uses the
                               // target's unit, kg.
                               EXPECT_TRUE(has_label(history, QString::fromStdString(
                                                                  "69: " + weight->time().to_text("%C"))));
                           }),
              HVErrC_ok);
}

TEST_F(History, AnUnknownIdOpensAnEmptyDialogWhoseEditDoesNothing) {
    // An id that belongs to nothing still opens the dialog. Edit then has nothing to open and must
    // not close it either.
    ASSERT_EQ(open_history(999999,
                           [&](HVDInputHistory* history) {
                               EXPECT_EQ(tree(history)->topLevelItemCount(), 0);
                               EXPECT_TRUE(graph_items(history).isEmpty());
                               press(history, "Edit the record");
                               EXPECT_FALSE(history->is_closing());
                           }),
              HVErrC_ok);
}

TEST_F(History, EditOpensTheShownRecordAndItsEditorClosingClosesTheHistory) {
    const std::vector<HVDRecord*> records = mango_eaten({1, 2});
    QString editor;
    // Calls run directly because open_history would press the close button at the end, and here
    // the history closes by itself. The first answer handles the history, the second the editor it
    // opens.
    ASSERT_EQ(run(
                  [&](const HVSlotQt& callback) {
                      return HVDInputHistory::open(&world.vezaz(), records[0]->id(), new HVSlotQt(callback), &caller);
                  },
                  {[](QWidget* history) { press(history, "Edit the record"); },
                   [&](QWidget* opened) {
                       editor = opened->windowTitle();
                       press(opened, "Cancel");
                   }}),
              HVErrC_ok);
    EXPECT_EQ(editor, "Record");
    EXPECT_EQ(result, HVErrC_ok);
    // Cancel in the editor must give back its hold on the record, or the record could not be
    // edited again.
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

TEST_F(History, ARecordDeletedWhileOpenDropsOutOfTheHistory) {
    const std::vector<HVDRecord*> records = mango_eaten({1, 2, 3});
    // The id is noted first because the record must not be touched after the delete.
    const int gone = records[2]->id();
    ASSERT_EQ(open_history(records[1]->id(),
                           [&](HVDInputHistory* history) {
                               ASSERT_EQ(world.vezaz().delete_object(gone, "Delete Record"), HVErrC_ok);
                               // The deleted record was the next one. The dialog has to notice
                               // that it is gone, stay on the middle record and count 2 instead of
                               // 3.
                               press(history, "Go to the next record.");
                               EXPECT_EQ(history->shown_id(), records[1]->id());
                               EXPECT_NE(details(history).find("Recorded 2 times"), std::string::npos);
                           }),
              HVErrC_ok);
}

}  // namespace
