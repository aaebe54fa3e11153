#ifndef PLISTTESTSUPPORT_H
#define PLISTTESTSUPPORT_H

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/qt/tests/entryviewtestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace plisttest {

// A database with one prayer type "Family" and a shown main window whose
// widget manager holds the windows under test, at 9:00 on the test day.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() : now(vzqt::at(9, 0)), manager(new HVWidgetMgrQt(&window)) {
        window.setCentralWidget(manager);
        window.resize(1200, 800);
        window.show();
        type = add_type("Family");
    }
    ~WindowTest() override {
        manager->close_all();
        vzqt::drop_windows();
    }

    HVPrayerMgr* prayers() const { return data.db()->prayer_mgr(); }

    HVDPrayerType* add_type(const std::string& name) {
        HVDPrayerType* made = data.add_prayer_type();
        EXPECT_NE(made, nullptr);
        if (made != nullptr) made->set_name(name);
        return made;
    }
    HVDPrayer* add_prayer(const std::string& summary, HVDPrayerType* of = nullptr, HVDPerson* person = nullptr) {
        HVDPrayer* prayer = nullptr;
        prayers()->new_prayer(prayer, (of != nullptr ? of : type)->id());
        EXPECT_NE(prayer, nullptr);
        if (prayer == nullptr) return nullptr;
        prayer->set_summary(summary);
        if (person != nullptr) prayer->set_person_id(person->id());
        return prayer;
    }

    // The dialog of that class highest on the manager's stack, null when none.
    template <class Dialog>
    Dialog* top_of() const {
        for (int i = manager->widget_count() - 1; i >= 0; --i) {
            auto* dialog = dynamic_cast<Dialog*>(manager->entry(i));
            if (dialog != nullptr && !dialog->is_closing()) return dialog;
        }
        return nullptr;
    }
    // Waits until no window of the manager slides, so clicks land where they aim.
    bool settle() const {
        return QTest::qWaitFor(
            [this] {
                for (int i = 0; i < manager->widget_count(); ++i)
                    if (manager->entry(i)->is_moving()) return false;
                return true;
            },
            hvtest::kEventWaitMs);
    }
    // The dialog on top once it has arrived in its place.
    template <class Dialog>
    Dialog* shown() const {
        EXPECT_TRUE(settle());
        return top_of<Dialog>();
    }
    template <class Dialog>
    bool wait_gone() const {
        return QTest::qWaitFor([this] { return top_of<Dialog>() == nullptr; }, hvtest::kEventWaitMs);
    }
    std::string last_label() const { return data.db()->undo_label(); }

    vzqt::FixedNow now;
    vzqt::VezazDB data;
    hvguitest::CountingWindow window;
    HVWidgetMgrQt* manager;
    HVDPrayerType* type = nullptr;
};

// The date falls on the test's day (a type never reviewed holds the end of time).
inline bool is_today(const HVDate& date) {
    const HVDate& start = HVDPrayer::start_of_today();
    return start <= date && date < start + HVDuration::from_parts(1, 0, 0);
}

// The texts of one column, from the top.
inline std::vector<std::string> column_texts(QTreeWidget* list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.push_back(list->topLevelItem(i)->text(column).toStdString());
    return texts;
}

inline std::vector<std::string> headings(QTreeWidget* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->columnCount(); ++i) texts.push_back(list->headerItem()->text(i).toStdString());
    return texts;
}

// The button of the window's bars whose tool tip begins with the text.
inline QPushButton* button_with_tip(QWidget* window, const std::string& tip) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->toolTip().startsWith(QString::fromStdString(tip))) return button;
    return nullptr;
}

inline QPushButton* button_with_text(QWidget* window, const std::string& text) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == QString::fromStdString(text)) return button;
    return nullptr;
}

}  // namespace plisttest

#endif
