// Times the cloud-drive client stores for itself (the token's expiry, the
// last synchronisation) mean the same instant whatever date style the user
// has when they are read back.
#include "LibComms/tests/webtestsupport.h"
#include "LibComms/web/hvstoredtime.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvlocalesource.h"
#include "LibDate/tests/zonetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <iostream>

namespace {

using webtest::WebTest;

// The regional settings of a named system locale.
class NamedLocaleSource : public HVLocaleSource {
public:
    // QLocale falls back to the C locale for a name it does not know, so a misspelt name would
    // quietly test C's formats.
    explicit NamedLocaleSource(const char* name) : m_locale(name) {}
    std::string short_date_format() const override { return m_locale.dateFormat(QLocale::ShortFormat).toStdString(); }
    std::string short_time_format() const override { return m_locale.timeFormat(QLocale::ShortFormat).toStdString(); }
    int first_day_of_week() const override { return static_cast<int>(m_locale.firstDayOfWeek()); }
    std::string weekday_name(int day, bool shortName) const override {
        // Days come in with 0 for Sunday, while Qt counts Monday as 1 to Sunday as 7: 0 becomes 7,
        // and 1 to 6 pass unchanged.
        return m_locale.dayName(day == 0 ? 7 : day, shortName ? QLocale::ShortFormat : QLocale::LongFormat)
            .toStdString();
    }
    std::string month_name(int month, bool shortName) const override {
        // Months come in counted from 0 and Qt counts from 1, so 11 asks for December.
        return m_locale.monthName(month + 1, shortName ? QLocale::ShortFormat : QLocale::LongFormat).toStdString();
    }
    std::string currency_symbol() const override { return m_locale.currencySymbol().toStdString(); }
    std::string group_separator() const override { return QString(m_locale.groupSeparator()).toStdString(); }
    std::string decimal_point() const override { return QString(m_locale.decimalPoint()).toStdString(); }
    bool uses_metric_system() const override { return m_locale.measurementSystem() == QLocale::MetricSystem; }

private:
    QLocale m_locale;
};

// The styles disagree on order, separators and digits. 1 December is month first in en_US and day
// first in en_GB, so a styled text read under the other would turn into 12 January.
const char* const kLocales[] = {"en_US", "en_GB", "de_DE", "fr_FR", "ar_EG"};
// 2026-12-01 16:47:43 UTC: day and month both read as either.
const long long kInstant = 1796143663;

// Locale and service change independently here: a "new run" is a new service object in the same
// process, over the settings the previous one left.
class StoredTimeTest : public WebTest {
protected:
    void TearDown() override {
        // HVLocale was handed a bare pointer to m_source, which dies with the fixture, so it is
        // detached before that and the defaults are loaded again for later tests.
        HVLocale::set_source(nullptr);
        HVLocale::instance()->load_system_defaults();
        WebTest::TearDown();
    }
    void use_locale(const char* name) {
        m_source.reset(new NamedLocaleSource(name));
        HVLocale::set_source(m_source.get());
        // Loading comes after set_source, so that the values are taken from the new source.
        HVLocale::instance()->load_system_defaults();
    }
    // A service of a new run reads what the settings hold.
    void new_run() {
        // service() makes and configures a service only when there is none, so the old one has to
        // go first.
        m_service.reset();
        service();
    }
    // The expiry as a new run reads it with the stored token.
    long long expiry_read() {
        new_run();
        set("GoogleAuthToken", "access-0");
        // This call's result is not used: the token store may still be loading. The call after the
        // wait is the one that must succeed, with the clock fixed before the expiry.
        service().ensure_token();
        EXPECT_TRUE(hvtest::wait_until([this] { return service().token_store().is_loaded(); }));
        EXPECT_EQ(HVErrC_ok, service().ensure_token());
        return service().expires().to_unix_seconds();
    }

    std::unique_ptr<NamedLocaleSource> m_source;
};

TEST_F(StoredTimeTest, TheLastSyncWrittenUnderOneLocaleIsTheSameInstantUnderEach) {
    // With the clock fixed, the synchronisation below happens at exactly kInstant, so the loop can
    // compare for equality.
    HVFixedClock clock(kInstant);
    use_locale("en_US");
    start_signed_in();
    ASSERT_TRUE(settled());
    for (const char* name : kLocales) {
        SCOPED_TRACE(name);
        // Nothing is synchronised again in this loop: each locale reads the text that was stored
        // under en_US.
        use_locale(name);
        new_run();
        EXPECT_EQ(kInstant, service().last_sync().to_unix_seconds()) << setting("LastSyncGDrive");
    }
}

TEST_F(StoredTimeTest, TheTokenExpiryWrittenUnderOneLocaleIsTheSameInstantUnderEach) {
    HVFixedClock clock(kInstant);
    use_locale("en_US");
    // Connected before start(), so that the approval cannot be missed. No token is stored, so the
    // service has to go through the sign-in.
    hvtest::SignalCounter approved(&service(), &HVGoogleService::service_approved);
    service().start();
    ASSERT_TRUE(approved.wait(10000));
    const long long written = service().expires().to_unix_seconds();
    // The token lasts an hour from the fixed time. One second less is accepted too, and the exact
    // value is kept for the comparisons below.
    ASSERT_GE(written, kInstant + 3599);
    ASSERT_LE(written, kInstant + 3600);
    for (const char* name : kLocales) {
        SCOPED_TRACE(name);
        use_locale(name);
        EXPECT_EQ(written, expiry_read()) << setting("GoogleAuthExpires");
    }
}

TEST_F(StoredTimeTest, AnOldValueInTheUsersStyleIsReadOnceAndRewritten) {
    HVFixedClock clock(kInstant);
    HVDate instant;
    instant.set_from_unix_seconds(kInstant, 0);
    for (const char* name : kLocales) {
        SCOPED_TRACE(name);
        use_locale(name);
        const std::string lastSync = instant.format("%D %T %Z");
        // The expiry has no %Z, unlike the last synchronisation; store_token in the fixture writes
        // it in this form too.
        const std::string expires = (instant + HVDuration::from_seconds(3600)).format("%D %T");
        set("LastSyncGDrive", lastSync);
        set("GoogleAuthExpires", expires);
        // expiry_read comes first because it makes the new service, which the next line then asks
        // for its last synchronisation.
        EXPECT_EQ(kInstant + 3600, expiry_read());
        EXPECT_EQ(kInstant, service().last_sync().to_unix_seconds());
        EXPECT_NE(lastSync, setting("LastSyncGDrive"));
        EXPECT_NE(expires, setting("GoogleAuthExpires"));
        // The second read is under another locale than the first, en_GB after en_US and en_US
        // after the rest, so a text left in the old style would not pass by luck. The std::string
        // makes this a comparison of text, not of pointers.
        use_locale(name == std::string("en_US") ? "en_GB" : "en_US");
        EXPECT_EQ(kInstant + 3600, expiry_read()) << "rewritten in the fixed form";
        EXPECT_EQ(kInstant, service().last_sync().to_unix_seconds());
    }
}

TEST(StoredTimeText, OneFixedFormInUtcAndNothingElseReadAsIt) {
    HVDate instant;
    instant.set_from_unix_seconds(kInstant, 0);
    EXPECT_EQ("2026-12-01T16:47:43Z", HVStoredTime::text(instant));
    // The end of time has no text of its own: it is stored as empty, which from_text below refuses
    // to read.
    EXPECT_EQ("", HVStoredTime::text(HVDate::end_of_time()));
    HVDate read;
    ASSERT_TRUE(HVStoredTime::from_text("2026-12-01T16:47:43Z", read));
    EXPECT_EQ(kInstant, read.to_unix_seconds());
    // Near misses count as well: no Z, a space for the T, a month 13, and text after a valid time.
    for (const char* other : {"", "12/01/26 16:47:43", "01.12.26 16:47:43", "2026-12-01T16:47:43", "2026-12-01 16:47:43Z",
                              "2026-13-01T16:47:43Z", "2026-12-01T16:47:43Z junk"})
        EXPECT_FALSE(HVStoredTime::from_text(other, read)) << other;
}

// Qt takes the locale from the environment once, when a process starts: the
// text is written and read in processes of their own, as at two starts.
const char* const kChildText = "HV_STORED_TIME_TEXT";
// Picks the result out of the test framework's own output in the same stream.
const char* const kChildMark = "stored time: ";

// Disabled so that ordinary runs pass it by; in_locale starts it by name. Without the variable it
// writes the text of kInstant, with it it reads the given text.
TEST(StoredTimeChild, DISABLED_WritesOrReadsInTheProcessLocale) {
    HVDate date;
    const char* text = std::getenv(kChildText);
    if (text == nullptr) {
        date.set_from_unix_seconds(kInstant, 0);
        std::cout << kChildMark << HVStoredTime::text(date) << std::endl;
        return;
    }
    // On failure no mark is printed, so in_locale hands the whole output, with this message, to
    // the parent's comparison.
    ASSERT_TRUE(HVStoredTime::from_text(text, date)) << text;
    std::cout << kChildMark << date.to_unix_seconds() << std::endl;
}

// What the child printed after its mark; the whole output when it printed none.
std::string in_locale(const char* locale, const char* text) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(hvtest::kTestLocaleVariable, locale);
    // A null text leaves the variable out, which makes the child the writer.
    if (text) env.insert(kChildText, QString::fromUtf8(text));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=StoredTimeChild.*"});
    // A child that hangs is killed after a minute, and what it printed until then is still
    // examined.
    if (!child.waitForFinished(60000)) child.kill();
    const std::string output = child.readAll().toStdString();
    const std::string::size_type mark = output.find(kChildMark);
    if (mark == std::string::npos) return output;
    const std::string::size_type start = mark + std::string(kChildMark).size();
    // The mark is 13 characters long: found at 40, the value starts at 53, and a line end at 73
    // leaves the 20 characters of a stored time.
    return output.substr(start, output.find('\n', start) - start);
}

TEST(StoredTimeText, WrittenUnderArabicIsTheSameInstantUnderCAndGerman) {
    for (const char* writer : {"ar_EG.UTF-8", "fa_IR.UTF-8", "bn_BD.UTF-8", "mr_IN.UTF-8"}) {
        SCOPED_TRACE(writer);
        const std::string written = in_locale(writer, nullptr);
        // An assertion, since the readers below would have nothing valid to read. Each of them is
        // a further process, the writer's own locale included.
        ASSERT_EQ("2026-12-01T16:47:43Z", written);
        for (const char* reader : {"C", "de_DE.UTF-8", writer})
            EXPECT_EQ(std::to_string(kInstant), in_locale(reader, written.c_str())) << reader;
    }
}

// What an older release wrote under a locale of other digits.
TEST(StoredTimeText, AnExpiryInTheLocalesDigitsIsReadAsTheSameInstant) {
    // Separators, T and Z are plain ASCII; just the digits are two-byte sequences. Their lead byte
    // differs between the two texts, so each set of digits is checked by itself.
    HVDate read;
    ASSERT_TRUE(HVStoredTime::from_text("\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa6-\xd9\xa1\xd9\xa2-\xd9\xa0\xd9\xa1T"
                                        "\xd9\xa1\xd9\xa6:\xd9\xa4\xd9\xa7:\xd9\xa4\xd9\xa3Z",
                                        read));
    EXPECT_EQ(kInstant, read.to_unix_seconds());
    ASSERT_TRUE(HVStoredTime::from_text("\xdb\xb2\xdb\xb0\xdb\xb2\xdb\xb6-\xdb\xb1\xdb\xb2-\xdb\xb0\xdb\xb1T"
                                        "\xdb\xb1\xdb\xb6:\xdb\xb4\xdb\xb7:\xdb\xb4\xdb\xb3Z",
                                        read));
    EXPECT_EQ(kInstant, read.to_unix_seconds());
}

}  // namespace

// A time is shown in the default zone as of its own instant, not in the code that zone had
// when it was read: written in winter and read in summer, it shows winter time.
TEST(StoredTimeNewYork, ATimeReadInSummerShowsTheClockOfItsOwnDay) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    HVFixedClock summer(1783339200);  // 2026-07-06 12:00:00 UTC
    HVDate read;
    ASSERT_TRUE(HVStoredTime::from_text("2026-01-15T12:00:00Z", read));
    // The Z fixes the instant only; the date read is then shown in the system's zone.
    EXPECT_TRUE(read.zone_is_system_local());
    // New York is five hours behind UTC in January and four in July: 12:00 UTC shows as 07:00,
    // where the summer clock's offset would give 08:00.
    EXPECT_EQ(read.format("%Y-%m-%d %H:%M"), "2026-01-15 07:00");
}
