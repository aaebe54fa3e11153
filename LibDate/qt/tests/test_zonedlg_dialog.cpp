// The zone dialog driven as a user would: typed offsets, daylight saving, out-
// of-range offsets, Ok and Cancel.
#include "LibDate/date/hvzonecode.h"
#include "LibDate/qt/hvtimezoneqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/lineedittestsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using hvguitest::DialogTest;
using hvguitest::ModalAnswerer;

namespace {

// Drives the zone dialog by typed offsets and clicks, and checks the zone code it works out and
// the label it shows. A zone code here is twice the offset in seconds, moved one further from zero
// for daylight saving: -5:30 is -19800 seconds, so -39600, or -39601 with daylight saving. One
// fixture shows a dialog, keeps it and inspects it between steps. The other runs it modally and
// sees just the result it closes with.
const int kOpeningZone = 36000;  // GMT+05 NODST

// The dialog shown on its own, driven as the user drives it.
class ZoneDialog : public DialogTest {
protected:
    ZoneDialog() : m_dialog(new HVTimezoneQt(kOpeningZone, nullptr)) {
        // The dialog must be active for the focus that type_offset sets to take effect.
        hvguitest::show_active(m_dialog);
    }
    ~ZoneDialog() override { delete m_dialog; }

    template <class T>
    T* child(const char* name) const {
        // Looks a child up by its object name; a missing one records a failure and comes back as
        // null.
        T* found = m_dialog->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void type_offset(const QString& text) const {
        HVLineEditQt* field = child<HVLineEditQt>("offsetField");
        field->setFocus();
        // Keys are added to what the field already holds, so a caller that wants a new offset
        // clears it first.
        QTest::keyClicks(field, text);
    }
    // On the indicator, at the left end of the button.
    void click(const char* name) const {
        QAbstractButton* button = child<QAbstractButton>(name);
        // A radio button or check box can be wider than its clickable part, so a click at its
        // centre might miss.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    }
    QString shown() const { return child<QLabel>("zoneLabel")->text(); }

    HVTimezoneQt* m_dialog;
};

}  // namespace

TEST_F(ZoneDialog, OpensOnTheCurrentZoneWithKeepCurrentChosen) {
    EXPECT_EQ(m_dialog->current_zone(), kOpeningZone);
    // While the current zone is kept, the chosen zone equals the one the dialog was opened with.
    EXPECT_EQ(m_dialog->zone(), kOpeningZone);
    EXPECT_TRUE(child<QRadioButton>("keepCurrentCheck")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("localZoneCheck")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("otherZoneCheck")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("dstCheck")->isChecked());
    ASSERT_NE(child<QPushButton>("okButton"), nullptr);
    ASSERT_NE(child<QPushButton>("cancelButton"), nullptr);
}

TEST_F(ZoneDialog, TypedOffsetsGiveTheirZoneCodes) {
    const struct {
        const char* offset;
        bool dst;
        int zone;
    } cases[] = {{"10", false, 72000},  {"-5:30", false, -39600}, {"5:30", false, 39600},
                 {"10", true, 72001},   {"-5:30", true, -39601},  {"5:30", true, 39601},
                 {"+3", false, 21600},  {"12", false, 86400},     {"-12", false, -86400}};
    for (const auto& c : cases) {
        // One dialog serves all the rows, so the tick and the text left by the previous row have
        // to be replaced.
        child<QCheckBox>("dstCheck")->setChecked(c.dst);
        child<HVLineEditQt>("offsetField")->clear();
        type_offset(c.offset);
        EXPECT_TRUE(child<QRadioButton>("otherZoneCheck")->isChecked()) << c.offset;
        EXPECT_EQ(m_dialog->zone(), c.zone) << c.offset << (c.dst ? " DST" : "");
        EXPECT_EQ(shown().toStdString(), zone_code_name(c.zone, kOpeningZone)) << c.offset;
    }
}

TEST_F(ZoneDialog, AnEmptyOffsetIsGmt) {
    click("otherZoneCheck");
    // Nothing has been typed: an empty offset counts as zero, and daylight saving then adds 1.
    EXPECT_EQ(m_dialog->zone(), 0);
    EXPECT_EQ(shown(), QString("GMT NODST"));
    click("dstCheck");
    EXPECT_EQ(m_dialog->zone(), 1);
    EXPECT_EQ(shown(), QString("GMT DST"));
}

TEST_F(ZoneDialog, DaylightSavingOnThenOffGivesTheStandardCodeAgain) {
    type_offset("-5:30");
    click("dstCheck");
    EXPECT_EQ(m_dialog->zone(), -39601);
    click("dstCheck");
    EXPECT_EQ(m_dialog->zone(), -39600);
}

TEST_F(ZoneDialog, TypingOrTickingUnderKeepCurrentSwitchesToAnotherZone) {
    type_offset("3");
    EXPECT_TRUE(child<QRadioButton>("otherZoneCheck")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("keepCurrentCheck")->isChecked());
    EXPECT_EQ(m_dialog->zone(), 21600);
    click("localZoneCheck");
    EXPECT_EQ(m_dialog->zone(), 90000);
    EXPECT_EQ(shown(), QString("Local Time"));
    click("dstCheck");
    EXPECT_TRUE(child<QRadioButton>("otherZoneCheck")->isChecked());
    // The typed 3 outlived the switch to local time: ticking the box returns to it, giving 3 *
    // 7200 + 1.
    EXPECT_EQ(m_dialog->zone(), 21601);
    click("keepCurrentCheck");
    EXPECT_EQ(m_dialog->zone(), kOpeningZone);
}

// Such offsets have no zone code: the last valid one stays.
TEST_F(ZoneDialog, AnOffsetBeyondTwelveHoursIsOutOfRange) {
    type_offset("1");
    EXPECT_EQ(m_dialog->zone(), 7200);
    // The field now reads "13", one hour past the limit, so the code for "1" stays.
    type_offset("3");
    EXPECT_FALSE(m_dialog->offset_in_range());
    EXPECT_EQ(m_dialog->zone(), 7200);
    EXPECT_EQ(shown(), QString("The offset is out of range."));
    child<HVLineEditQt>("offsetField")->clear();
    type_offset("12");
    EXPECT_TRUE(m_dialog->offset_in_range());
    EXPECT_EQ(m_dialog->zone(), 86400);
    // Twelve hours is the limit without daylight saving; ticking the box goes past it, and 86400
    // stays.
    click("dstCheck");
    EXPECT_FALSE(m_dialog->offset_in_range());
    EXPECT_EQ(m_dialog->zone(), 86400);
    EXPECT_EQ(shown(), QString("The offset is out of range."));
}

namespace {

// Run as the program runs it: modal, deleted when it closes.
class ZoneDialogRun : public DialogTest {
protected:
    int run(const char* offset, const char* button) {
        ModalAnswerer answerer;
        // Set up before the dialog runs, since the modal call returns only after this has pressed
        // a button.
        answerer.then([&](QWidget* modal) {
            auto* field = modal->findChild<HVLineEditQt*>("offsetField");
            field->setFocus();
            QTest::keyClicks(field, offset);
            QTest::mouseClick(modal->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        int result = -1;
        // run_dialog deletes the dialog on closing, so nothing is kept to inspect and the zone
        // comes back as its result.
        EXPECT_EQ(answerer.run([&] { result = HVDialogQt::run_dialog(new HVTimezoneQt(kOpeningZone, nullptr)); }), 1);
        return result;
    }
};

}  // namespace

TEST_F(ZoneDialogRun, OkClosesWithTheChosenZone) {
    // Each call opens a new dialog, so the second offset starts from an empty field.
    EXPECT_EQ(run("10", "okButton"), 72000);
    EXPECT_EQ(run("-5:30", "okButton"), -39600);
}

// The typed 10 is discarded, and the caller gets the opening zone back instead of an error code.
TEST_F(ZoneDialogRun, CancelClosesWithTheOpeningZone) { EXPECT_EQ(run("10", "cancelButton"), kOpeningZone); }

TEST_F(ZoneDialog, DumpsItsZonesThenItsBase) {
    std::ostringstream out;
    m_dialog->dump(out, 0);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("HVTimezoneQt", 0), 0u) << text;
    // The opening zone's code must appear in the dump as a plain number.
    EXPECT_NE(text.find("36000"), std::string::npos) << text;
    const size_t base = text.find("Base Class");
    ASSERT_NE(base, std::string::npos) << text;
    EXPECT_NE(text.find("HVDialogQt", base), std::string::npos) << text;
}
