// The prayer road: the listed prayers prayed, and a second start showing them prayed.
#include "AppHarvoltPrayer/tests/prayerroadtestsupport.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"
#include "LibVezaz/qt/tests/prayingtestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QAction>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kContactTip = "Enable/disable person contact for this prayer.";
const std::vector<std::string> kSummaries{"Healing", "Work", "Travel"};

using roadtest::rows;

// The praying screen on top of the main window's stack, null when none.
HVDPrayerPrayQt* top_screen(PrayerMainQt* window) {
    return qobject_cast<HVDPrayerPrayQt*>(window->ui().centralwidget->stack_top_dialog());
}

// What one praying screen showed when its delay had passed.
struct Seen {
    int index;
    bool prayed;
    std::string label;
};

// Walks the chain of praying screens as a user does: each screen, once it
// allows Next, is noted and left with Next, the last with Close. The screens
// run their own event loops, so the walk is driven from a timer.
class ChainWalker {
public:
    ChainWalker(PrayerMainQt* window, int last) : m_window(window), m_last(last) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_timer.start();
    }
    std::vector<Seen> seen;
    bool m_gaveUp = false;

    // Stops a walk that no longer moves, so that a fault fails instead of hanging.
    void give_up() {
        m_gaveUp = true;
        m_window->ui().centralwidget->close_all();
    }

private:
    void step() {
        HVDPrayerPrayQt* screen = top_screen(m_window);
        if (screen == nullptr || !screen->allow_next()) return;
        const bool last = screen->index() >= m_last;
        if (screen == m_handled) {
            // On the last screen the user asks to contact the person too, a change
            // only the closing save keeps; its redraw makes new buttons, so Close
            // is looked up once it is done.
            if (last && !m_closing) {
                QPushButton* contact = praytest::button_with_tip(screen, kContactTip);
                if (contact != nullptr && contact->isChecked()) {
                    m_closing = true;
                    click(screen, "Close and finish praying later.");
                }
            }
            return;
        }
        m_handled = screen;
        const HVDPrayer* shown = m_window->database()->prayer_mgr()->find_prayer(screen->ids().at(screen->index()).m_id);
        seen.push_back({screen->index(), shown != nullptr && shown->prayed_today(), m_window->database()->undo_label()});
        click(screen, last ? kContactTip : "Go to the next prayer.");
    }
    // Clicked from a timer of its own: the next screen must not open inside this step.
    bool click(HVDPrayerPrayQt* screen, const std::string& tip) {
        QPushButton* button = praytest::button_with_tip(screen, tip);
        if (button == nullptr) {
            give_up();
            return false;
        }
        QTimer::singleShot(0, button, [button] { button->click(); });
        return true;
    }

    PrayerMainQt* m_window;
    int m_last;
    QTimer m_timer;
    const HVDPrayerPrayQt* m_handled = nullptr;
    bool m_closing = false;
};

// The summaries of the prayers prayed today, sorted.
std::vector<std::string> prayed_today(HVPrayerMgr& prayers) {
    std::vector<std::string> out;
    for (int i = 0; i < prayers.prayer_count(); ++i) {
        const HVDPrayer* prayer = prayers.prayer_at(i);
        if (prayer != nullptr && prayer->prayed_today()) out.push_back(prayer->summary());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The whole road of a day: the file's prayers listed, one clicked, each marked
// at once with no delay, Next to the last, Close saving, Quit, and a second
// start on the same home showing them prayed.
TEST(PrayerRoad, PraysTheListedPrayersAndASecondStartShowsThemPrayed) {
    hvguitest::WindowSettings settings("prayerroad");
    const std::string path = roadtest::make_prayer_file(hvtest::fresh_dir("prayerroadfile"), kSummaries);
    ASSERT_FALSE(path.empty());
    std::vector<std::string> sorted = kSummaries;
    std::sort(sorted.begin(), sorted.end());
    {
        roadtest::Program program;
        ASSERT_EQ(program.app().add_recent_file(path, 0), HVErrC_ok);
        std::vector<QString> modals;
        ASSERT_TRUE(program.start(modals));
        for (const QString& title : modals) ADD_FAILURE() << title.toStdString();
        PrayerMainQt* window = program.window();
        EXPECT_EQ(window->database()->file_name(), path);
        ASSERT_EQ(window->update_display(), HVErrC_ok);
        HVTreeWidgetQt* list = window->ui().prayList;
        std::vector<std::string> listed = rows(list);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, (std::vector<std::string>{"Family: : Healing", "Family: : Travel", "Family: : Work"}));
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_TRUE(prayed_today(program.prayers()).empty());

        QTreeWidgetItem* first = list->topLevelItem(0);
        ASSERT_TRUE(window->isVisible());
        ASSERT_EQ(window->widget_mgr(), window->ui().centralwidget);
        ChainWalker walker(window, 2);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&walker] { walker.give_up(); });
        watchdog.start(20000);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(first).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return top_screen(window) == nullptr; }, hvtest::kEventWaitMs));
        EXPECT_FALSE(walker.m_gaveUp);
        ASSERT_EQ(walker.seen.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(walker.seen[i].index, i);
            EXPECT_TRUE(walker.seen[i].prayed) << i;
            EXPECT_EQ(walker.seen[i].label, "Prayed") << i;
        }
        EXPECT_EQ(prayed_today(program.prayers()), sorted);
        EXPECT_EQ(window->database()->undo_label(), "Prayed Prayer");

        hvguitest::ModalAnswerer answerer;
        answerer.then([](QWidget* modal) { modal->close(); });
        answerer.run([window] { window->ui().actionQuit->trigger(); });
        for (const QString& title : answerer.titles()) ADD_FAILURE() << "on quit: " << title.toStdString();
    }
    roadtest::Program again;
    std::vector<QString> modals;
    ASSERT_TRUE(again.start(modals));
    for (const QString& title : modals) ADD_FAILURE() << title.toStdString();
    EXPECT_EQ(again.window()->database()->file_name(), path);
    EXPECT_EQ(prayed_today(again.prayers()), sorted);
    int contacts = 0;
    for (int i = 0; i < again.prayers().prayer_count(); ++i)
        if (again.prayers().prayer_at(i)->has_contact_flag()) ++contacts;
    EXPECT_EQ(contacts, 1);
    ASSERT_EQ(again.window()->update_display(), HVErrC_ok);
}

}  // namespace
