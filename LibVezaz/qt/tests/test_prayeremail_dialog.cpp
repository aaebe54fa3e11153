// The prayer e-mail dialog: who is listed and ticked, the recipients, Ok and Cancel, and the
// addresses left out.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibVezaz/qt/prayer/hvdprayeremailqt.h"
#include "LibVezaz/qt/tests/pviewtestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using hvguitest::UrlRecorder;



// Opens the e-mail dialog on a list of person ids, changes ticks, and checks three results: the
// code sent to the recorder's slot, the caller's id list and the mailto links caught by the URL
// recorder. The dialog gets the address of the fixture's id list and changes it on Ok, after
// open() has returned, so the list must outlive the dialog. Closing takes time, so tests wait for
// it before they read these results. The fixture supplies two people with an address and one
// without.
class CloseRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<int> results;
public slots:
    void finished(int result) { results.push_back(result); }
};

const char kBody[] = "Line #1 & more?\n";
// The percent-encoded subject and kBody: a blank becomes %20, # %23, & %26 and ? %3F, since these
// would otherwise end or split the body. The single \n becomes %0D%0A, the CR LF line break used
// in mail links.
const char kLinkEnd[] = "?Subject=Prayer%20Point&body=Line%20%231%20%26%20more%3F%0D%0A";

class PrayerEmail : public ::testing::Test {
protected:
    // The window is declared before the manager, so it is already constructed when its address is
    // passed here. As central widget the manager then belongs to the window, and nothing here
    // deletes it.
    PrayerEmail() : manager(new HVWidgetMgrQt(&window)) {
        window.setCentralWidget(manager);
        window.resize(1200, 800);
        window.show();
        anna = person("Anna Lee", "a@x.org");
        ben = person("Ben Cole", "b@y.org");
        carl = person("Carl Moe", "");
    }
    // Members are destroyed in reverse order, so ids and recorder would go before the window.
    // Closing the dialogs here ends them while the list and the slot they were given still exist.
    ~PrayerEmail() override {
        manager->close_all();
        vzqt::drop_windows();
    }
    HVDPerson* person(const std::string& name, const std::string& email) {
        HVDPerson* made = data.add_person(name);
        if (made != nullptr) made->set_email(email);
        return made;
    }
    // The dialog on the ids, slid into the window.
    HVDPrayerEmailQt* open() {
        // The checks here are EXPECT because ASSERT needs a function returning void; a failed
        // opening comes back as null and the tests assert on that. The leading 1 in the slot text
        // is what Qt's SLOT() macro puts before a signature.
        EXPECT_EQ(HVDPrayerEmailQt::open(data.db(), "Prayer Point", kBody, &ids,
                                         HVSlotQt(&recorder, "1finished( int )"), &window),
                  HVErrC_ok);
        HVDPrayerEmailQt* dialog = shown();
        if (dialog == nullptr) return nullptr;
        // Waits until the dialog's whole rectangle, in window coordinates, lies inside the window.
        // A click aimed while it still slides could miss its target.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window.rect().contains(QRect(dialog->mapTo(&window, QPoint(0, 0)), dialog->size())); },
            hvtest::kEventWaitMs));
        return dialog;
    }
    // Null means either that no dialog is open or that the top one is of another class.
    HVDPrayerEmailQt* shown() const { return qobject_cast<HVDPrayerEmailQt*>(manager->stack_top_dialog()); }
    bool wait_closed() {
        // Both conditions are needed, since the dialog leaving the stack and the result reaching
        // the slot are separate events. Results from an earlier round satisfy the second one at
        // once, so a test that waits again must clear them first.
        return QTest::qWaitFor([&] { return shown() == nullptr && !recorder.results.empty(); }, hvtest::kEventWaitMs);
    }
    static std::vector<std::string> names(HVSelectListQt* list) {
        std::vector<std::string> texts;
        // Column 0 holds the tick, so the name is read from column 1.
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts.push_back(list->topLevelItem(i)->text(1).toStdString());
        return texts;
    }
    // Ticks or unticks the person's row as a click on its tick does.
    static void click_tick(HVSelectListQt* list, int personId) {
        // An id that is not listed gets no click and no failure, so tests check the ticks or the
        // outcome afterwards.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            if (list->item_id(row).m_id != personId) continue;
            const QRect line = list->visualItemRect(row);
            // Aims at the middle of the tick column: a column starting at 0 and 24 wide gives x =
            // 12. The header is hidden but still knows its section sizes.
            const QPoint tick(list->header()->sectionPosition(0) + list->header()->sectionSize(0) / 2,
                              line.center().y());
            // Item views take mouse events on their viewport, and the row rectangle is in viewport
            // coordinates too.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, tick);
        }
    }
    static QPushButton* button(HVDPrayerEmailQt* dialog, const char* text) {
        return pviewtest::bar_button(dialog->button_box(), text);
    }

    // Declared first and so destroyed last: the window and its dialogs are gone before the
    // database they use.
    vzqt::VezazDB data;
    hvguitest::CountingWindow window;
    HVWidgetMgrQt* manager;
    CloseRecorder recorder;
    UrlRecorder urls;
    std::vector<int> ids;
    HVDPerson* anna = nullptr;
    HVDPerson* ben = nullptr;
    HVDPerson* carl = nullptr;
};

TEST_F(PrayerEmail, TheFormHasItsNamesAndHelp) {
    HVDPrayerEmailQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "HVDPrayerEmailQt");
    EXPECT_EQ(dialog->windowTitle(), "Send by E-mail");
    EXPECT_EQ(dialog->email_list()->objectName(), "emailList");
    EXPECT_TRUE(dialog->email_list()->isHeaderHidden());
    EXPECT_EQ(dialog->button_box()->manual(), "prayer_email.html");
    EXPECT_NE(button(dialog, "Ok"), nullptr);
    EXPECT_NE(button(dialog, "Cancel"), nullptr);
}

TEST_F(PrayerEmail, OnlyPeopleWithAnAddressAreListedAndTheCallersArePicked) {
    // Carl is asked for but has no address, so he gets no row; Ben is listed and ticked. Anna is
    // listed because she has an address, but stays unticked.
    ids = {carl->id(), ben->id()};
    HVDPrayerEmailQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(names(dialog->email_list()), (std::vector<std::string>{"Anna Lee", "Ben Cole"}));
    EXPECT_TRUE(dialog->email_list()->m_tickedIds.contains_id(ben->id(), -1, -1));
    EXPECT_FALSE(dialog->email_list()->m_tickedIds.contains_id(anna->id(), -1, -1));
}

TEST_F(PrayerEmail, RecipientsAreJoinedByACommaAndABlankInTheirOrder) {
    // An id that belongs to none of the fixture's people.
    const int gone = 987654;
    const struct {
        std::vector<int> people;
        const char* text;
    } cases[] = {{{}, ""},
                 {{anna->id()}, "a@x.org"},
                 {{anna->id(), ben->id()}, "a@x.org, b@y.org"},
                 {{ben->id(), anna->id()}, "b@y.org, a@x.org"},
                 {{carl->id(), gone, anna->id()}, "a@x.org"}};
    for (const auto& c : cases) EXPECT_EQ(HVDPrayerEmailQt::recipients(data.db(), c.people), c.text) << c.text;
}

TEST_F(PrayerEmail, OkSendsTheLinkToThePeopleTickedAndKeepsThemForTheCaller) {
    ids = {anna->id()};
    HVDPrayerEmailQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Anna is ticked from the caller's list, so this one click makes it two people.
    click_tick(dialog->email_list(), ben->id());
    QTest::mouseClick(button(dialog, "Ok"), Qt::LeftButton);
    ASSERT_TRUE(wait_closed());
    EXPECT_EQ(recorder.results, std::vector<int>{HVErrC_ok});
    EXPECT_EQ(ids, (std::vector<int>{anna->id(), ben->id()}));
    // The link joins addresses with a bare comma, unlike recipients(), which adds a blank.
    EXPECT_EQ(urls.urls, std::vector<std::string>{std::string("mailto:a@x.org,b@y.org") + kLinkEnd});
}

// The dialog draws itself again a moment after it opens and when it is
// refreshed: the ticks the user changed stay, and Ok sends to those people.
TEST_F(PrayerEmail, ARedrawKeepsTheTicksForOk) {
    const struct {
        HVDPerson* clicked;
        std::vector<HVDPerson*> sent;
    } cases[] = {{ben, {anna, ben}}, {anna, {}}};
    for (const auto& c : cases) {
        ids = {anna->id()};
        // Without this the second wait_closed() would take the first round's result for its own.
        recorder.results.clear();
        HVDPrayerEmailQt* dialog = open();
        ASSERT_NE(dialog, nullptr);
        click_tick(dialog->email_list(), c.clicked->id());
        // A redraw that took its ticks from the caller's ids again would lose the click just made.
        EXPECT_EQ(dialog->update_display_all(true), HVErrC_ok);
        for (HVDPerson* each : {anna, ben}) {
            const bool sent = std::find(c.sent.begin(), c.sent.end(), each) != c.sent.end();
            EXPECT_EQ(dialog->email_list()->m_tickedIds.contains_id(each->id(), -1, -1), sent) << each->full_name();
        }
        QTest::mouseClick(button(dialog, "Ok"), Qt::LeftButton);
        ASSERT_TRUE(wait_closed());
        std::vector<int> sentIds;
        for (HVDPerson* each : c.sent) sentIds.push_back(each->id());
        // The order counts as well: Anna comes before Ben.
        EXPECT_EQ(ids, sentIds) << c.clicked->full_name();
    }
}

TEST_F(PrayerEmail, OkWithNobodySendsNothingAndEmptiesTheList) {
    ids = {anna->id()};
    HVDPrayerEmailQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    click_tick(dialog->email_list(), anna->id());
    // Makes sure the click landed; otherwise the test would go on with Anna still ticked.
    ASSERT_TRUE(dialog->email_list()->m_tickedIds.size() == 0);
    QTest::mouseClick(button(dialog, "Ok"), Qt::LeftButton);
    ASSERT_TRUE(wait_closed());
    EXPECT_EQ(recorder.results, std::vector<int>{HVErrC_ok});
    // Ok with nobody ticked still counts as Ok, so the caller's list is replaced by an empty one,
    // unlike after Cancel.
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(urls.urls.empty());
}

TEST_F(PrayerEmail, CancelKeepsTheCallersList) {
    ids = {anna->id()};
    HVDPrayerEmailQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    click_tick(dialog->email_list(), ben->id());
    QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
    ASSERT_TRUE(wait_closed());
    EXPECT_EQ(recorder.results, std::vector<int>{HVErrC_okCancel});
    // Ben's tick lives only in the dialog until Ok, so Cancel has nothing to undo in the caller's
    // list.
    EXPECT_EQ(ids, std::vector<int>{anna->id()});
    EXPECT_TRUE(urls.urls.empty());
}

TEST_F(PrayerEmail, APersonDeletedMeanwhileIsLeftOutWithoutError) {
    hvguitest::RecordedDialogs errors;
    ids = {anna->id(), ben->id()};
    HVDPrayerEmailQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Ben goes after the dialog has opened with him picked, so Ok has to cope with an id whose
    // person no longer exists.
    ASSERT_EQ(data.db()->person_mgr()->delete_person(ben), HVErrC_ok);
    dialog->ok_pressed();
    ASSERT_TRUE(wait_closed());
    EXPECT_EQ(urls.urls, std::vector<std::string>{std::string("mailto:a@x.org") + kLinkEnd});
    EXPECT_TRUE(errors.shown().empty());
}

TEST_F(PrayerEmail, AnAddressTheLinkCannotCarryIsLeftOutAndTheUserTold) {
    hvguitest::RecordedDialogs errors;
    // In a mailto link "?" ends the addresses and starts the header fields, so this text would add
    // a cc line if it were joined in as it stands.
    HVDPerson* dora = person("Dora Finn", "d@z.org?cc=spy@evil.example");
    ids = {dora->id(), anna->id()};
    HVDPrayerEmailQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->ok_pressed();
    ASSERT_TRUE(wait_closed());
    // Leaving an address out does not fail the command: the link still goes to Anna and the result
    // is Ok.
    EXPECT_EQ(recorder.results, std::vector<int>{HVErrC_ok});
    EXPECT_EQ(urls.urls, std::vector<std::string>{std::string("mailto:a@x.org") + kLinkEnd});
    ASSERT_EQ(errors.shown().size(), 1u);
    EXPECT_EQ(errors.shown()[0].message(0), "The e-mail address \"d@z.org?cc=spy@evil.example\" was left out: an "
                                            "address cannot hold \"?\", \"&\", \",\", \";\" or a control "
                                            "character.");
}

TEST_F(PrayerEmail, OpeningWithoutAListIsRefused) {
    hvguitest::RecordedDialogs errors;
    EXPECT_TRUE(is_error(HVDPrayerEmailQt::open(data.db(), "s", "b", nullptr, HVSlotQt(), &window)));
    EXPECT_EQ(shown(), nullptr);
    // The error object is shared through instance(), so the details of this expected error are
    // cleared before other tests run.
    HVError::instance()->clear_details();
}

}  // namespace

#include "test_prayeremail_dialog.moc"

namespace {

// Above the people the page says what Ok does; with nobody to write to it
// says why the list is empty instead.
TEST_F(PrayerEmail, ASentenceSaysWhatOkDoesAndAnEmptyListHowToGetAnAddress) {
    HVDPrayerEmailQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    auto* hint = dialog->findChild<QLabel*>("hintLabel");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->isVisible());
    auto* intro = dialog->findChild<QLabel*>("introLabel");
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->isVisible());
    EXPECT_TRUE(intro->wordWrap());
    EXPECT_EQ(intro->text().toStdString(),
              "Tick the people to send this to. Ok opens the e-mail, addressed to them, in your mail program.");
    dialog->cancel_pressed();
    // The first dialog has to be gone before the next open(), or shown() could still find it.
    ASSERT_TRUE(wait_closed());
    // Carl never had an address, so with these two emptied nobody is left to list.
    anna->set_email("");
    ben->set_email("");
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    // The labels belong to the new dialog, so they are looked up again; the earlier pointers came
    // from the closed one.
    hint = dialog->findChild<QLabel*>("hintLabel");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(dialog->findChild<QLabel*>("introLabel")->isVisible());
    EXPECT_EQ(hint->text().toStdString(),
              "Nobody has an e-mail address yet. Add one in a person's details to send this by e-mail.");
}

}  // namespace
