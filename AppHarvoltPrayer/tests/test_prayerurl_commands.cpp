// The commands that arrive as URLs: the day commands, focus, person and note, a URL before
// the load, and the prayer reminders.
#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "AppHarvoltPrayer/tests/prayerroadtestsupport.h"
#include "AppHarvoltPrayer/tests/prayerurltestsupport.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/qt/hvnoteentryqt.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibVezaz/qt/hvdpersonlistqt.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibGui/base/hvnotifylist.h"
#include "LibGui/qt/notify/hvnotifybarqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "tests/support/eventwaittestsupport.h"

#include <QCoreApplication>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using urltest::program_argv;

// The program's application object with one main window over a loaded
// prayer file, whose praying screen, prayer list and entry view are logged.
class PrayerUrl : public ::testing::Test {
protected:
    AppHarvoltPrayer app{1, program_argv(), static_cast<HVQtApp*>(QCoreApplication::instance())};
    prayertest::PrayerStore data;
    prayertest::TestMain window{data.db()};

    void SetUp() override {
        HVDPrayerType* type = data.add_type("Family");
        ASSERT_NE(type, nullptr);
        ASSERT_NE(data.add_prayer(type, "Healing", -1), nullptr);
        ASSERT_EQ(app.window(0), &window);
        window.show();
    }
    void TearDown() override { window.ui().centralwidget->close_all(); }

    // As the desktop hands the URL over.
    void open(const std::string& url) { app.url_scheme(QUrl(QString::fromStdString(url))); }

    // Opens a "Note" URL; the note entry it shows is handed to the answer.
    // The text the entry was filled with; "" when none was shown.
    std::string open_note(const std::string& url, const std::function<void(HVNoteEntryQt*)>& answer) {
        std::string filled;
        hvguitest::ModalAnswerer answerer;
        answerer.then([&filled, &answer](QWidget* modal) {
            auto* entry = qobject_cast<HVNoteEntryQt*>(modal);
            if (entry == nullptr) {
                modal->close();
                return;
            }
            filled = entry->details_field()->get_text();
            answer(entry);
        });
        answerer.run([this, &url] { open(url); });
        return filled;
    }
    static void click(HVNoteEntryQt* entry, const char* label) {
        QPushButton* button = urltest::shown_button(entry, label);
        ASSERT_NE(button, nullptr) << label;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    std::vector<std::string> notes() const {
        std::vector<std::string> out;
        for (int i = 0; i < data.db()->queries_and_notes()->note_count(); ++i) out.push_back(data.db()->queries_and_notes()->note_at(i)->text());
        return out;
    }
};

struct DayCase {
    const char* url;
    const char* what;  // "" when nothing opens
    int max;
};

// The day commands in any letter case, their counts (none, 0 or below: no
// maximum), and URLs that are dropped or match no command.
TEST_F(PrayerUrl, DayCommandsOpenTheirWindowsWithTheCount) {
    const DayCase cases[] = {
        {"harvoltprayer://praydue/?count=3", "pray", 3},
        {"harvoltprayer://PrayDue?count=2", "pray", 2},
        {"harvoltprayer://PrayAll/", "pray", -1},
        {"harvoltprayer://PrayAll/?count=0", "pray", -1},
        {"harvoltprayer://PrayAll/?count=-4", "pray", -1},
        {"harvoltprayer://PrayAll/?count=many", "pray", -1},
        {"harvoltprayer://Focus/?count=2", "pray", 2},
        {"harvoltprayer://ReviewDue/", "review", -1},
        {"harvoltprayer://REVIEWALL/", "review", -1},
        {"harvoltprayer://Start/", "", 0},
        {"harvoltprayer://Unknown/?count=3", "", 0},
        {"harvoltprayer://pray", "", 0},
        {"harvoltprayer://PrayAll", "", 0},
    };
    for (const DayCase& c : cases) {
        window.handed.clear();
        open(c.url);
        if (*c.what == '\0') {
            EXPECT_TRUE(window.handed.empty()) << c.url;
            continue;
        }
        ASSERT_EQ(window.handed.size(), 1u) << c.url;
        EXPECT_EQ(window.handed[0].what, c.what) << c.url;
        if (window.handed[0].what == "pray") {
            EXPECT_EQ(window.handed[0].max, c.max) << c.url;
        }
    }
}

// Focus prays the prayers in focus first; PrayDue prays the type whose prayer is due.
TEST_F(PrayerUrl, FocusStartsWithTheFocusPrayersAndPrayAllWithTheTypes) {
    open("harvoltprayer://Focus/");
    ASSERT_EQ(window.handed.size(), 1u);
    ASSERT_FALSE(window.handed[0].ids.empty());
    EXPECT_EQ(window.handed[0].ids.front(), -10);
    window.handed.clear();
    open("harvoltprayer://PrayAll/");
    ASSERT_EQ(window.handed.size(), 1u);
    ASSERT_FALSE(window.handed[0].ids.empty());
    EXPECT_EQ(window.handed[0].ids.front(), data.prayers().type_at(0)->id());
}

TEST_F(PrayerUrl, PersonShowsTheNamedPersonOrThePeopleList) {
    HVDPerson* person = data.store.add_person("John Smith");
    ASSERT_NE(person, nullptr);
    // Blanks around the name are trimmed before it is looked up.
    open("harvoltprayer://Person/?person=%20John%20Smith%20");
    ASSERT_EQ(window.handed.size(), 1u);
    EXPECT_EQ(window.handed[0].what, "view");
    EXPECT_EQ(window.handed[0].ids, std::vector<int>{person->id()});
    EXPECT_EQ(window.findChild<HVDPersonListQt*>(), nullptr);

    window.handed.clear();
    for (const char* url : {"harvoltprayer://Person/?person=Nobody", "harvoltprayer://Person/"}) {
        open(url);
        EXPECT_TRUE(window.handed.empty()) << url;
        EXPECT_NE(window.findChild<HVDPersonListQt*>(), nullptr) << url;
        window.ui().centralwidget->close_all();
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return window.findChild<HVDPersonListQt*>() == nullptr; }, hvtest::kEventWaitMs));
    }
}

// "Note" only offers the note: the text after the "/" (a query included) is
// filled in, and it is stored ("Add note") once the user presses Ok.
TEST_F(PrayerUrl, NoteFillsTheEntryAndStoresOnlyOnOk) {
    const std::string filled =
        open_note("harvoltprayer://Note/Buy milk?soon=1", [](HVNoteEntryQt* entry) { click(entry, "Cancel"); });
    EXPECT_EQ(filled, "Buy milk?soon=1");
    EXPECT_TRUE(notes().empty());
    EXPECT_NE(data.db()->undo_label(), "Add note");

    open_note("harvoltprayer://Note/Buy milk?soon=1", [](HVNoteEntryQt* entry) { click(entry, "Ok"); });
    EXPECT_EQ(notes(), std::vector<std::string>{"Buy milk?soon=1"});
    EXPECT_EQ(data.db()->undo_label(), "Add note");
}

// A note handed on with "another" is kept; the Cancel after it stores nothing.
TEST_F(PrayerUrl, NoteAnotherKeepsTheTypedNoteAndCancelAddsNothing) {
    open_note("harvoltprayer://Note/From a link", [](HVNoteEntryQt* entry) {
        entry->details_field()->set_text("Typed first");
        click(entry, "Add another note after this one");
        click(entry, "Cancel");
    });
    EXPECT_EQ(notes(), std::vector<std::string>{"Typed first"});
}

struct NoteCase {
    const char* url;
    const char* filled;
};

// Outside text: control characters other than line breaks go, invalid
// escapes stay as typed, nothing is stored without Ok and nothing crashes.
TEST_F(PrayerUrl, NoteTextLosesControlCharacters) {
    const NoteCase cases[] = {
        {"harvoltprayer://Note/a%01b%0Ac%09d%7Fe%1B", "ab\ncde"},
        {"harvoltprayer://Note/one%0D%0Atwo%0Dthree", "one\ntwo\nthree"},
        {"harvoltprayer://Note/100%zz off%", "100%zz off%"},
        {"harvoltprayer://Note/%C3%A9t%C3%A9", "\xC3\xA9t\xC3\xA9"},
        {"harvoltprayer://Note/", ""},
    };
    for (const NoteCase& c : cases) {
        bool shown = false;
        const std::string filled = open_note(c.url, [&shown](HVNoteEntryQt* entry) {
            shown = true;
            click(entry, "Cancel");
        });
        EXPECT_TRUE(shown) << c.url;
        EXPECT_EQ(filled, c.filled) << c.url;
    }
    EXPECT_TRUE(notes().empty());
}

// A URL that arrives before any file is loaded waits and runs once the
// load has finished: the praying screen opens on the file's prayers.
TEST(PrayerUrlStart, UrlBeforeTheLoadRunsOnceLoaded) {
    // The program's object first: it is the application that receives the URLs.
    roadtest::Program program;
    ASSERT_TRUE(HVApplicationQt::exists());
    hvguitest::WindowSettings settings("prayerurlwait");
    const std::string path = roadtest::make_prayer_file(hvtest::fresh_dir("prayerurlwait"), {"Healing"});
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(program.app().add_recent_file(path, 0), HVErrC_ok);
    program.app().url_scheme(QUrl("harvoltprayer://ReviewAll/"));
    program.app().url_scheme(QUrl("harvoltprayer://PrayAll/"));
    // The desktop's URL keeps its command word in any letter case.
    EXPECT_EQ(QString::fromStdString(program.app().pending_url()).compare("harvoltprayer://PrayAll/", Qt::CaseInsensitive), 0);
    std::vector<QString> modals;
    ASSERT_TRUE(program.start(modals));
    for (const QString& title : modals) ADD_FAILURE() << title.toStdString();
    PrayerMainQt* window = program.window();
    EXPECT_TRUE(QTest::qWaitFor([window] { return urltest::top_screen(window) != nullptr; }, hvtest::kEventWaitMs));
    EXPECT_EQ(program.app().pending_url(), "");
    window->ui().centralwidget->close_all();
}

}  // namespace

namespace {

// The reminders the window raises and what choosing one of them opens.
class PrayerNotified : public PrayerUrl {};

TEST_F(PrayerNotified, AChosenReminderOpensItsTarget) {
    HVDPerson* person = data.store.add_person("John Smith");
    ASSERT_NE(person, nullptr);
    HVDEvent* event = data.store.add_event("Meeting", HVDateSlot());
    ASSERT_NE(event, nullptr);
    const int typeId = data.prayers().type_at(0)->id();
    struct Case {
        int id;
        const char* what;  // "" when nothing opens
        int viewed;
    };
    const Case cases[] = {
        // A type's reminder prays every type whose reminder is due.
        {typeId, "pray", -1},
        {person->id(), "view", person->id()},
        {event->id(), "view", event->id()},
        {987654, "", -1},
    };
    HVTreeWidgetQt* bar = window.ui().notifyBar->notify_list();
    for (const Case& c : cases) {
        window.handed.clear();
        // The reminder the user chose is no longer shown chosen.
        bar->clear();
        bar->add_item(HVId(c.id, -1, -1), "Reminder")->setSelected(true);
        HVIdList ids;
        ids.append(HVId(c.id, -1, -1));
        EXPECT_EQ(window.open_notified(ids), HVErrC_ok) << c.id;
        EXPECT_TRUE(bar->selectedItems().isEmpty()) << c.id;
        if (*c.what == '\0') {
            EXPECT_TRUE(window.handed.empty()) << c.id;
            continue;
        }
        ASSERT_EQ(window.handed.size(), 1u) << c.id;
        EXPECT_EQ(window.handed[0].what, c.what) << c.id;
        if (c.viewed >= 0) {
            EXPECT_EQ(window.handed[0].ids, std::vector<int>{c.viewed});
        } else {
            EXPECT_EQ(window.handed[0].max, -1);
        }
    }
    EXPECT_EQ(window.open_notified(HVIdList()), HVErrC_ok);
}

// A type whose reminder time has passed while it has prayers to pray is
// listed under "Prayer Reminder".
TEST_F(PrayerNotified, ADueTypeRaisesAPrayerReminder) {
    HVDPrayerType* type = data.prayers().type_at(0);
    {
        // A prayer made days ago, so that it is due today.
        vzqt::FixedNow past(HVDate::now() - HVDuration::from_parts(3, 0, 0));
        ASSERT_NE(data.add_prayer(type, "Work", -1), nullptr);
    }
    type->set_reminder(HVDuration::from_seconds(0));
    ASSERT_TRUE(data.prayers().type_reminder_due(type->id()));
    HVNotifyList list;
    list.start_check();
    ASSERT_EQ(window.collect_notifications(list), HVErrC_ok);
    list.refresh();
    bool reminded = false;
    while (HVNotifyItem* item = list.take_new()) {
        if (item->m_scheme == 2000 && item->m_objectId.m_id == type->id()) reminded = true;
        delete item;
    }
    EXPECT_TRUE(reminded);
}

}  // namespace
