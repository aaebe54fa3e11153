// The shortcut picker a prayer type's editor opens: what it offers, what a
// chosen row and the add button hand back to the type editor.
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcuteditqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcutlistqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcutviewqt.h"
#include "LibVezaz/qt/prayer/hvdprayertypeeditqt.h"
#include "LibVezaz/qt/tests/pshorttestsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <sstream>

using namespace hvtypeedittest;
using pshorttest::row_texts;
using pshorttest::click_row;

namespace {

// Drives the shortcut picker through the real type editor and checks what reaches the prayer type.
// The fixture's open_from opens the editor in edit mode, presses its add button and returns the
// picker; the tests then choose a row, close it, or press add to create a new shortcut. Results
// are read in two places: the type's own id list and the rows of the type editor left below. The
// typeEditor pointer carries the editor between these steps, so it must be set before a test looks
// below the picker. The closing test takes the same path from a plain widget, with queued answers
// working each window in turn.
class ShortcutList : public pshorttest::EmbeddedTest {
protected:
    // The type's editor in edit mode with its shortcut list opened by its add button.
    HVDPrayerShortcutListQt* open_from(HVDPrayerType* type) {
        // EXPECT is used because gtest's ASSERT macros return without a value and so need a void
        // function. A failed open is recorded here and the null return below tells the caller to
        // stop.
        EXPECT_EQ(HVDPrayerTypeEditQt::open(data.db(), type->id(), true, &window), HVErrC_ok);
        typeEditor = wait_for_top<HVDPrayerTypeEditQt>();
        if (!typeEditor) return nullptr;
        tap(typeEditor->findChild<QPushButton*>("addButton"));
        return wait_for_top<HVDPrayerShortcutListQt>();
    }
    // The picker and the type editor both name their tree "shortcutList", so the widget passed in
    // decides whose rows are read. The result is null if no child has that name and class.
    static HVTreeWidgetQt* rows(QWidget* w, const char* name = "shortcutList") {
        return w->findChild<HVTreeWidgetQt*>(name);
    }

    // Not owned. It is set by open_from, or by a test that opens the editor itself, and must not
    // be used once that editor has closed.
    HVDPrayerTypeEditQt* typeEditor = nullptr;
};

}  // namespace

TEST_F(ShortcutList, ItOffersEveryShortcutAndAChosenOneJoinsTheType) {
    HVDPrayerType* family = add_type("Family");
    HVDPrayerShortcut* later = add_shortcut("Later");
    HVDPrayerShortcut* done = add_shortcut("Done");
    // Done already belongs to the type, yet the picker is expected to list it too: the offer is
    // not filtered by what the type has.
    family->add_shortcut(done->id());
    HVDPrayerShortcutListQt* list = open_from(family);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Shortcut List");
    EXPECT_EQ(list->findChild<QLabel*>("shortcutLabel")->text(), "Select a shortcut to add, or + to create a new one.");
    // The expected rows follow the order in which the shortcuts were made, Later then Done. The
    // type keeps the order of joining instead, so the same two appear as Done, Later further down.
    EXPECT_EQ(row_texts(rows(list)), QStringList({"Later", "Done"}));
    // A spy records only what is emitted after it is built, so it has to exist before the click.
    QSignalSpy chosen(list, &HVDPrayerShortcutListQt::shortcut_selected);
    click_row(rows(list), "Later");
    ASSERT_EQ(chosen.count(), 1);
    // The first index picks the emission and the second picks its argument: the chosen shortcut's
    // id.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), later->id());
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutListQt>());
    // The id is in the type's list before Ok is pressed, so the choice is applied as the picker
    // closes and not when the editor is confirmed.
    EXPECT_EQ(family->shortcuts(), std::vector<int>({done->id(), later->id()}));
    EXPECT_EQ(row_texts(rows(typeEditor)), QStringList({"Done", "Later"}));
    tap(box_button(typeEditor, "Ok"));
    EXPECT_TRUE(wait_gone<HVDPrayerTypeEditQt>());
    EXPECT_EQ(last_label(), "Edit Type");
    EXPECT_FALSE(data.any_locked());
}

TEST_F(ShortcutList, TheTypeEditorAppliesWhatWasTypedBeforeTheListOpens) {
    HVDPrayerType* family = add_type("Family");
    // Opened by hand instead of through open_from, because the name has to be typed between
    // opening the editor and pressing add.
    ASSERT_EQ(HVDPrayerTypeEditQt::open(data.db(), family->id(), true, &window), HVErrC_ok);
    typeEditor = wait_for_top<HVDPrayerTypeEditQt>();
    ASSERT_NE(typeEditor, nullptr);
    auto* name = typeEditor->findChild<HVLineEditQt*>("nameField");
    name->setFocus();
    // With everything selected the keys replace "Family"; otherwise they would be inserted into
    // the old text.
    name->selectAll();
    QTest::keyClicks(name, "Kin");
    tap(typeEditor->findChild<QPushButton*>("addButton"));
    ASSERT_NE(wait_for_top<HVDPrayerShortcutListQt>(), nullptr);
    // Ok has not been pressed yet, so the new name can only have been stored by the add button's
    // own handling.
    EXPECT_EQ(family->name(), "Kin");
}

TEST_F(ShortcutList, EachShortcutWindowDumpsItsHeadingAndBase) {
    HVDPrayerType* family = add_type("Family");
    HVDPrayerShortcut* later = add_shortcut("Later");
    family->add_shortcut(later->id());
    struct Case {
        // Holding the call in a function delays it until its turn in the loop, so the three
        // windows are not all opened while the table is built.
        std::function<int()> open;
        const char* heading;
        const char* entry;  // a member the dump lists, or empty
    };
    // The lambdas refer to the test's locals and the fixture by reference, which holds because the
    // table is used up inside this same function.
    const Case cases[] = {
        {[&] { return HVDPrayerShortcutListQt::open(data.db(), std::string(), &window); }, "PrayerShortcutListQt",
         " slot:"},
        {[&] { return HVDPrayerShortcutViewQt::open(data.db(), later->id(), family->id(), &window); },
         "PrayerShortcutDetailsQt", " prayerType:"},
        {[&] { return HVDPrayerShortcutEditQt::open(data.db(), later->id(), std::string(), &window); },
         "PrayerShortcutEditQt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        ASSERT_EQ(c.open(), HVErrC_ok);
        // Waiting for the common dialog base lets one loop body serve three different window
        // classes.
        HVDialogQt* dialog = wait_for_top<HVDialogQt>();
        ASSERT_NE(dialog, nullptr);
        std::ostringstream out;
        dialog->dump(out, 0);
        // A search from the back that starts at position 0 can match only there, so a result of 0
        // means the dump begins with the heading. A heading further in gives npos.
        EXPECT_EQ(out.str().rfind(c.heading, 0), 0u) << out.str();
        EXPECT_NE(out.str().find(c.entry), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("Base Class"), std::string::npos);
        // Closing and then flushing pending deletes removes this window before the next pass,
        // whose wait for a dialog on top would accept any dialog class.
        manager->close_all();
        hvtypeedittest::flush_deletes();
        // If a lock outlives the closed window, the edit on the shortcut is cancelled here so that
        // it does not carry over.
        if (data.any_locked()) data.db()->cancel_edit(later->id());
    }
}

TEST_F(ShortcutList, ChoosingAShortcutTheTypeHasAddsItOnce) {
    HVDPrayerType* family = add_type("Family");
    HVDPrayerShortcut* done = add_shortcut("Done");
    family->add_shortcut(done->id());
    HVDPrayerShortcutListQt* list = open_from(family);
    ASSERT_NE(list, nullptr);
    click_row(rows(list), "Done");
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutListQt>());
    // Comparing the whole vector catches a duplicate: adding the id again would give two equal
    // entries and fail.
    EXPECT_EQ(family->shortcuts(), std::vector<int>({done->id()}));
}

TEST_F(ShortcutList, WithNoShortcutsTheListIsEmptyAndCloseHandsBackNothing) {
    HVDPrayerType* family = add_type("Family");
    HVDPrayerShortcutListQt* list = open_from(family);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows(list)->topLevelItemCount(), 0);
    QSignalSpy chosen(list, &HVDPrayerShortcutListQt::shortcut_selected);
    // A starting value of -1 separates "the closing signal did not arrive" from a close that
    // reported ok.
    int result = -1;
    // The lambda writes to a local variable, so the picker has to be gone before the test returns;
    // the wait below sees to that.
    QObject::connect(list, &HVDialogQt::finished_closing, [&result](int r) { result = r; });
    tap(box_button(list, "Close"));
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutListQt>());
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_TRUE(family->shortcuts().empty());
    EXPECT_EQ(top(), typeEditor);
}

TEST_F(ShortcutList, AddOpensTheEditorInTheListsPlaceAndItsShortcutJoinsTheType) {
    HVDPrayerType* family = add_type("Family");
    HVDPrayerShortcutListQt* list = open_from(family);
    ASSERT_NE(list, nullptr);
    // The button is found by its tooltip, so a change to that wording has to be made here as well.
    tap(tip_button(list, "Add a new shortcut to this prayer type."));
    auto* editor = wait_for_top<HVDPrayerShortcutEditQt>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(open_count<HVDPrayerShortcutListQt>(), 0);
    // Opened on the type editor, the widget that lay below the list.
    EXPECT_EQ(manager->index_of(editor), manager->index_of(typeEditor) + 1);
    // The new shortcut is already in the database while its editor is open. An id of -1 asks for
    // the shortcuts without naming a type.
    EXPECT_EQ(prayers()->type_shortcuts(-1).size(), 1);
    auto* name = editor->findChild<HVLineEditQt*>("nameField");
    name->setFocus();
    QTest::keyClicks(name, "Pray later");
    tap(box_button(editor, "Ok"));
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutEditQt>());
    // The id is assigned during the test, so it is read back from the single entry that exists.
    const int made = prayers()->type_shortcuts(-1).id_at(0).m_id;
    EXPECT_EQ(family->shortcuts(), std::vector<int>({made}));
    EXPECT_EQ(row_texts(rows(typeEditor)), QStringList({"Pray later"}));
}

TEST_F(ShortcutList, CancellingTheEditorAfterAddLeavesNoShortcut) {
    HVDPrayerType* family = add_type("Family");
    HVDPrayerShortcutListQt* list = open_from(family);
    ASSERT_NE(list, nullptr);
    tap(tip_button(list, "Add a new shortcut to this prayer type."));
    auto* editor = wait_for_top<HVDPrayerShortcutEditQt>();
    ASSERT_NE(editor, nullptr);
    tap(box_button(editor, "Cancel"));
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutEditQt>());
    // Adding creates the shortcut before the editor is confirmed, so Cancel has to take it out
    // again and not merely skip storing it.
    EXPECT_EQ(prayers()->type_shortcuts(-1).size(), 0);
    EXPECT_TRUE(family->shortcuts().empty());
    EXPECT_EQ(top(), typeEditor);
}

// Opened from a window without a widget manager, each window runs on its own:
// add still hands over to the editor, whose result reaches the type editor.
TEST(ShortcutListOnItsOwn, AddHandsOverToTheEditorWhenNothingIsEmbedded) {
    vzqt::VezazDB data;
    QWidget caller;
    caller.resize(400, 600);
    caller.show();
    HVDPrayerType* family = data.add_prayer_type();
    family->set_name("Family");
    // Answers are used in the order they are queued, one for each window that comes up, so the
    // order of the calls below must match the order of the windows.
    hvguitest::ModalAnswerer answerer;
    answerer.then(deferred([](QWidget* typeEditor) { click(typeEditor->findChild<QPushButton*>("addButton")); }));
    answerer.then(deferred([](QWidget* list) { click(tip_button(list, "Add a new shortcut to this prayer type.")); }));
    answerer.then(deferred([](QWidget* editor) {
        auto* name = editor->findChild<HVLineEditQt*>("nameField");
        name->setFocus();
        QTest::keyClicks(name, "Later");
        click(box_button(editor, "Ok"));
    }));
    // Once the shortcut editor closes, the type editor comes up again and needs an answer of its
    // own.
    answerer.then(press("Ok"));
    answerer.run([&] { EXPECT_EQ(HVDPrayerTypeEditQt::open(data.db(), family->id(), true, &caller), HVErrC_ok); });
    flush_deletes();
    hvguitest::deliver_answers();
    // The type editor is listed twice, first when it opens and again when it returns after the
    // shortcut editor. The picker does not return, because add hands over to the editor.
    const std::vector<QString> expected = {"Prayer Type Edit", "Shortcut List", "Shortcut Edit", "Prayer Type Edit"};
    EXPECT_EQ(answerer.titles(), expected);
    const HVIdString all = data.db()->prayer_mgr()->type_shortcuts(-1);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(family->shortcuts(), std::vector<int>({all.id_at(0).m_id}));
    EXPECT_FALSE(data.any_locked());
}
