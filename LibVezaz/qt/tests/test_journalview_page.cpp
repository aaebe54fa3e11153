// The journal entry page: its report, its links, and deleting it.
#include "LibCore/error/hverror.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdjournalviewqt.h"
#include "LibVezaz/qt/tests/evviewtestsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using evview::bar_buttons;
using evview::press;
using hvguitest::ModalAnswerer;

// The fixture fixes the time and makes the two kinds of entry the page has to tell apart: note()
// gives one that belongs to no one, update_of() one that hangs below a prayer. The tests pass them
// to show(), then read the report as lines and links.
class JournalView : public evview::PageTest {
protected:
    // As a member, the fixed time lasts for the whole test. It lies after the 8:00 given to the
    // entries.
    vzqt::FixedNow now{vzqt::at(9, 30)};

    // The time slot begins and ends at 8:00. The result is null if the entry could not be made.
    HVDJournal* note(const char* title, const char* details) {
        HVDJournal* made = data.add_journal(title, vzqt::slot(vzqt::at(8, 0), vzqt::at(8, 0)));
        if (made != nullptr) made->set_text(details);
        return made;
    }
    // A prayer with one update below it.
    HVDJournal* update_of(HVDPrayer*& prayer, const char* title) {
        HVDPrayerType* type = data.add_prayer_type();
        if (type == nullptr || is_error(data.db()->prayer_mgr()->new_prayer(prayer, type->id()))) return nullptr;
        prayer->set_summary("Healing");
        HVDBObject* made = nullptr;
        if (is_error(data.db()->journal_mgr()->new_journal(prayer, &made))) return nullptr;
        // new_journal() hands back the general base type, so the cast is needed to reach the title
        // and time, and it is checked before use.
        auto* update = dynamic_cast<HVDJournal*>(made);
        if (update == nullptr) return nullptr;
        update->set_summary(title);
        update->set_time(vzqt::slot(vzqt::at(8, 0), vzqt::at(8, 0)));
        return update;
    }
};

TEST_F(JournalView, AnEntryOfNoOneShowsTitleTimeAndDetailsOnly) {
    // The details contain characters that mean something in HTML. They must come back as typed:
    // unescaped, "<fine>" would be taken for a tag and vanish from the report.
    HVDJournal* entry = note("Thanks", "All went well & <fine>");
    HVDJournalViewQt* page = show<HVDJournalViewQt>({entry});
    ASSERT_NE(page, nullptr);
    // Compares just the first 11 characters, the length of "journalPage", so that the name may
    // carry a suffix.
    EXPECT_EQ(page->objectName().left(11), "journalPage");
    EXPECT_EQ(evview::report_lines(page->ui().textBrowser),
              (std::vector<std::string>{"Thanks", entry->time().to_text("%C"), "All went well & <fine>"}));
    EXPECT_TRUE(evview::report_links(page->ui().textBrowser).empty());
    EXPECT_EQ(bar_buttons(page->ui().buttonBox), (std::vector<std::string>{"Edit this entry", "Delete this entry.", "Close"}));
    EXPECT_FALSE(page->ui().mButtonBox->isVisibleTo(page));
}

TEST_F(JournalView, APrayerUpdateShowsItsPersonAndItsPrayerAsLinks) {
    HVDPerson* ann = data.add_person("Ann Lee");
    HVDPrayer* prayer = nullptr;
    HVDJournal* update = update_of(prayer, "Better today");
    ASSERT_NE(update, nullptr);
    // The person is set on the update itself; the prayer was made without one.
    update->set_person_id(ann->id());
    HVDJournalViewQt* page = show<HVDJournalViewQt>({update});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(evview::report_lines(page->ui().textBrowser),
              (std::vector<std::string>{"Better today", update->time().to_text("%C"), "Person: Ann Lee",
                                        "Parent: Healing"}));
    // The link targets are bare ids in the order of the report, the person's first and then the
    // prayer's.
    EXPECT_EQ(evview::report_links(page->ui().textBrowser),
              (std::vector<std::string>{std::to_string(ann->id()), std::to_string(prayer->id())}));

    // Its links are followed as on the event page: a further view on the prayer.
    HVIdList opened;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        auto* dialog = qobject_cast<HVDEntryViewDlgQt*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The list is taken before the dialog is closed, so the checks after run() do not need the
        // dialog.
        opened = dialog->entry_view()->list();
        dialog->close_dialog(HVErrC_ok, true);
    });
    answerer.run([&] { emit page->ui().textBrowser->anchorClicked(QUrl(QString::number(prayer->id()))); });
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first_id(), prayer->id());
    // The spy starts after the first link was followed, so it counts what the next one does. That
    // address is no id, and the page must not move for it.
    QSignalSpy moved(page, &HVDEntryViewBaseQt::go_id);
    emit page->ui().textBrowser->anchorClicked(QUrl("file:///etc/passwd"));
    EXPECT_EQ(moved.size(), 0);
}

TEST_F(JournalView, DeletingAsksAndThenGoesOnToTheNextEntry) {
    HVDJournal* first = note("First", "");
    HVDJournal* second = note("Second", "");
    // The id is kept because the entry is to be deleted, and the lookup afterwards needs it.
    const int id = first->id();
    HVDJournalViewQt* page = show<HVDJournalViewQt>({first, second});
    ASSERT_NE(page, nullptr);
    QString question;
    const std::vector<QString> titles =
        answering({press("Yes", &question)}, [&] { QTest::mouseClick(page->delete_button(), Qt::LeftButton); });
    // Exactly one box was raised, so the deletion asks once.
    EXPECT_EQ(titles, std::vector<QString>{"Delete Entry"});
    EXPECT_EQ(question.toStdString(), "Are you sure you want to delete First?");
    EXPECT_EQ(data.entry(id), nullptr);
    // The view held two entries, so it stays open and moves to the second. The page is asked for
    // anew because the one shown before belonged to the deleted entry.
    ASSERT_NE(view.current_page(), nullptr);
    EXPECT_EQ(view.current_page()->entry(), second);
}

}  // namespace
