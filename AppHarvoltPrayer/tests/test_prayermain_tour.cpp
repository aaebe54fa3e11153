// The quick tour over the main window: its Undo and Redo show at once in the
// window's lists, without a click to refresh them.
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/help/hvpageintroqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/lineedittestsupport.h"
#include "AppHarvoltPrayer/qt/prayergrouplistqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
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

// F1 where the keyboard is: the tour of the page that holds the focus, over
// the main page and over the group list that slid in beside it.
TEST_F(PrayerMainTour, F1OpensTheTourOfThePageThatHasTheFocus) {
    window.ui().prayList->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.ui().prayList->hasFocus(); }, hvtest::kEventWaitMs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    auto* tour = window.findChild<HVPageIntroQt*>();
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(tour->help_page(), "prayer_main.html");
    QTest::keyClick(tour, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window.findChild<HVPageIntroQt*>(), nullptr);

    window.groupsButton_pressed();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            auto* list = qobject_cast<PrayerGroupListQt*>(window.ui().centralwidget->stack_top_dialog());
            return list != nullptr && !list->is_moving() && list->isAncestorOf(QApplication::focusWidget());
        },
        hvtest::kEventWaitMs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    tour = window.findChild<HVPageIntroQt*>();
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(tour->help_page(), "prayer_group_list.html");
}

// A box of its own over the main page: F1 there opens no tour of the page.
TEST_F(PrayerMainTour, F1InABoxOverThePageOpensNoTour) {
    bool toured = true;
    hvguitest::ModalAnswerer answerer;
    answerer.then([this, &toured](QWidget* box) {
        QApplication::setActiveWindow(box);
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : box, Qt::Key_F1);
        toured = window.findChild<HVPageIntroQt*>() != nullptr;
        box->close();
    });
    answerer.run([this] { HVMessageBoxQt::show_message("Note", "Read this.", &window); });
    EXPECT_FALSE(toured);
}

}  // namespace
