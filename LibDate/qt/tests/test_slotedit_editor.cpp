// The time-slot editor driven by keys: which end follows an edit, picks, Ok and Cancel.
#include "LibDate/qt/hvsloteditqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/datepicktestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/lineedittestsupport.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

using hvguitest::ModalAnswerer;

namespace {

// Drives the slot editor with simulated keys and clicks, then checks the slot it holds, the texts
// its fields show and the signals it sends. A test first calls open, which builds the dialog on
// 9:00 to 10:00 and hooks its completion signals to a log; it may then edit through type or pick
// and read the dialog back. The fixture owns the dialog, so a test that opens it again must delete
// the previous one first.
HVDate at(const char* expression) { return HVDate::parse_expression(expression); }

HVDuration hours(int n) { return HVDuration::from_seconds(n * 3600); }

// The editor on 9:00 to 10:00 of the fixed today, shown and driven by keys.
class SlotEdit : public hvguitest::PickerTest {
protected:
    // A set default length makes the first start or end edit carry the other end along; an empty
    // HVDuration leaves the other end where it is. The pointer is overwritten here, so m_dialog
    // must be null or already deleted.
    void open(const HVDuration& defaultLength) {
        m_dialog = new HVSlotEditQt(HVDateSlot::from_range(at("9:00"), at("10:00"), false), defaultLength,
                                    HVId(12, 3, -1), nullptr);
        QObject::connect(m_dialog, &HVSlotEditQt::sig_complete,
                         [this](HVDateSlot slot) { m_log.push_back("complete " + text_of(slot)); });
        QObject::connect(m_dialog, &HVSlotEditQt::sig_complete_id, [this](HVDateSlot slot, HVId id) {
            m_log.push_back("complete_id " + text_of(slot) + " " + std::to_string(id.m_id) + "/" +
                            std::to_string(id.m_seq));
        });
        hvguitest::show_active(m_dialog);
        ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    }
    // The dialog goes before m_log is destroyed, so the lambdas that capture this cannot outlive
    // the log they write to.
    ~SlotEdit() override { delete m_dialog; }

    static std::string text_of(const HVDateSlot& slot) {
        // A slot with just one end set is not "empty" and goes through to_text.
        return slot.m_start.is_not_set() && slot.m_end.is_not_set() ? "empty" : slot.to_text("%H:%M");
    }
    // Types the text in place of the field's, key by key.
    void type(HVLineEditQt* field, const QString& text) const {
        field->setFocus();
        // A failure here returns before any key is sent to a field without focus.
        ASSERT_TRUE(field->hasFocus()) << field->objectName().toStdString();
        field->selectAll();
        // Deleting the selection is an edit in itself, so typing "" still reaches the editor as
        // one.
        QTest::keyClick(field, Qt::Key_Delete);
        // The editor sees the partial texts on the way, such as "1" and "11" before "11:30"; tests
        // check the state after the last key.
        QTest::keyClicks(field, text);
    }
    HVLineEditQt* start() const { return m_dialog->start_field(); }
    HVLineEditQt* end() const { return m_dialog->end_field(); }
    HVLineEditQt* length() const { return m_dialog->duration_field(); }
    const HVDateSlot& slot() const { return m_dialog->slot(); }
    QPushButton* box_button(const char* text) const {
        for (QPushButton* b : m_dialog->findChild<HVButtonBoxQt*>("buttonBox")->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        ADD_FAILURE() << "no button " << text;
        return nullptr;
    }

    HVSlotEditQt* m_dialog = nullptr;
    std::vector<std::string> m_log;
};

}  // namespace

TEST_F(SlotEdit, ShowsTheSlotInTheLocaleDayPatternAndTheLengthAsAClock) {
    open(HVDuration());
    // The expected text comes from the same pattern, so the check does not depend on how the
    // locale writes a day.
    EXPECT_EQ(start()->get_text(), at("9:00").format("%E"));
    EXPECT_EQ(end()->get_text(), at("10:00").format("%E"));
    EXPECT_EQ(length()->get_text(), hours(1).to_clock_text(false));
    // Filling the fields on opening does not count as an edit.
    EXPECT_EQ(m_dialog->last_edited(), nullptr);
    EXPECT_EQ(m_dialog->previous_edited(), nullptr);
    EXPECT_NE(start()->inline_widget(), nullptr);
    EXPECT_NE(end()->inline_widget(), nullptr);
}

TEST_F(SlotEdit, TheFirstStartEditWithADefaultLengthMovesTheEndByIt) {
    open(hours(2));
    type(start(), "11:30");
    EXPECT_EQ(slot().m_start, at("11:30"));
    // 11:30 plus the default two hours; keeping the slot's own one hour would give 12:30.
    EXPECT_EQ(slot().m_end, at("13:30"));
    EXPECT_EQ(end()->get_text(), at("13:30").format("%E"));
}

TEST_F(SlotEdit, TheFirstEndEditWithADefaultLengthMovesTheStartByIt) {
    open(hours(2));
    type(end(), "15:00");
    // 15:00 less the default two hours; the slot's own hour would give 14:00.
    EXPECT_EQ(slot().m_start, at("13:00"));
    EXPECT_EQ(slot().m_end, at("15:00"));
}

// Which end follows depends on the field edited before the current one.
TEST_F(SlotEdit, EditsFollowTheFieldEditedBefore) {
    const struct {
        const char* name;
        const char* first;
        const char* firstText;
        const char* second;
        const char* secondText;
        const char* start;
        const char* end;
    } cases[] = {
        {"length then start keeps the length", "length", "3", "start", "12:00", "12:00", "15:00"},
        {"length then end keeps the length", "length", "3", "end", "17:00", "14:00", "17:00"},
        {"end then length keeps the end", "end", "12:00", "length", "2", "10:00", "12:00"},
        {"start then length keeps the start", "start", "8:00", "length", "2", "8:00", "10:00"},
    };
    for (const auto& c : cases) {
        // No default length is given, so the order of the edited fields alone decides the result.
        // In the third case the end becomes 12:00 with the start still at 9:00, then a length of 2
        // moves the start to 10:00.
        open(HVDuration());
        auto fieldOf = [this](const std::string& which) {
            return which == "start" ? start() : which == "end" ? end() : length();
        };
        type(fieldOf(c.first), c.firstText);
        type(fieldOf(c.second), c.secondText);
        EXPECT_EQ(slot().m_start, at(c.start)) << c.name;
        EXPECT_EQ(slot().m_end, at(c.end)) << c.name;
        // open does not free an earlier dialog, and the null keeps the destructor from deleting
        // the last one twice.
        delete m_dialog;
        m_dialog = nullptr;
    }
}

TEST_F(SlotEdit, WithoutADefaultLengthEachEndMovesAloneAndAnInvertedSlotStays) {
    open(HVDuration());
    type(start(), "8:00");
    EXPECT_EQ(slot().m_end, at("10:00"));
    type(end(), "9:00");
    EXPECT_EQ(slot().m_start, at("8:00"));
    // The slot is 8:00 to 9:00 by now, so this start passes the end; the ends are neither swapped
    // nor moved.
    type(start(), "11:00");
    EXPECT_EQ(slot().m_start, at("11:00"));
    EXPECT_EQ(slot().m_end, at("9:00"));
}

TEST_F(SlotEdit, AnEmptiedEndChangesNothing) {
    open(hours(2));
    type(end(), "");
    EXPECT_EQ(slot().m_start, at("9:00"));
    EXPECT_EQ(slot().m_end, at("10:00"));
    // The emptied field is recorded as edited even though the slot kept its value.
    EXPECT_EQ(m_dialog->last_edited(), end());
}

TEST_F(SlotEdit, AStartThatIsNoDateChangesNothingButCountsAsEdited) {
    open(hours(2));
    type(start(), "qqqq");
    EXPECT_EQ(slot().m_start, at("9:00"));
    EXPECT_EQ(slot().m_end, at("10:00"));
    EXPECT_EQ(m_dialog->last_edited(), start());
    type(end(), "12:00");
    EXPECT_EQ(m_dialog->previous_edited(), start());
    // The failed start edit has used up the first-edit rule: otherwise the default two hours would
    // have pulled the start to 10:00.
    EXPECT_EQ(slot().m_start, at("9:00"));
    EXPECT_EQ(slot().m_end, at("12:00"));
}

// The redraw after each key leaves the field being typed in alone.
TEST_F(SlotEdit, TheFieldBeingTypedInKeepsItsText) {
    open(HVDuration());
    start()->setFocus();
    start()->selectAll();
    // Keys are sent here one at a time instead of through type, so that the text can be compared
    // after each of them.
    QTest::keyClick(start(), Qt::Key_Delete);
    std::string typed;
    for (char c : std::string("tomor")) {
        typed += c;
        QTest::keyClick(start(), c);
        EXPECT_EQ(start()->get_text(), typed);
    }
    type(length(), "4");
    // The length stays as typed and is not rewritten as a clock text while it has the focus; the
    // end field, which has no focus, is redrawn from the slot.
    EXPECT_EQ(length()->get_text(), "4");
    EXPECT_EQ(end()->get_text(), slot().m_end.format("%E"));
}

namespace {

// Opens the picker from the field's inline button and presses the picker's
// bottom button whose text or tool tip begins with the given text.
int pick(HVLineEditQt* field, const QString& button) {
    ModalAnswerer answerer;
    // The answer is set up before the click because the picker is modal: the click does not return
    // until the picker has closed.
    answerer.then([button](QWidget* picker) {
        for (QPushButton* b : picker->findChild<HVButtonBoxQt*>("buttonBox")->findChildren<QPushButton*>())
            if (b->text() == button || b->toolTip().startsWith(button)) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no picker button " << button.toStdString();
    });
    auto* browse = qobject_cast<QPushButton*>(field->inline_widget());
    // Without a button nothing is opened, and the 0 fails the callers' check for one answered
    // picker.
    if (browse == nullptr) return 0;
    const int answered = answerer.run([&] { QTest::mouseClick(browse, Qt::LeftButton); });
    // The picked text comes queued.
    QCoreApplication::processEvents();
    return answered;
}

}  // namespace

TEST_F(SlotEdit, APickedStartIsTakenAsTyped) {
    open(hours(2));
    EXPECT_EQ(pick(start(), "Ok"), 1);
    EXPECT_EQ(m_dialog->last_edited(), start());
    EXPECT_EQ(slot().m_start, at("9:00"));
    // Accepting the unchanged 9:00 still counts as the first start edit, so the default two hours
    // move the end from 10:00 to 11:00.
    EXPECT_EQ(slot().m_end, at("11:00"));
}

TEST_F(SlotEdit, ABlankPickChangesNothing) {
    open(hours(2));
    EXPECT_EQ(pick(end(), "Use a blank date."), 1);
    EXPECT_EQ(end()->get_text(), at("10:00").format("%E"));
    EXPECT_EQ(slot().m_start, at("9:00"));
    EXPECT_EQ(slot().m_end, at("10:00"));
    // Unlike emptying the field by keys, a blank pick is not recorded as an edit.
    EXPECT_EQ(m_dialog->last_edited(), nullptr);
}

TEST_F(SlotEdit, OkSendsTheSlotWithItsIdBeforeClosing) {
    open(HVDuration());
    type(end(), "11:00");
    QObject::connect(m_dialog, &HVDialogQt::finished_closing,
                     [this](int result) { m_log.push_back("closed " + std::to_string(result)); });
    QTest::mouseClick(box_button("Ok"), Qt::LeftButton);
    // Comparing the whole log checks the order too: both completion signals come before the dialog
    // reports that it closed.
    EXPECT_EQ(m_log, (std::vector<std::string>{"complete 09:00 to 11:00", "complete_id 09:00 to 11:00 12/3",
                                               "closed " + std::to_string(HVErrC_ok)}));
}

TEST_F(SlotEdit, CancelSendsAnEmptySlot) {
    open(HVDuration());
    type(end(), "11:00");
    QObject::connect(m_dialog, &HVDialogQt::finished_closing,
                     [this](int result) { m_log.push_back("closed " + std::to_string(result)); });
    QTest::mouseClick(box_button("Cancel"), Qt::LeftButton);
    // The typed 11:00 is dropped, yet both signals are still sent, the second with its id; a
    // receiver sees the cancel as a slot with neither end set.
    EXPECT_EQ(m_log, (std::vector<std::string>{"complete empty", "complete_id empty 12/3",
                                               "closed " + std::to_string(HVErrC_okCancel)}));
}

TEST_F(SlotEdit, DumpsItsSlotAndFieldsThenItsBase) {
    open(HVDuration());
    type(end(), "11:00");
    std::ostringstream out;
    m_dialog->dump(out, 0);
    const std::string text = out.str();
    // rfind from position 0 can match only at the very start, so this checks that the dump begins
    // with the class name.
    EXPECT_EQ(text.rfind("HVSlotEditQt", 0), 0u) << text;
    EXPECT_NE(text.find("endField"), std::string::npos) << text;
    const size_t base = text.find("Base Class");
    ASSERT_NE(base, std::string::npos) << text;
    // Searching from the heading onward proves that the base's part follows it.
    EXPECT_NE(text.find("HVDialogQt", base), std::string::npos) << text;
}
