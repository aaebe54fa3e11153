#ifndef PRAYINGTESTSUPPORT_H
#define PRAYINGTESTSUPPORT_H

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace praytest {

// A database of numbered prayers of one type, and a shown main window with a
// widget manager in which the praying screens open.
class PrayingTest : public ::testing::Test {
protected:
    explicit PrayingTest(int width = 1200) : manager(new HVWidgetMgrQt(&window)) {
        window.setCentralWidget(manager);
        window.resize(width, 800);
        window.show();
        type = data.add_prayer_type();
    }
    ~PrayingTest() override { manager->close_all(); }

    HVPrayerMgr* prayers() const { return data.db()->prayer_mgr(); }

    // count prayers "Prayer 1".. in that order, made at 8:00; the test then runs at 9:00.
    HVIdList add_prayers(int count) {
        set_now(vzqt::at(8, 0));
        HVIdList ids;
        for (int i = 1; i <= count; ++i) {
            HVDPrayer* prayer = nullptr;
            prayers()->new_prayer(prayer, type->id());
            EXPECT_NE(prayer, nullptr);
            if (prayer == nullptr) break;
            prayer->set_summary("Prayer " + std::to_string(i));
            ids.append(HVId(prayer->id(), 0, 0));
        }
        set_now(vzqt::at(9, 0));
        return ids;
    }
    // The prayer was marked prayed by the screen (at the test's 9:00).
    bool marked(const HVIdList& ids, int index) const {
        return prayer_at(ids, index)->last_prayer() == vzqt::at(9, 0);
    }
    HVDPrayer* prayer_at(const HVIdList& ids, int index) const { return prayers()->find_prayer(ids.at(index).m_id); }

    // The praying screen on top of the manager's stack, null when none.
    HVDPrayerPrayQt* top() const { return qobject_cast<HVDPrayerPrayQt*>(manager->stack_top_dialog()); }
    int open_screens() const {
        int count = 0;
        for (int i = 0; i < manager->widget_count(); ++i)
            if (dynamic_cast<HVDPrayerPrayQt*>(manager->entry(i)) != nullptr) ++count;
        return count;
    }
    bool wait_for_screens(int count) {
        return QTest::qWaitFor([&] { return open_screens() == count; }, hvtest::kEventWaitMs);
    }

    void set_now(const HVDate& now) {
        m_now.reset();
        m_now.reset(new vzqt::FixedNow(now));
    }
    std::string last_label() const { return data.db()->undo_label(); }

    vzqt::VezazDB data;
    hvguitest::CountingWindow window;
    HVWidgetMgrQt* manager;
    HVDPrayerType* type = nullptr;

private:
    std::unique_ptr<vzqt::FixedNow> m_now;
};

// A bar's buttons from the left, by tool tip (the line with their shortcut cut off).
inline std::vector<std::string> bar_tips(HVButtonBoxQt* bar) {
    std::vector<std::string> tips;
    QBoxLayout* layout = bar->button_layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto* button = qobject_cast<QPushButton*>(layout->itemAt(i)->widget());
        if (button == nullptr) continue;
        QString tip = button->toolTip();
        const int bracket = tip.indexOf("\n(");
        tips.push_back((bracket < 0 ? tip : tip.left(bracket)).toStdString());
    }
    return tips;
}

// The button of the screen's bars with that tool tip (the bars' own buttons,
// not those a redraw has let go but not yet deleted).
inline QPushButton* button_with_tip(QWidget* screen, const std::string& tip) {
    for (const char* name : {"buttonBox", "xButtonBox"}) {
        QBoxLayout* layout = screen->findChild<HVButtonBoxQt*>(name)->button_layout();
        for (int i = 0; i < layout->count(); ++i) {
            auto* button = qobject_cast<QPushButton*>(layout->itemAt(i)->widget());
            if (button != nullptr && button->toolTip().startsWith(QString::fromStdString(tip))) return button;
        }
    }
    return nullptr;
}

}  // namespace praytest

#endif
