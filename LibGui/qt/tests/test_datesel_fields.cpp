// The compact day/month/year field: the order of its fields, moving on while
// typing, the dates typed fields give, and a date picked in the dialog.
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/datepicktestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/lineedittestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using hvguitest::ModalAnswerer;

namespace {

// Date styles of each field order.
const int kMonthFirst = 4;  // mm/dd/yy
// These numbers go to HVLocale::set_date_style. The tests pick one for each order of the fields.
const int kDayFirst = 0;    // dd/mm/yy
const int kYearFirst = 7;   // yyyy-mm-dd

// Builds the field widget under a chosen date style and reaches its three boxes by position from
// the left, 0 to 2, so the same helpers serve each field order.
class DateSelect : public hvguitest::PickerTest {
protected:
    // Owners give a first date (maybe not set), which lays the fields out by the order.
    HVDateSelectQt* make(int style, bool firstDate = true) {
        // The style must be set before set_date, which is what lays the fields out. It is set on
        // the shared HVLocale instance, so each test calls make for the order it needs and does
        // not rely on an earlier one.
        HVLocale::instance()->set_date_style(style);
        // A second call in the same test destroys the previous widget, so pointers from an earlier
        // make or field must not be used after it.
        m_select = std::make_unique<HVDateSelectQt>(nullptr);
        if (firstDate) m_select->set_date(HVDate());
        // The window has to be active for hasFocus, and so for focused, to mean anything.
        hvguitest::show_active(m_select.get());
        return m_select.get();
    }
    HVLineEditQt* field(int position) const {
        // The names belong to positions, not to what a box holds. With the year first, "dayField"
        // is the leftmost box and shows the year.
        static const char* const names[3] = {"dayField", "monthField", "yearField"};
        return m_select->findChild<HVLineEditQt*>(names[position]);
    }
    void type_into(int position, const char* text) const {
        field(position)->setFocus();
        // Selecting the old text lets the first key replace it. The keys are sent to this box by
        // pointer, so they reach it even if the focus moves on while typing.
        field(position)->selectAll();
        QTest::keyClicks(field(position), text);
    }
    // The position of the field that has the keyboard, -1 for none.
    int focused() const {
        for (int i = 0; i < 3; ++i)
            if (field(i)->hasFocus()) return i;
        return -1;
    }
    // Joins in position order with fixed slashes, whatever separator the style has. Three empty
    // boxes therefore read "//".
    QString texts() const { return field(0)->text() + "/" + field(1)->text() + "/" + field(2)->text(); }
    // Takes the month and day as people write them and shifts them for from_fields, which counts
    // both from 0: noon(2024, 3, 21) passes 2 and 20. Twelve o'clock is the time that get_date
    // gives to typed fields.
    static HVDate noon(int year, int month, int day) {
        return HVDate::from_fields(year, month - 1, day - 1, 12, 0, 0, 0, HVDate::now().zone());
    }

    std::unique_ptr<HVDateSelectQt> m_select;
};

// One typing case: the text goes into the box at position, and focus is the position that must
// have the keyboard afterwards.
struct AdvanceCase {
    const char* name;
    int style;
    int position;
    const char* text;
    int focus;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const AdvanceCase& c, std::ostream* out) { *out << c.name; }

// DateSelect already derives from a test fixture, so the parameter comes in through
// WithParamInterface and not through TestWithParam, which would bring in a second Test base.
class DateSelectAdvance : public DateSelect, public ::testing::WithParamInterface<AdvanceCase> {};

}  // namespace

TEST_P(DateSelectAdvance, AFieldMovesOnOnlyWhenNoFurtherDigitCanFollow) {
    const AdvanceCase& c = GetParam();
    make(c.style);
    type_into(c.position, c.text);
    EXPECT_EQ(focused(), c.focus);
}

// A day of 3 can still become 30 or 31, so the focus stays; 4 cannot begin a two-digit day, so it
// moves. A month of 1 may become 10 to 12, while 2 is complete. A year waits for its fourth digit,
// and the last box keeps the focus even when full. The case names become part of the test names,
// so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateSelectAdvance,
    ::testing::Values(AdvanceCase{"DayThreeStays", kDayFirst, 0, "3", 0}, AdvanceCase{"DayFourMoves", kDayFirst, 0, "4", 1},
                      AdvanceCase{"DayTwoDigitsMove", kDayFirst, 0, "12", 1},
                      AdvanceCase{"MonthOneStays", kDayFirst, 1, "1", 1},
                      AdvanceCase{"MonthTwoMoves", kDayFirst, 1, "2", 2},
                      AdvanceCase{"MonthFirstOneStays", kMonthFirst, 0, "1", 0},
                      AdvanceCase{"MonthFirstTwoMoves", kMonthFirst, 0, "2", 1},
                      AdvanceCase{"SecondDayThreeStays", kMonthFirst, 1, "3", 1},
                      AdvanceCase{"SecondDayFourMoves", kMonthFirst, 1, "4", 2},
                      AdvanceCase{"YearFirstThreeDigitsStay", kYearFirst, 0, "202", 0},
                      AdvanceCase{"YearFirstFourDigitsMove", kYearFirst, 0, "2024", 1},
                      AdvanceCase{"YearFirstMonthTwoMoves", kYearFirst, 1, "2", 2},
                      AdvanceCase{"LastFieldNeverMoves", kYearFirst, 2, "31", 2}),
    [](const ::testing::TestParamInfo<AdvanceCase>& info) { return info.param.name; });

TEST_F(DateSelect, TypedFieldsGiveNoonOfThatDayInEachOrder) {
    struct Case {
        int style;
        const char* first;
        const char* second;
        const char* third;
    };
    // The same day, 21 March 2024, typed in each of the three orders. The widget is built anew for
    // each, since the style is applied when it is laid out.
    for (const Case& c : {Case{kDayFirst, "21", "3", "2024"}, Case{kMonthFirst, "3", "21", "2024"},
                          Case{kYearFirst, "2024", "3", "21"}}) {
        make(c.style);
        type_into(0, c.first);
        type_into(1, c.second);
        type_into(2, c.third);
        EXPECT_EQ(m_select->get_date(), noon(2024, 3, 21)) << c.style;
    }
}

TEST_F(DateSelect, OutOfRangeValuesCarryIntoTheNextMonth) {
    make(kDayFirst);
    // April has 30 days, so the 31st is one day too many and comes out as 1 May. The value is
    // carried over, not refused or cut back to 30.
    type_into(0, "31");
    type_into(1, "4");
    type_into(2, "2024");
    EXPECT_EQ(m_select->get_date(), noon(2024, 5, 1));
    EXPECT_EQ(m_select->get_date().format("%Y-%m-%d %H:%M:%S"), "2024-05-01 12:00:00");
}

TEST_F(DateSelect, ATwoDigitYearIsThatYear) {
    make(kDayFirst);
    type_into(0, "5");
    type_into(1, "6");
    type_into(2, "24");
    // No century is added: "24" means the year 24, not 2024.
    EXPECT_EQ(m_select->get_date(), noon(24, 6, 5));
}

TEST_F(DateSelect, EmptiedFieldsGiveADateThatIsNotSet) {
    make(kDayFirst);
    m_select->set_date(noon(2024, 3, 21));
    // One empty box is enough to leave the whole date unset, even though the day and the year
    // still hold their values.
    field(1)->clear();
    EXPECT_FALSE(m_select->get_date().is_valid()) << "no date from half-typed input";
    field(0)->clear();
    field(2)->clear();
    EXPECT_FALSE(m_select->get_date().is_valid());
    EXPECT_EQ(m_select->get_date(), HVDate());
}

TEST_F(DateSelect, SetDateShowsTheFieldsWithoutChanged) {
    make(kMonthFirst);
    // The spy starts after make, whose own set_date therefore does not count.
    QSignalSpy changed(m_select.get(), &HVDateSelectQt::changed);
    EXPECT_EQ(m_select->set_date(noon(2024, 3, 7)), HVErrC_ok);
    // Day and month are padded to two digits: 3 and 7 show as 03 and 07.
    EXPECT_EQ(texts(), "03/07/2024");
    m_select->set_date(HVDate());
    EXPECT_EQ(texts(), "//");
    EXPECT_EQ(field(0)->placeholderText(), "MM");
    EXPECT_EQ(field(1)->placeholderText(), "DD");
    EXPECT_EQ(field(2)->placeholderText(), "YYYY");
    EXPECT_EQ(changed.count(), 0);
    // A typed key does emit changed. This proves that the spy is connected, so the count of 0
    // above comes from set_date staying silent.
    type_into(2, "2");
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(DateSelect, BeforeTheFirstDateTheFieldsShowThePlaceholdersInPositionOrder) {
    // Without a first date the chosen style has not been applied yet, so the placeholders still
    // read day, month, year although the style puts the year first.
    make(kYearFirst, false);
    EXPECT_EQ(texts(), "//");
    EXPECT_EQ(field(0)->placeholderText(), "DD");
    EXPECT_EQ(field(1)->placeholderText(), "MM");
    EXPECT_EQ(field(2)->placeholderText(), "YYYY");
    EXPECT_FALSE(m_select->get_date().is_valid());
    m_select->set_date(noon(2024, 3, 7));
    EXPECT_EQ(texts(), "2024/03/07");
    EXPECT_EQ(field(0)->placeholderText(), "YYYY");
    // The first date turns the leftmost box into the year, with room for four digits, and the
    // rightmost into the day, with two.
    EXPECT_EQ(field(0)->maxLength(), 4);
    EXPECT_EQ(field(2)->maxLength(), 2);
}

TEST_F(DateSelect, APickedDateEmitsChangedOnceAfterTheFieldsShowIt) {
    make(kDayFirst);
    m_select->set_date(noon(2024, 3, 21));
    std::vector<QString> shownAtChange;
    // Records what the boxes show at the moment of each emit. A signal sent before the boxes were
    // filled would leave the old 21/03/2024 here.
    QObject::connect(m_select.get(), &HVDateSelectQt::changed, [&] { shownAtChange.push_back(texts()); });
    ModalAnswerer answerer;
    answerer.then([](QWidget* picker) {
        auto* calendar = picker->findChild<QCalendarWidget*>("calendarWidget");
        EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 21)) << "the picker opens on the field's date";
        calendar->setSelectedDate(QDate(2025, 12, 2));
        // Returning together with the click ends the loop, so the failure below is reached only
        // when no button is labelled Ok.
        for (QPushButton* b : picker->findChildren<QPushButton*>())
            if (b->text() == "Ok") return QTest::mouseClick(b, Qt::LeftButton);
        ADD_FAILURE() << "no Ok";
    });
    answerer.run([&] { QTest::mouseClick(m_select->findChild<QPushButton*>("expandButton"), Qt::LeftButton); });
    QSignalSpy changed(m_select.get(), &HVDateSelectQt::changed);
    // The change may have arrived while the picker was still running. Waiting then would look for
    // a second signal and time out, so the wait is skipped.
    if (shownAtChange.empty()) {
        ASSERT_TRUE(changed.wait(hvtest::kEventWaitMs));
    }
    // The single entry checks two things: one emit, and boxes that already show 2 December 2025 in
    // day-first order.
    EXPECT_EQ(shownAtChange, std::vector<QString>{"02/12/2025"});
    EXPECT_EQ(m_select->get_date().format("%Y-%m-%d"), "2025-12-02");
}

TEST_F(DateSelect, TheBlankDateClearsTheFieldsAndCancelLeavesThem) {
    struct Case {
        const char* button;
        QString shown;
        bool valid;
        int changes;
    };
    // The blank date empties the boxes and counts as one change; Cancel keeps the old date and
    // emits nothing.
    for (const Case& c : {Case{"Use a blank date.", "//", false, 1}, Case{"Cancel", "21/03/2024", true, 0}}) {
        make(kDayFirst);
        m_select->set_date(noon(2024, 3, 21));
        QSignalSpy changed(m_select.get(), &HVDateSelectQt::changed);
        ModalAnswerer answerer;
        answerer.then([&](QWidget* picker) {
            // Matches by label or by tool tip, because the blank date button is known here by its
            // tip and Cancel by its label.
            for (QPushButton* b : picker->findChildren<QPushButton*>())
                if (b->text() == c.button || b->toolTip().startsWith(c.button))
                    return QTest::mouseClick(b, Qt::LeftButton);
            ADD_FAILURE() << "no " << c.button;
        });
        answerer.run([&] { QTest::mouseClick(m_select->findChild<QPushButton*>("expandButton"), Qt::LeftButton); });
        // Waits only where a change is expected. For Cancel the wait would run its full time and
        // then fail.
        if (c.changes) {
            ASSERT_TRUE(changed.wait(hvtest::kEventWaitMs)) << c.button;
        }
        // Gives an unwanted extra signal the chance to arrive before the count is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(changed.count(), c.changes) << c.button;
        EXPECT_EQ(texts(), c.shown) << c.button;
        EXPECT_EQ(m_select->get_date().is_valid(), c.valid) << c.button;
    }
}

TEST_F(DateSelect, TheFormIsBuiltAsDescribed) {
    make(kDayFirst);
    EXPECT_EQ(m_select->objectName(), "HVDateSelectQt");
    EXPECT_EQ(m_select->windowTitle(), "Form");
    EXPECT_EQ(m_select->date_order(), 1);
    auto* expand = m_select->findChild<QPushButton*>("expandButton");
    EXPECT_EQ(expand->size(), QSize(25, 25));
    EXPECT_TRUE(expand->text().isEmpty());
    EXPECT_EQ(field(0)->maximumWidth(), 30);
    // With the day first, the third box holds the four-digit year and may be twice as wide as the
    // day box.
    EXPECT_EQ(field(2)->maximumWidth(), 60);
    EXPECT_EQ(field(0)->inputMethodHints(), Qt::ImhDigitsOnly);
    std::ostringstream dump;
    m_select->dump(dump, 0);
    EXPECT_EQ(dump.str(), "HVDateSelectQt\n");
}
