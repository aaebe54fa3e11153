// The quick tour over the main window: its Undo and Redo show at once in the
// window's lists, without a click to refresh them.
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibGui/qt/hvbuttonboxqt.h"
#include "LibGui/qt/hvpageintroqt.h"
#include "LibGui/qt/hvtreewidgetqt.h"
#include "LibGui/qt/hvwidgetmgrqt.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PrayerMainTour : public ::testing::Test {
protected:
    PrayerMainTour() {
        window.resize(1200, 800);
        hvguitest::show_active(&window);
    }
    ~PrayerMainTour() override {
        HVPageIntroQt::set_undo_database(nullptr);
        window.ui().centralwidget->close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        HVTreeWidgetQt* list = window.ui().prayersList;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(0).toStdString());
        return out;
    }
    // The main page's help button clicked; the tour it opened.
    HVPageIntroQt* open_tour() {
        for (QPushButton* button : window.ui().buttonBox->findChildren<QPushButton*>())
            if (button->toolTip().startsWith("Show help for this page.")) QTest::mouseClick(button, Qt::LeftButton);
        return window.findChild<HVPageIntroQt*>();
    }
    void press_in_tour(const char* name) {
        HVPageIntroQt* tour = open_tour();
        ASSERT_NE(tour, nullptr);
        auto* button = tour->findChild<QPushButton*>(name);
        ASSERT_TRUE(button != nullptr && button->isVisible()) << name;
        QTest::mousePress(button, Qt::LeftButton);
        // The closed tour goes at the next turn of the event loop; the lists must not wait for it.
        shown_after_press = listed();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<std::string> shown_after_press;

    prayertest::PrayerStore data;
    PrayerMainQt window{data.db()};
};

// The type list of "All of my prayers" loses a deleted type and finds it again.
TEST_F(PrayerMainTour, UndoAndRedoFromTheTourShowInTheListsAtOnce) {
    data.add_type("Family");
    HVDPrayerType* work = data.add_type("Work");
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(data.db()->save_changes("Add Types"), HVErrC_ok);
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    const std::vector<std::string> before = listed();
    ASSERT_EQ(data.prayers().delete_prayer_type(work), HVErrC_ok);
    ASSERT_EQ(window.update_display(), HVErrC_ok);
    const std::vector<std::string> after = listed();
    ASSERT_NE(after, before);

    press_in_tour("undoButton");
    EXPECT_EQ(shown_after_press, before) << data.db()->redo_label();
    press_in_tour("redoButton");
    EXPECT_EQ(shown_after_press, after) << data.db()->undo_label();
}

}  // namespace
