// The compact text form of dates: writing, reading back, and the other forms a reader accepts.
#include "LibCore/textstr/escapetext.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdateexp.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "LibDate/tests/datelocaletestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <vector>

namespace {
using datetest::in_zone;
using datetest::with_micro;

// The dates whose compact texts the golden file holds, in its order.
std::vector<HVDate> golden_dates() {
    HVDate march = datetest::at(2024, 3, 5, 14, 7, 9);
    return {in_zone(march, 72000),
            in_zone(with_micro(march, 123456), 72000),
            in_zone(datetest::at(2023, 12, 31, 22, 15, 30), -36001),
            HVDate(),
            HVDate::end_of_time(),
            HVDate::beginning_of_time()};
}

std::string padded(int value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

HVDate read_date(std::istringstream& in) {
    HVDate date;
    in >> date;
    return date;
}

class DateText : public ::testing::Test {
protected:
    DateTestLocale m_locale;
};
}  // namespace

TEST_F(DateText, WritesTheGoldenCompactForms) {
    std::ostringstream out;
    for (const HVDate& date : golden_dates()) out << date << "\n";
    EXPECT_EQ(out.str(), hvtest::read_file(HV_TEST_DATA("date/compact.txt")));
}

// Each field stands as "%0<width>d" puts it, a field wider than its width or
// below zero too: microseconds (when any) in six, then second, minute, hour,
// day and month (both from 0) in two, the year in five and the zone in six.
TEST_F(DateText, EveryFieldIsPaddedToItsWidthAsPrintfPadsIt) {
    struct Case {
        int year, month, day, hour, minute, second, micro, zone;
    };
    const Case cases[] = {
        {2024, 3, 5, 14, 7, 9, 0, 72000},  {5, 1, 1, 0, 0, 0, 7, 0},
        {123456, 12, 31, 23, 59, 59, 999999, -36001}, {2023, 10, 20, 9, 30, 0, 0, -36001},
        {0, 1, 1, 0, 0, 0, 0, 0}, {99999, 12, 31, 23, 59, 59, 0, 72000}, {100000, 6, 15, 12, 0, 0, 0, 72000},
        {2024, 2, 29, 8, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const HVDate fields = datetest::at(c.year, c.month, c.day, c.hour, c.minute, c.second);
        const HVDate date = in_zone(with_micro(fields, c.micro), c.zone);
        const std::string expected = (c.micro != 0 ? padded(c.micro, 6) : std::string()) + padded(c.second, 2) +
                                     padded(c.minute, 2) + padded(c.hour, 2) + padded(c.day - 1, 2) +
                                     padded(c.month - 1, 2) + padded(c.year, 5) + padded(c.zone, 6);
        std::ostringstream out;
        out << date;
        EXPECT_EQ(out.str(), expected) << c.year;
        char put[HVDate::kCompactRoom];
        EXPECT_EQ(std::string(put, HVDate::put_compact(put, date)), expected) << c.year;
    }
}

TEST_F(DateText, ReadsEveryGoldenFormBackToTheSameDate) {
    std::istringstream lines(hvtest::read_file(HV_TEST_DATA("date/compact.txt")));
    std::string line;
    for (const HVDate& expected : golden_dates()) {
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream in(line);
        HVDate date = read_date(in);
        EXPECT_EQ(date, expected) << line;
        EXPECT_EQ(date.zone(), expected.zone()) << line;
        EXPECT_FALSE(in.fail()) << line;
    }
}

TEST_F(DateText, ReadingStopsBeforeTheNextCharacter) {
    for (char next : {'=', '&', '@', 'x'}) {
        std::istringstream in(std::string("090714040202024072000") + next + "rest");
        HVDate date = read_date(in);
        EXPECT_EQ(date, in_zone(datetest::at(2024, 3, 5, 14, 7, 9), 72000));
        EXPECT_EQ(in.peek(), next);
    }
}

TEST_F(DateText, ShortCompactTextsReadMissingFieldsAsZero) {
    std::istringstream in("090714040202");  // year from its first two digits, no zone
    HVDate date = read_date(in);
    EXPECT_EQ(date, HVDate::from_fields(2, 2, 4, 14, 7, 9, 0, 0));
}

TEST_F(DateText, LegacySecondsInTheDefaultZone) {
    struct Case {
        const char* text;
        HVDate expected;
        int nextChar;
    } cases[] = {
        {"1700000000", datetest::at(2023, 11, 14, 22, 13, 20), std::char_traits<char>::eof()},
        {"", datetest::at(1970, 1, 1), std::char_traits<char>::eof()},
        {" 1700000000", datetest::at(1970, 1, 1), ' '},
        {"-86400=", datetest::at(1969, 12, 31), '='},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        HVDate date = read_date(in);
        EXPECT_EQ(date, c.expected) << c.text;
        EXPECT_FALSE(in.fail()) << c.text;
        EXPECT_EQ(in.peek(), c.nextChar) << c.text;
    }
}

TEST_F(DateText, LegacySecondsTakeTheDefaultZoneWhenItIsFixed) {
    m_locale.locale().set_default_zone(72000);
    std::istringstream in("1700000000");
    HVDate date = read_date(in);
    EXPECT_EQ(date.zone(), 72000);
    EXPECT_EQ(date.to_unix_seconds(), 1700000000);
}

TEST_F(DateText, QuotedExpressionsAreEvaluatedWhenRead) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    std::istringstream in("\"Now +6Hours 23:59\"=next");
    HVDate date = read_date(in);
    EXPECT_EQ(date, datetest::at(2024, 3, 5, 23, 59));
    EXPECT_EQ(in.peek(), '=');
}

// The date values read expressions only through the reader the date rules install
// before main; without it a quoted text still ends where it did, as a date not set.
TEST_F(DateText, QuotedExpressionsGoThroughTheInstalledReader) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    const HVDateExpressionReader installed = set_date_expression_reader(nullptr);
    EXPECT_EQ(installed, &evaluate_date_expression);
    std::istringstream in("\"Now +1 Day\"=next");
    const HVDate unread = read_date(in);
    const bool notSet = HVDate::from_expression("Now").is_not_set();
    set_date_expression_reader(installed);
    EXPECT_TRUE(unread.is_not_set());
    EXPECT_EQ(in.peek(), '=');
    EXPECT_TRUE(notSet);
    EXPECT_EQ(HVDate::from_expression("Now"), datetest::at(2024, 3, 5, 10));
}

TEST_F(DateText, AQuotedExpressionLeavesTheNextSeparatorToTheCaller) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    for (char next : {'=', '&', '@'}) {
        std::istringstream in(std::string("\"Now +1 Day\"") + next + "090714040202024072000");
        HVDate date = read_date(in);
        EXPECT_EQ(date, datetest::at(2024, 3, 6, 10)) << next;
        EXPECT_EQ(in.peek(), next);
        EXPECT_FALSE(in.fail()) << next;
    }
}

TEST_F(DateText, QuotedTextsKeepSeparatorsInsideAndMayBeUnterminated) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    std::istringstream quoted("\"Now&=@\"&");
    read_date(quoted);
    EXPECT_EQ(quoted.peek(), '&');

    std::istringstream open("\"Now");
    EXPECT_EQ(read_date(open), datetest::at(2024, 3, 5, 10));
    EXPECT_FALSE(open.fail());
}

namespace {

// The date (and zone) read from a value's text without a stream is the one a
// stream over the same text gives.
void expect_read_as_streamed(const char* text) {
    std::istringstream in(text);
    const HVDate streamed = read_date(in);
    HVDate direct;
    HVDate::read_compact(std::string_view(text), direct);
    EXPECT_EQ(direct, streamed) << text;
    EXPECT_EQ(direct.zone(), streamed.zone()) << text;
    EXPECT_EQ(direct.micro(), streamed.micro()) << text;
}

}  // namespace

// In every form a reader accepts.
TEST_F(DateText, ATextReadWithoutAStreamGivesTheStreamsDate) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    const char* const texts[] = {
        "090714040202024072000", "123456090714040202024072000", "1234560907140402020240720001234",
        "090714040202", "090714040202024-36001", "--5-3-1-12-2024", "12-", "-", "1700000000",
        "", " 1700000000", "-86400=", "090714040202024072000x7", "\"Now +6Hours 23:59\"=next",
        "\"Now", "12\"Now +1 Day\"", "\"\"", "12\"\"5", "99999999999999999999999999999",
    };
    for (const char* text : texts) expect_read_as_streamed(text);
}

// Texts of the written form's length that are not plain digits, and plain digits
// of a length near it, go the full reader's way and read the same.
TEST_F(DateText, TextsNearTheWrittenFormReadAsTheFullReaderReadsThem) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    const char* const texts[] = {
        "-90714040202024072000",       // a sign in front
        "0907140402020240-7200",       // a sign in the zone
        "09071404020-024072000",       // a sign in the year
        "09/714040202024072000",       // the characters on either side of the digits
        "0907140402020240720:0",
        "0907140402020240\x7f" "7200",
        "09071404020202407200 ",       // a blank at the end
        "09071404020202407200\"",      // a quote at the end
        "0907140402020240720",         // 19 digits: a zone cut short
        "09071404020202407200",        // 20
        "0907140402020240720001",      // 22
        "12345609071404020202407200",  // 26: no microseconds yet
        "1234560907140402020240720001",  // 28
        "123456090714040202024-72000",  // 27 with a sign
        "000000000000000000000",       // every field 0
        "999999999999999999999",       // every field at its most
        "596059231312999990",          // 18 digits, a year of 99999 cut short
        "000000000000000000000000000", // 27 zeros
        "999999595923311299999999999", // 27, the largest fields
        "090714040202024072000090714", // 27 that read as microseconds first
    };
    for (const char* text : texts) expect_read_as_streamed(text);
}

namespace {

std::string fields_text(int micro, int second, int minute, int hour, int day, int month, int year, int zone) {
    std::string text = micro > 0 ? padded(micro, 6) : std::string();
    return text + padded(second, 2) + padded(minute, 2) + padded(hour, 2) + padded(day, 2) + padded(month, 2) +
           padded(year, 5) + padded(zone, 6);
}

}  // namespace

// Texts of the written form whose fields stand at or just past their ranges (the
// last day of each month in leap and common years, the last second of a day, zones
// at and past the largest real code) read as the full reader reads them.
TEST_F(DateText, WrittenFormsAtTheirFieldsEdgesReadAsTheFullReaderReadsThem) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    const int years[] = {0, 1, 1900, 1970, 2000, 2023, 2024, 2100, 9998, 9999, 99999};
    const int zones[] = {0, 1, 72000, 86399, 86400, 86401, 999999};
    for (int year : years) {
        for (int month = 0; month <= 13; ++month)
            for (int day : {0, 27, 28, 29, 30, 31, 99})
                expect_read_as_streamed(fields_text(0, 59, 59, 23, day, month, year, 0).c_str());
        for (int zone : zones) expect_read_as_streamed(fields_text(0, 0, 0, 0, 0, 0, year, zone).c_str());
    }
    const int seconds[][3] = {{0, 0, 24}, {59, 59, 23}, {60, 59, 23}, {99, 99, 99}, {0, 60, 0}, {99, 99, 23}};
    for (const auto& time : seconds)
        for (int micro : {0, 1, 999999})
            expect_read_as_streamed(fields_text(micro, time[0], time[1], time[2], 14, 1, 2024, 72000).c_str());
}

// Many dates of the written form, fields in and out of range, in a fixed sequence.
TEST_F(DateText, WrittenFormsOfManyFieldsReadAsTheFullReaderReadsThem) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    unsigned state = 20241231;
    const auto next = [&state](int below) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(below));
    };
    for (int i = 0; i < 4000; ++i) {
        const int micro = next(3) == 0 ? next(1000000) : 0;
        const std::string text = fields_text(micro, next(62), next(62), next(26), next(33), next(14),
                                             next(4) == 0 ? next(100000) : 1900 + next(300),
                                             next(3) == 0 ? next(1000000) : 2 * next(43201));
        expect_read_as_streamed(text.c_str());
    }
}

// A sign or another character at any place of the written form's length leaves
// the text to the full reader, which reads it as a stream does.
TEST_F(DateText, AnyPlaceOfTheWrittenFormHoldingAnotherCharacterReadsAsTheFullReaderReadsIt) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    for (std::string text : {std::string("090714040202024072000"), std::string("123456090714040202024072000")}) {
        for (std::size_t at = 0; at < text.size(); ++at) {
            for (char other : {'-', '/', ':', ' '}) {
                std::string changed = text;
                changed[at] = other;
                expect_read_as_streamed(changed.c_str());
            }
        }
    }
}

namespace {

std::string written(const HVDate& date) {
    std::ostringstream out;
    out << date;
    return out.str();
}

}  // namespace

// The unset dates' written forms (not set, and the end of time), read again and
// again between other texts, and every text a digit away from them, read as the
// full reader reads them.
TEST_F(DateText, TheUnsetDatesWrittenFormsAndTextsNearThemReadAsTheFullReaderReadsThem) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    for (const HVDate& unsetDate : {HVDate(), HVDate::end_of_time()}) {
        const std::string unset = written(unsetDate);
        std::vector<std::string> texts{unset, "123456" + unset, unset + "0", unset.substr(1), unset + "\"Now\""};
        for (std::size_t at = 0; at < unset.size(); ++at) {
            std::string changed = unset;
            changed[at] = changed[at] == '9' ? '8' : static_cast<char>(changed[at] + 1);
            texts.push_back(changed);
        }
        for (const std::string& text : texts) {
            expect_read_as_streamed(unset.c_str());
            expect_read_as_streamed(text.c_str());
            expect_read_as_streamed(unset.c_str());
        }
        HVDate read = in_zone(datetest::at(2024, 3, 5, 14), 72000);
        HVDate::read_compact(std::string_view(unset), read);
        EXPECT_EQ(written(read), unset);
        EXPECT_EQ(read.zone(), unsetDate.zone());
    }
}

// Records' dates mostly repeat those read just before: a few texts read again and
// again in a random order, among texts a digit away from them and texts whose
// fields stand past their ranges, each into a date of another state, read as the
// full reader reads them.
TEST_F(DateText, TextsReadAgainAndAgainInTurnReadAsTheFullReaderReadsThem) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    std::mt19937 random(7741);
    const auto below = [&random](int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); };
    std::vector<std::string> texts;
    for (int i = 0; i < 6; ++i) {
        const std::string text = fields_text(0, below(60), below(60), below(24), below(28), below(12),
                                             1990 + below(60), 2 * below(43200));
        texts.push_back(text);
        for (std::size_t at = 0; at < text.size(); at += 1 + static_cast<std::size_t>(below(4))) {
            std::string near = text;
            near[at] = near[at] == '0' ? '1' : '0';
            texts.push_back(near);
        }
    }
    texts.push_back(fields_text(0, 0, 0, 0, 31, 1, 2024, 0));        // a day past its month
    texts.push_back(fields_text(0, 0, 0, 0, 0, 0, 2024, 999999));    // no real zone
    texts.push_back(fields_text(123456, 1, 2, 3, 4, 5, 2024, 72000));  // with microseconds
    const HVDate before[] = {HVDate(), HVDate::end_of_time(), in_zone(datetest::at(2024, 3, 5, 14), 72000),
                             with_micro(datetest::at(1999, 1, 1, 0), 7)};
    for (int i = 0; i < 6000; ++i) {
        // Mostly one of the few, as a record's dates are.
        const std::string& text =
            below(3) != 0 ? texts[static_cast<std::size_t>(below(3))] : texts[static_cast<std::size_t>(below(static_cast<int>(texts.size())))];
        std::istringstream in(text);
        const HVDate streamed = read_date(in);
        HVDate direct = before[below(4)];
        HVDate::read_compact(std::string_view(text), direct);
        ASSERT_EQ(direct, streamed) << text << " at " << i;
        ASSERT_EQ(direct.zone(), streamed.zone()) << text << " at " << i;
        ASSERT_EQ(direct.micro(), streamed.micro()) << text << " at " << i;
    }
}

namespace {

// A value's text read the plain way: its escaping off wherever it holds a
// backslash, then what a stream over the text reads.
HVDate value_read_by_stream(const std::string& text, const HVDate& before) {
    std::string unescaped;
    if (text.find('\\') == std::string::npos) unescaped = text;
    else append_unescaped(unescaped, text.data(), text.data() + text.size());
    std::istringstream in(unescaped);
    HVDate date = before;
    HVDate::read_compact(in, date);
    return date;
}

}  // namespace

// The written forms, the forms beside them and the older forms, each also with
// a backslash at every place, read as value texts again and again in turn, into
// dates of every state, give what the plain way gives.
TEST_F(DateText, ValueTextsReadAsTheirUnescapedTextsStream) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    std::vector<std::string> texts{
        written(HVDate()), written(HVDate::end_of_time()), written(HVDate::beginning_of_time()),
        "090714040202024072000", "123456090714040202024072000", fields_text(0, 0, 0, 0, 28, 1, 2023, 0),
        fields_text(0, 0, 0, 0, 28, 1, 2024, 0), fields_text(0, 59, 59, 23, 30, 11, 9999, 86400),
        fields_text(0, 0, 0, 0, 31, 1, 2024, 0), "000000000000000000000", "999999999999999999999",
        "090714040202", "1700000000", "-86400", "", "\"Now +1 Day\"", "12\"Now\"", "\\", "\\\\", "\\n",
        "\\\"Now\\\"", "0907140402020240720\\0", "\\090714040202024072000", "090714040202024072000\\",
    };
    for (const std::string& base : std::vector<std::string>(texts.begin(), texts.begin() + 9)) {
        for (std::size_t at = 0; at <= base.size(); ++at) {
            texts.push_back(base.substr(0, at) + "\\" + base.substr(at));
            texts.push_back(base.substr(0, at) + "\\\\" + base.substr(at));
        }
    }
    const HVDate before[] = {HVDate(), HVDate::end_of_time(), in_zone(datetest::at(2024, 3, 5, 14), 72000),
                             with_micro(datetest::at(1999, 1, 1, 0), 7)};
    std::mt19937 random(2112);
    for (int i = 0; i < 4 * static_cast<int>(texts.size()); ++i) {
        const std::string& text = texts[i < static_cast<int>(texts.size()) ? static_cast<std::size_t>(i)
                                                                           : random() % texts.size()];
        const HVDate& start = before[random() % 4];
        const HVDate expected = value_read_by_stream(text, start);
        HVDate read = start;
        HVDate::read_value_text(text, read);
        ASSERT_EQ(read, expected) << text << " at " << i;
        ASSERT_EQ(read.zone(), expected.zone()) << text << " at " << i;
        ASSERT_EQ(read.micro(), expected.micro()) << text << " at " << i;
    }
}
