// Moving a prayer's details into an update from the editor, accepted or declined.
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/qt/tests/prayeredittestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using prayeredit::ModalAnswerer;

// The tests drive the prayer editor on a test database. One checks through the opened dialog
// whether the replace button is there. The other two type new text over the stored text, ask to
// replace the details, and then compare the stored prayer, the page's fields and the prayer's
// updates. Typed and stored texts differ, so a check can tell which of them ended up where. The
// question is modal, so its answer is queued before the call that opens it.
const char kReplaceTip[] = "Save the old details and clear the field";

class PrayerEditReplace : public ::testing::Test {
protected:
    prayeredit::PrayerData data;

    // Answers the question with the box's button (1 Ok, 2 Cancel) after typing into the fields.
    std::unique_ptr<HVDPrayerEditQt> replace_with(HVDPrayer* prayer, int button, std::string& title) {
        // The caller gets ownership of the page, because its fields are still read after the
        // question is answered.
        std::unique_ptr<HVDPrayerEditQt> page(new HVDPrayerEditQt(data.db(), prayer, false, nullptr));
        // The page is filled before the typing, so that filling it cannot overwrite the typed
        // text.
        page->update_display();
        prayeredit::type_into(page->summary_field(), "Typed summary");
        prayeredit::type_into(page->details_field(), "Typed details");
        ModalAnswerer answerer;
        answerer.then([button](QWidget* box) {
            QTest::mouseClick(hvguitest::box_button(box, button), Qt::LeftButton);
        });
        answerer.run([&] { page->replace_details(); });
        hvguitest::deliver_answers();
        // With no box shown, title keeps the caller's empty string, and the caller's check of the
        // title then fails.
        if (!answerer.titles().empty()) title = answerer.titles().front().toStdString();
        return page;
    }
    int update_count(const HVDPrayer* prayer) const {
        // The caller has to delete the list update_list() returns, hence the unique_ptr.
        std::unique_ptr<HVPtrArray<HVDJournal>> updates(prayer->update_list());
        return updates->size();
    }
};

// Only a prayer that has details when the dialog opens gets the button.
TEST_F(PrayerEditReplace, TheButtonComesWithDetailsAtOpening) {
    for (const char* details : {"", "Some details"}) {
        HVDPrayer* prayer = data.add_prayer("Healing", details);
        ASSERT_NE(prayer, nullptr);
        bool hasButton = false;
        ModalAnswerer answerer;
        answerer.then(prayeredit::on_page(
            [&](HVDPrayerEditQt* page) {
                QPushButton* button = page->replace_button();
                hasButton = button != nullptr;
                // This is the expected way out for the prayer with empty details; the check after
                // the run decides whether it was right.
                if (!hasButton) return;
                auto* bar = page->window()->findChild<HVButtonBoxQt*>("buttonBox");
                ASSERT_NE(bar, nullptr);
                EXPECT_TRUE(bar->isAncestorOf(button));
                EXPECT_TRUE(button->toolTip().startsWith(kReplaceTip)) << button->toolTip().toStdString();
                EXPECT_EQ(button->shortcut(), QKeySequence("Ctrl+Shift+S"));
            },
            "Cancel"));
        answerer.run([&] {
            HVDEntryEditQt::edit_prayer(data.db(), prayer->id(), -1, -1, false, HVSlotQt(), nullptr);
        });
        // The std::string makes this compare the characters; two char pointers would compare
        // addresses.
        EXPECT_EQ(hasButton, std::string(details) != "") << details;
    }
}

TEST_F(PrayerEditReplace, AcceptingStoresTheTypedFieldsThenMovesTheDetailsIntoAnUpdate) {
    HVDPrayer* prayer = data.add_prayer("Healing", "Stored details");
    ASSERT_NE(prayer, nullptr);
    std::string title;
    std::unique_ptr<HVDPrayerEditQt> page = replace_with(prayer, 1, title);
    EXPECT_EQ(title, "Replace Details");
    EXPECT_EQ(prayer->summary(), "Typed summary");
    EXPECT_EQ(prayer->text(), "");
    EXPECT_EQ(page->details_field()->get_text(), "");
    EXPECT_EQ(page->summary_field()->get_text(), "Typed summary");
    std::unique_ptr<HVPtrArray<HVDJournal>> updates(prayer->update_list());
    ASSERT_EQ(updates->size(), 1);
    EXPECT_EQ(updates->at(0)->summary(), "Typed summary");
    // The update holds the typed details and not "Stored details", so the fields were taken over
    // before the move.
    EXPECT_EQ(updates->at(0)->text(), "Typed details");
}

TEST_F(PrayerEditReplace, DecliningKeepsWhatWasTypedAndStoresNothing) {
    HVDPrayer* prayer = data.add_prayer("Healing", "Stored details");
    ASSERT_NE(prayer, nullptr);
    std::string title;
    std::unique_ptr<HVDPrayerEditQt> page = replace_with(prayer, 2, title);
    EXPECT_EQ(title, "Replace Details");
    EXPECT_EQ(prayer->text(), "Stored details");
    // Both fields were typed into, so both stored values are checked for being unchanged.
    EXPECT_EQ(prayer->summary(), "Healing");
    EXPECT_EQ(page->summary_field()->get_text(), "Typed summary");
    EXPECT_EQ(page->details_field()->get_text(), "Typed details");
    EXPECT_EQ(update_count(prayer), 0);
}

}  // namespace
