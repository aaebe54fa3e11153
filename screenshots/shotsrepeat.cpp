// The pictures of the repeat-rule editor: a weekly rule's summary, a monthly
// rule's days page and the "Repeat Information" dialog.
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibDate/qt/hvdaterepeatformqt.h"
#include "LibDate/qt/hvdaterepeatqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvqtconvert.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QVBoxLayout>

#include <cstdio>

namespace hvshots {

namespace {

// Far from any day the pictures are drawn on, so they always read alike.
HVDate fixed_day(int year, int month, int day, int hour) {
    HVDate date;
    return hvdate_from_qdatetime(date, QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::LocalTime));
}

// An owner whose rules have times of day and no second date.
class PlainOwner : public HVRepeatConfig {
public:
    int default_capabilities() const override { return HVDateRepeat::make_capabilities(1, 0); }
};

HVDateRepeat weekly_rule() {
    PlainOwner owner;
    HVDateRepeat rule;
    rule.configure(&owner);
    rule.set_type(HVDateRepeat::Weeks);
    rule.set_days({1, 4});
    rule.set_times({HVDuration::from_seconds(7 * 3600), HVDuration::from_seconds(19 * 3600 + 1800)});
    rule.set_end(fixed_day(2031, 12, 31, 23), false);
    return rule;
}

HVDateRepeat monthly_rule() {
    HVDateRepeat rule;
    rule.set_type(HVDateRepeat::Months);
    rule.set_days({0, 14, -1});
    return rule;
}

// The form on its own, as the entry editor's repeat page holds it.
bool grab_form(const HVDateRepeat& rule, const char* expand, QPixmap& picture) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* form = new HVDateRepeatFormQt(&window);
    layout->addWidget(form);
    window.resize(420, 460);
    if (is_error(form->set_repeat(rule, nullptr, HVDateSlot::from_date(fixed_day(2025, 6, 12, 7)), false)) ||
        !shown_and_exposed(&window))
        return false;
    if (expand) {
        auto* field = form->findChild<HVLineEditQt*>(expand);
        auto* button = field ? qobject_cast<QAbstractButton*>(field->inline_widget()) : nullptr;
        if (!button) {
            std::fprintf(stderr, "The repeat form has no button in %s.\n", expand);
            return false;
        }
        button->click();
    }
    QCoreApplication::processEvents();
    picture = window.grab();
    return true;
}

bool draw_repeat_dialog(const std::string& folder) {
    HVDateRepeat rule = weekly_rule();
    QPixmap picture;
    return grab_modal([&] { HVDateRepeatQt::open(&rule, nullptr, fixed_day(2025, 6, 12, 7), false, nullptr); },
                      picture) &&
           save_picture(picture, folder, "repeat-dialog.png");
}

}  // namespace

bool draw_repeat(const std::string& folder) {
    QPixmap weekly;
    QPixmap monthly;
    return grab_form(weekly_rule(), nullptr, weekly) && save_picture(weekly, folder, "repeat-weekly.png") &&
           grab_form(monthly_rule(), "onField", monthly) && save_picture(monthly, folder, "repeat-month-days.png") &&
           draw_repeat_dialog(folder);
}

}  // namespace hvshots
