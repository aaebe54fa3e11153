#ifndef CALFLOWTESTSUPPORT_H
#define CALFLOWTESTSUPPORT_H

// The record adding flow and the meal chooser on the calorie world: the flow
// started as the calorie windows start it, its dialogs answered in turn, the
// ids that new_record carried caught by a signal spy.
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdmealselectqt.h"
#include "LibVezaz/qt/cal/hvdrecordmgr.h"
#include "LibVezaz/qt/cal/tests/calrecordtestsupport.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"

#include <QRadioButton>
#include <QSignalSpy>

#include <string>
#include <vector>

namespace calflow {

using calrecord::Answer;
using calrecord::press;

inline HVTreeWidgetQt* tree_of(QWidget* dialog, const char* name) {
    return dialog->findChild<HVTreeWidgetQt*>(name);
}

// The rows' first column, top to bottom at any depth.
inline std::vector<std::string> row_names(QTreeWidget* tree) {
    std::vector<std::string> names;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) names.push_back((*it)->text(0).toStdString());
    return names;
}

// Clicks the row of that text as a user does.
inline void click_row(QTreeWidget* tree, const QString& text) {
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* row = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && row == nullptr; ++it)
        if ((*it)->text(0) == text) row = *it;
    ASSERT_NE(row, nullptr) << text.toStdString();
    tree->scrollToItem(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(row).center());
}

// Clicks the radio button's indicator: a button stretched by its layout
// takes no click beyond its text.
inline void click_radio(QWidget* dialog, const char* name) {
    auto* radio = dialog->findChild<QRadioButton*>(name);
    ASSERT_NE(radio, nullptr) << name;
    QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(8, radio->height() / 2));
}

inline bool radio_checked(QWidget* dialog, const char* name) {
    auto* radio = dialog->findChild<QRadioButton*>(name);
    return radio != nullptr && radio->isChecked();
}

// The calorie world without records, a flow on it and the spy on its signal.
class FlowTest : public calrecord::RecordTest {
protected:
    FlowTest() : flow(&world.vezaz()), spy(&flow, &HVDRecordMgr::new_record) {}

    // A meal of the kind (a target id for a measurement slot) at the hour.
    int add_meal(const std::string& name, int kind, int hour) {
        HVDMeal* made = nullptr;
        EXPECT_EQ(manager().new_meal(made), HVErrC_ok);
        if (made == nullptr) return -1;
        made->set_name(name);
        made->set_measurement(kind);
        made->set_time(HVDuration::from_seconds(hour * 3600));
        return made->id();
    }
    void delete_meal(const std::string& name) {
        ASSERT_EQ(world.vezaz().delete_object(meal_named(name), "x"), HVErrC_ok);
    }
    int record_count() { return manager().records_in(HVDateSlot(), -1).size(); }

    // Runs the call with the answers for the dialogs it opens, in order.
    int run_flow(const std::function<int()>& call, const std::vector<Answer>& answers) {
        inputedit::PromptAnswerer answerer(answers);
        int status = HVErrC_ok;
        answerer.run([&] { status = call(); });
        titles = answerer.titles;
        hvtypeedittest::flush_deletes();
        hvguitest::deliver_answers();
        return status;
    }
    struct Start {
        int input = -1;
        int meal = -1;
        bool planned = false;
        bool hidePlan = false;
        double quantity = 0;
    };
    int add(const Start& how, const std::vector<Answer>& answers) {
        return run_flow([&] {
            return flow.add_record(how.input, how.meal, how.planned, how.hidePlan, how.quantity, std::string(),
                                   &caller);
        }, answers);
    }
    // What new_record carried, in order.
    std::vector<int> signalled() const {
        std::vector<int> ids;
        for (const QList<QVariant>& each : spy) ids.push_back(each.at(0).toInt());
        return ids;
    }
    // The record that the last signal named.
    HVDRecord* signalled_record() {
        const std::vector<int> ids = signalled();
        return ids.empty() ? nullptr : manager().find_record(ids.back());
    }

    HVDRecordMgr flow;
    QSignalSpy spy;
};

}  // namespace calflow

#endif
