#ifndef MAINROADTESTSUPPORT_H
#define MAINROADTESTSUPPORT_H

#include "AppHarvoltPrayer/tests/prayerroadtestsupport.h"
#include "AppHarvoltPrayer/tests/prayerurltestsupport.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/qt/hvdaterepeatqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/prayer/hvdprayereditqt.h"
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"
#include "LibVezaz/qt/prayer/hvdprayerscheduleeditqt.h"
#include "LibVezaz/qt/prayer/hvdprayertypeeditqt.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "tests/support/eventwaittestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The main road as a user drives it: a first start that creates the file, a
// prayer type and a prayer added from the main window, and the prayer prayed.
namespace mainroad {

const int kWaitMs = hvtest::kEventWaitMs;
// The set-days rule the road gives the prayer: every 3 days.
const int kEveryDays = 3;

inline HVDialogQt* top_dialog(const PrayerMainQt* window) { return window->ui().centralwidget->stack_top_dialog(); }

// The dialog on top of the window's stack once it has slid into the window and
// come to rest (a dialog takes no click while it moves, and a click lands where
// the user sees the button); null when none came.
template <class Dialog>
Dialog* wait_for_top(const PrayerMainQt* window) {
    const auto arrived = [window] {
        auto* dialog = qobject_cast<Dialog*>(top_dialog(window));
        return dialog != nullptr && !dialog->is_moving() && !dialog->is_closing() &&
               window->rect().contains(dialog->mapTo(window, dialog->rect().bottomRight()));
    };
    if (!QTest::qWaitFor(arrived, kWaitMs)) return nullptr;
    return qobject_cast<Dialog*>(top_dialog(window));
}

// A step of the road that did not come about.
inline bool failed(const char* step) {
    ADD_FAILURE() << step;
    return false;
}

inline void type_into(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

inline bool click(QWidget* window, const QString& label) {
    QPushButton* button = urltest::shown_button(window, label);
    if (button == nullptr) {
        ADD_FAILURE() << "no button " << label.toStdString();
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// A radio takes clicks on its mark and its text only, not on the rest of its row.
inline void click_radio(QRadioButton* radio) {
    QStyleOptionButton option;
    option.initFrom(radio);
    option.text = radio->text();
    const QRect mark = radio->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, radio);
    QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, mark.center());
}

using roadtest::rows;

// The program started as a user starts it; on a fresh home the first-run
// wizard is answered by creating the file. The titles of the modal windows met.
inline bool start(roadtest::Program& program, std::vector<QString>& titles) {
    hvguitest::ModalAnswerer answerer;
    answerer.then([](QWidget* modal) {
        QPushButton* create = modal->findChild<QPushButton*>("initNewButton");
        if (create != nullptr) QTest::mouseClick(create, Qt::LeftButton);
        else modal->close();
    });
    bool loaded = false;
    answerer.run([&program, &loaded] {
        if (is_error(program.app().start()) || program.window() == nullptr) return;
        PrayerMainQt* started = program.window();
        loaded = QTest::qWaitFor([started] { return started->database()->is_loaded(); }, 20000);
    });
    titles = answerer.titles();
    return loaded;
}

// Ctrl+I on the main window: with no type yet the user is told so and the
// type editor opens; it takes "Family" with one to pray.
inline bool add_first_type(PrayerMainQt* window, std::vector<QString>& titles) {
    hvguitest::ModalAnswerer answerer;
    answerer.then([](QWidget* box) { QTest::mouseClick(hvguitest::box_button(box, 1), Qt::LeftButton); });
    HVDPrayerTypeEditQt* editor = nullptr;
    // A button's shortcut clicks it a moment later: the box is answered while waiting.
    answerer.run([window, &editor] {
        QApplication::setActiveWindow(window);
        QTest::keyClick(window, Qt::Key_I, Qt::ControlModifier);
        editor = wait_for_top<HVDPrayerTypeEditQt>(window);
    });
    titles = answerer.titles();
    if (editor == nullptr) return false;
    type_into(editor->findChild<HVLineEditQt*>("nameField"), "Family");
    type_into(editor->findChild<HVLineEditQt*>("prayField"), "1");
    return click(editor, "Ok");
}

// The Repeat Information dialog set to every few days, then Ok.
inline bool set_every_days(QWidget* dialog) {
    auto* combo = dialog->findChild<HVComboBoxQt*>("repeatCombo");
    if (combo == nullptr) return false;
    const int days = combo->findText("Days");
    if (days < 0) return false;
    combo->setFocus();
    while (combo->currentIndex() != days) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, before < days ? Qt::Key_Down : Qt::Key_Up);
        if (combo->currentIndex() == before) return false;
    }
    type_into(dialog->findChild<HVLineEditQt*>("everyField"), QString::number(kEveryDays));
    return click(dialog, "Ok");
}

// The prayer editor that follows the type editor: "Healing" for the new
// person "John Smith", prayed on set days, then Ok.
inline bool add_prayer(PrayerMainQt* window) {
    auto* dialog = wait_for_top<HVDEntryEditQt>(window);
    if (dialog == nullptr) return failed("the prayer editor");
    auto* page = qobject_cast<HVDPrayerEditQt*>(dialog->page(HVDEntryEditQt::PrayerPage));
    if (page == nullptr) return failed("the prayer page");
    type_into(page->summary_field(), "Healing");
    type_into(page->person_field(), "John Smith");
    QTest::mouseClick(page->schedule_button(), Qt::LeftButton);
    auto* schedule = wait_for_top<HVDPrayerScheduleEditQt>(window);
    if (schedule == nullptr) return failed("the schedule editor");
    click_radio(schedule->schedule_radio());
    auto* repeat = wait_for_top<HVDateRepeatQt>(window);
    if (repeat == nullptr) return failed("the repeat editor");
    if (!set_every_days(repeat)) return failed("every 3 days");
    if (wait_for_top<HVDPrayerScheduleEditQt>(window) != schedule) return failed("back to the schedule editor");
    if (!click(schedule, "Ok")) return false;
    if (wait_for_top<HVDEntryEditQt>(window) != dialog) return failed("back to the prayer editor");
    return click(dialog, "Ok");
}

// The pray list's "Family" clicked: the praying screen marks the prayer
// prayed; true once it has ("Prayed" committed).
inline bool pray_family(PrayerMainQt* window) {
    if (is_error(window->update_display())) return false;
    HVTreeWidgetQt* list = window->ui().prayList;
    if (list->topLevelItemCount() == 0) return false;
    QTreeWidgetItem* family = list->topLevelItem(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(family).center());
    HVDPrayerPrayQt* screen = wait_for_top<HVDPrayerPrayQt>(window);
    if (screen == nullptr) return false;
    return QTest::qWaitFor([screen] { return screen->allow_next(); }, kWaitMs);
}

// The one prayer of the summary, null when there is none.
inline HVDPrayer* prayer_named(HVPrayerMgr& prayers, const std::string& summary) {
    for (int i = 0; i < prayers.prayer_count(); ++i)
        if (prayers.prayer_at(i) != nullptr && prayers.prayer_at(i)->summary() == summary) return prayers.prayer_at(i);
    return nullptr;
}

}  // namespace mainroad

#endif
