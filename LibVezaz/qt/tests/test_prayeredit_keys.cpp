// The prayer editor by keyboard: the tab order, a whole prayer typed, and F6.
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibGui/qt/tests/lineedittestsupport.h"
#include "LibVezaz/qt/prayer/hvdprayerscheduleeditqt.h"
#include "LibVezaz/qt/tests/prayeredittestsupport.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using prayeredit::ModalAnswerer;

// The prayer editor as a user meets it, driven by keys alone.
class PrayerEditKeys : public ::testing::Test {
protected:
    prayeredit::PrayerData data;

    // Opens a new prayer of the first type and hands its page to the answer,
    // once the editor has settled; further answers take the windows it opens.
    void edit_new(const std::function<void(HVDPrayerEditQt*)>& act, std::vector<ModalAnswerer::Answer> more = {}) {
        ModalAnswerer answerer;
        answerer.then([act](QWidget* modal) {
            QApplication::setActiveWindow(modal);
            HVDPrayerEditQt* page = prayeredit::page_of(modal);
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([page] { return page->summary_field()->hasFocus(); }, hvtest::kEventWaitMs))
                << "focus on " << focus_name();
            act(page);
            if (modal->isVisible()) QTest::mouseClick(prayeredit::bar_button(modal, "Cancel"), Qt::LeftButton);
        });
        for (const ModalAnswerer::Answer& answer : more) answerer.then(answer);
        answerer.run([&] {
            EXPECT_EQ(HVDEntryEditQt::edit_prayer(data.db(), -1, data.type()->id(), -1, false, HVSlotQt(), nullptr),
                      0);
        });
    }
    static std::string focus_name() {
        QWidget* focus = QApplication::focusWidget();
        return focus == nullptr ? std::string("nothing") : focus->objectName().toStdString();
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
    // The fields Tab (or Shift+Tab) reaches from the focus, by object name.
    static std::vector<std::string> walk(int steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        std::vector<std::string> reached;
        for (int i = 0; i < steps; ++i) {
            press(Qt::Key_Tab, modifiers);
            reached.push_back(focus_name());
        }
        return reached;
    }
};

const std::vector<std::string> kReadingOrder{"typeCombo", "personField", "scheduleButton", "detailsField"};

TEST_F(PrayerEditKeys, SummaryStartsAndTabFollowsTheFieldsInReadingOrder) {
    edit_new([](HVDPrayerEditQt* page) {
        EXPECT_TRUE(page->urgency_guide()->isVisible());
        EXPECT_EQ(walk(4), kReadingOrder);
        EXPECT_EQ(walk(4, Qt::ShiftModifier),
                  (std::vector<std::string>{"scheduleButton", "personField", "typeCombo", "summaryField"}));
    });
}

// Closing the guide leaves the fields where they were in the Tab order.
TEST_F(PrayerEditKeys, SummaryStaysInTheTabOrderOnceTheGuideIsClosed) {
    edit_new([](HVDPrayerEditQt* page) {
        QPushButton* gotIt = nullptr;
        for (QPushButton* button : page->urgency_guide()->findChildren<QPushButton*>())
            if (button->text() == "Ok, Got It") gotIt = button;
        ASSERT_NE(gotIt, nullptr);
        gotIt->setFocus(Qt::TabFocusReason);
        QTest::keyClick(gotIt, Qt::Key_Space);
        EXPECT_FALSE(page->urgency_guide()->isVisible());
        page->type_combo()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(walk(1, Qt::ShiftModifier), std::vector<std::string>{"summaryField"});
        EXPECT_EQ(walk(4), kReadingOrder);
    });
}

TEST_F(PrayerEditKeys, AWholePrayerTypedWithKeysAlone) {
    HVDPrayerType* church = data.add_named_type("Church", 5);
    int id = -1;
    edit_new([&](HVDPrayerEditQt* page) {
        id = page->prayer()->id();
        QTest::keyClicks(QApplication::focusWidget(), "Healing for Anna");
        press(Qt::Key_Tab);
        press(Qt::Key_Down);
        press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "Anna Smith");
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "For a quick recovery");
        press(Qt::Key_Return, Qt::ControlModifier);
        QWidget* modal = page->window();
        EXPECT_TRUE(QTest::qWaitFor([modal] { return !modal->isVisible(); }, hvtest::kEventWaitMs));
    });
    HVDPrayer* prayer = data.db()->prayer_mgr()->find_prayer(id);
    ASSERT_NE(prayer, nullptr);
    EXPECT_EQ(prayer->summary(), "Healing for Anna");
    EXPECT_EQ(prayer->type_id(), church->id());
    EXPECT_EQ(data.db()->person_mgr()->person_name(prayer->person_id()), "Anna Smith");
    EXPECT_EQ(prayer->text(), "For a quick recovery");
    EXPECT_EQ(data.db()->undo_label(), "Edit Prayer");
}

// The schedule button's key reaches it from every field of the page, which
// is shown on its own so that the schedule editor runs modally.
TEST_F(PrayerEditKeys, F6OpensTheScheduleEditorFromEveryField) {
    HVDPrayer* prayer = data.add_prayer("Healing", "");
    ASSERT_NE(prayer, nullptr);
    HVDPrayerEditQt page(data.db(), prayer, false, nullptr);
    ASSERT_EQ(page.update_display(), HVErrC_ok);
    for (QWidget* field : std::vector<QWidget*>{page.summary_field(), page.type_combo(), page.person_field(),
                                                page.details_field(), page.schedule_button()}) {
        // A key press holds the button down a moment, as a click shows.
        ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.schedule_button()->isDown(); }, hvtest::kEventWaitMs));
        bool opened = false;
        ModalAnswerer answerer;
        answerer.then([&opened](QWidget* modal) {
            opened = qobject_cast<HVDPrayerScheduleEditQt*>(modal) != nullptr;
            QTest::mouseClick(prayeredit::bar_button(modal, "Cancel"), Qt::LeftButton);
        });
        answerer.run([&page, field] {
            hvguitest::show_active(&page);
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClick(field, Qt::Key_F6);
        });
        EXPECT_TRUE(opened) << field->objectName().toStdString();
    }
}

}  // namespace
