// The prayer editor page: its fields, Ok and Cancel, refusals, the type's schedule and the
// linked person.
#include "LibCore/debug/hvdump.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibVezaz/qt/tests/prayeredittestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "tests/support/eventwaittestsupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using prayeredit::ModalAnswerer;
using prayeredit::on_page;

// Runs the editor in its real dialog through HVDEntryEditQt::edit_prayer, which returns only once
// the dialog is closed. Whatever a test does to the live page is therefore queued beforehand as an
// answer, usually through on_page, which ends with the named button. Checks on the page belong
// inside that answer, while checks on what was stored come after the edit and look the prayer up
// again by its id.
class PrayerEditPage : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so prayers and people added in one
    // test are not seen by another.
    prayeredit::PrayerData data;

    // Opens the prayer (-1: a new one of the first type) and answers its dialog.
    void edit(int id, ModalAnswerer::Answer answer) {
        // Queues the one answer and then opens the dialog, in that order, because edit_prayer
        // blocks until something closes the window. A failed ASSERT in here leaves only this
        // helper, and the calling test goes on.
        ModalAnswerer answerer;
        answerer.then(answer);
        answerer.run([&] {
            EXPECT_EQ(HVDEntryEditQt::edit_prayer(data.db(), id, data.type()->id(), -1, false, HVSlotQt(), nullptr),
                      0);
        });
        // Delivers events posted while the dialog was closing, so that the checks that follow see
        // their effects.
        QCoreApplication::processEvents();
        // Exactly one window may have appeared. A message box or a second editor would raise the
        // count and fail the test that called this.
        ASSERT_EQ(answerer.titles().size(), 1u);
        EXPECT_EQ(answerer.titles().front(), "Prayer");
    }
    // Asks the manager each time, so a check reads what is stored now and does not lean on a
    // pointer taken before the edit.
    HVDPrayer* prayer(int id) const { return data.db()->prayer_mgr()->find_prayer(id); }
};

TEST_F(PrayerEditPage, ShowsThePrayerInItsFields) {
    HVDPrayer* healing = data.add_prayer("Healing", "For a quick recovery");
    HVDPerson* john = data.add_person("John Smith");
    healing->set_person_id(john->id());
    edit(healing->id(), on_page(
                            [&](HVDPrayerEditQt* page) {
                                EXPECT_EQ(page->summary_field()->get_text(), "Healing");
                                EXPECT_EQ(page->details_field()->get_text(), "For a quick recovery");
                                EXPECT_EQ(page->type_combo()->current_text(), "Family");
                                EXPECT_EQ(page->type_combo()->current_id().m_id, data.type()->id());
                                EXPECT_EQ(page->person_field()->get_text(), "John Smith");
                                EXPECT_EQ(page->schedule_label()->text().toStdString(),
                                          healing->schedule().urgency_label());
                                EXPECT_EQ(page->schedule_field()->text().toStdString(),
                                          healing->schedule().urgency_text());
                                // This is the page's own title; the dialog around it is titled
                                // "Prayer", which edit() checks.
                                EXPECT_EQ(page->windowTitle(), "Prayer Edit");
                                EXPECT_NE(page->person_button(), nullptr);
                                // The button must be the widget embedded in the person field, not
                                // merely exist somewhere on the page.
                                EXPECT_EQ(page->person_field()->inline_widget(), page->person_button());
                            },
                            "Cancel"));
    EXPECT_FALSE(data.any_locked());
}

TEST_F(PrayerEditPage, OkStoresTheTypedFieldsAsEditPrayer) {
    HVDPrayer* healing = data.add_prayer("Healing", "Old details");
    const int id = healing->id();
    edit(id, on_page(
                 [](HVDPrayerEditQt* page) {
                     prayeredit::type_into(page->summary_field(), "Healing for Anna");
                     prayeredit::type_into(page->details_field(), "New details");
                 },
                 "Ok"));
    ASSERT_NE(prayer(id), nullptr);
    EXPECT_EQ(prayer(id)->summary(), "Healing for Anna");
    EXPECT_EQ(prayer(id)->text(), "New details");
    EXPECT_EQ(data.db()->undo_label(), "Edit Prayer");
    EXPECT_FALSE(data.any_locked());
}

// A prayer with neither a summary nor a person says nothing: Ok tells the user
// and the editor stays open with nothing stored.
TEST_F(PrayerEditPage, APrayerWithoutSummaryOrPersonIsRefusedAndTheEditorStaysOpen) {
    // Taken before the editor opens. The same count at the end shows that the refused and then
    // cancelled prayer left nothing behind.
    const int before = data.db()->prayer_mgr()->prayer_count();
    QString told;
    ModalAnswerer answerer;
    // Ok is clicked from the event loop: the box it opens runs a loop of its own,
    // which the answerer's poll must reach.
    answerer.then([](QWidget* modal) {
                QApplication::setActiveWindow(modal);
                // Three blanks, to show that a summary of white space counts as no summary. The
                // person field is left untouched.
                prayeredit::type_into(prayeredit::page_of(modal)->summary_field(), "   ");
                QPushButton* ok = prayeredit::bar_button(modal, "Ok");
                // A zero timer fires only after this answer has returned to the event loop. The
                // button is also the timer's context object, so Qt drops the call if the button is
                // destroyed first.
                QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
            })
        .then([&told](QWidget* box) {
            // If the box has no such label, told stays empty and the comparison of the message
            // fails below, without a null pointer being followed.
            if (auto* message = box->findChild<QLabel*>("messageField")) told = message->text();
            box->close();
        })
        .then(on_page([](HVDPrayerEditQt*) {}, "Cancel"));
    answerer.run([&] {
        EXPECT_EQ(HVDEntryEditQt::edit_prayer(data.db(), -1, data.type()->id(), -1, false, HVSlotQt(), nullptr), 0);
    });
    QCoreApplication::processEvents();
    // The three windows are the editor, the message box and the editor again. The third title
    // being "Prayer" proves that the refusal returned the user to the open editor.
    ASSERT_EQ(answerer.titles().size(), 3u);
    EXPECT_EQ(answerer.titles()[2], "Prayer");
    EXPECT_EQ(told.toStdString(), "A prayer needs a summary or a person to pray for.");
    EXPECT_EQ(data.db()->prayer_mgr()->prayer_count(), before);
    EXPECT_FALSE(data.any_locked());
}

TEST_F(PrayerEditPage, CancelLeavesTheStoredFieldsAndNoNewPrayer) {
    HVDPrayer* healing = data.add_prayer("Healing", "Old details");
    const int id = healing->id();
    edit(id, on_page([](HVDPrayerEditQt* page) { prayeredit::type_into(page->summary_field(), "Changed"); },
                     "Cancel"));
    EXPECT_EQ(prayer(id)->summary(), "Healing");
    // Counted again after the first edit, so the comparison covers only the new prayer that the
    // second edit cancels.
    const int before = data.db()->prayer_mgr()->prayer_count();
    edit(-1, on_page([](HVDPrayerEditQt* page) { prayeredit::type_into(page->summary_field(), "Unwanted"); },
                     "Cancel"));
    EXPECT_EQ(data.db()->prayer_mgr()->prayer_count(), before);
    EXPECT_FALSE(data.any_locked());
}

// Only a prayer created in this edit is selected for today on Ok.
TEST_F(PrayerEditPage, ANewPrayerIsSelectedForTodayAnExistingOneIsNot) {
    HVDPrayer* existing = data.add_prayer("Existing", "");
    const int existingId = existing->id();
    // Compared after Ok, so that an existing prayer selected for today by mistake would show up in
    // its remaining count as well as in its flag.
    const int before = existing->remaining_count();
    edit(existingId, on_page([](HVDPrayerEditQt*) {}, "Ok"));
    EXPECT_FALSE(prayer(existingId)->auto_selected());
    EXPECT_EQ(prayer(existingId)->remaining_count(), before);

    int newId = -1;
    edit(-1, on_page(
                 [&](HVDPrayerEditQt* page) {
                     // The new prayer already has its id while the page is open. It is noted here
                     // because edit() does not hand it back.
                     newId = page->prayer()->id();
                     prayeredit::type_into(page->summary_field(), "Healing");
                 },
                 "Ok"));
    ASSERT_NE(prayer(newId), nullptr);
    EXPECT_EQ(prayer(newId)->summary(), "Healing");
    EXPECT_TRUE(prayer(newId)->auto_selected());
    EXPECT_GE(prayer(newId)->remaining_count(), 1);
    EXPECT_EQ(data.db()->undo_label(), "Edit Prayer");
}

TEST_F(PrayerEditPage, ChoosingTheCurrentTypeChangesNothing) {
    data.add_named_type("Church", 7);
    HVDPrayer* healing = data.add_prayer("Healing", "");
    healing->edit_schedule().set_urgency(3);
    edit(healing->id(), on_page(
                            [&](HVDPrayerEditQt* page) {
                                // A marker that no schedule would produce. If choosing the type
                                // refreshed the field, the marker would be overwritten.
                                page->schedule_field()->setText("untouched");
                                // Raises the signal directly with the type the prayer already has,
                                // so the page's handler is reached without the combo changing its
                                // selection.
                                emit page->type_combo()->idSelected(HVId(data.type()->id()));
                                EXPECT_EQ(page->schedule_field()->text(), "untouched");
                                // The prayer's own urgency of 3 must survive; copying the type's
                                // schedule again would lose what was set for this prayer alone.
                                EXPECT_EQ(page->prayer()->schedule().urgency(), 3);
                            },
                            "Cancel"));
}

TEST_F(PrayerEditPage, AnotherTypeCopiesItsScheduleAtOnce) {
    HVDPrayerType* church = data.add_named_type("Church", 7);
    HVDPrayer* healing = data.add_prayer("Healing", "");
    healing->edit_schedule().set_urgency(3);
    const int id = healing->id();
    edit(id, on_page(
                 [&](HVDPrayerEditQt* page) {
                     HVComboBoxQt* combo = page->type_combo();
                     // Found by its text, so the test does not depend on the order of the types.
                     // findText gives -1 when the entry is missing, which the next check catches
                     // before the index is used.
                     const int index = combo->findText("Church");
                     ASSERT_GE(index, 0);
                     combo->setFocus();
                     combo->setCurrentIndex(index);
                     EXPECT_EQ(page->prayer()->type_id(), church->id());
                     // The urgency goes from the prayer's own 3 to Church's 7 while the dialog is
                     // still open, before Ok is pressed.
                     EXPECT_EQ(page->prayer()->schedule().urgency(), 7);
                     EXPECT_EQ(page->schedule_field()->text().toStdString(), church->schedule().urgency_text());
                 },
                 "Ok"));
    EXPECT_EQ(prayer(id)->type_id(), church->id());
}

// What the person field holds on Ok decides the prayer's person.
struct PersonCase {
    // Becomes the test's name, so it has to be unique and made of letters and digits, without
    // blanks.
    const char* name;
    bool linkedToSecondJohn;  // the prayer starts with the second of two "John Smith"
    const char* typed;
    const char* expected;  // "first", "second", "anna", "new" or "none"
    // How many people the edit itself adds: 1 where a new person is made, otherwise 0.
    int peopleAdded;
};

// Adds the parameter to the existing fixture. WithParamInterface is used because PrayerEditPage
// already derives from Test, and TestWithParam would bring in a second Test base.
class PersonOnOk : public PrayerEditPage, public ::testing::WithParamInterface<PersonCase> {};

TEST_P(PersonOnOk, LinksTheRightPerson) {
    const PersonCase& c = GetParam();
    // Two people share a name, so the cases can tell a kept link from a fresh lookup by name.
    HVDPerson* first = data.add_person("John Smith");
    HVDPerson* second = data.add_person("John Smith");
    HVDPerson* anna = data.add_person("Anna Jones");
    HVDPrayer* healing = data.add_prayer("Healing", "");
    if (c.linkedToSecondJohn) healing->set_person_id(second->id());
    const int id = healing->id();
    // Counted once all three people exist, so the difference after the edit is due to Ok alone.
    const int people = data.db()->person_mgr()->person_count();
    // Set rather than typed: a typed tab would leave the field.
    edit(id, on_page([&](HVDPrayerEditQt* page) { page->person_field()->setText(c.typed); }, "Ok"));
    EXPECT_EQ(data.db()->person_mgr()->person_count(), people + c.peopleAdded);
    const int linked = prayer(id)->person_id();
    const std::string expected = c.expected;
    // The id of a person made by the edit cannot be known in advance. It is reached through the
    // prayer's link, and the person is then checked by full name.
    if (expected == "new") {
        HVDPerson* made = data.db()->person_mgr()->find_person(linked);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->full_name(), "Mary Ann Brown");
        return;
    }
    // Turns the expected word into an id. Whatever is not one of the three names, here only
    // "none", becomes -1, the value of a prayer without a person.
    const int wanted = expected == "first" ? first->id() : expected == "second" ? second->id()
                                                         : expected == "anna"   ? anna->id()
                                                                                : -1;
    EXPECT_EQ(linked, wanted);
}

// Tidying turns "  Mary\tAnn Brown " into "Mary Ann Brown": the outer blanks go and the tab
// becomes a space. The two "John Smith" cases belong together: a prayer linked to the second John
// keeps him when his name is entered, while an unlinked prayer gets the first. A lookup by name
// alone would move the link from the second to the first.
INSTANTIATE_TEST_SUITE_P(
    Names, PersonOnOk,
    ::testing::Values(PersonCase{"UnknownNameCreatesThePerson", false, "Mary Ann Brown", "new", 1},
                      PersonCase{"UnknownNameIsTidiedFirst", false, "  Mary\tAnn Brown ", "new", 1},
                      PersonCase{"KnownNameLinksThatPerson", false, "Anna Jones", "anna", 0},
                      PersonCase{"KnownNameWithBlanksLinksThatPerson", false, "  Anna Jones  ", "anna", 0},
                      PersonCase{"TheCurrentPersonsNameKeepsThatPerson", true, "John Smith", "second", 0},
                      PersonCase{"ASharedNameLinksTheFirstOfThem", false, "John Smith", "first", 0},
                      PersonCase{"EmptyMeansNoPerson", true, "", "none", 0},
                      PersonCase{"AnotherNameReplacesTheCurrentPerson", true, "Anna Jones", "anna", 0}),
    [](const ::testing::TestParamInfo<PersonCase>& info) { return std::string(info.param.name); });

TEST_F(PrayerEditPage, AChooserAnswerLinksThePersonAndANegativeOneDoesNot) {
    HVDPerson* anna = data.add_person("Anna Jones");
    HVDPrayer* healing = data.add_prayer("Healing", "");
    const int id = healing->id();
    edit(id, on_page(
                 [&](HVDPrayerEditQt* page) {
                     // The negative answer comes first, while no person is linked yet, so both the
                     // link and the field can be seen to stay as they were. The valid answer after
                     // it takes effect at once, before Ok.
                     page->person_selected(HVId(-1));
                     EXPECT_EQ(page->prayer()->person_id(), -1);
                     EXPECT_EQ(page->person_field()->get_text(), "");
                     page->person_selected(HVId(anna->id()));
                     EXPECT_EQ(page->prayer()->person_id(), anna->id());
                     EXPECT_EQ(page->person_field()->get_text(), "Anna Jones");
                 },
                 "Ok"));
    EXPECT_EQ(prayer(id)->person_id(), anna->id());
}

TEST_F(PrayerEditPage, ThePersonCompleterOffersEveryFullName) {
    data.add_person("John Smith");
    data.add_person("Anna Jones");
    HVDPrayer* healing = data.add_prayer("Healing", "");
    edit(healing->id(), on_page(
                            [](HVDPrayerEditQt* page) {
                                // The names are expected in the order the people were added, not
                                // sorted: John comes before Anna.
                                EXPECT_EQ(page->person_field()->m_completer.choices(), (std::vector<std::string>{"John Smith", "Anna Jones"}));
                            },
                            "Cancel"));
}

TEST_F(PrayerEditPage, DumpsItsHeadingAndBase) {
    HVDPrayer* healing = data.add_prayer("Healing", "");
    edit(healing->id(), on_page(
                            [](HVDPrayerEditQt* page) {
                                std::ostringstream out;
                                page->dump(out, 0);
                                // A backward search from position 0 can match only at the very
                                // start, so 0 means that the dump begins with this heading.
                                EXPECT_EQ(out.str().rfind("PrayerEditQt", 0), 0u) << out.str();
                                EXPECT_NE(out.str().find("Base Class"), std::string::npos);
                            },
                            "Cancel"));
}

}  // namespace
namespace {

// Escape reaches the page's Cancel through its shortcut, whose click comes a moment later.
TEST_F(PrayerEditPage, EscapeCancelsANewPrayer) {
    const int before = data.db()->prayer_mgr()->prayer_count();
    // Passed without on_page, which would click a button itself; here the key alone has to close
    // the dialog.
    edit(-1, [](QWidget* modal) {
        // Qt matches shortcuts against the active window, so the dialog is made active before the
        // key is sent.
        QApplication::setActiveWindow(modal);
        QTest::keyClick(modal, Qt::Key_Escape);
        // The answer stays until the delayed click has hidden the dialog; otherwise it would
        // return with the editor still open.
        EXPECT_TRUE(QTest::qWaitFor([modal] { return !modal->isVisible(); }, hvtest::kEventWaitMs));
    });
    EXPECT_EQ(data.db()->prayer_mgr()->prayer_count(), before);
    EXPECT_FALSE(data.any_locked());
}

}  // namespace
