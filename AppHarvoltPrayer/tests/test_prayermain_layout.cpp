// The main window's layout at the default size and in a large window.
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const HVDuration kDay = HVDuration::from_seconds(86400);

// A day that asks for every list of the page: prayers to pray (and so the
// guide panel), events today and tomorrow, and people to contact.
class PrayerMainLayout : public ::testing::Test {
protected:
    PrayerMainLayout() {
        for (const char* name : {"Family", "Friends", "Church", "World", "Work"}) {
            HVDPrayerType* type = data.add_type(name);
            if (type != nullptr) data.add_prayer(type, std::string(name) + " prayer", -1);
        }
        for (int hour = 8; hour < 13; ++hour) {
            add_event("Meeting " + std::to_string(hour), vzqt::at(hour, 0));
            add_event("Visit " + std::to_string(hour), vzqt::at(hour, 0) + kDay);
        }
        for (const char* name : {"Anna", "Ben", "Carl", "Dora", "Emil"}) {
            HVDPerson* person = data.store.add_person(name);
            if (person == nullptr) continue;
            person->set_contact(true);
            person->set_reminder(vzqt::at(6, 0));
        }
        window.show();
    }

    // An event of the file itself (the main window lists those), half an hour long.
    void add_event(const std::string& title, const HVDate& start) {
        HVDBObject* made = nullptr;
        ASSERT_EQ(data.db()->event_mgr()->new_event(data.db(), &made), HVErrC_ok);
        auto* event = dynamic_cast<HVDEvent*>(made);
        ASSERT_NE(event, nullptr);
        event->set_summary(title);
        event->set_time(vzqt::slot(start, start + HVDuration::from_seconds(1800)));
    }

    // Drawn at that size as the user first sees it.
    void show_at(int width, int height) {
        window.resize(width, height);
        EXPECT_EQ(window.update_display(), HVErrC_ok);
        QCoreApplication::processEvents();
    }

    // The part of the list that lies inside the scroll area's visible viewport.
    QRect seen_part(QWidget* list) const {
        QWidget* viewport = window.ui().scrollArea->viewport();
        const QRect onViewport(list->mapTo(viewport, QPoint(0, 0)), list->size());
        return onViewport.intersected(viewport->rect());
    }

    vzqt::FixedNow now{vzqt::at(7, 0)};
    prayertest::PrayerStore data;
    prayertest::TestMain window{data.db()};
};

// The lists of the day do not push the list of all prayers out of sight:
// its heading and rows are on the page without scrolling.
TEST_F(PrayerMainLayout, AllPrayersStayInViewAtTheDefaultSize) {
    show_at(640, 720);
    const auto& ui = window.ui();
    ASSERT_TRUE(ui.guideForm->isVisible());
    for (HVTreeWidgetQt* list : {ui.prayList, ui.todayList, ui.tomorrowList, ui.contactList})
        ASSERT_TRUE(list->isVisible()) << list->objectName().toStdString();
    EXPECT_EQ(ui.scrollArea->verticalScrollBar()->value(), 0);
    const QRect seen = seen_part(ui.prayersList);
    EXPECT_GE(seen.height(), ui.prayersList->minimumHeight()) << "seen " << seen.height() << " of "
                                                              << ui.prayersList->height();
    EXPECT_GE(seen.width(), 150);
}

// A large window: the lists spread over most of its width instead of
// keeping to the width they were first given.
TEST_F(PrayerMainLayout, ListsUseTheWidthOfALargeWindow) {
    show_at(817, 643);
    // Maximised: nothing in the file changes, so nothing is filled again.
    window.resize(1920, 1000);
    QCoreApplication::processEvents();
    const auto& ui = window.ui();
    int left = ui.scrollArea->width();
    int right = 0;
    for (HVTreeWidgetQt* list : {ui.prayList, ui.todayList, ui.tomorrowList, ui.contactList, ui.prayersList}) {
        const QRect seen = seen_part(list);
        left = std::min(left, seen.left());
        right = std::max(right, seen.right());
    }
    EXPECT_GT(right - left, window.width() * 3 / 4) << left << " to " << right << " of " << window.width();
    for (HVTreeWidgetQt* list : {ui.prayList, ui.todayList, ui.tomorrowList, ui.contactList})
        EXPECT_GT(list->width(), window.width() / 2) << list->objectName().toStdString();
}

}  // namespace
