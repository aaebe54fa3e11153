// The periodic feedback prompt, scheduled through "FeedbackDate", and the
// dialog it opens.
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvfixedlocalesource.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvfeedbackqt.h"
#include "LibGui/qt/tests/apppagetestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/textbrowsertestsupport.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace hvguitest;

namespace {

// 16 December 2026, noon UTC.
const long long kNow = 1797422400;

// Runs the periodic prompt at a fixed time against the test settings. The tests put a date into
// "FeedbackDate", call prompt with the number of dialogs they expect, and compare the date stored
// afterwards. All expected dates count from 16 December 2026: five days on is 21-Dec-2026, eight
// months on is 16-Aug-2027.
class Feedback : public AboutTest {
protected:
    std::string stored() const { return m_settings.value("FeedbackDate"); }
    // Runs the prompt; the dialogs it opened, answered by closing them after
    // noting the stored date at that moment.
    int prompt(bool skipCheck, std::vector<std::string>* seenWhileOpen, int expectedDialogs) {
        // One closing answer is queued for each expected dialog before the check runs, since a
        // modal dialog holds up the call until it is answered.
        ModalAnswerer answers;
        for (int i = 0; i < expectedDialogs; ++i)
            answers.then([this, seenWhileOpen](QWidget* modal) {
                EXPECT_NE(qobject_cast<HVFeedbackQt*>(modal), nullptr);
                // Reading the setting while the dialog is still open tells a date moved beforehand
                // from one moved after closing.
                if (seenWhileOpen) seenWhileOpen->push_back(stored());
                modal->close();
            });
        // Starts at a value that differs from HVErrC_ok, so a success seen by the caller must come
        // from check_feedback.
        int status = -1;
        answers.run([&] { status = HVFeedbackQt::check_feedback(&m_parent, skipCheck); });
        // Compares the number of dialogs that appeared, so with an expected count of zero this
        // shows that none opened.
        EXPECT_EQ(answers.titles().size(), static_cast<size_t>(expectedDialogs));
        return status;
    }

    // The clock is not passed to the code under test; it has to live as long as the fixture for
    // the dates to be counted from kNow.
    HVFixedClock m_clock{kNow};
    QWidget m_parent;
};

TEST_F(Feedback, TheFirstCallOnlySchedulesFiveDaysAhead) {
    EXPECT_EQ(prompt(false, nullptr, 0), HVErrC_ok);
    EXPECT_EQ(stored(), "21-Dec-2026");
}

TEST_F(Feedback, BeforeTheStoredDateNothingHappens) {
    // One day after the fixed date, the nearest day that must still keep the prompt quiet.
    m_settings.set("FeedbackDate", "17-Dec-2026");
    EXPECT_EQ(prompt(false, nullptr, 0), HVErrC_ok);
    EXPECT_EQ(stored(), "17-Dec-2026");
}

TEST_F(Feedback, OnTheStoredDayTheDateMovesEightMonthsAheadBeforeTheDialogOpens) {
    m_settings.set("FeedbackDate", "16-Dec-2026");
    std::vector<std::string> seen;
    EXPECT_EQ(prompt(false, &seen, 1), HVErrC_ok);
    // The new date is already stored while the dialog is open, so a program that ends at that
    // point would not ask again at its next start.
    EXPECT_EQ(seen, std::vector<std::string>{"16-Aug-2027"});
    EXPECT_EQ(stored(), "16-Aug-2027");
    // A second call in the same run finds the date ahead.
    EXPECT_EQ(prompt(false, nullptr, 0), HVErrC_ok);
    EXPECT_EQ(stored(), "16-Aug-2027");
}

TEST_F(Feedback, ADateLongPastAlsoOpensTheDialog) {
    m_settings.set("FeedbackDate", "01-Jan-2020");
    EXPECT_EQ(prompt(false, nullptr, 1), HVErrC_ok);
    // The eight months count from today, not from the stored day, which would have given a date in
    // 2020 that is still due.
    EXPECT_EQ(stored(), "16-Aug-2027");
}

TEST_F(Feedback, SkippingTheCheckOnlySchedulesTheFirstTime) {
    m_settings.set("FeedbackDate", "01-Jan-2020");
    // The stored date is long due, but skipping the check neither opens the dialog nor moves the
    // date. With no date stored, the first scheduling still takes place.
    EXPECT_EQ(prompt(true, nullptr, 0), HVErrC_ok);
    EXPECT_EQ(stored(), "01-Jan-2020");
    m_settings.set("FeedbackDate", "");
    EXPECT_EQ(prompt(true, nullptr, 0), HVErrC_ok);
    EXPECT_EQ(stored(), "21-Dec-2026");
}

TEST_F(Feedback, AStoredTextThatIsNoDateIsScheduledAgain) {
    m_settings.set("FeedbackDate", "sometime soon");
    // A text that cannot be read as a date is treated like a first call: five days ahead and no
    // dialog.
    EXPECT_EQ(prompt(false, nullptr, 0), HVErrC_ok);
    EXPECT_EQ(stored(), "21-Dec-2026");
}

TEST_F(Feedback, OpeningOnRequestLeavesTheDate) {
    m_settings.set("FeedbackDate", "01-Jan-2020");
    ModalAnswerer answers;
    answers.then(close_it());
    int status = -1;
    // Goes past the schedule altogether, so even a date that is due stays as it was.
    answers.run([&] { status = HVFeedbackQt::open(&m_parent); });
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_EQ(answers.titles(), std::vector<QString>{"Feedback"});
    EXPECT_EQ(stored(), "01-Jan-2020");
}

// Local month names would not read back after the user switched languages.
TEST_F(Feedback, TheDateIsStoredWithEnglishMonthNamesWhateverTheLocale) {
    // The abbreviations differ from the English ones where it matters: August is "aout", so a date
    // written with local names would not match 16-Aug-2027.
    HVFixedLocaleSource source;
    source.set_month_names({"janv", "fevr", "mars", "avr", "mai", "juin", "juil", "aout", "sept", "oct", "nov", "dec"},
                           {"janvier", "fevrier", "mars", "avril", "mai", "juin", "juillet", "aout", "septembre",
                            "octobre", "novembre", "decembre"});
    HVLocale::set_source(&source);
    // The names are loaded again after each change of source, here and when the default is put
    // back.
    HVLocale::instance()->load_names();
    HVLocale::instance()->set_uses_default_names(false);
    const int status = prompt(false, nullptr, 0);
    const std::string first = stored();
    // Now the English date has to be read while the local names are in force; the dialog opens
    // only if it is recognised as today.
    m_settings.set("FeedbackDate", "16-Dec-2026");
    std::vector<std::string> seen;
    prompt(false, &seen, 1);
    // The locale is shared and the source is a local variable, so it is detached before it goes
    // out of scope. The results were gathered earlier and are checked once the locale is restored.
    HVLocale::set_source(nullptr);
    HVLocale::instance()->load_names();
    HVLocale::instance()->set_uses_default_names(true);
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_EQ(first, "21-Dec-2026");
    EXPECT_EQ(seen, std::vector<std::string>{"16-Aug-2027"});
}

// Holds a feedback dialog that is set up, filled and shown before each test, without running it
// modally. The tests find its widgets by object name and follow its closing through the
// finished_closing signal.
class FeedbackDialog : public AboutTest {
protected:
    FeedbackDialog() {
        m_dialog.set_up(false);
        m_dialog.update_display();
        m_dialog.show();
    }
    template <class T>
    T* child(const char* name) {
        // Gives null when no descendant has both this name and the type T.
        return m_dialog.findChild<T*>(name);
    }
    HVFeedbackQt m_dialog{nullptr};
};

TEST_F(FeedbackDialog, WithoutAReviewLinkOnlyTheEmailPartShows) {
    EXPECT_FALSE(child<QFrame>("appStoreFrame")->isVisible());
    EXPECT_TRUE(child<QFrame>("emailFrame")->isVisible());
    EXPECT_EQ(m_dialog.windowTitle(), "Feedback");
    EXPECT_EQ(child<QLabel>("feedbackLabel")->text(), "We would love your feedback...");
    EXPECT_EQ(child<QLabel>("emailLabel")->text(),
              "If you need support, want to report a bug, or have a feature request/suggestion, please email us.");
    EXPECT_EQ(child<QLabel>("appStoreLabel")->text(),
              "Do you love using this app?   If you do, it would be awesome if you could leave feedback on the "
              "App Store.");
    EXPECT_EQ(child<QPushButton>("emailButton")->text(), "Email");
    EXPECT_EQ(child<QPushButton>("appStoreButton")->text(), "App Store");
}

TEST_F(FeedbackDialog, EmailOpensAMailToSupportAndCloses) {
    // Must exist before the click, as it records the link that the button opens.
    RecordingUrlOpener urls;
    QSignalSpy closing(&m_dialog, &HVDialogQt::finished_closing);
    QTest::mouseClick(child<QPushButton>("emailButton"), Qt::LeftButton);
    ASSERT_EQ(urls.opened.size(), 1u);
    // The fully encoded form keeps the space in the subject as %20, so the comparison covers the
    // escaping too.
    EXPECT_EQ(urls.opened[0].toString(QUrl::FullyEncoded),
              "mailto:help@harvolt.example?Subject=HarvoltPrayer%20Feedback&body=");
    ASSERT_EQ(closing.count(), 1);
    EXPECT_EQ(closing.at(0).at(0).toInt(), HVErrC_ok);
}

TEST_F(FeedbackDialog, CloseClosesWithOk) {
    QSignalSpy closing(&m_dialog, &HVDialogQt::finished_closing);
    QPushButton* close = button_named(&m_dialog, "Close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->toolTip().startsWith("Close this dialog."));
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_EQ(closing.count(), 1);
    EXPECT_EQ(closing.at(0).at(0).toInt(), HVErrC_ok);
}

TEST_F(FeedbackDialog, TheLogoFollowsTheLabelBetweenTenAndTwoHundredFiftySix) {
    QLabel* icon = child<QLabel>("appIcon");
    struct Case {
        QSize label;
        int side;
    };
    // The logo is a square on the shorter side of the label, held between 10 and 256: 4 by 6 gives
    // 10, 150 by 110 gives 110, and 700 by 600 gives 256.
    for (const Case& c : {Case{QSize(4, 6), 10}, Case{QSize(150, 110), 110}, Case{QSize(700, 600), 256}}) {
        // Equal minimum and maximum sizes pin the label, whatever room the layout has to share
        // out.
        icon->setMinimumSize(c.label);
        icon->setMaximumSize(c.label);
        // Resizing to the present size would send no resize event, so the window grows by one
        // pixel each way; the events are then processed before the pixmap is read.
        m_dialog.resize(m_dialog.width() + 1, m_dialog.height() + 1);
        QApplication::processEvents();
        // Makes sure that the layout really gave the label its size, without which the expected
        // side would mean nothing.
        ASSERT_EQ(icon->size(), c.label);
        const QPixmap shown = icon->pixmap(Qt::ReturnByValue);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.size(), QSize(c.side, c.side)) << c.label.width();
    }
}

}  // namespace
