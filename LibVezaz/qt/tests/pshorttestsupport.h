#ifndef PSHORTTESTSUPPORT_H
#define PSHORTTESTSUPPORT_H

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/qt/tests/typeedittestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/eventwaittestsupport.h"

#include <QCheckBox>
#include <QPointer>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pshorttest {

// A shown main window with a widget manager, in which the shortcut windows
// open over each other as they do in the program, and a prayer database.
class EmbeddedTest : public ::testing::Test {
protected:
    EmbeddedTest() : manager(new HVWidgetMgrQt(&window)) {
        window.setCentralWidget(manager);
        window.resize(1600, 800);
        window.show();
    }
    ~EmbeddedTest() override {
        manager->close_all();
        hvtypeedittest::flush_deletes();
    }

    HVPrayerMgr* prayers() const { return data.db()->prayer_mgr(); }

    HVDialogQt* top() const { return manager->stack_top_dialog(); }
    template <class Dialog>
    Dialog* top_as() const {
        return qobject_cast<Dialog*>(top());
    }
    // Waits until the top of the stack is a resting dialog of that class (null
    // when it never is).
    template <class Dialog>
    Dialog* wait_for_top() const {
        const bool shown = QTest::qWaitFor(
            [this] { return top_as<Dialog>() != nullptr && !top()->is_closing() && !top()->is_moving(); },
            hvtest::kEventWaitMs);
        return shown ? top_as<Dialog>() : nullptr;
    }
    // No click lands while the top widget moves: waits for it to rest, then clicks.
    void tap(QAbstractButton* button) const { tap_at(button, QPoint()); }
    // A tick box takes clicks on its box and text only: clicks its box.
    void tick(QCheckBox* check) const { tap_at(check, QPoint(6, check->height() / 2)); }
    void tap_at(QAbstractButton* button, QPoint place) const {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([this] { return top() == nullptr || !top()->is_moving(); }, hvtest::kEventWaitMs));
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, place);
    }
    // Waits until no dialog of that class is left open.
    template <class Dialog>
    bool wait_gone() const {
        return QTest::qWaitFor([this] { return open_count<Dialog>() == 0; }, hvtest::kEventWaitMs);
    }
    template <class Dialog>
    int open_count() const {
        int count = 0;
        for (int i = 0; i < manager->widget_count(); ++i)
            if (dynamic_cast<Dialog*>(manager->entry(i)) != nullptr) ++count;
        return count;
    }

    HVDPrayerShortcut* add_shortcut(const std::string& name) {
        HVDPrayerShortcut* made = nullptr;
        EXPECT_EQ(prayers()->new_shortcut(made), HVErrC_ok);
        if (made) made->set_name(name);
        return made;
    }
    HVDPrayerType* add_type(const std::string& name) {
        HVDPrayerType* made = data.add_prayer_type();
        if (made) made->set_name(name);
        return made;
    }
    std::string last_label() const { return data.db()->undo_label(); }

    vzqt::VezazDB data;
    hvguitest::CountingWindow window;
    HVWidgetMgrQt* manager;
};

// The names of the rows of a list, top to bottom.
inline QStringList row_texts(QTreeWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(0);
    return texts;
}

// Clicks the row of the list whose first column holds the text (once the
// list's dialog rests).
inline void click_row(QTreeWidget* list, const QString& text) {
    auto* dialog = HVDialogQt::find_dialog(list);
    EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog == nullptr || !dialog->is_moving(); }, hvtest::kEventWaitMs));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->text(0) != text) continue;
        const QRect place = list->visualItemRect(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        return;
    }
    ADD_FAILURE() << "no row " << text.toStdString();
}

}  // namespace pshorttest

#endif
