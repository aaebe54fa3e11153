// A prayer's text to share, plain and as HTML, bare or with escape bytes left out.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/tests/praylistsworld.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"

namespace {

using praylists::utc;

using praylists::golden;

// Sam's prayer of the type Family for Anna Lee, seen on 2026-03-10 at 09:00,
// with two coming events, one finished event and two updates.
class ShareText : public ::testing::Test {
protected:
    // The records are made on 1 March so that their dates fall on both sides of the final clock
    // time. The title and text hold an apostrophe, an ampersand, angle brackets and line breaks,
    // which plain text and HTML have to treat differently. One event and one update have no
    // details, to cover that case too.
    ShareText() : world(utc(2026, 3, 1, 9, 0)) {
        family = world.add_type("Family");
        anna = world.add_person("Anna", "Lee");
        prayer = world.add_prayer(family, "Sam's new job", 5.0);
        prayer->set_person_id(anna->id());
        prayer->set_text("Wisdom & peace\nfor the <first> week");
        add_event(utc(2026, 3, 20, 10, 0), "Interview", "Calm nerves\nClear answers");
        add_event(utc(2026, 3, 25, 9, 0), "First day", "");
        add_event(utc(2026, 3, 5, 9, 0), "Phone call", "Done")->complete(utc(2026, 3, 5, 10, 0));
        add_update(utc(2026, 3, 2, 18, 0), "Applied", "Sent the letter\nand the forms");
        add_update(utc(2026, 3, 8, 18, 0), "Waiting to hear", "");
        world.move_to(utc(2026, 3, 10, 9, 0));
    }

    // The manager hands back a base pointer, and the cast to HVDEvent is needed because the caller
    // may go on to complete the event. The event is returned for that purpose.
    HVDEvent* add_event(const HVDate& when, const std::string& title, const std::string& details) {
        HVDBObject* made = nullptr;
        EXPECT_EQ(world.vezaz.event_mgr()->new_event(prayer, &made), HVErrC_ok);
        auto* event = dynamic_cast<HVDEvent*>(made);
        fill(event, when, title, details);
        return event;
    }

    // The base class HVDEntry is enough here, as the time, the title and the details are all that
    // is set.
    void add_update(const HVDate& when, const std::string& title, const std::string& details) {
        HVDBObject* made = nullptr;
        EXPECT_EQ(world.vezaz.journal_mgr()->new_journal(prayer, &made), HVErrC_ok);
        fill(dynamic_cast<HVDEntry*>(made), when, title, details);
    }

    // Returns void because ASSERT_NE leaves the function with a plain return. A failed check
    // therefore ends this helper but not the function that called it.
    static void fill(HVDEntry* entry, const HVDate& when, const std::string& title, const std::string& details) {
        ASSERT_NE(entry, nullptr);
        entry->set_time(HVDateSlot::from_date(when));
        entry->set_summary(title);
        entry->set_text(details);
    }

    praylists::World world;
    HVDPrayerType* family;
    HVDPerson* anna;
    HVDPrayer* prayer;
};

TEST_F(ShareText, PlainText) {
    // The full text is compared, so the order of the parts, the blank lines and the line ends
    // count as much as the words.
    EXPECT_EQ(world.mgr->share_text(prayer, false), golden("share_plain.txt"));
}

TEST_F(ShareText, Html) {
    EXPECT_EQ(world.mgr->share_text(prayer, true), golden("share_page.html"));
}

TEST(ShareTextBare, NoPersonNoDetailsNothingDated) {
    praylists::World world(utc(2026, 3, 10, 9, 0));
    HVDPrayer* prayer = world.add_prayer(world.add_type("Work"), "Team", 5.0);
    // With no person the name between the two colons is simply empty, and the separators stay. The
    // HTML title is empty too, and no empty paragraph or heading is written for the missing
    // details, events and updates.
    EXPECT_EQ(world.mgr->share_text(prayer, false), "Work: : Team\n\n");
    EXPECT_EQ(world.mgr->share_text(prayer, true),
              "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title></title>\n</head>\n"
              "<body>\n<h2>Team</h2>\n<h3>Work: </h3>\n"
              "</body>\n</html>\n");
}

// A stored text cannot slip its own markup past the escaping.
TEST(ShareTextBare, EscapeBytesOfRecordsAreLeftOut) {
    praylists::World world(utc(2026, 3, 10, 9, 0));
    // The hexadecimal escape ends at the angle bracket, which is no hex digit, so the title holds
    // one escape byte followed by a tag. The byte has to vanish while the tag is still written as
    // visible text.
    HVDPrayer* prayer = world.add_prayer(world.add_type("Work"), "T\x1b<b>", 5.0);
    prayer->set_text("\x1b<img src=x>");
    const std::string html = world.mgr->share_text(prayer, true);
    EXPECT_NE(html.find("<h2>T&lt;b&gt;</h2>\n"), std::string::npos) << html;
    EXPECT_NE(html.find("<p>&lt;img src=x&gt;</p>\n"), std::string::npos) << html;
}

}  // namespace
