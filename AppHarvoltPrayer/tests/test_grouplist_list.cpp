// The prayer-group list: the guide with no group, adding through the group
// editor, viewing, deleting only groups without members, and the end of a
// group prayer closing the list too.
#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "AppHarvoltPrayer/qt/prayergrouplistqt.h"
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/hvguideformqt.h"
#include "LibGui/qt/hvlineeditqt.h"
#include "LibGui/qt/hvtreewidgetqt.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/hvdgroupeditqt.h"
#include "LibVezaz/qt/hvdgroupviewqt.h"
#include "LibVezaz/qt/tests/entryviewtestsupport.h"
#include "LibVezaz/qt/tests/typeedittestsupport.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTreeWidgetItem>

#include <functional>
#include <string>
#include <vector>

using hvguitest::ModalAnswerer;
using namespace hvtypeedittest;

namespace {

// The text of a message box's message.
std::string message_of(QWidget* box) {
    auto* label = box->findChild<QLabel*>("messageField");
    return label == nullptr ? std::string() : label->text().toStdString();
}

HVDGroupViewQt* group_page_of(QWidget* dialog) {
    auto* view = qobject_cast<HVDEntryViewDlgQt*>(dialog);
    if (view == nullptr) return nullptr;
    return dynamic_cast<HVDGroupViewQt*>(view->entry_view()->current_page());
}

class GroupList : public ::testing::Test {
protected:
    GroupList() {
        caller.resize(400, 600);
        caller.show();
    }
    ~GroupList() override {
        HVDPrayer::set_current_prayer_group(-1);
        vzqt::drop_windows();
    }

    PrayerDB* db() const { return store.db(); }
    HVPersonMgr* people() const { return db()->person_mgr(); }

    // Opens the list, runs the steps on it and answers what they open in turn.
    int run(const std::function<void(PrayerGroupListQt*)>& steps, const std::vector<ModalAnswerer::Answer>& more = {}) {
        ModalAnswerer answerer;
        answerer.then([this, steps](QWidget* modal) {
            list = qobject_cast<PrayerGroupListQt*>(modal);
            ASSERT_NE(list, nullptr);
            QObject::connect(list, &HVDialogQt::finished_closing, [this](int result) { m_result = result; });
            deferred([steps](QWidget* w) { steps(qobject_cast<PrayerGroupListQt*>(w)); })(modal);
        });
        for (const auto& answer : more) answerer.then(answer);
        if (!more.empty()) answerer.then(outer_seen_again());
        m_result = -1;
        answerer.run([this] { EXPECT_EQ(PrayerGroupListQt::open(db(), &caller), HVErrC_ok); });
        titles = answerer.titles();
        flush_deletes();
        return m_result;
    }

    static QStringList rows(PrayerGroupListQt* shown) {
        QStringList names;
        for (QTreeWidgetItem* row : shown->group_list()->all_items()) names << row->text(0);
        return names;
    }
    static void select(PrayerGroupListQt* shown, int groupId) {
        shown->group_list()->m_selectedIds = HVIdList();
        shown->group_list()->m_selectedIds.add_unique(HVId(groupId, -1, -1));
    }

    prayertest::PrayerStore store;
    QWidget caller;
    QPointer<PrayerGroupListQt> list;
    std::vector<QString> titles;
    int m_result = -1;
};

}  // namespace

TEST_F(GroupList, WithNoGroupTheGuideShowsAboveAnEmptyListAndAGroupHidesIt) {
    bool guideShown = false;
    std::string guidePage;
    QStringList empty, filled;
    run([&](PrayerGroupListQt* shown) {
        EXPECT_EQ(shown->windowTitle(), "Group List");
        EXPECT_EQ(shown->group_list()->headerItem()->text(0), "Prayer Groups");
        EXPECT_FALSE(shown->group_list()->header()->isHidden());
        guideShown = shown->guide_form()->isVisibleTo(shown);
        guidePage = shown->guide_form()->page();
        empty = rows(shown);
        HVDGroup* home = store.store.add_group("Home");
        store.store.add_group("Youth");
        ASSERT_EQ(shown->update_display(), HVErrC_ok);
        filled = rows(shown);
        EXPECT_FALSE(shown->guide_form()->isVisibleTo(shown));
        EXPECT_EQ(shown->group_list()->item_id(shown->group_list()->topLevelItem(0)).m_id, home->id());
        click(box_button(shown, "Close"));
    });
    EXPECT_TRUE(guideShown);
    EXPECT_EQ(guidePage, "prayer_guide_groups.html");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(filled, (QStringList{"Home", "Youth"}));
    EXPECT_EQ(m_result, HVErrC_ok);
}

TEST_F(GroupList, AddOpensTheEditorOnANewGroupAndItsViewFollowsOnlyAnOk) {
    struct Case {
        const char* button;
        int groups;
        bool viewed;
    };
    for (const Case& c : {Case{"Ok", 1, true}, Case{"Cancel", 0, false}}) {
        SCOPED_TRACE(c.button);
        const int before = people()->group_count();
        std::string viewedName;
        bool editorOnNewGroup = false;
        std::vector<ModalAnswerer::Answer> answers{[&, c](QWidget* modal) {
            auto* page = modal->findChild<HVDGroupEditQt*>("HVDGroupEditQt");
            ASSERT_NE(page, nullptr);
            // The group exists while its editor is open.
            editorOnNewGroup = list->new_group_id() >= 0 && people()->find_group(list->new_group_id()) != nullptr;
            page->name_field()->setText("Youth");
            click(box_button(modal, c.button));
        }};
        if (c.viewed)
            answers.push_back([&](QWidget* modal) {
                HVDGroupViewQt* page = group_page_of(modal);
                ASSERT_NE(page, nullptr);
                viewedName = page->group()->display_name();
                click(page->close_button());
            });
        run([](PrayerGroupListQt* shown) { click(tip_button(shown, "Create a new prayer group.")); }, answers);
        EXPECT_TRUE(editorOnNewGroup);
        EXPECT_EQ(people()->group_count(), before + (c.viewed ? 1 : 0));
        EXPECT_EQ(viewedName, c.viewed ? "Youth" : "");
        // The list itself stays open after its windows closed.
        EXPECT_EQ(m_result, -1);
        vzqt::drop_windows();
    }
}

TEST_F(GroupList, AClickViewsTheGroupAndTheEndOfAGroupPrayerClosesTheListToo) {
    HVDGroup* home = store.store.add_group("Home");
    for (int result : {HVErrC_ok, HVErrC_okFinished}) {
        SCOPED_TRACE(result);
        bool viewed = false;
        run([](PrayerGroupListQt* shown) {
            QTreeWidgetItem* row = shown->group_list()->topLevelItem(0);
            ASSERT_NE(row, nullptr);
            QTest::mouseClick(shown->group_list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              shown->group_list()->visualItemRect(row).center());
        }, {[&, result](QWidget* modal) {
            HVDGroupViewQt* page = group_page_of(modal);
            ASSERT_NE(page, nullptr);
            viewed = page->group() == home;
            // As the group view passes on a finished group prayer, or closes.
            emit page->widget_closed(result);
        }});
        EXPECT_TRUE(viewed);
        EXPECT_EQ(m_result, result == HVErrC_okFinished ? HVErrC_ok : -1);
        vzqt::drop_windows();
    }
}

TEST_F(GroupList, AGroupWithAMemberIsNotDeletedAndTheQuestionNamesTheGroupInQuotes) {
    HVDGroup* home = store.store.add_group("Home");
    HVDGroup* youth = store.store.add_group("Youth");
    HVDPerson* anna = store.store.add_person("Anna Smith");
    anna->add_group(home->id());
    std::string refused;
    run([&](PrayerGroupListQt* shown) {
        select(shown, home->id());
        emit shown->group_list()->delete_item();
    }, {[&](QWidget* box) {
        refused = message_of(box);
        click(box->findChild<QPushButton*>("button1"));
    }});
    EXPECT_EQ(refused, "Home still has members.   You need to remove them before trying again.");
    EXPECT_NE(people()->find_group(home->id()), nullptr);

    struct Case {
        const char* answer;
        int button;
        bool deleted;
    };
    for (const Case& c : {Case{"No", 2, false}, Case{"Yes", 1, true}}) {
        SCOPED_TRACE(c.answer);
        std::string question;
        QString boxTitle;
        QStringList after;
        run([&](PrayerGroupListQt* shown) {
            select(shown, youth->id());
            emit shown->group_list()->delete_item();
            hvguitest::deliver_answers();
            after = rows(shown);
            click(box_button(shown, "Close"));
        }, {[&](QWidget* box) {
            question = message_of(box);
            boxTitle = box->windowTitle();
            QPushButton* button = box->findChild<QPushButton*>(QString("button%1").arg(c.button));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), c.answer);
            click(button);
        }});
        EXPECT_EQ(question, "Are you sure you want to delete \"Youth\"?");
        EXPECT_EQ(boxTitle, "Delete Group");
        EXPECT_EQ(people()->find_group(youth->id()) == nullptr, c.deleted);
        EXPECT_EQ(after, c.deleted ? QStringList{"Home"} : (QStringList{"Home", "Youth"}));
    }
    EXPECT_EQ(db()->undo_label(), "Delete Group");
}

TEST_F(GroupList, DeleteOrEditWithNoRowSelectedDoesNothing) {
    store.store.add_group("Home");
    run([](PrayerGroupListQt* shown) {
        emit shown->group_list()->delete_item();
        emit shown->group_list()->edit_item();
        click(box_button(shown, "Close"));
    });
    EXPECT_EQ(titles.size(), 1u);
    EXPECT_EQ(people()->group_count(), 1);
}

TEST_F(GroupList, EditFromTheMenuOpensTheGroupEditor) {
    HVDGroup* home = store.store.add_group("Home");
    run([&](PrayerGroupListQt* shown) {
        select(shown, home->id());
        emit shown->group_list()->edit_item();
        ASSERT_EQ(shown->update_display(), HVErrC_ok);
        EXPECT_EQ(rows(shown), QStringList{"Renamed"});
        click(box_button(shown, "Close"));
    }, {[](QWidget* modal) {
        auto* page = modal->findChild<HVDGroupEditQt*>("HVDGroupEditQt");
        ASSERT_NE(page, nullptr);
        page->name_field()->setText("Renamed");
        click(box_button(modal, "Ok"));
    }});
    EXPECT_EQ(home->display_name(), "Renamed");
    EXPECT_EQ(db()->undo_label(), "Edit Group");
}
