#ifndef DATEPICKTESTSUPPORT_H
#define DATEPICKTESTSUPPORT_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/tests/dialogtestsupport.h"

#include <QObject>

#include <string>
#include <vector>

namespace hvguitest {

// 2026-03-10 10:30:15 UTC.
const long long kPickNow = 1773138615;

// The locale settings a picker reads, restored when the test ends; "now" fixed.
class PickerTest : public DialogTest {
protected:
    ~PickerTest() override {
        HVLocale* locale = HVLocale::instance();
        locale->set_24_hour_clock(m_former24);
        locale->set_first_day(m_formerFirstDay);
        locale->set_date_style(m_formerStyle);
    }
    // Today (of the fixed clock) at that time of day.
    static HVDate today_at(int hours, int minutes, int seconds = 0) {
        return HVDate::now().start_of_day() + HVDuration::from_seconds(hours * 3600 + minutes * 60 + seconds);
    }

    HVFixedClock m_clock{kPickNow};
    bool m_former24 = HVLocale::instance()->is_24_hour_clock();
    int m_formerFirstDay = HVLocale::instance()->first_day();
    int m_formerStyle = HVLocale::instance()->date_style_index();
};

// What a picker delivers, in arrival order.
class PickRecorder : public QObject {
public:
    void date(HVDate value) {
        dates.push_back(value);
        log.push_back("date");
    }
    void text(std::string value) {
        texts.push_back(value);
        log.push_back("text " + value);
    }
    std::vector<HVDate> dates;
    std::vector<std::string> texts;
    std::vector<std::string> log;
};

}  // namespace hvguitest

#endif
