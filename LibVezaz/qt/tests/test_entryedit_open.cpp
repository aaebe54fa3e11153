// Opening the entry edit dialog: refusals, tabs, embedding, Ok and Cancel, new entries, and
// the pages of each kind.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/window/hvmainwindowqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/qt/hvdentryeditpageqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/tests/entrytestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using hvguitest::ModalAnswerer;

// Where the dialog's finished_closing(int) results go.
class ResultRecorder : public QObject {
    Q_OBJECT
public:
    // One entry per signal, in order of arrival, so comparing with a vector of one result also
    // proves that the callback came only once.
    std::vector<int> results;
public slots:
    void finished(int result) { results.push_back(result); }
};

// Null when the modal window is something else, which the checks passed to look() test for before
// using the dialog.
HVDEntryEditQt* as_dialog(QWidget* modal) { return qobject_cast<HVDEntryEditQt*>(modal); }

// Searches only the box named "buttonBox", so a button of the same text on a page is not taken.
// The text must match exactly.
QPushButton* bottom_button(QWidget* modal, const QString& text) {
    auto* box = modal->findChild<HVButtonBoxQt*>("buttonBox");
    if (box == nullptr) return nullptr;
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

// Builds the answer now and looks for the button later, when the dialog is open; the text is
// therefore captured by value.
ModalAnswerer::Answer click(const QString& text) {
    return [text](QWidget* modal) {
        QPushButton* button = bottom_button(modal, text);
        ASSERT_NE(button, nullptr) << text.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

// A page's Esc is its Cancel button's shortcut, whose click comes a moment later.
ModalAnswerer::Answer escape() {
    return [](QWidget* modal) {
        // The key is meant for the active window, and the dialog is not sure to be active on its
        // own.
        QApplication::setActiveWindow(modal);
        QTest::keyClick(modal, Qt::Key_Escape);
        QPointer<QWidget> shown(modal);
        // The dialog may be deleted while the wait runs the event loop. The guarded pointer then
        // turns null, so a deleted window and a hidden one both count as closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull() || !shown->isVisible(); }, hvtest::kEventWaitMs));
    };
}

// Notes what the dialog showed before the next answer acts.
ModalAnswerer::Answer look(const std::function<void(HVDEntryEditQt*)>& check, ModalAnswerer::Answer then) {
    // The check must run first, since the second answer usually closes the dialog and may end the
    // life of a new entry. Both are held by value because they run after look() has returned.
    return [check, then](QWidget* modal) {
        check(as_dialog(modal));
        then(modal);
    };
}

class EntryEditOpen : public ::testing::Test {
protected:
    vzqt::VezazDB data;
    ResultRecorder recorder;
    // The leading 1 is the mark Qt's SLOT() macro puts before a slot's signature; written out as a
    // plain string, the signature needs it too.
    HVSlotQt callback() { return HVSlotQt(&recorder, "1finished( int )"); }
};

// One call that must fail: the opener to run, and the exact text its failure has to carry. The
// name only marks the case in a failing test's output.
struct Refusal {
    const char* name;
    std::function<int(HVVezaz*, const HVSlotQt&)> open;
    const char* message;
};

// Each call is given an id that leads to no entry. The checks after it show that the failure came
// before any lock was taken and before the last edited id changed.
TEST_F(EntryEditOpen, RefusalsLockNothingAndOpenNothing) {
    // With a type in the database, the prayer case cannot end in the "No Prayer Types" message
    // that PrayerWithoutType covers.
    ASSERT_NE(data.add_prayer_type(), nullptr);
    const std::vector<Refusal> cases = {
        {"entry -1",
         [](HVVezaz* db, const HVSlotQt& cb) { return HVDEntryEditQt::edit_entry(db, -1, false, cb, nullptr); },
         "Assertion Failed: id >= 0"},
        {"entry missing",
         [](HVVezaz* db, const HVSlotQt& cb) { return HVDEntryEditQt::edit_entry(db, 9999, false, cb, nullptr); },
         "Assertion Failed: entry != nullptr"},
        {"event missing",
         [](HVVezaz* db, const HVSlotQt& cb) { return HVDEntryEditQt::edit_event(db, 9999, -1, false, cb, nullptr); },
         "Assertion Failed: event != nullptr"},
        {"journal missing",
         [](HVVezaz* db, const HVSlotQt& cb) {
             return HVDEntryEditQt::edit_journal(db, 9999, -1, false, "", cb, nullptr);
         },
         "Assertion Failed: journal != nullptr"},
        {"group missing",
         [](HVVezaz* db, const HVSlotQt& cb) {
             // edit_group takes the id by reference, to hand back that of a new group, so it needs
             // a variable here.
             int id = 9999;
             return HVDEntryEditQt::edit_group(db, id, false, cb, nullptr);
         },
         "Assertion Failed: group != nullptr"},
        {"person missing",
         [](HVVezaz* db, const HVSlotQt& cb) {
             return HVDEntryEditQt::edit_person(db, 9999, "", "", false, cb, nullptr);
         },
         "Assertion Failed: person != nullptr"},
        {"prayer -2",
         [](HVVezaz* db, const HVSlotQt& cb) {
             // The id is -2 because -1 asks for a new prayer, which would open a dialog instead of
             // failing.
             return HVDEntryEditQt::edit_prayer(db, -2, -1, -1, false, cb, nullptr);
         },
         "Assertion Failed: prayer != nullptr"},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        // The last edited id is static and may still hold a value from an earlier test, so it is
        // compared with what it was, not with -1.
        const int before = HVDEntryEditQt::last_edited_id();
        EXPECT_EQ(hvtest::thrown_message([&] { refusal.open(data.db(), callback()); }), refusal.message);
        EXPECT_FALSE(data.any_locked());
        EXPECT_EQ(HVDEntryEditQt::last_edited_id(), before);
    }
    // Checked once after the loop: none of the refused calls reported a result to the callback.
    EXPECT_TRUE(recorder.results.empty());
}

// Follows one edit from lock to commit. The lock and the last edited id are checked while the
// dialog is open; the released lock, the undo label and the single Ok result after it has closed.
TEST_F(EntryEditOpen, AnEventIsEditedInTwoTabsAndCommittedOnOk) {
    HVDEvent* event = data.add_event("Dentist", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
    ASSERT_NE(event, nullptr);
    const int id = event->id();
    ModalAnswerer answerer;
    answerer.then(look(
        [&](HVDEntryEditQt* dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Event");
            EXPECT_EQ(dialog->tab_widget()->count(), 2);
            EXPECT_TRUE(dialog->tab_widget()->tabText(0).isEmpty());
            EXPECT_EQ(HVDEntryEditQt::last_edited_id(), id);
            EXPECT_TRUE(event->is_locked());
        },
        click("Ok")));
    answerer.run([&] { EXPECT_EQ(HVDEntryEditQt::edit_event(data.db(), id, -1, false, callback(), nullptr), 0); });
    // Lets events still queued by the closing dialog run before the outcome is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(data.any_locked());
    EXPECT_EQ(data.db()->undo_label(), "Edit Event");
    EXPECT_EQ(recorder.results, std::vector<int>{HVErrC_ok});
    // Ok keeps the last edited id, whereas cancelling a new event sets it back to -1, as a later
    // test shows.
    EXPECT_EQ(HVDEntryEditQt::last_edited_id(), id);
}

// With the embedded flag set, no ModalAnswerer is needed: the call returns while the edit is still
// open, so the test itself can look at the dialog and end it.
TEST_F(EntryEditOpen, AnEmbeddedDialogReturnsAtOnceAndOkEndsItsEdit) {
    HVDEvent* event = data.add_event("Dentist", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
    HVMainWindowQt window;
    auto* manager = new HVWidgetMgrQt;
    auto* row = new QHBoxLayout(manager);
    row->addWidget(new HVWidgetQt(manager), 1);
    window.setCentralWidget(manager);
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(HVDEntryEditQt::edit_event(data.db(), event->id(), -1, true, callback(), &window), 0);
    // The call has returned but the edit goes on, so the lock has to outlive it.
    EXPECT_TRUE(event->is_locked());
    auto* dialog = window.findChild<HVDEntryEditQt*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->widget_mgr(), manager);
    dialog->ok_pressed();
    // The result need not arrive within ok_pressed(), so this runs the event loop until it does or
    // the time is up.
    QTRY_COMPARE(recorder.results.size(), 1u);
    EXPECT_EQ(recorder.results.front(), HVErrC_ok);
    EXPECT_FALSE(data.any_locked());
    // Carries out pending deleteLater() calls now, while the window, the manager and the database
    // still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A person-like page with a text box, given the window's theme.
int build_themed(HVDEntryEditQt& dialog) {
    // The page and its text box are complete before apply_theme runs, so there is a box to colour.
    // The object name is what the test finds the box by.
    auto* page = new HVDEntryEditPageQt(dialog.database(), dialog.entry(), dialog.is_new(), &dialog);
    auto* notes = new QTextEdit(page);
    notes->setObjectName("notes");
    dialog.set_page(HVDEntryEditQt::PersonPage, page);
    dialog.place_in_stack(page);
    dialog.apply_theme(page);
    return HVErrC_ok;
}

// Two dialogs on the same entry differ only in the window they are opened from. The one from the
// managed window must have a colour in its text box's style, the other no style at all.
TEST_F(EntryEditOpen, APageOpenedFromAManagedWindowGetsItsThemeColour) {
    HVDEntryEditQt::register_pages('V', &build_themed);
    HVDEntry* entry = data.add_entry(new entrytest::KindEntry('V'));
    HVMainWindowQt window;
    auto* manager = new HVWidgetMgrQt;
    window.setCentralWidget(manager);
    window.set_widget_mgr(manager);
    // Set before the dialogs are made, because build_themed applies the theme while a dialog is
    // being constructed.
    manager->set_theme(":/LibGui/images/32/Home.png");
    std::unique_ptr<HVDEntryEditQt> themed(new HVDEntryEditQt(data.db(), entry, false, "", &window));
    std::unique_ptr<HVDEntryEditQt> plain(new HVDEntryEditQt(data.db(), entry, false, "", nullptr));
    // The builder has done its work once both dialogs are constructed. Taking it out here keeps
    // the static registration from reaching other tests.
    HVDEntryEditQt::register_pages('V', nullptr);
    // indexOf gives -1 when the text is absent, so any other value means that the colour is
    // somewhere in the style.
    EXPECT_NE(themed->findChild<QTextEdit*>("notes")->styleSheet().indexOf("rgba(255,255,255,150)"), -1);
    EXPECT_TRUE(plain->findChild<QTextEdit*>("notes")->styleSheet().isEmpty());
}

// The id -1 asks for a new journal entry. The undo label is "Edit Journal" all the same, since
// making and editing the entry end in one commit.
TEST_F(EntryEditOpen, ANewJournalEntryIsCommittedAsEditJournal) {
    ModalAnswerer answerer;
    int id = -1;
    answerer.then(look(
        [&](HVDEntryEditQt* dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Journal Entry");
            // The call does not hand back the new id, so it is noted while the dialog still holds
            // the entry.
            id = dialog->entry()->id();
        },
        click("Ok")));
    answerer.run([&] { HVDEntryEditQt::edit_journal(data.db(), -1, -1, false, "Notes here", callback(), nullptr); });
    QCoreApplication::processEvents();
    EXPECT_NE(data.db()->journal_mgr()->find_journal(id), nullptr);
    EXPECT_EQ(data.db()->undo_label(), "Edit Journal");
    EXPECT_FALSE(data.any_locked());
}

// A new event exists in the database from the moment its dialog opens, so Cancel has to remove it
// and not just drop the changes.
TEST_F(EntryEditOpen, CancelDeletesANewEventAndForgetsTheLastEditedId) {
    ModalAnswerer answerer;
    int id = -1;
    answerer.then(look([&](HVDEntryEditQt* dialog) { id = dialog->entry()->id(); }, click("Cancel")));
    answerer.run([&] { HVDEntryEditQt::edit_event(data.db(), -1, -1, false, callback(), nullptr); });
    QCoreApplication::processEvents();
    // The id starts at -1, so this also proves that the dialog opened; without it, the lookup
    // below could pass for an entry that was never made.
    EXPECT_GE(id, 0);
    EXPECT_EQ(data.entry(id), nullptr);
    EXPECT_EQ(HVDEntryEditQt::last_edited_id(), -1);
    EXPECT_EQ(recorder.results, std::vector<int>{HVErrC_okCancel});
    EXPECT_FALSE(data.any_locked());
}

// The summary is changed directly on the entry, past any page, so it is the cancelled edit that
// must bring back "Dentist", not an editor field left unapplied.
TEST_F(EntryEditOpen, CancelRestoresAnExistingEntry) {
    HVDEvent* event = data.add_event("Dentist", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
    ModalAnswerer answerer;
    answerer.then(look([&](HVDEntryEditQt* dialog) { dialog->entry()->set_summary("Changed"); }, click("Cancel")));
    answerer.run([&] { HVDEntryEditQt::edit_entry(data.db(), event->id(), false, callback(), nullptr); });
    QCoreApplication::processEvents();
    // Looked up by id again, so that the check reads what the event manager holds after the
    // cancel.
    EXPECT_EQ(data.db()->event_mgr()->find_event(event->id())->summary(), "Dentist");
    EXPECT_FALSE(data.any_locked());
}

// A plain HVDEntry has the kind 'O', for which no page is built. Without pages there is no Cancel
// button to click, so Esc is the way out, and it must still release the lock.
TEST_F(EntryEditOpen, AKindWithoutPagesIsADialogWithoutButtonsThatEscapeCancels) {
    auto* plain = data.add_entry(new HVDEntry());
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->kind(), 'O');
    ModalAnswerer answerer;
    answerer.then(look(
        [&](HVDEntryEditQt* dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Dialog");
            EXPECT_TRUE(dialog->button_box()->findChildren<QPushButton*>().isEmpty());
            EXPECT_EQ(dialog->tab_widget()->count(), 0);
        },
        escape()));
    answerer.run([&] { HVDEntryEditQt::edit_entry(data.db(), plain->id(), false, callback(), nullptr); });
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.results, std::vector<int>{HVErrC_okCancel});
    EXPECT_FALSE(data.any_locked());
}

TEST_F(EntryEditOpen, ANewGroupsIdReachesTheCallerBeforeTheDialogShows) {
    int id = -1;
    // Starts at a value other than that of id. Had the check never run, seen would stay -2 and
    // could not equal the id.
    int seen = -2;
    ModalAnswerer answerer;
    answerer.then(look([&](HVDEntryEditQt*) { seen = id; }, escape()));
    answerer.run([&] { HVDEntryEditQt::edit_group(data.db(), id, false, callback(), nullptr); });
    QCoreApplication::processEvents();
    EXPECT_GE(id, 0);
    EXPECT_EQ(seen, id);
    // Cancelled: the group made for the edit is gone again.
    EXPECT_EQ(data.entry(id), nullptr);
}

TEST_F(EntryEditOpen, ANewPersonJoinsTheCurrentPrayerGroup) {
    HVDGroup* group = data.add_group("Friends");
    // The current group is static, so it is set back to -1 below; otherwise new persons in later
    // tests would be given this group's id.
    HVDPrayer::set_current_prayer_group(group->id());
    std::vector<int> groups;
    ModalAnswerer answerer;
    answerer.then(look(
        [&](HVDEntryEditQt* dialog) {
            auto* person = dynamic_cast<HVDPerson*>(dialog->entry());
            ASSERT_NE(person, nullptr);
            EXPECT_EQ(person->full_name(), "Anna Smith");
            // Copied while the dialog is open, because the cancel that follows ends the new
            // person's edit and the pointer must not be used after it.
            groups = person->groups();
        },
        escape()));
    answerer.run([&] { HVDEntryEditQt::edit_person(data.db(), -1, "Anna Smith", "", false, callback(), nullptr); });
    HVDPrayer::set_current_prayer_group(-1);
    QCoreApplication::processEvents();
    EXPECT_EQ(groups, std::vector<int>{group->id()});
}

// The slot named here does not exist on the recorder, so connecting the callback fails after a
// valid event was given. The lock must be released and no dialog may be left behind.
TEST_F(EntryEditOpen, AFailedCallbackConnectionReleasesTheEntry) {
    HVDEvent* event = data.add_event("Dentist", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
    hvtest::QuietErrors quiet;
    const int status = HVDEntryEditQt::edit_event(data.db(), event->id(), -1, false,
                                                  HVSlotQt(&recorder, "1no_such_slot( int )"), nullptr);
    EXPECT_TRUE(is_error(status));
    EXPECT_FALSE(data.any_locked());
    // A dialog given up through deleteLater() would still be among the top level windows; this
    // deletes it before they are searched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<HVDEntryEditQt*>(window), nullptr);
}

// ---------------------------------------------------------------- prayers without a type

struct TypeEditorLog {
    // One list for the whole program, made on first use. It is static because open() is passed as
    // a plain function and has no object to keep the callbacks in.
    static std::vector<HVSlotQt>& calls() {
        static std::vector<HVSlotQt> list;
        return list;
    }
    // Opens nothing and reports success. The callback it keeps lets a test decide later when the
    // type editor closes, and with which result.
    static int open(HVVezaz*, const HVSlotQt& callback, QWidget*) {
        calls().push_back(callback);
        return HVErrC_ok;
    }
};

class PrayerWithoutType : public EntryEditOpen {
protected:
    // The list outlives each test, so it is emptied first; open_without_type() counts on finding
    // exactly one call.
    void SetUp() override {
        TypeEditorLog::calls().clear();
        HVDEntryEditQt::set_type_editor(&TypeEditorLog::open);
    }
    // The hook is static, so it is taken out again to keep other tests from reaching the log.
    void TearDown() override { HVDEntryEditQt::set_type_editor(nullptr); }

    // The message, then the type editor; nothing else opens yet.
    void open_without_type() {
        ModalAnswerer answerer;
        answerer.then([](QWidget* box) {
            EXPECT_EQ(box->windowTitle(), "No Prayer Types");
            QTest::mouseClick(hvguitest::box_button(box, 1), Qt::LeftButton);
        });
        // The 0 says only that the type editor was opened. No prayer has been made at this point,
        // as the count below shows.
        answerer.run(
            [&] { EXPECT_EQ(HVDEntryEditQt::edit_prayer(data.db(), -1, -1, -1, false, callback(), nullptr), 0); });
        ASSERT_EQ(TypeEditorLog::calls().size(), 1u);
        EXPECT_EQ(data.db()->prayer_mgr()->prayer_count(), 0);
    }
    // The type editor closing with the result.
    static void close_type_editor(int result) {
        // Calls the receiver's slot by name, as the closing editor's signal would. Within one
        // thread the call is direct, so a prayer dialog opened by it comes up inside the
        // answerer's run. It needs open_without_type() to have stored a callback first.
        const HVSlotQt& callback = TypeEditorLog::calls().front();
        QMetaObject::invokeMethod(callback.receiver(), "type_editor_closed", Q_ARG(int, result));
    }
};

TEST_F(PrayerWithoutType, TheNewPrayerOpensOnlyAfterTheTypeEditorsOk) {
    open_without_type();
    // Added before the editor is closed, in the way a user would have made a type in it, so that
    // the new prayer has a type to belong to.
    ASSERT_NE(data.add_prayer_type(), nullptr);
    ModalAnswerer answerer;
    answerer.then(look([](HVDEntryEditQt* dialog) { ASSERT_NE(dialog, nullptr); }, click("Cancel")));
    answerer.run([] { close_type_editor(HVErrC_ok); });
    QCoreApplication::processEvents();
    // Exactly one window came up after the Ok: the prayer's dialog, and no second message.
    EXPECT_EQ(answerer.titles().size(), 1u);
    EXPECT_EQ(recorder.results, std::vector<int>{HVErrC_okCancel});
    EXPECT_FALSE(data.any_locked());
}

TEST_F(PrayerWithoutType, NothingOpensAfterTheTypeEditorsCancel) {
    open_without_type();
    // A type exists here as well, so only the cancelled result can be what keeps the prayer from
    // opening.
    ASSERT_NE(data.add_prayer_type(), nullptr);
    ModalAnswerer answerer;
    answerer.run([] { close_type_editor(HVErrC_okCancel); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(answerer.titles().empty());
    EXPECT_EQ(data.db()->prayer_mgr()->prayer_count(), 0);
}

// ---------------------------------------------------------------- pages of a kind

// A page that answers and records as the test says.
class TestPage : public HVDEntryEditPageQt {
public:
    TestPage(HVDEntryEditQt& dialog, const std::string& name, std::vector<std::string>& log)
        : HVDEntryEditPageQt(dialog.database(), dialog.entry(), dialog.is_new(), &dialog), m_name(name), m_log(log) {}
    // Logs before answering, so a refusal leaves a line too and the log shows how far the dialog
    // got.
    bool can_apply() override {
        m_log.push_back(m_name + " can_apply");
        return mayApply;
    }
    int apply(bool ok) override {
        // The log line tells the two modes apart: a page named "repeat" writes "repeat apply ok"
        // for true and "repeat apply" for false.
        m_log.push_back(m_name + (ok ? " apply ok" : " apply"));
        return applyStatus ? applyStatus() : HVErrC_ok;
    }
    bool mayApply = true;
    // Left empty, apply() succeeds. A test sets it to make this page fail.
    std::function<int()> applyStatus;

private:
    std::string m_name;
    // Held by reference so that both pages write to one log in call order; the log must outlive
    // them, which the static one in KindPages does.
    std::vector<std::string>& m_log;
};

struct KindPages {
    // Static because register_pages takes a plain function, which can carry no state of its own.
    // It gathers lines across tests until a test clears it.
    static std::vector<std::string>& log() {
        static std::vector<std::string> lines;
        return lines;
    }
    // Returns a reference to the pointer, so a builder can assign to it and a test read it. It
    // names the page of the last dialog built and may be used only while that page lives.
    static TestPage*& first() {
        static TestPage* page = nullptr;
        return page;
    }
    static TestPage*& second() {
        static TestPage* page = nullptr;
        return page;
    }
    // Pages in the repeat and details places, which the dialog applies in that order.
    static int build_dated(HVDEntryEditQt& dialog) {
        first() = new TestPage(dialog, "repeat", log());
        second() = new TestPage(dialog, "details", log());
        // The details page is set first on purpose: the log must still show "repeat" before
        // "details", so the order comes from the places and not from the calls here.
        dialog.set_page(HVDEntryEditQt::DetailsPage, second());
        dialog.set_page(HVDEntryEditQt::RepeatPage, first());
        return HVErrC_ok;
    }
    // Two pages that bring their own buttons, in the prayer and person places.
    static int build(HVDEntryEditQt& dialog) {
        dialog.setWindowTitle("Test Kind");
        first() = new TestPage(dialog, "prayer", log());
        second() = new TestPage(dialog, "person", log());
        dialog.set_page(HVDEntryEditQt::PrayerPage, first());
        dialog.set_page(HVDEntryEditQt::PersonPage, second());
        // Only the first page is placed in the stack, yet both have their buttons connected, so
        // the tests can act through the second page too.
        dialog.place_in_stack(first());
        dialog.connect_own_buttons(first());
        dialog.connect_own_buttons(second());
        return HVErrC_ok;
    }
};

class EntryEditKindPages : public EntryEditOpen {
protected:
    void SetUp() override {
        KindPages::log().clear();
        // The builder must be registered before the dialog is constructed below, since it runs
        // during construction.
        HVDEntryEditQt::register_pages('X', &KindPages::build);
        entry = data.add_entry(new entrytest::KindEntry('X'));
        ASSERT_NE(entry, nullptr);
        // The dialog is constructed directly and not through one of the edit functions, so the
        // test has to begin the edit and take the lock itself.
        ASSERT_EQ(data.db()->begin_edit(entry->id(), false, -1), 0);
        dialog = new HVDEntryEditQt(data.db(), entry, false, "", nullptr);
    }
    void TearDown() override {
        // The guarded pointer is null if the dialog has already been deleted, which prevents a
        // second delete. It goes before the edit is cancelled, so it never shows an entry whose
        // edit has ended under it.
        if (dialog) delete dialog.data();
        // Some tests end the edit themselves, so it is cancelled only while the lock is still
        // held.
        if (entry->is_locked()) data.db()->cancel_edit(entry->id());
        HVDEntryEditQt::register_pages('X', nullptr);
    }
    HVDEntry* entry = nullptr;
    QPointer<HVDEntryEditQt> dialog;
};

// The links are checked both ways: the dialog returns the page by its place, and the page finds
// the dialog and its button box.
TEST_F(EntryEditKindPages, ThePagesOfARegisteredKindAreBuilt) {
    EXPECT_EQ(dialog->windowTitle(), "Test Kind");
    EXPECT_EQ(dialog->page(HVDEntryEditQt::PrayerPage), KindPages::first());
    EXPECT_EQ(KindPages::first()->dialog(), dialog.data());
    EXPECT_EQ(KindPages::first()->dialog_button_box(), dialog->button_box());
}

TEST_F(EntryEditKindPages, TheFirstRefusingPageStopsOkBeforeAnythingIsApplied) {
    KindPages::first()->mayApply = false;
    dialog->ok_pressed();
    // A single line proves two things: the second page was not even asked, and no page was
    // applied.
    EXPECT_EQ(KindPages::log(), std::vector<std::string>{"prayer can_apply"});
    EXPECT_TRUE(entry->is_locked());
}

TEST_F(EntryEditKindPages, AFailingPageStopsTheApplyOfTheLaterPages) {
    KindPages::first()->applyStatus = [] { return report_warning(HVErrC_Assert, HV_LOCATION, "%s", "Not now"); };
    hvtest::QuietErrors quiet;
    // Calls apply() directly and not ok_pressed(), so the log holds no can_apply lines. The first
    // page's error must come back as the result, with the second page left unapplied.
    EXPECT_TRUE(is_error(dialog->apply(true)));
    EXPECT_EQ(KindPages::log(), (std::vector<std::string>{"prayer apply ok"}));
}

// Uses the plain fixture with a kind of its own, because the 'X' pages of EntryEditKindPages sit
// in other places. The first run shows the order, the second that a failing repeat page keeps the
// details from being applied.
TEST_F(EntryEditOpen, TheRepeatPlaceIsAppliedBeforeTheDetailsAndItsFailureStopsThere) {
    KindPages::log().clear();
    HVDEntryEditQt::register_pages('W', &KindPages::build_dated);
    HVDEntry* entry = data.add_entry(new entrytest::KindEntry('W'));
    ASSERT_EQ(data.db()->begin_edit(entry->id(), false, -1), 0);
    std::unique_ptr<HVDEntryEditQt> dialog(new HVDEntryEditQt(data.db(), entry, false, "", nullptr));
    EXPECT_EQ(dialog->apply(false), 0);
    EXPECT_EQ(KindPages::log(), (std::vector<std::string>{"repeat apply", "details apply"}));
    // Emptied so that the second run is judged by its own lines alone.
    KindPages::log().clear();
    KindPages::first()->applyStatus = [] { return report_warning(HVErrC_Assert, HV_LOCATION, "%s", "No rule"); };
    {
        hvtest::QuietErrors quiet;
        EXPECT_TRUE(is_error(dialog->apply(true)));
    }
    EXPECT_EQ(KindPages::log(), (std::vector<std::string>{"repeat apply ok"}));
    // A failed apply leaves the edit open, so the test has to cancel it itself.
    EXPECT_TRUE(entry->is_locked());
    data.db()->cancel_edit(entry->id());
    HVDEntryEditQt::register_pages('W', nullptr);
}

TEST_F(EntryEditKindPages, APagesCloseRequestEndsTheDialogWithItsResult) {
    // Set up before the request is sent, so a signal sent at once is caught as well.
    QSignalSpy closed(dialog.data(), &HVDialogQt::finished_closing);
    dialog->show();
    emit KindPages::second()->close_dialog(HVErrC_okFinished);
    // Waits only if the signal has not come yet: wait() looks for a new one, and would run to its
    // time limit if the only signal had already arrived.
    if (closed.isEmpty()) closed.wait(hvtest::kEventWaitMs);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toInt(), HVErrC_okFinished);
}

// Covers a page's cancel in both surroundings: inside a dialog it ends the edit and forgets the
// last edited id, and under a plain widget it has nothing to act on.
TEST_F(EntryEditKindPages, APageCancelCancelsTheEditAndWithoutADialogDoesNothing) {
    KindPages::second()->cancel_pressed();
    EXPECT_FALSE(entry->is_locked());
    EXPECT_EQ(HVDEntryEditQt::last_edited_id(), -1);
    QWidget host;
    std::vector<std::string> log;
    // Its parent is a plain widget, so the page finds no dialog and no button box. The base class
    // then answers for itself: it may be applied, and applying succeeds.
    HVDEntryEditPageQt loose(data.db(), entry, false, &host);
    EXPECT_EQ(loose.dialog(), nullptr);
    EXPECT_EQ(loose.dialog_button_box(), nullptr);
    loose.cancel_pressed();
    EXPECT_TRUE(loose.can_apply());
    EXPECT_EQ(loose.apply(true), 0);
}

}  // namespace

#include "test_entryedit_open.moc"
