#ifndef PVIEWTESTSUPPORT_H
#define PVIEWTESTSUPPORT_H

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/prayer/hvdprayerviewqt.h"
#include "LibVezaz/qt/tests/entryviewtestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "tests/support/eventwaittestsupport.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pviewtest {

// A database with the prayer type "Family", and a shown main window with a
// widget manager in which the entry view dialog opens its prayer pages. The
// test runs at 9:00 of its fixed day.
class PrayerViewTest : public ::testing::Test {
protected:
    PrayerViewTest() : manager(new HVWidgetMgrQt(&window)), m_now(new vzqt::FixedNow(vzqt::at(9, 0))) {
        window.setCentralWidget(manager);
        window.resize(1200, 800);
        window.show();
        type = data.add_prayer_type();
        if (type != nullptr) type->set_name("Family");
    }
    ~PrayerViewTest() override {
        manager->close_all();
        vzqt::drop_windows();
    }

    HVPrayerMgr* prayers() const { return data.db()->prayer_mgr(); }

    HVDPrayer* add_prayer(const std::string& summary) {
        HVDPrayer* prayer = nullptr;
        prayers()->new_prayer(prayer, type->id());
        EXPECT_NE(prayer, nullptr);
        if (prayer == nullptr) return nullptr;
        prayer->set_summary(summary);
        // Not selected: a new prayer starts as one to pray today.
        prayer->set_manual_selection(0, 1, false);
        return prayer;
    }
    HVDPrayerShortcut* add_shortcut(const std::string& name) {
        HVDPrayerShortcut* shortcut = nullptr;
        prayers()->new_shortcut(shortcut);
        EXPECT_NE(shortcut, nullptr);
        if (shortcut == nullptr) return nullptr;
        shortcut->set_name(name);
        shortcut->set_description(name + " tip");
        type->add_shortcut(shortcut->id());
        return shortcut;
    }

    // The entry view dialog on the prayers, embedded in the window; its page.
    HVDPrayerViewQt* open(const std::vector<HVDPrayer*>& shown, int index = 0) {
        HVIdList ids;
        for (HVDPrayer* prayer : shown) ids.add_unique(HVId(prayer->id(), -1, -1));
        EXPECT_EQ(HVDEntryViewDlgQt::view_entries(data.db(), ids, index, true, HVSlotQt(), &window), HVErrC_ok);
        EXPECT_TRUE(settled());
        return page();
    }
    // The page has slid in: it lies inside the window, where clicks reach it.
    bool settled() const {
        return QTest::qWaitFor(
            [&] {
                HVDPrayerViewQt* shown = page();
                if (shown == nullptr) return false;
                const QRect area(shown->mapTo(&window, QPoint(0, 0)), shown->size());
                return window.rect().contains(area);
            },
            hvtest::kEventWaitMs);
    }
    HVDEntryViewDlgQt* view_dialog() const {
        for (int i = 0; i < manager->widget_count(); ++i)
            if (auto* dialog = dynamic_cast<HVDEntryViewDlgQt*>(manager->entry(i))) return dialog;
        return nullptr;
    }
    HVDPrayerViewQt* page() const {
        HVDEntryViewDlgQt* dialog = view_dialog();
        if (dialog == nullptr) return nullptr;
        return dynamic_cast<HVDPrayerViewQt*>(dialog->entry_view()->current_page());
    }
    HVDEntryViewQt* view() const { return view_dialog() == nullptr ? nullptr : view_dialog()->entry_view(); }
    HVDialogQt* top() const { return manager->stack_top_dialog(); }
    std::string last_label() const { return data.db()->undo_label(); }

    vzqt::VezazDB data;
    hvguitest::CountingWindow window;
    HVWidgetMgrQt* manager;
    HVDPrayerType* type = nullptr;

private:
    std::unique_ptr<vzqt::FixedNow> m_now;
};

// The texts of a bar's buttons from the left.
inline std::vector<std::string> bar_texts(HVButtonBoxQt* bar) {
    std::vector<std::string> texts;
    QBoxLayout* layout = bar->button_layout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto* button = qobject_cast<QPushButton*>(layout->itemAt(i)->widget()))
            texts.push_back(button->text().toStdString());
    return texts;
}

// The bar's button of that text, null when none.
inline QPushButton* bar_button(HVButtonBoxQt* bar, const std::string& text) {
    QBoxLayout* layout = bar->button_layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto* button = qobject_cast<QPushButton*>(layout->itemAt(i)->widget());
        if (button != nullptr && button->text().toStdString() == text) return button;
    }
    return nullptr;
}

// The bar's button whose tip begins with the text, null when none.
inline QPushButton* button_with_tip(HVButtonBoxQt* bar, const std::string& tip) {
    QBoxLayout* layout = bar->button_layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto* button = qobject_cast<QPushButton*>(layout->itemAt(i)->widget());
        if (button != nullptr && button->toolTip().startsWith(QString::fromStdString(tip))) return button;
    }
    return nullptr;
}

}  // namespace pviewtest

#endif
