// The group page of the entry edit dialog: its fields, what Ok stores and
// commits, and the schedule editor opened from it.
#include "LibCore/error/hverror.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdgroupeditqt.h"
#include "LibVezaz/qt/prayer/hvdprayerscheduleeditqt.h"
#include "LibVezaz/qt/tests/entryviewtestsupport.h"
#include "LibVezaz/qt/tests/typeedittestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

using hvguitest::ModalAnswerer;
using hvtypeedittest::box_button;
using hvtypeedittest::click;
using hvtypeedittest::deferred;
using hvtypeedittest::outer_seen_again;

// Looks the page up by its object name among the dialog's children; null when the dialog holds
// some other page.
HVDGroupEditQt* page_of(QWidget* modal) { return modal->findChild<HVDGroupEditQt*>("HVDGroupEditQt"); }

// Selecting everything first makes the keys replace the old text and not add to it. Real key
// events are sent, so the field takes this as input by the user, which setText() would not do.
void type_into(HVLineEditQt* field, const char* text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Picks the combo's entry with this text as the user does.
void choose(HVComboBoxQt* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so it
    // is sent by hand.
    emit combo->activated(index);
}

class GroupEdit : public ::testing::Test {
protected:
    vzqt::VezazDB data;
    // The body of a destructor runs before the members are destroyed, so the windows go while the
    // database they show still exists.
    ~GroupEdit() override { vzqt::drop_windows(); }

    // Opens the editor on the group (a new one when id < 0), runs the step on
    // the page, then presses the button; more answers follow for dialogs the
    // step opens.
    void edit(int& id, const std::function<void(HVDGroupEditQt*, QWidget*)>& step, const QString& button,
              const std::vector<ModalAnswerer::Answer>& more = {}) {
        ModalAnswerer answerer;
        // The step and the button are copied into the answer, while the rest is reached by
        // reference; that holds because run() below returns before this method does.
        answerer.then(deferred([&, step, button](QWidget* modal) {
            HVDGroupEditQt* page = page_of(modal);
            ASSERT_NE(page, nullptr);
            QApplication::setActiveWindow(modal);
            title = modal->windowTitle();
            step(page, modal);
            click(box_button(modal, button));
        }));
        // Answers are used in the order they are added: the group dialog, then the dialogs opened
        // by the step, then the group dialog once more when it comes back to the front.
        for (const auto& answer : more) answerer.then(answer);
        if (!more.empty()) answerer.then(outer_seen_again());
        // The id is passed on as a variable that edit_group() can write to; this is how the caller
        // learns the id of a new group.
        answerer.run([&] { EXPECT_EQ(HVDEntryEditQt::edit_group(data.db(), id, false, HVSlotQt(), nullptr), HVErrC_ok); });
        EXPECT_FALSE(data.any_locked());
    }
    // Title of the last dialog opened by edit(), kept for checks after it has closed.
    QString title;
};

// What the page shows is copied out during the step and compared after the dialog has closed.
TEST_F(GroupEdit, ANewGroupShowsItsDefaultsAndOkStoresTheTypedName) {
    // A named type exists, so the combo has something else to offer and "<App Default>" is a real
    // choice.
    data.add_prayer_type()->set_name("Family");
    int id = -1;
    QString placeholder, type, scheduleText, scheduleLabel, name;
    bool ticked = false;
    edit(id, [&](HVDGroupEditQt* page, QWidget*) {
        name = page->name_field()->text();
        placeholder = page->name_field()->placeholderText();
        type = page->prayer_type_combo()->currentText();
        scheduleText = page->schedule_field()->text();
        scheduleLabel = page->schedule_label()->text();
        ticked = page->apply_checkbox()->isChecked();
        type_into(page->name_field(), "Youth");
    }, "Ok");
    EXPECT_EQ(title, "Group");
    EXPECT_EQ(name, "");
    EXPECT_EQ(placeholder, "Name of the new group...");
    EXPECT_EQ(type, "<App Default>");
    // The expected text comes from an untouched schedule object, so the test follows the default
    // if it changes.
    EXPECT_EQ(scheduleText.toStdString(), HVDPrayerSchedule().urgency_text());
    EXPECT_EQ(scheduleLabel, "Urgency");
    EXPECT_TRUE(ticked);
    ASSERT_GE(id, 0);
    HVDGroup* group = data.db()->person_mgr()->find_group(id);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->display_name(), "Youth");
    // -1 is how a group stores "<App Default>", that is, no type of its own.
    EXPECT_EQ(group->prayer_type(), -1);
    EXPECT_TRUE(group->use_schedule());
    EXPECT_EQ(data.db()->undo_label(), "Edit Group");
}

TEST_F(GroupEdit, TheTypeComboAndTheScheduleFlagAreStored) {
    HVDPrayerType* family = data.add_prayer_type();
    family->set_name("Family");
    HVDGroup* group = data.add_group("Home");
    struct Case {
        const char* choice;
        int stored;
        bool tick;
    };
    // Both passes edit the same group. The first sets a type and clears the flag, the second takes
    // both back, so a value that could be set but not undone would show.
    for (const Case& c : {Case{"Family", family->id(), false}, Case{"<App Default>", -1, true}}) {
        int id = group->id();
        edit(id, [&](HVDGroupEditQt* page, QWidget*) {
            choose(page->prayer_type_combo(), c.choice);
            // A click toggles the box, so it is pressed only when its state differs from the
            // wanted one.
            if (page->apply_checkbox()->isChecked() != c.tick) click(page->apply_checkbox());
        }, "Ok");
        EXPECT_EQ(group->prayer_type(), c.stored) << c.choice;
        EXPECT_EQ(group->use_schedule(), c.tick) << c.choice;
        EXPECT_EQ(data.db()->undo_label(), "Edit Group") << c.choice;
    }
}

TEST_F(GroupEdit, AnExistingGroupShowsItsFieldsAndCancelKeepsThemAndANewOneIsRemoved) {
    HVDPrayerType* family = data.add_prayer_type();
    family->set_name("Family");
    HVDGroup* group = data.add_group("Home");
    group->set_prayer_type(family->id());
    group->set_use_schedule(false);
    int id = group->id();
    QString name, type;
    bool ticked = true;
    edit(id, [&](HVDGroupEditQt* page, QWidget*) {
        name = page->name_field()->text();
        type = page->prayer_type_combo()->currentText();
        ticked = page->apply_checkbox()->isChecked();
        type_into(page->name_field(), "Other");
        // Writes the typed name to the group before Cancel is pressed, so Cancel has to restore
        // "Home" and cannot just drop the field's text.
        page->apply(false);
    }, "Cancel");
    EXPECT_EQ(name, "Home");
    EXPECT_EQ(type, "Family");
    EXPECT_FALSE(ticked);
    EXPECT_EQ(group->display_name(), "Home");

    int fresh = -1;
    edit(fresh, [](HVDGroupEditQt*, QWidget*) {}, "Cancel");
    EXPECT_EQ(data.db()->person_mgr()->find_group(fresh), nullptr);
    // find_group() would also find nothing if the id were still -1, so the count is what shows
    // that no second group stayed behind next to "Home".
    EXPECT_EQ(data.db()->person_mgr()->group_count(), 1);
}

TEST_F(GroupEdit, TheScheduleEditorKeepsTheTypedNameAndARepeatRelabelsTheSchedule) {
    HVDGroup* group = data.add_group("Home");
    int id = group->id();
    QString nameAfter, labelAfter, textAfter;
    edit(
        id,
        [&](HVDGroupEditQt* page, QWidget*) {
            type_into(page->name_field(), "Youth");
            // The click returns only after the schedule editor has been closed by the second
            // answer, so the three lines below read the page as it is after that.
            click(page->schedule_button());
            nameAfter = page->name_field()->text();
            labelAfter = page->schedule_label()->text();
            textAfter = page->schedule_field()->text();
        },
        "Ok",
        {[group](QWidget* modal) {
            ASSERT_NE(qobject_cast<HVDPrayerScheduleEditQt*>(modal), nullptr);
            // What the editor's repeat dialog would set on the schedule it edits: every three days.
            HVDateRepeat& repeat = group->edit_schedule().repeat();
            repeat.set_type(HVDateRepeat::Days);
            repeat.set_interval(3);
            click(box_button(modal, "Ok"));
        }});
    EXPECT_EQ(nameAfter, "Youth");
    // Without a repeat the label reads "Urgency", as the test of a new group shows; setting the
    // interval of three days turns it into "Schedule".
    EXPECT_EQ(labelAfter, "Schedule");
    EXPECT_EQ(group->display_name(), "Youth");
    EXPECT_TRUE(group->schedule().repeat().is_repeating());
    EXPECT_EQ(textAfter.toStdString(), group->schedule().urgency_text());
}

TEST_F(GroupEdit, ARedrawKeepsWhatTheUserChanged) {
    HVDPrayerType* family = data.add_prayer_type();
    family->set_name("Family");
    HVDGroup* group = data.add_group("Home");
    int id = group->id();
    edit(id, [&](HVDGroupEditQt* page, QWidget*) {
        type_into(page->name_field(), "Youth");
        choose(page->prayer_type_combo(), "Family");
        click(page->apply_checkbox());
        // Takes the focus away, so that the redraw has to keep the text because it was changed and
        // not because the user is still typing in it.
        page->name_field()->clearFocus();
        // The record now differs from the page. The redraw must not bring this name in, and Ok
        // then stores "Youth" over it.
        group->set_summary("Renamed elsewhere");
        ASSERT_EQ(page->update_display(), HVErrC_ok);
        EXPECT_EQ(page->name_field()->text(), "Youth");
        EXPECT_EQ(page->prayer_type_combo()->currentText(), "Family");
        // The box starts out ticked for this group, so the single click above cleared it, and the
        // redraw must not tick it again.
        EXPECT_FALSE(page->apply_checkbox()->isChecked());
    }, "Ok");
    EXPECT_EQ(group->display_name(), "Youth");
    EXPECT_EQ(group->prayer_type(), family->id());
    EXPECT_FALSE(group->use_schedule());
}

TEST_F(GroupEdit, TheDumpNamesThePageAndItsBase) {
    HVDGroup* group = data.add_group("Home");
    // Built directly with a null dialog, which is enough for dump() and for the check at the end.
    HVDGroupEditQt page(data.db(), group, false, nullptr);
    std::ostringstream out;
    page.dump(out, 0);
    // The expected text is the name the page writes about itself, which is not quite its class
    // name.
    EXPECT_NE(out.str().find("PrayerGroupEditQt"), std::string::npos);
    EXPECT_NE(out.str().find("HVDEntryEditPageQt"), std::string::npos);
    // Without its dialog the page has no buttons to add and Ok applies only.
    EXPECT_EQ(page.dialog(), nullptr);
}

}  // namespace
