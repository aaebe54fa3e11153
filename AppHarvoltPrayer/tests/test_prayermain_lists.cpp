#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibGui/qt/hvwidgetmgrqt.h"
#include "LibVezaz/qt/prayer/hvdprayerlistqt.h"
#include "LibVezaz/qt/prayer/hvdprayernoteqt.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The real main window, shown, so that the windows it opens embed in it.
class PrayerMainLists : public ::testing::Test {
protected:
    PrayerMainLists() {
        window.resize(1200, 800);
        window.show();
    }
    ~PrayerMainLists() override {
        window.ui().centralwidget->close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class Dialog>
    Dialog* top() const {
        return dynamic_cast<Dialog*>(window.ui().centralwidget->stack_top_dialog());
    }

    prayertest::PrayerStore data;
    PrayerMainQt window{data.db()};
};

TEST_F(PrayerMainLists, TheReviewCommandOpensThePrayerListOverTheTypesWithReviews) {
    HVDPrayerType* family = data.add_type("Family");
    HVDPrayerType* calm = data.add_type("Calm");
    HVDPrayerType* work = data.add_type("Work");
    data.add_prayer(family, "Healing", -1)->request_review();
    data.add_prayer(calm, "Rest", -1);
    data.add_prayer(work, "Job", -1)->request_review();
    window.do_all_reviews();
    HVDPrayerListQt* list = top<HVDPrayerListQt>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->is_review());
    EXPECT_EQ(list->type_id() == family->id() ? work->id() : family->id(), list->type_queue().at(0));
    EXPECT_EQ(list->type_queue().size(), 1u);
}

TEST_F(PrayerMainLists, NoTypeWithReviewsOpensNothing) {
    data.add_prayer(data.add_type("Family"), "Healing", -1);
    window.do_all_reviews();
    EXPECT_EQ(top<HVDPrayerListQt>(), nullptr);
}

TEST_F(PrayerMainLists, ANoteOfTheNotesBarOpensTheQuickNoteWindow) {
    data.db()->add_note("Call Anna");
    const int id = data.db()->note_at(data.db()->note_count() - 1)->id();
    window.go_note(id);
    HVDPrayerNoteQt* note = top<HVDPrayerNoteQt>();
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->note(), nullptr);
    EXPECT_EQ(note->note()->id(), id);
}

}  // namespace
