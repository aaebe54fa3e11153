// The "Preferences" dialog: its tabs and pages, the plain settings entries, Ok and the pages'
// failures.
#include "LibCore/application/hvhelp.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/notify/hvnotifysettingsqt.h"
#include "LibGui/qt/tests/settingsdialogtestsupport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using hvguitest::ModalAnswerer;
using hvguitest::RecordingPage;
using hvguitest::SettingsDialogTest;

namespace {

// Takes a preferences dialog through whole sequences: entries and pages are added, a refresh turns
// entries into form items and draws the pages, and Ok or Cancel ends a modal run. The recording
// pages share one log with the fixture, so the order in which they are applied can be compared as
// a list. The fixture owns the dialog until a modal run, after which it gives up its pointer and
// only the store and the log can still be checked.
class SettingsDialog : public SettingsDialogTest {
protected:
    SettingsDialog() : m_dialog(new HVSettingsQt(nullptr)) {}
    // Deleting null does nothing, so this also holds after run_and_release. The dialog goes here,
    // before the members do, so the log outlives the pages that point to it.
    ~SettingsDialog() override { delete m_dialog; }
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a function
    // with a result cannot do.
    RecordingPage* add_page(const std::string& name) {
        auto* page = new RecordingPage(name, &m_log, m_dialog);
        EXPECT_EQ(m_dialog->add_form(page, name), HVErrC_ok);
        return page;
    }
    HVFormItemQt* item(const std::string& label) const { return m_dialog->form()->find_item(label); }
    // The dialog closes itself: the test lets go of it.
    int run_and_release(std::vector<ModalAnswerer::Answer> answers) {
        // The result is kept so that the member can be cleared before returning; the destructor
        // then leaves the dialog alone.
        const int result = run(m_dialog, std::move(answers));
        m_dialog = nullptr;
        return result;
    }
    HVSettingsQt* m_dialog;
    std::vector<std::string> m_log;
};

}  // namespace

// Object names matter beyond lookups: the tab's style sheet selects QWidget#settingsTab, so a
// renamed tab would lose its white background.
TEST_F(SettingsDialog, TheLayoutHasItsNamesAndLooks) {
    EXPECT_EQ(m_dialog->objectName(), QString("HVSettingsQt"));
    EXPECT_EQ(m_dialog->windowTitle(), QString("Preferences"));
    EXPECT_EQ(m_dialog->size(), QSize(320, 430));
    EXPECT_EQ(m_dialog->styleSheet(), QString("QDialog\n{\nbackground: white\n}"));
    ASSERT_NE(m_dialog->findChild<QVBoxLayout*>("verticalLayout"), nullptr);
    EXPECT_EQ(m_dialog->findChild<QVBoxLayout*>("verticalLayout")->contentsMargins(), QMargins(0, 0, 0, 0));
    ASSERT_NE(m_dialog->findChild<HVButtonBoxQt*>("mButtonBox"), nullptr);
    EXPECT_EQ(m_dialog->button_box()->objectName(), QString("buttonBox"));
    // There are two boxes: the one named buttonBox, which button_box() returns, and the child
    // mButtonBox that it is linked to.
    EXPECT_EQ(m_dialog->button_box()->linked_box(), m_dialog->findChild<HVButtonBoxQt*>("mButtonBox"));
    QTabWidget* tabs = m_dialog->tab_widget();
    EXPECT_EQ(tabs->objectName(), QString("tabWidget"));
    EXPECT_EQ(tabs->iconSize(), QSize(24, 24));
    // Qt then hides the tab bar while there are fewer than two tabs, which the page tests below
    // rely on.
    EXPECT_TRUE(tabs->tabBarAutoHide());
    EXPECT_FALSE(tabs->documentMode());
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->widget(0), m_dialog->settings_tab());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(tabs->tabText(0).isEmpty());
    EXPECT_EQ(m_dialog->settings_tab()->objectName(), QString("settingsTab"));
    EXPECT_EQ(m_dialog->settings_tab()->styleSheet(), QString("QWidget#settingsTab\n{\nbackground: white\n}"));
    ASSERT_NE(m_dialog->settings_tab()->findChild<QGridLayout*>("gridLayout_2"), nullptr);
    EXPECT_EQ(m_dialog->form()->objectName(), QString("form"));
    EXPECT_EQ(m_dialog->form()->styleSheet(), QString("QForm\n{\nbackground: white;\n}"));
    EXPECT_NE(button(m_dialog, "Ok"), nullptr);
    EXPECT_NE(button(m_dialog, "Cancel"), nullptr);
}

// Without plain entries update_display takes the generated tab out, which leaves the page alone at
// index 0.
TEST_F(SettingsDialog, WithoutEntriesTheGeneratedTabGoesAndOnePageHidesTheTabBar) {
    RecordingPage* page = add_page("Prayer");
    ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    ASSERT_EQ(m_dialog->tab_widget()->count(), 1);
    EXPECT_EQ(m_dialog->tab_widget()->widget(0), page);
    EXPECT_EQ(page->displays, 1);
    m_dialog->show();
    // A child of a hidden window is never visible, so without showing the dialog the check below
    // would pass and prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog));
    EXPECT_FALSE(m_dialog->tab_widget()->tabBar()->isVisible());
}

// The dialog draws itself again a moment after it opens and when it is
// refreshed; a page fills from the records at its first drawing only, so what
// the user changed on it stays until Ok.
TEST_F(SettingsDialog, EachPageIsDrawnOnceAndALaterPageAtTheNextDrawing) {
    // The first page goes through four drawings and the second, added after two of them, through
    // the last two; both still count one display.
    RecordingPage* first = add_page("first");
    ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    ASSERT_EQ(m_dialog->update_display_all(true), HVErrC_ok);
    RecordingPage* second = add_page("second");
    ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    EXPECT_EQ(first->displays, 1);
    EXPECT_EQ(second->displays, 1);
}

// One entry is enough to keep the generated tab at index 0. With the page that makes two tabs, so
// the bar shows.
TEST_F(SettingsDialog, WithEntriesTheGeneratedTabStaysFirst) {
    m_dialog->add_setting("AutoSave", "Auto_Save", 2);
    add_page("Prayer");
    ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    ASSERT_EQ(m_dialog->tab_widget()->count(), 2);
    EXPECT_EQ(m_dialog->tab_widget()->widget(0), m_dialog->settings_tab());
    EXPECT_EQ(m_dialog->form()->count(), 1);
    m_dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog));
    EXPECT_TRUE(m_dialog->tab_widget()->tabBar()->isVisible());
}

// A ":/" resource path becomes an icon without a title, the other texts become the title as they
// stand. "a.png" shows that a picture's file ending alone does not make an icon.
TEST_F(SettingsDialog, ATabShowsAResourceIconOrATitle) {
    struct Case {
        const char* text;
        bool icon;
        const char* title;
    } cases[] = {{":/LibGui/images/32/Clock.png", true, ""}, {"Locale", false, "Locale"}, {"a.png", false, "a.png"}};
    for (const Case& c : cases) {
        auto* page = new RecordingPage(c.text, &m_log, m_dialog);
        ASSERT_EQ(m_dialog->add_form(page, c.text), HVErrC_ok);
        // Asked for by page: no refresh has run, so the generated tab still takes an index of its
        // own.
        const int tab = m_dialog->tab_widget()->indexOf(page);
        EXPECT_EQ(m_dialog->tab_widget()->tabText(tab), QString(c.title)) << c.text;
        EXPECT_EQ(!m_dialog->tab_widget()->tabIcon(tab).isNull(), c.icon) << c.text;
    }
    EXPECT_EQ(m_dialog->page_count(), 3);
}

// A refused page changes nothing: page_count stays 0 and the one tab left is the generated one,
// which page_count leaves out.
TEST_F(SettingsDialog, ANullPageIsRefused) {
    HVErrorSilence silence;
    EXPECT_NE(m_dialog->add_form(nullptr, "x"), HVErrC_ok);
    EXPECT_EQ(silence.latest_message(), "Assertion Failed: nentry != nullptr");
    EXPECT_EQ(m_dialog->page_count(), 0);
    EXPECT_EQ(m_dialog->tab_widget()->count(), 1);
}

// The dialog makes this page itself, so the test gets at it through page(0) and a cast, which
// gives null for a page of another type.
TEST_F(SettingsDialog, TheNotificationPageIsAddedWithTheWarningIcon) {
    ASSERT_EQ(m_dialog->add_notify_settings(nullptr), HVErrC_ok);
    ASSERT_EQ(m_dialog->page_count(), 1);
    auto* page = dynamic_cast<HVNotifySettingsQt*>(m_dialog->page(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->settings_parent(), m_dialog);
    const int tab = m_dialog->tab_widget()->indexOf(page);
    EXPECT_TRUE(m_dialog->tab_widget()->tabText(tab).isEmpty());
    EXPECT_FALSE(m_dialog->tab_widget()->tabIcon(tab).isNull());
}

// A change is matched to entries by label and not by position. Three entries give three items, but
// the edit of the first "Name" item reaches entries 0 and 1, while "Other" stays empty.
TEST_F(SettingsDialog, TwoEntriesWithOneLabelBothTakeAChange) {
    m_dialog->add_setting("First", "Name", 1);
    m_dialog->add_setting("Second", "Name", 1);
    m_dialog->add_setting("Other", "Other", 1);
    ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    ASSERT_EQ(m_dialog->form()->count(), 3);
    // The entries take the new text at once; Ok is not needed for that.
    m_dialog->form()->item(0)->line_edit()->setText("Bea");
    EXPECT_EQ(m_dialog->entry(0)->value(), "Bea");
    EXPECT_EQ(m_dialog->entry(1)->value(), "Bea");
    EXPECT_EQ(m_dialog->entry(2)->value(), "");
}

// add_setting reads the store, so a value has to be stored before the entry is added. "Later"
// comes too late and the entry keeps "Hello".
TEST_F(SettingsDialog, EntriesReadTheStoreWhenAdded) {
    store("Greeting", "Hello");
    m_dialog->add_setting("Greeting", "Greeting", 1);
    store("Greeting", "Later");
    ASSERT_EQ(m_dialog->entry_count(), 1);
    EXPECT_EQ(m_dialog->entry(0)->key(), "Greeting");
    EXPECT_EQ(m_dialog->entry(0)->value(), "Hello");
    EXPECT_EQ(m_dialog->entry(0)->type(), 1);
    EXPECT_TRUE(m_dialog->entry(0)->choices().empty());
}

// A number (type 3) without a value shows 0, and types 2 and 4 show an unticked box. Type 12 gets
// no item, so four entries make three items and the lookup of "Odd" finds null.
TEST_F(SettingsDialog, EmptyValuesStartAtZeroAndUnticked) {
    m_dialog->add_setting("Count", "Count", 3);
    m_dialog->add_setting("Flag", "Flag", 2);
    m_dialog->add_setting("Real", "Real", 4);
    m_dialog->add_setting("Odd", "Odd", 12);
    ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    EXPECT_EQ(m_dialog->form()->count(), 3);
    EXPECT_EQ(item("Count")->line_edit()->text(), QString("0"));
    EXPECT_FALSE(item("Flag")->check_box()->isChecked());
    EXPECT_FALSE(item("Real")->check_box()->isChecked());
    EXPECT_EQ(item("Odd"), nullptr);
}

// Two entries and one item: a refresh cannot tell from equal counts that its items are already
// made. The second one must leave the same object in place, or what the user typed into it would
// be lost.
TEST_F(SettingsDialog, AnEntryWithoutItemDoesNotMakeLaterRefreshesAddItemsAgain) {
    m_dialog->add_setting("Count", "Count", 3);
    m_dialog->add_setting("Odd", "Odd", 12);
    ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    HVFormItemQt* first = item("Count");
    ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    EXPECT_EQ(m_dialog->form()->count(), 1);
    EXPECT_EQ(item("Count"), first);
}

// The second refresh makes an item for B alone and puts it after A, so the items keep the order in
// which the entries were added.
TEST_F(SettingsDialog, EntriesAddedAfterARefreshGetTheirItemsOnce) {
    m_dialog->add_setting("A", "A", 1);
    ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    m_dialog->add_setting("B", "B", 1);
    ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    ASSERT_EQ(m_dialog->form()->count(), 2);
    EXPECT_EQ(m_dialog->form()->item(0)->label(), "A");
    EXPECT_EQ(m_dialog->form()->item(1)->label(), "B");
}

// The type decides how a text is shown: "1" ticks a box of type 2, and "0.5" ticks one of type 4,
// so a tick does not need exactly 1. Types 0 and 8 show the text as it is.
TEST_F(SettingsDialog, StoredValuesFillTheirItems) {
    store("Flag", "1");
    store("Real", "0.5");
    store("Name", "Anna");
    store("Path", "/tmp/x");
    m_dialog->add_setting("Flag", "Flag", 2);
    m_dialog->add_setting("Real", "Real", 4);
    m_dialog->add_setting("Name", "Name", 0);
    m_dialog->add_setting("Path", "Path", 8);
    ASSERT_EQ(m_dialog->update_display(), HVErrC_ok);
    EXPECT_TRUE(item("Flag")->check_box()->isChecked());
    EXPECT_TRUE(item("Real")->check_box()->isChecked());
    EXPECT_EQ(item("Name")->line_edit()->text(), QString("Anna"));
    EXPECT_EQ(item("Path")->data_type(), HVFormItemQt::TypeFile);
    EXPECT_EQ(item("Path")->line_edit()->text(), QString("/tmp/x"));
    EXPECT_NE(item("Path")->browse_button(), nullptr);
}

// Entries are written whether changed or not: "Unset" had no stored value and still gets a line
// with nothing after the equals sign. The pages are applied in the order they were added.
TEST_F(SettingsDialog, OkWritesEveryEntryThenAppliesThePagesAndCloses) {
    store("Greeting", "Hello");
    m_dialog->add_setting("Greeting", "Greeting", 1);
    m_dialog->add_setting("Unset", "Unset", 1);
    add_page("first");
    add_page("second");
    EXPECT_EQ(run_and_release({press("Ok")}), HVErrC_ok);
    EXPECT_TRUE(has_line("Greeting=Hello"));
    EXPECT_TRUE(has_line("Unset="));
    EXPECT_EQ(m_log, (std::vector<std::string>{"first apply", "second apply"}));
}

// The warning stops Ok at the failing page, so "third" is missing from the log. What was done by
// then is not undone: "Greeting=" is written and "first" applied. Cancel then has to end the run,
// which is why the result is that of a cancelled dialog.
TEST_F(SettingsDialog, APageFailingWithAWarningStopsOkAndKeepsTheDialogOpen) {
    hvguitest::RecordedDialogs shown;
    m_dialog->add_setting("Greeting", "Greeting", 1);
    add_page("first");
    RecordingPage* failing = add_page("second");
    add_page("third");
    // The report is made when the page is applied and not here, so the warning arises in the
    // middle of Ok.
    failing->applyStatus = [] { return report_warning(HVErrC_Assert, HV_LOCATION, "%s", "Check the times"); };
    // These checks run inside the modal loop, while the dialog is still there to be asked.
    EXPECT_EQ(run_and_release({[&](QWidget* modal) {
                                   button(qobject_cast<HVSettingsQt*>(modal), "Ok")->click();
                                   EXPECT_TRUE(modal->isVisible());
                                   EXPECT_EQ(m_log, (std::vector<std::string>{"first apply", "second apply"}));
                                   EXPECT_TRUE(has_line("Greeting="));
                                   button(qobject_cast<HVSettingsQt*>(modal), "Cancel")->click();
                               }}),
              HVErrC_okCancel);
    ASSERT_EQ(hvguitest::RecordedDialogs::shown().size(), 1u);
    // report_warning gives severity 2, which stops Ok; severity 1 in the next test does not.
    EXPECT_EQ(hvguitest::RecordedDialogs::shown()[0].severity(), 2);
}

// The message is shown once, yet the second page is applied too and the dialog ends with ok.
TEST_F(SettingsDialog, APageFailingWithSeverityOneIsShownAndOkGoesOn) {
    hvguitest::RecordedDialogs shown;
    RecordingPage* failing = add_page("first");
    add_page("second");
    failing->applyStatus = [] { return report_user_error(HVErrC_Assert, HV_LOCATION, "%s", "Noted"); };
    EXPECT_EQ(run_and_release({press("Ok")}), HVErrC_ok);
    EXPECT_EQ(m_log, (std::vector<std::string>{"first apply", "second apply"}));
    EXPECT_EQ(hvguitest::RecordedDialogs::shown().size(), 1u);
}

// The edit to "Bye" stays in the form. The store keeps "Hello", "Unset" gets no line, although Ok
// would have written an empty one, and no page is applied.
TEST_F(SettingsDialog, CancelWritesNothing) {
    store("Greeting", "Hello");
    m_dialog->add_setting("Greeting", "Greeting", 1);
    m_dialog->add_setting("Unset", "Unset", 1);
    add_page("first");
    EXPECT_EQ(run_and_release({[&](QWidget* modal) {
                                   auto* dialog = qobject_cast<HVSettingsQt*>(modal);
                                   dialog->form()->find_item("Greeting")->line_edit()->setText("Bye");
                                   button(dialog, "Cancel")->click();
                               }}),
              HVErrC_okCancel);
    EXPECT_EQ(value("Greeting"), "Hello");
    EXPECT_FALSE(has_line("Unset="));
    EXPECT_TRUE(m_log.empty());
}

namespace {

// Filled by record_help, a free function with no object to record into. The list lives as long as
// the process, so a test has to clear it first.
std::vector<std::string>& help_pages() {
    static std::vector<std::string> pages;
    return pages;
}

// Takes the viewer's place: it notes the page and reports success.
int record_help(const std::string& page, const std::string& /*home*/, QObject* /*parent*/) {
    help_pages().push_back(page);
    return HVErrC_ok;
}

}  // namespace

// Without a page help_pressed does not call the viewer. set_help_page also hands the name to the
// button box as its manual.
TEST_F(SettingsDialog, HelpOpensTheHelpPageOnlyWhenOneIsSet) {
    help_pages().clear();
    // The viewer is shared by the whole process, so the former one is kept and put back at the
    // end.
    HVHelp::Viewer former = HVHelp::set_viewer(&record_help);
    m_dialog->help_pressed();
    EXPECT_TRUE(help_pages().empty());
    EXPECT_EQ(m_dialog->set_help_page("prayer_settings.html"), HVErrC_ok);
    EXPECT_EQ(m_dialog->help_page(), "prayer_settings.html");
    EXPECT_EQ(m_dialog->button_box()->manual(), "prayer_settings.html");
    EXPECT_EQ(m_dialog->help_text(), "This dialog lets you edit the settings for the application.");
    m_dialog->help_pressed();
    ASSERT_EQ(help_pages().size(), 1u);
    EXPECT_NE(help_pages()[0].find("prayer_settings.html"), std::string::npos) << help_pages()[0];
    HVHelp::set_viewer(former);
}

// The page hands back the status set here, and update_display passes the failure on to its caller.
TEST_F(SettingsDialog, AFailingPageRefreshIsReturned) {
    RecordingPage* page = add_page("first");
    page->displayStatus = report_user_error(HVErrC_Assert, HV_LOCATION, "%s", "no");
    EXPECT_TRUE(is_error(m_dialog->update_display()));
    // The report left details in the shared error object, where a later test would find them.
    HVError::instance()->clear_details();
}

// The pages come first, each under its index, and the dialog's own part with its base class
// follows.
TEST_F(SettingsDialog, TheDumpListsThePagesAndTheDialogPart) {
    add_page("first");
    add_page("second");
    std::ostringstream out;
    m_dialog->dump(out, 0);
    const std::string text = out.str();
    // With 0 as the last position rfind can match at the beginning only, so this asks whether the
    // text starts that way.
    EXPECT_EQ(text.rfind("HVSettingsQt\n form[0]\n", 0), 0u) << text;
    EXPECT_NE(text.find(" form[1]\n"), std::string::npos);
    EXPECT_NE(text.find("HVSettingsFormQt"), std::string::npos);
    EXPECT_LT(text.find(" form[1]\n"), text.find("Base Class"));
}

TEST_F(SettingsDialog, ShowingTheSettingsPutsTheLabelsAboveTheFields) {
    m_dialog->add_setting("Name", "Name", 1);
    EXPECT_EQ(run_and_release({[](QWidget* modal) {
                  auto* dialog = qobject_cast<HVSettingsQt*>(modal);
                  // Read during the run, since the dialog cannot be used once it has closed.
                  EXPECT_EQ(dialog->form()->layout_mode(), 1);
                  EXPECT_EQ(dialog->form()->columns(), 1);
                  button(dialog, "Cancel")->click();
              }}),
              HVErrC_okCancel);
}
