// The day, week and month views: what they draw of the manager's queries and
// what their links and context requests ask for.
#include "LibDate/date/hvlocale.h"
#include "LibDate/qt/hvcalendarmgrqt.h"
#include "LibDate/qt/hvdayviewqt.h"
#include "LibDate/qt/hvmonthviewqt.h"
#include "LibDate/qt/hvweekviewqt.h"
#include "LibDate/qt/tests/calviewtestsupport.h"

#include <QApplication>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using calviewtest::CalviewTest;
using calviewtest::click_link;
using calviewtest::count_with_prefix;
using calviewtest::entry;
using calviewtest::links;
using calviewtest::local;
using calviewtest::SignalLog;
using calviewtest::text;

namespace {

// The tests share a calendar on Wednesday 13 March 2024 with Monday as the first day: the week
// drawn is 11 to 17 March and the month's grid starts on 26 February. The numbers in the week and
// month links count days from those two starts, beginning with 0.
class CalviewViews : public CalviewTest {
protected:
    CalviewViews() {
        m_locale.locale().set_first_day(1);
        m_calendar.add_entry(entry(HVId(12, 3), "Morning prayer", local(2024, 3, 13, 7), local(2024, 3, 13, 7, 30)));
        // The summary looks like a link of the view's own kind. Were it written into the page
        // unescaped, it would add a link to 1 January 2000.
        m_calendar.add_entry(entry(HVId(14), "<b>x</b> & <a href=\"Day=1 Jan 2000\">y</a>", local(2024, 3, 13, 18),
                                   local(2024, 3, 13, 19)));
        // This entry covers Friday 15 and Saturday 16 March, so a grid shows it in two cells.
        m_calendar.add_entry(entry(HVId(20, 1, 2), "Retreat", local(2024, 3, 15, 9), local(2024, 3, 16, 17)));
        m_mgr.set_date(local(2024, 3, 13, 10));
    }
    // Shows a view of the given type and ties it to the manager. Listening starts last, so that
    // signals sent while the view is attached and drawn do not enter the log. The caller owns the
    // view, which therefore goes before the fixture's manager does.
    template <class View>
    std::unique_ptr<View> attached() {
        auto view = std::make_unique<View>(nullptr);
        view->resize(900, 700);
        view->show();
        EXPECT_EQ(m_mgr.attach(view.get()), HVErrC_ok);
        EXPECT_EQ(m_mgr.update_display(), HVErrC_ok);
        m_log.listen(view.get());
        return view;
    }

    // Built before the constructor's body adds the entries, so the manager's queries have to be
    // run again by update_display before they can show them.
    HVCalendarMgrQt m_mgr{&m_calendar, nullptr};
    SignalLog m_log;
};

TEST_F(CalviewViews, TheDayViewWritesTheDaysEntriesWithTheirLinksAndTheDaysAround) {
    auto view = attached<HVDayViewQt>();
    const std::string page = view->toPlainText().toStdString();
    EXPECT_NE(page.find("Wednesday 13 March 2024"), std::string::npos) << page;
    EXPECT_NE(page.find("07:00-07:30 Morning prayer"), std::string::npos) << page;
    EXPECT_EQ(page.find("Retreat"), std::string::npos) << "another day";
    // An id is written with its second number even when that is -1, as in 14/-1, while a third
    // number of -1 is left out, as in 12/3.
    EXPECT_EQ(links(*view), std::vector<std::string>({"Day=12 Mar 2024", "Day=14 Mar 2024", "Id=12/3", "Id=14/-1"}));
    EXPECT_EQ(text(view->date()), "2024-03-13 12:00:00");
}

// A synced entry must not add links or markup of its own.
TEST_F(CalviewViews, ASummaryWithMarkupShowsAsText) {
    auto day = attached<HVDayViewQt>();
    auto month = attached<HVMonthViewQt>();
    // The two views have different types, so both are cast to their common base to stand in one
    // list.
    for (const QTextBrowser* view : {static_cast<QTextBrowser*>(day.get()), static_cast<QTextBrowser*>(month.get())}) {
        const std::string page = view->toPlainText().toStdString();
        // The plain text still holds the tags letter by letter, which it does only if they were
        // escaped when the page was written.
        EXPECT_NE(page.find("<b>x</b> & <a href=\"Day=1 Jan 2000\">y</a>"), std::string::npos) << page;
        EXPECT_EQ(count_with_prefix(links(*view), "Day=1 Jan 2000"), 0);
    }
}

TEST_F(CalviewViews, AnIdLinkSelectsTheIdOnTheViewsDay) {
    auto view = attached<HVDayViewQt>();
    ASSERT_TRUE(click_link(*view, "Id=12/3"));
    EXPECT_EQ(m_log.log, std::vector<std::string>({"selectId"}));
    // A left click gives the whole id of the link. A context request in the day view gives its
    // first number alone.
    EXPECT_EQ(m_log.ids, std::vector<HVId>({HVId(12, 3, -1)}));
    EXPECT_EQ(text(m_log.dates[0]), "2024-03-13 12:00:00");
    // QTextBrowser loads the target of a clicked link by default, which would replace the day's
    // page.
    EXPECT_TRUE(view->source().isEmpty()) << "no link is loaded as a document";
    EXPECT_NE(view->toPlainText().indexOf("Morning prayer"), -1);
}

TEST_F(CalviewViews, ADayLinkSelectsTheDayItNames) {
    auto view = attached<HVDayViewQt>();
    ASSERT_TRUE(click_link(*view, "Day=14 Mar 2024"));
    ASSERT_EQ(m_log.log, std::vector<std::string>({"dateSelected"}));
    // Only the day is compared here, as the time of day comes from the clock and not from the
    // link.
    EXPECT_EQ(m_log.dates[0].format("%Y-%m-%d"), "2024-03-14") << "the clock's time on that day";
    // Queued events run first, so that the checks hold whether the manager and the view follow at
    // once or through the event loop.
    QApplication::processEvents();
    EXPECT_EQ(text(m_mgr.date()), "2024-03-14 12:00:00") << "the manager moved";
    EXPECT_NE(view->toPlainText().indexOf("Thursday 14 March 2024"), -1) << "and redrew the view";
}

// The value after "Day=" is parsed as a date expression, so "tomorrow" gives 14 March. Text that
// is no date is still reported, as a date that is not set, and the manager then stays on the 14th,
// where the first link put it.
TEST_F(CalviewViews, DayLinkValuesAreDateExpressions) {
    auto view = attached<HVDayViewQt>();
    view->urlClicked(QUrl("Day=tomorrow"));
    view->urlClicked(QUrl("Day=qqqq"));
    ASSERT_EQ(m_log.dates.size(), 2u);
    EXPECT_EQ(m_log.dates[0].format("%Y-%m-%d"), "2024-03-14");
    EXPECT_TRUE(m_log.dates[1].is_not_set()) << "no date, sent as not set";
    EXPECT_EQ(text(m_mgr.date()), "2024-03-14 12:00:00") << "the manager ignored the date that is none";
}

TEST_F(CalviewViews, ALinkWithoutEqualsOrOfAnotherKeyOnlyRedraws) {
    auto view = attached<HVDayViewQt>();
    const QString before = view->toHtml();
    // Keys are matched by case, so "day=" is as unknown as "Other=". Each of these leaves the page
    // as it was, sends no signal and loads nothing.
    for (const char* link : {"Retreat", "http://example.com/x", "Other=5", "day=1 Jan 2024", ""}) {
        view->urlClicked(QUrl(link));
        EXPECT_EQ(view->toHtml(), before) << link;
        EXPECT_TRUE(view->source().isEmpty()) << link;
    }
    EXPECT_TRUE(m_log.log.empty());
}

TEST_F(CalviewViews, AContextRequestOnAnIdLinkReportsTheLeadingNumberAlone) {
    auto view = attached<HVDayViewQt>();
    // Of these three requests only the one on an id reports anything. A day link and an empty
    // link, as from a click beside the text, are passed over.
    emit view->contextRequested("Id=12/3", QPoint(5, 6));
    emit view->contextRequested("Day=14 Mar 2024", QPoint(5, 6));
    emit view->contextRequested("", QPoint(5, 6));
    ASSERT_EQ(m_log.log, std::vector<std::string>({"contextId"}));
    EXPECT_EQ(m_log.ids[0], HVId(12, -1, -1));
    EXPECT_EQ(m_log.points[0], QPoint(5, 6));
    EXPECT_EQ(text(m_log.dates[0]), "2024-03-13 12:00:00");
    EXPECT_EQ(m_log.widgets[0], view.get());
}

TEST_F(CalviewViews, ARightClickOnAnEntryAsksForItsContextMenu) {
    auto day = attached<HVDayViewQt>();
    auto week = attached<HVWeekViewQt>();
    ASSERT_TRUE(calviewtest::right_click_link(*day, "Id=12/3"));
    // The number after the semicolon is the day's position in the week: 4 from Monday 11 March is
    // Friday 15 March. The week view reports the start of that day, where the day view reports
    // noon.
    ASSERT_TRUE(calviewtest::right_click_link(*week, "Id=20/1/2;4"));
    ASSERT_EQ(m_log.log, std::vector<std::string>({"contextId", "contextId"}));
    EXPECT_EQ(m_log.ids, std::vector<HVId>({HVId(12), HVId(20)}));
    EXPECT_EQ(m_log.widgets, std::vector<QWidget*>({day.get(), week.get()}));
    EXPECT_EQ(text(m_log.dates[1]), "2024-03-15 00:00:00");
}

TEST_F(CalviewViews, AContextRequestThatComesFromNoBrowserDoesNothing) {
    auto view = attached<HVDayViewQt>();
    // A direct call leaves the slot without a signal sender, unlike the emitted requests above, so
    // there is no browser to take the request from.
    view->urlContext("Id=12/3", QPoint(1, 1));
    EXPECT_TRUE(m_log.log.empty());
}

// The query's eighth day, Monday 18 March, must not be drawn.
TEST_F(CalviewViews, TheWeekViewDrawsSevenDaysWithTheirEntries) {
    auto view = attached<HVWeekViewQt>();
    EXPECT_EQ(m_mgr.week_query().sub_query_count(), 8) << "the query keeps its eighth day";
    const std::vector<std::string> found = links(*view);
    EXPECT_EQ(count_with_prefix(found, "Cell="), 7);
    EXPECT_EQ(found.front(), "Cell=0");
    // The prefix ends with the semicolon so that it matches the entry on any day, here ;4 and ;5.
    EXPECT_EQ(count_with_prefix(found, "Id=20/1/2;"), 2) << "the retreat on Friday and Saturday";
    const std::string page = view->toPlainText().toStdString();
    EXPECT_NE(page.find("Mon 11 Mar"), std::string::npos) << page;
    EXPECT_NE(page.find("Sun 17 Mar"), std::string::npos) << page;
    EXPECT_EQ(page.find("Mon 18 Mar"), std::string::npos) << page;
}

TEST_F(CalviewViews, WeekLinksSelectTheirDayAndTheirEntryOnThatDay) {
    auto view = attached<HVWeekViewQt>();
    // Position 5 is Saturday, the entry's second day. The date reported is that of the cell
    // clicked, not that of the entry's start.
    ASSERT_TRUE(click_link(*view, "Id=20/1/2;5"));
    ASSERT_TRUE(click_link(*view, "Cell=6"));
    ASSERT_EQ(m_log.log, std::vector<std::string>({"selectId", "dateSelected"}));
    EXPECT_EQ(m_log.ids[0], HVId(20, 1, 2));
    EXPECT_EQ(text(m_log.dates[0]), "2024-03-16 00:00:00");
    EXPECT_EQ(text(m_log.dates[1]), "2024-03-17 00:00:00");
}

TEST_F(CalviewViews, TheMonthViewDrawsSixWeeksAndDimsTheMonthsAround) {
    auto view = attached<HVMonthViewQt>();
    EXPECT_EQ(m_mgr.month_query().sub_query_count(), 43);
    const std::vector<std::string> found = links(*view);
    // The 43rd day of the query is not drawn. The last cell, 41, is 7 April.
    EXPECT_EQ(count_with_prefix(found, "Cell="), 42);
    EXPECT_EQ(found.back(), "Cell=41");
    EXPECT_NE(view->toPlainText().indexOf("March 2024"), -1);
    // 26 to 29 February and 1 to 7 April.
    EXPECT_EQ(view->toHtml().count("#eeeeee"), 11);
}

TEST_F(CalviewViews, MonthLinksRelayThroughTheViewsSlots) {
    auto view = attached<HVMonthViewQt>();
    // 26 February starts the grid: 13 March is its 16th day.
    ASSERT_TRUE(click_link(*view, "Id=12/3;16"));
    // Position 18 from 26 February is 15 March. As in the other views, the context request keeps
    // only the id's first number.
    emit view->contextRequested("Id=20/1/2;18", QPoint(7, 8));
    // This click comes last because selecting a day moves the manager, after which the numbers in
    // the links would count from another first day.
    ASSERT_TRUE(click_link(*view, "Cell=0"));
    ASSERT_EQ(m_log.log, std::vector<std::string>({"selectId", "contextId", "dateSelected"}));
    EXPECT_EQ(m_log.ids, std::vector<HVId>({HVId(12, 3), HVId(20)}));
    EXPECT_EQ(text(m_log.dates[0]), "2024-03-13 00:00:00");
    EXPECT_EQ(text(m_log.dates[1]), "2024-03-15 00:00:00");
    EXPECT_EQ(m_log.widgets[0], view.get());
    EXPECT_EQ(text(m_log.dates[2]), "2024-02-26 00:00:00");
}

TEST_F(CalviewViews, GridLinksOutsideTheDaysDrawnAskForNothing) {
    // With two days given, only positions 0 and 1 are valid.
    std::vector<HVDate> days = {local(2024, 3, 11), local(2024, 3, 12)};
    HVId id;
    HVDate date;
    // The refused links cover a position past the end or below 0, one that is empty or no number,
    // an id without a day, another key, no equals sign, and a number too large for an int.
    for (const char* link : {"Cell=2", "Cell=-1", "Cell=", "Cell=x", "Id=5;9", "Id=5", "Id=5;", "Day=1", "Cell",
                             "Cell=99999999999999999999"})
        EXPECT_EQ(HVWeekViewQt::read_grid_link(link, days, true, id, date), HVWeekViewQt::NoLink) << link;
    EXPECT_EQ(HVWeekViewQt::read_grid_link("Id=5/2;1", days, true, id, date), HVWeekViewQt::EntryLink);
    EXPECT_EQ(id, HVId(5, 2));
    EXPECT_EQ(date, days[1]);
}

// The slots are called directly on views that have no manager. The month is given the week as its
// widget, to show that it passes on the widget it gets and does not put itself there.
TEST_F(CalviewViews, RelaysPassTheirArgumentsUnchanged) {
    HVWeekViewQt week(nullptr);
    HVMonthViewQt month(nullptr);
    m_log.listen(&week);
    m_log.listen(&month);
    week.item_selected(HVId(1, 2, 3), local(2024, 1, 1));
    month.context_requested(HVId(4, 5), QPoint(1, 2), local(2024, 1, 2), &week);
    month.date_selected(local(2024, 1, 3, 4, 5, 6));
    EXPECT_EQ(m_log.log, std::vector<std::string>({"selectId", "contextId", "dateSelected"}));
    EXPECT_EQ(m_log.ids, std::vector<HVId>({HVId(1, 2, 3), HVId(4, 5)}));
    EXPECT_EQ(m_log.widgets[0], &week);
    EXPECT_EQ(text(m_log.dates[2]), "2024-01-03 04:05:06");
}

}  // namespace

namespace {

TEST_F(CalviewViews, AnEntryOfSeveralDaysShowsItsStartAndEndOnTheirDays) {
    const HVDateSlot retreat = HVDateSlot::from_range(local(2024, 3, 15, 9), local(2024, 3, 17, 17), true);
    struct Case {
        int day;
        const char* expected;
    } cases[] = {{15, "09:00-..."}, {16, "...-..."}, {17, "...-17:00"}};
    // A side of the range that lies on another day is written as "...". On the 15th the start is
    // known, on the 16th neither side falls on the day, and on the 17th only the end does.
    for (const Case& c : cases)
        EXPECT_EQ(HVDayViewQt::time_text(retreat, HVDateSlot::day_of(local(2024, 3, c.day, 12))), c.expected) << c.day;
    // A slot made from a single date has one time and no range, so no dash is written.
    const HVDateSlot point = HVDateSlot::from_date(local(2024, 3, 15, 9, 30));
    EXPECT_EQ(HVDayViewQt::time_text(point, HVDateSlot::day_of(local(2024, 3, 15))), "09:30");
}

}  // namespace
