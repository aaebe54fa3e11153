// A group added by keys on a file of some size, with a screen reader's view of
// the windows kept up at every step: Groups (Shift+V, G), Ctrl+I, the name,
// Ctrl+Return, and the group list redrawn while the new group's view slides
// in. Every accessibility event is read back as the desktop's bridge reads it,
// at once and again later by its id, as a screen reader asks after a signal.
#include "AppHarvoltPrayer/qt/prayergrouplistqt.h"
#include "AppHarvoltPrayer/tests/mainroadtestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/hvdgroupeditqt.h"
#include "LibVezaz/qt/hvdgroupviewqt.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvdevent.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the desktop's bridge asks of an accessible object and its children.
void read_back(QAccessibleInterface* face, int depth) {
    if (face == nullptr || !face->isValid()) return;
    face->role();
    face->state();
    face->text(QAccessible::Name);
    face->text(QAccessible::Description);
    face->rect();
    face->parent();
    if (QAccessibleTableInterface* table = face->tableInterface()) {
        table->rowCount();
        table->columnCount();
    }
    if (depth == 0) return;
    const int count = face->childCount();
    for (int i = 0; i < count; ++i) read_back(face->child(i), depth - 1);
}

// Ids of the objects the last events named, read again once the events that
// followed them have run.
std::vector<QAccessible::Id>& later() {
    static std::vector<QAccessible::Id> ids;
    return ids;
}

void read_later() {
    std::vector<QAccessible::Id> ids;
    ids.swap(later());
    for (QAccessible::Id id : ids) read_back(QAccessible::accessibleInterface(id), 1);
}

void bridge(QAccessibleEvent* event) {
    QAccessibleInterface* face = event->accessibleInterface();
    if (face == nullptr) return;
    read_back(face, 1);
    if (later().empty()) QTimer::singleShot(0, &read_later);
    later().push_back(QAccessible::uniqueId(face));
}

// Every window's tree, as a screen reader walks it after a step.
void walk_all() {
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->isVisible()) read_back(QAccessible::queryAccessibleInterface(widget), 2);
}

class GroupAdd : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> summaries;
        for (int i = 1; i <= 30; ++i) summaries.push_back("Prayer " + std::to_string(i));
        const std::string path = roadtest::make_prayer_file(hvtest::fresh_dir("mainroadgroupadd"), summaries);
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(program.app().add_recent_file(path, 0), HVErrC_ok);
        std::vector<QString> modals;
        ASSERT_TRUE(program.start(modals));
        window = program.window();
        HVVezaz* database = window->database();
        const char* const names[] = {"Anna Smith", "Ben Jones", "Carla Brown", "Dan White"};
        for (int i = 0; i < 4; ++i) {
            HVDPerson* person = nullptr;
            ASSERT_EQ(database->person_mgr()->new_person(person, names[i]), HVErrC_ok);
            for (int p = i; p < program.prayers().prayer_count(); p += 4)
                program.prayers().prayer_at(p)->set_person_id(person->id());
        }
        for (const char* title : {"Retreat", "Camp"}) {
            HVDBObject* made = nullptr;
            ASSERT_EQ(database->event_mgr()->new_event(nullptr, &made), HVErrC_ok);
            auto* event = dynamic_cast<HVDEvent*>(made);
            ASSERT_NE(event, nullptr);
            event->set_summary(title);
            event->set_time(HVDateSlot::from_date(HVDate::now()));
        }
        ASSERT_EQ(window->update_display(), HVErrC_ok);
        QAccessible::installUpdateHandler(&bridge);
        QAccessible::setActive(true);
        walk_all();
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(nullptr);
        read_later();
    }

    static void keys(const QKeySequence& sequence) {
        for (int i = 0; i < sequence.count(); ++i) {
            const int key = sequence[i];
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
            walk_all();
        }
    }

    hvguitest::WindowSettings settings{"mainroadgroupadd"};
    roadtest::Program program;
    PrayerMainQt* window = nullptr;
};

TEST_F(GroupAdd, ANewGroupByKeysOpensItsViewWhileTheListRedraws) {
    QApplication::setActiveWindow(window);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    keys(QKeySequence("Shift+V, G"));
    auto* list = mainroad::wait_for_top<PrayerGroupListQt>(window);
    ASSERT_NE(list, nullptr);
    walk_all();
    keys(QKeySequence("Ctrl+I"));
    auto* editor = mainroad::wait_for_top<HVDEntryEditQt>(window);
    ASSERT_NE(editor, nullptr);
    auto* page = editor->findChild<HVDGroupEditQt*>("HVDGroupEditQt");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->name_field()->hasFocus(); }, mainroad::kWaitMs));
    walk_all();
    QTest::keyClicks(QApplication::focusWidget(), "Home group");
    walk_all();

    // The list and the window redraw at every turn of the loop while the
    // view of the new group opens, as a refresh of the window would.
    QPointer<PrayerGroupListQt> shownList(list);
    QTimer redraw;
    QObject::connect(&redraw, &QTimer::timeout, [&] {
        if (shownList) shownList->update_display();
        window->request_update();
        walk_all();
    });
    redraw.start(0);
    keys(QKeySequence("Ctrl+Return"));
    HVDGroupViewQt* view = nullptr;
    const bool opened = QTest::qWaitFor(
        [&] {
            auto* dialog = mainroad::wait_for_top<HVDEntryViewDlgQt>(window);
            view = dialog == nullptr ? nullptr : dynamic_cast<HVDGroupViewQt*>(dialog->entry_view()->current_page());
            return view != nullptr;
        },
        mainroad::kWaitMs);
    ASSERT_TRUE(opened);
    EXPECT_EQ(view->group()->display_name(), "Home group");
    ASSERT_TRUE(shownList);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return shownList->group_list()->topLevelItemCount() == 1 &&
                   shownList->group_list()->topLevelItem(0)->text(0) == "Home group";
        },
        mainroad::kWaitMs));
    redraw.stop();
    walk_all();
    read_later();
}

}  // namespace
