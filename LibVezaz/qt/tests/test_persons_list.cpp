// The list of people: the search, the bar, the guide, picking and browsing, and deleting.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewbaseqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/hvdpersoneditqt.h"
#include "LibVezaz/qt/hvdpersonlistqt.h"
#include "LibVezaz/qt/tests/entryviewtestsupport.h"
#include "LibVezaz/qt/tests/personstestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using hvguitest::ModalAnswerer;
using personstest::press;

class PickRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<int> picked;
public slots:
    // Appends and does not overwrite, so a pick reported twice shows as two entries.
    void person_selected(HVId id) { picked.push_back(id.m_id); }
};

// Null when the window is not the list; tests use that to tell that the editor opened in its
// place.
HVDPersonListQt* list_of(QWidget* modal) { return qobject_cast<HVDPersonListQt*>(modal); }

// The list's add button: an icon button known by its tip.
QPushButton* add_button(QWidget* modal) {
    auto* box = modal->findChild<HVButtonBoxQt*>("buttonBox");
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->toolTip().startsWith("Add a new person.")) return button;
    return nullptr;
}

// Acts once the answer has returned: a window the act opens is then answered
// from the dialog's own event loop.
void later(QWidget* modal, const std::function<void()>& act) { QTimer::singleShot(0, modal, act); }

// Goes through later(), because the click opens the editor as a further modal window and the
// current answer has to return before the next one can meet it.
void press_add(QWidget* modal) {
    QPushButton* button = add_button(modal);
    ASSERT_NE(button, nullptr);
    // The button is captured by value, as this function has ended by the time the timer fires.
    later(modal, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}

std::vector<std::string> rows_of(HVTreeWidgetQt* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(list->topLevelItem(i)->text(0).toStdString());
    return rows;
}

// Takes the row number as shown, after sorting. The item's rectangle is in viewport coordinates,
// hence the click on the viewport.
void click_row(HVTreeWidgetQt* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

// Shares the database and the recorder among the list's tests. The callback's leading 1 is the
// code that Qt's SLOT() macro puts before a slot's signature.
class PersonsList : public ::testing::Test {
protected:
    vzqt::VezazDB data;
    PickRecorder recorder;
    HVSlotQt callback() { return HVSlotQt(&recorder, "1person_selected( HVId )"); }
    // Closed windows go before the records they show.
    ~PersonsList() override {
        // The current prayer group is static and outlives the fixture, so it goes back to -1;
        // otherwise a group set by one test would filter the people in the next.
        HVDPrayer::set_current_prayer_group(-1);
        vzqt::drop_windows();
    }
};

// Byte order puts capitals before small letters, so "adam" comes after "Joan Brown". The search
// "aN" finds "Anna" at the start and "Joan" at the end of a word.
TEST_F(PersonsList, TheSearchMatchesAnywhereIgnoringCaseAndRowsSortByBytes) {
    data.add_person("Anna Smith");
    data.add_person("Joan Brown");
    data.add_person("Bob");
    data.add_person("adam");
    // Built directly and not through open(), so no modal loop runs and no answerer is needed; the
    // rows come from the explicit update_display().
    HVDPersonListQt list(data.db(), false, -1, "", "", "", nullptr);
    ASSERT_EQ(list.update_display(), HVErrC_ok);
    EXPECT_EQ(rows_of(list.person_list()), (std::vector<std::string>{"Anna Smith", "Bob", "Joan Brown", "adam"}));
    list.search_field()->setFocus();
    // Typing alone must narrow the rows: no update_display() follows before they are read.
    QTest::keyClicks(list.search_field(), "aN");
    EXPECT_EQ(rows_of(list.person_list()), (std::vector<std::string>{"Anna Smith", "Joan Brown"}));
    EXPECT_FALSE(list.guide_form()->isVisibleTo(&list));
    EXPECT_EQ(list.person_list()->headerItem()->text(0), "People");
    EXPECT_FALSE(list.select_label_frame()->isVisibleTo(&list));  // no instruction
}

TEST_F(PersonsList, TheBarReadsAddSearchSpacerClose) {
    HVDPersonListQt list(data.db(), true, -1, "Jo", "Pick one", "", nullptr);
    EXPECT_EQ(list.objectName(), "HVDPersonListQt");
    EXPECT_EQ(list.windowTitle(), "Person List");
    EXPECT_EQ(list.search_field()->text(), "Jo");
    EXPECT_EQ(list.select_label()->text(), "Pick one");
    EXPECT_TRUE(list.select_label_frame()->isVisibleTo(&list));
    QPushButton* add = add_button(&list);
    QPushButton* close = nullptr;
    // Close is known by its text, whereas the add button is known only by its tip.
    for (QPushButton* button : list.button_box()->findChildren<QPushButton*>())
        if (button->text() == "Close") close = button;
    ASSERT_NE(add, nullptr);
    ASSERT_NE(close, nullptr);
    // The layout gives the widgets their final places once the window is shown, so sizing and
    // showing come before any positions are compared.
    list.resize(600, 400);
    list.show();
    EXPECT_LT(add->geometry().left(), list.search_field()->geometry().left());
    EXPECT_LT(list.search_field()->geometry().right(), close->geometry().left());
}

// The answers follow the windows in order: the list with its guide, the editor that Add opens, and
// the list again once the editor has closed.
TEST_F(PersonsList, AnEmptyVezazShowsTheGuideAndTheFirstPersonHidesIt) {
    ModalAnswerer answerer;
    // Both flags start as the opposite of what is expected, so an answer that was not reached
    // cannot pass for a success.
    bool guideFirst = false;
    bool guideAfter = true;
    std::vector<std::string> rows;
    answerer.then([&](QWidget* modal) {
        guideFirst = list_of(modal)->guide_form()->isVisibleTo(modal);
        press_add(modal);
    });
    answerer.then([&](QWidget* editor) {
        auto* page = editor->findChild<HVDPersonEditQt*>("HVDPersonEditQt");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->first_name_field()->text(), "Zoe");
        press(editor, "buttonBox", "Ok");
    });
    answerer.then([&](QWidget* modal) {
        guideAfter = list_of(modal)->guide_form()->isVisibleTo(modal);
        rows = rows_of(list_of(modal)->person_list());
        press(modal, "buttonBox", "Close");
    });
    // The search text passed here also serves as the name of the new person, which is why the
    // editor shows "Zoe".
    answerer.run([&] { EXPECT_EQ(HVDPersonListQt::open(data.db(), "Zoe", "", "", nullptr), HVErrC_ok); });
    EXPECT_TRUE(guideFirst);
    EXPECT_FALSE(guideAfter);
    EXPECT_EQ(rows, std::vector<std::string>{"Zoe"});
    EXPECT_FALSE(data.any_locked());
}

// With nobody to choose from, select_person skips the list: the first window to answer is already
// the editor. Saving there counts as the pick.
TEST_F(PersonsList, PickingWithNoPeopleGoesStraightToTheNewPersonAndReportsIt) {
    ModalAnswerer answerer;
    std::string name;
    answerer.then([&](QWidget* editor) {
        EXPECT_EQ(list_of(editor), nullptr);
        name = editor->findChild<HVDPersonEditQt*>("HVDPersonEditQt")->first_name_field()->text().toStdString();
        press(editor, "buttonBox", "Ok");
    });
    answerer.run([&] {
        EXPECT_EQ(HVDPersonListQt::select_person(data.db(), -1, "Anna Smith", callback(), "", "", nullptr),
                  HVErrC_ok);
    });
    // Lets a pick that is still waiting in the event loop arrive before the recorder is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(name, "Anna");
    ASSERT_EQ(recorder.picked.size(), 1u);
    HVDPerson* made = data.db()->person_mgr()->find_person(recorder.picked[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->full_name(), "Anna Smith");
}

// Here a person exists but is already in the current group, so nobody is left to pick and the
// editor opens at once. Cancel must remove the new person, leaving the count at 1, and report no
// id.
TEST_F(PersonsList, ACancelledStraightNewPersonReportsNothing) {
    HVDGroup* group = data.add_group("Home");
    HVDPerson* anna = data.add_person("Anna Smith");
    anna->add_group(group->id());
    // Has to be set before select_person, which decides by the current group whether there is
    // anyone to list.
    HVDPrayer::set_current_prayer_group(group->id());
    ModalAnswerer answerer;
    answerer.then([&](QWidget* editor) {
        EXPECT_EQ(list_of(editor), nullptr);  // everybody is in the group already
        press(editor, "buttonBox", "Cancel");
    });
    answerer.run([&] { HVDPersonListQt::select_person(data.db(), -1, "Bob", callback(), "", "", nullptr); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.picked.empty());
    EXPECT_EQ(data.db()->person_mgr()->person_count(), 1);
    EXPECT_FALSE(data.any_locked());
}

// Closing without a choice reports the id that was passed in, so the caller hears of Anna again.
// Row 1 is Bob, as the rows sort to Anna Smith, Bob.
TEST_F(PersonsList, InPickModeCloseResendsThePreselectedIdAndAClickPicks) {
    HVDPerson* anna = data.add_person("Anna Smith");
    HVDPerson* bob = data.add_person("Bob");
    for (bool clickRow : {false, true}) {
        // The recorder belongs to the fixture and serves both rounds, so the first round's pick
        // has to go.
        recorder.picked.clear();
        ModalAnswerer answerer;
        answerer.then([&](QWidget* modal) {
            if (clickRow)
                click_row(list_of(modal)->person_list(), 1);
            else
                press(modal, "buttonBox", "Close");
        });
        answerer.run([&] {
            HVDPersonListQt::select_person(data.db(), anna->id(), "", callback(), "Select", "", nullptr);
        });
        QCoreApplication::processEvents();
        EXPECT_EQ(recorder.picked, std::vector<int>{clickRow ? bob->id() : anna->id()}) << clickRow;
    }
}

// Four answers are enough: Add in the list, Cancel in the editor, Add in the list that stayed
// open, Ok in the editor. The saved person is the pick and ends the list without a further Close.
TEST_F(PersonsList, InPickModeACancelledNewPersonKeepsTheListOpenAndASavedOnePicks) {
    data.add_person("Anna Smith");
    std::vector<int> pickedWhileOpen;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) { press_add(modal); });
    answerer.then([&](QWidget* editor) { press(editor, "buttonBox", "Cancel"); });
    answerer.then([&](QWidget* modal) {
        ASSERT_NE(list_of(modal), nullptr);  // still open
        // Delivers anything still queued by the cancelled editor, so a wrongly reported pick would
        // be in the copy taken next.
        QCoreApplication::processEvents();
        pickedWhileOpen = recorder.picked;
        press_add(modal);
    });
    answerer.then([&](QWidget* editor) { press(editor, "buttonBox", "Ok"); });
    answerer.run([&] { HVDPersonListQt::select_person(data.db(), -1, "Carl", callback(), "", "", nullptr); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(pickedWhileOpen.empty());
    ASSERT_EQ(recorder.picked.size(), 1u);
    EXPECT_EQ(data.db()->person_mgr()->person_name(recorder.picked[0]), "Carl");
    EXPECT_FALSE(data.any_locked());
}

// Two deletions run one after the other: Anna's prayer stops hers with a notice, while Bob's leads
// to a question. The answers are queued in that same order.
TEST_F(PersonsList, APersonWithPrayersIsNotDeletedAndOneWithoutIsAfterYes) {
    HVDPerson* anna = data.add_person("Anna Smith");
    HVDPerson* bob = data.add_person("Bob");
    HVDPrayerType* type = data.add_prayer_type();
    ASSERT_NE(type, nullptr);
    HVDPrayer* prayer = nullptr;
    ASSERT_EQ(data.db()->prayer_mgr()->new_prayer(prayer, type->id()), HVErrC_ok);
    prayer->set_person_id(anna->id());
    // Kept apart because the record is deleted during the test and must not be read through its
    // pointer afterwards.
    const int bobId = bob->id();
    HVDPersonListQt list(data.db(), false, -1, "", "", "", nullptr);
    ASSERT_EQ(list.update_display(), HVErrC_ok);
    std::vector<QString> texts;
    // Keeps only labels that name one of the two people, which picks the message out of any other
    // labels in the box.
    auto read_text = [&](QWidget* box) {
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text().contains("Anna") || label->text().contains("Bob")) texts.push_back(label->text());
    };
    ModalAnswerer answerer;
    answerer.then([&](QWidget* box) {
        read_text(box);
        box->close();
    });
    answerer.then([&](QWidget* box) {
        read_text(box);
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text() == "Yes") QTest::mouseClick(button, Qt::LeftButton);
    });
    answerer.run([&] {
        // The selection is written straight into the list, and cleared each time so that
        // delete_pressed() acts on one person only.
        list.person_list()->m_selectedIds.clear();
        list.person_list()->m_selectedIds.add_unique(HVId(anna->id(), -1, -1));
        list.delete_pressed();
        list.person_list()->m_selectedIds.clear();
        list.person_list()->m_selectedIds.add_unique(HVId(bobId, -1, -1));
        list.delete_pressed();
        // Lets work left over from the deletion finish before the answerer stops and the rows are
        // compared.
        QCoreApplication::processEvents();
    });
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].toStdString(),
              "Anna Smith still has some prayers listed.   You will need to delete those first.");
    EXPECT_EQ(texts[1].toStdString(), "Are you sure you want to delete \"Bob\"?");
    EXPECT_EQ(answerer.titles(), (std::vector<QString>{"Delete Person", "Delete Person"}));
    EXPECT_NE(data.db()->person_mgr()->find_person(anna->id()), nullptr);
    EXPECT_EQ(data.db()->person_mgr()->find_person(bobId), nullptr);
    EXPECT_EQ(rows_of(list.person_list()), std::vector<std::string>{"Anna Smith"});
    EXPECT_EQ(data.db()->undo_label(), "Delete Person");
}

// The click opens the person's view above the list. Closing the view returns to the list, which
// must still hold the clicked person as its current one.
TEST_F(PersonsList, BrowsingAClickViewsThePerson) {
    HVDPerson* anna = data.add_person("Anna Smith");
    ModalAnswerer answerer;
    // A marker that is neither null nor a real entry: if it remains, the view was not reached,
    // while null means there was no page. It may be compared but not dereferenced.
    HVDEntry* viewed = reinterpret_cast<HVDEntry*>(1);
    // The inner lambda takes modal by value, since the outer one has returned when the click
    // happens.
    answerer.then([&](QWidget* modal) { later(modal, [modal] { click_row(list_of(modal)->person_list(), 0); }); });
    answerer.then([&](QWidget* view) {
        auto* dialog = qobject_cast<HVDEntryViewDlgQt*>(view);
        ASSERT_NE(dialog, nullptr);
        // The person view page shows the person clicked.
        HVDEntryViewBaseQt* page = dialog->entry_view()->current_page();
        viewed = page == nullptr ? nullptr : page->entry();
        dialog->close_dialog(HVErrC_ok, true);
    });
    answerer.then([&](QWidget* modal) {
        EXPECT_EQ(list_of(modal)->person_id(), anna->id());
        press(modal, "buttonBox", "Close");
    });
    answerer.run([&] { HVDPersonListQt::open(data.db(), "", "", "", nullptr); });
    EXPECT_EQ(viewed, anna);
}

}  // namespace

#include "test_persons_list.moc"
