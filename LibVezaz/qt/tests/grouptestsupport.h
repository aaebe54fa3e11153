#ifndef GROUPTESTSUPPORT_H
#define GROUPTESTSUPPORT_H

#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/hvdgroupviewqt.h"
#include "LibVezaz/qt/tests/entryviewtestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/eventwaittestsupport.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace grouptest {

// A shown main window with a widget manager, in which the group view opens
// embedded as it does in the program, and a database to fill.
class GroupWindowTest : public ::testing::Test {
protected:
    // The database may be the program's own subclass; the fixture owns it.
    explicit GroupWindowTest(HVVezaz* database = new HVVezaz("HarvoltPrayer"))
        : data(database), manager(new HVWidgetMgrQt(&window)) {
        window.setCentralWidget(manager);
        window.resize(1200, 800);
        window.show();
        type = data.add_prayer_type();
        if (type != nullptr) type->set_name("Family");
    }
    ~GroupWindowTest() override {
        manager->close_all();
        HVDPrayer::set_current_prayer_group(-1);
        vzqt::drop_windows();
    }

    HVPrayerMgr* prayers() const { return data.db()->prayer_mgr(); }
    HVPersonMgr* people() const { return data.db()->person_mgr(); }

    // A prayer for the person, made while the group (-1 for none) was current.
    HVDPrayer* add_prayer(const std::string& summary, int personId, int groupId, bool contact = false) {
        const int former = HVDPrayer::current_prayer_group();
        HVDPrayer::set_current_prayer_group(groupId);
        HVDPrayer* prayer = nullptr;
        prayers()->new_prayer(prayer, type->id());
        HVDPrayer::set_current_prayer_group(former);
        if (prayer == nullptr) return nullptr;
        prayer->set_summary(summary);
        prayer->set_person_id(personId);
        if (contact) prayer->set_contact_flag(true);
        return prayer;
    }
    HVDPerson* add_member(const std::string& name, HVDGroup* group) {
        HVDPerson* person = data.add_person(name);
        if (person != nullptr && group != nullptr) person->add_group(group->id());
        return person;
    }

    // Views the group embedded in the window; its page, null when none shows.
    HVDGroupViewQt* view(HVDGroup* group) {
        EXPECT_EQ(HVDEntryViewDlgQt::view_entry(data.db(), HVId(group->id(), -1, -1), true, HVSlotQt(), &window),
                  HVErrC_ok);
        EXPECT_TRUE(QTest::qWaitFor([&] { return settled(); }, hvtest::kEventWaitMs));
        return shown_page();
    }
    HVDEntryViewDlgQt* view_dialog() const { return qobject_cast<HVDEntryViewDlgQt*>(manager->stack_top_dialog()); }
    // The embedded dialog of that class nearest the top, null when none.
    template <class Dialog>
    Dialog* open_dialog() const {
        for (int i = manager->widget_count() - 1; i >= 0; --i)
            if (auto* dialog = dynamic_cast<Dialog*>(manager->entry(i))) return dialog;
        return nullptr;
    }
    // Closing dialogs slide out before they leave the stack, and opening ones
    // take input once they have slid in.
    bool wait_for_dialogs(int count) {
        return QTest::qWaitFor([&] { return manager->widget_count() == count && settled(); }, hvtest::kEventWaitMs);
    }
    bool settled() const {
        for (int i = 0; i < manager->widget_count(); ++i)
            if (manager->entry(i)->is_moving()) return false;
        return true;
    }
    HVDGroupViewQt* shown_page() const {
        auto* dialog = open_dialog<HVDEntryViewDlgQt>();
        return dialog == nullptr ? nullptr : dynamic_cast<HVDGroupViewQt*>(dialog->entry_view()->current_page());
    }

    vzqt::VezazDB data;
    hvguitest::CountingWindow window;
    HVWidgetMgrQt* manager;
    HVDPrayerType* type = nullptr;
};

}  // namespace grouptest

#endif
