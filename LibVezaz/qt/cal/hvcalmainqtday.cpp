// Moving the calorie main window from day to day. Every day it sets is noon of
// that day, so that a day expression always names the day meant.
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvcalmainqtimpl.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QLineEdit>

void HVCalMainQt::go_to_day(const std::function<HVDate()>& day) {
    refresh_after([this, &day] { return m_vezaz->cal_mgr()->set_day(day()); });
}

void HVCalMainQt::on_actionNextDay_triggered() {
    go_to_day([this] { return HVDate::parse_expression(day_text() + " +1d 12PM"); });
}

void HVCalMainQt::on_actionLastDay_triggered() {
    go_to_day([this] { return HVDate::parse_expression(day_text() + " +-1d 12PM"); });
}

void HVCalMainQt::on_actionToday_triggered() {
    go_to_day([] { return HVDate::parse_expression("now 12PM"); });
}

void HVCalMainQt::on_actionGoDate_triggered() {
    show_step(
        [this] {
            return HVDateTimeSelectQt::pick_date(this, &HVCalMainQt::date_browsed, false,
                                                 m_vezaz->cal_mgr()->day_page().date(), this);
        },
        HV_LOCATION);
}

void HVCalMainQt::date_browsed(HVDate date) {
    go_to_day([&date] { return date; });
}

// Any day the date-expression language can name, taken at noon.
void HVCalMainQt::date_modified() {
    if (impl->m_dayField == nullptr) return;
    const std::string typed = impl->m_dayField->text().toStdString();
    go_to_day([&typed] { return HVDate::parse_expression(typed + " 12PM"); });
}
