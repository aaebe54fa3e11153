#ifndef GOALTESTSUPPORT_H
#define GOALTESTSUPPORT_H

// The calorie world of the weight goal and profile windows: with an Energy and a
// Height target, the fixed test locale, and a helper that answers the
// dialogs a call opens.

#include "LibDate/date/hvfixedlocalesource.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/qt/cal/tests/inputedittestsupport.h"
#include "LibVezaz/qt/tests/typeedittestsupport.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdweightgoal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace goaltest {

using hvguitest::ModalAnswerer;
using inputedit::box_answer;
using inputedit::type_into;

const int kCm = 301;
const int kKg = 103;
const int kLb = 104;
const int kKcal = 0;
const int kKj = 1;

// The regional settings of the fixed test locale while it lives: day-first
// dates, Monday as the first day of the week, "," grouping and "." decimals.
class FixedLocale {
public:
    FixedLocale() {
        HVLocale::set_source(&m_source);
        HVLocale::instance()->load_system_defaults();
    }
    ~FixedLocale() {
        HVLocale::set_source(nullptr);
        HVLocale::instance()->load_system_defaults();
    }
    FixedLocale(const FixedLocale&) = delete;
    FixedLocale& operator=(const FixedLocale&) = delete;

private:
    HVFixedLocaleSource m_source;
};

// Clicks a check box or radio button on its indicator, as a user does.
inline void tick(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Runs the call, answering the modal widgets it opens in order, and delivers the
// queued answers of the question boxes inside the call; the answers used.
inline int answered(const std::function<void()>& call, const std::vector<ModalAnswerer::Answer>& answers,
                    std::vector<QString>* titles = nullptr) {
    ModalAnswerer answerer;
    for (const ModalAnswerer::Answer& answer : answers) answerer.then(answer);
    const int used = answerer.run([&] {
        call();
        hvguitest::deliver_answers();
    });
    if (titles) *titles = answerer.titles();
    hvtypeedittest::flush_deletes();
    return used;
}

class GoalWorld : public ::testing::Test {
protected:
    GoalWorld() : m_settings("calgoal"), world(3) {
        HVCalMgr& calories = world.manager();
        calories.add_default_target("Energy", true, HVCalValue_Energy, kKj, std::string(), false);
        calories.add_default_target("Height", false, HVCalValue_Height, kCm, std::string(), true);
        // Weight and height are measured: they count no food and no exercise.
        for (int valueId : {HVCalValue_Weight, HVCalValue_Height}) calories.target_for_value(valueId)->set_scope(0);
        calories.recalculate_targets(HVDate::now());
    }
    HVCalMgr& manager() { return world.manager(); }
    HVDWeightGoal& stored_goal() { return manager().goal(); }
    int target(int valueId) { return manager().target_id_for_value(valueId); }
    HVDCalTarget* target_of(int valueId) { return manager().target_for_value(valueId); }

    hvguitest::WindowSettings m_settings;
    FixedLocale m_locale;
    calworld::CalWorld world;
};

}  // namespace goaltest

#endif
