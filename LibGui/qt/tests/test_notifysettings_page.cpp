// The reminder settings page: a row per scheme, the stored responses and the tray choice.
#include "LibGui/base/hvnotifyscheme.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/notify/hvnotifylistqt.h"
#include "LibGui/qt/notify/hvnotifysettingsqt.h"
#include "LibGui/qt/form/hvsettingsqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/notifylistqttestsupport.h"
#include "LibGui/qt/tests/settingsdialogtestsupport.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <sstream>

using hvguitest::RecordingNotifier;
using hvguitest::RecordingTray;

namespace {

// Each test sets up a list with schemes, lets update_display build the page from it, changes the
// combo boxes or the tray box, and calls apply_settings. The result is checked twice, in the
// list's own state and in the lines of the settings file. The page holds no schemes itself but
// works on the list it was given, so schemes and tray state must be in place before
// update_display.
class NotifyPage : public hvguitest::SettingsDialogTest {
protected:
    NotifyPage() : m_tray(new RecordingTray), m_page(nullptr) {
        m_list.reset(true);
        // The list takes ownership of the tray; m_tray stays as a plain pointer for the tests and
        // is valid as long as the list keeps this port.
        m_list.set_tray_port(std::unique_ptr<HVTrayPortQt>(m_tray));
        m_page.set_notify_list(&m_list);
    }
    // The list with its own tray icon (as the database window sets it up) or without.
    void set_up(bool trayIcon) {
        ASSERT_EQ(m_list.set_up(new HVTreeWidgetQt(&m_window), &m_window,
                                trayIcon ? ":/LibGui/images/32/Warning.png" : ""),
                  HVErrC_ok);
    }
    void add_scheme(int id, const std::string& name, int response, bool hasList) {
        ASSERT_EQ(m_list.add_scheme(new HVNotifyScheme(id, name, response, "", hasList, HVColour(1, 2, 3, 100))),
                  HVErrC_ok);
    }
    // Column 0 holds the scheme's name and column 1 its combo box as an item widget. The result is
    // null for a row that does not exist or has no such box.
    HVComboBoxQt* combo(int row) const {
        QTreeWidgetItem* item = m_page.scheme_list()->topLevelItem(row);
        return item ? qobject_cast<HVComboBoxQt*>(m_page.scheme_list()->itemWidget(item, 1)) : nullptr;
    }
    static std::vector<std::string> entries(HVComboBoxQt* box) {
        std::vector<std::string> texts;
        for (int i = 0; i < box->count(); ++i) texts.push_back(box->itemText(i).toStdString());
        return texts;
    }
    // A text that the box does not offer gives index -1 and leaves nothing chosen, so the wording
    // must match an entry exactly.
    static void choose(HVComboBoxQt* box, const char* text) { box->setCurrentIndex(box->findText(text)); }

    // Members are destroyed in reverse order, so the page goes before the list it points to, and
    // the list before the window that holds its tree widget.
    RecordingNotifier m_notifier;
    QWidget m_window;
    RecordingTray* m_tray;
    HVNotifyListQt m_list;
    HVNotifySettingsQt m_page;
};

}  // namespace

TEST_F(NotifyPage, ThePageHasItsWidgets) {
    EXPECT_EQ(m_page.objectName(), QString("HVNotifySettingsQt"));
    EXPECT_EQ(m_page.size(), QSize(400, 300));
    EXPECT_EQ(m_page.windowTitle(), QString("Form"));
    ASSERT_NE(m_page.findChild<QVBoxLayout*>("verticalLayout"), nullptr);
    EXPECT_EQ(m_page.scheme_list()->objectName(), QString("schemeList"));
    EXPECT_EQ(m_page.scheme_list()->columnCount(), 2);
    EXPECT_TRUE(m_page.scheme_list()->header()->isHidden());
    // The header is hidden, so the user does not see these column texts.
    EXPECT_EQ(m_page.scheme_list()->headerItem()->text(0), QString("1"));
    EXPECT_EQ(m_page.scheme_list()->headerItem()->text(1), QString("2"));
    EXPECT_EQ(m_page.system_tray_check()->objectName(), QString("systemTrayCheck"));
    EXPECT_EQ(m_page.system_tray_check()->text(), QString("Show system tray icon"));
    EXPECT_EQ(m_page.notify_list(), &m_list);
}

TEST_F(NotifyPage, EachSchemeGetsARowWithItsChoices) {
    set_up(true);
    add_scheme(1, "Prayer", 100, true);
    add_scheme(2, "Birthday", 20, false);
    ASSERT_EQ(m_page.update_display(), HVErrC_ok);
    ASSERT_EQ(m_page.scheme_list()->topLevelItemCount(), 2);
    EXPECT_EQ(m_page.scheme_list()->topLevelItem(0)->text(0), QString("Prayer"));
    EXPECT_EQ(m_page.scheme_list()->topLevelItem(1)->text(0), QString("Birthday"));
    ASSERT_NE(combo(0), nullptr);
    // From top to bottom the entries stand for the responses 100, 80, 40 and 20.
    EXPECT_EQ(entries(combo(0)), (std::vector<std::string>{"Show an alert dialog", "Pop up a warning message",
                                                           "Show in the notification list", "Don't show a warning"}));
    EXPECT_EQ(combo(0)->currentText(), QString("Show an alert dialog"));
    // Without a list of its own a scheme is not offered the list.
    EXPECT_EQ(entries(combo(1)),
              (std::vector<std::string>{"Show an alert dialog", "Pop up a warning message", "Don't show a warning"}));
    // With the list entry left out, response 20 sits at index 2 instead of 3, so the current entry
    // cannot be found by a fixed position.
    EXPECT_EQ(combo(1)->currentText(), QString("Don't show a warning"));
    // A second refresh rebuilds the rows instead of adding to them.
    ASSERT_EQ(m_page.update_display(), HVErrC_ok);
    EXPECT_EQ(m_page.scheme_list()->topLevelItemCount(), 2);
}

TEST_F(NotifyPage, WithoutTrayMessagesNoSchemeOffersAPopUp) {
    // Set before the page is filled, because the choices are decided when the rows are built.
    m_notifier.canShow = false;
    set_up(true);
    add_scheme(1, "Prayer", 40, true);
    ASSERT_EQ(m_page.update_display(), HVErrC_ok);
    EXPECT_EQ(entries(combo(0)), (std::vector<std::string>{"Show an alert dialog", "Show in the notification list",
                                                           "Don't show a warning"}));
    // Without the pop-up entry, response 40 moves from index 2 to 1 and must still be the one
    // selected.
    EXPECT_EQ(combo(0)->currentText(), QString("Show in the notification list"));
}

TEST_F(NotifyPage, AChosenResponseIsStoredUnderTheSchemesKey) {
    set_up(true);
    add_scheme(3, "Prayer", 100, true);
    add_scheme(4, "Birthday", 100, true);
    ASSERT_EQ(m_page.update_display(), HVErrC_ok);
    choose(combo(0), "Don't show a warning");
    choose(combo(1), "Pop up a warning message");
    ASSERT_EQ(m_page.apply_settings(), HVErrC_ok);
    // Applying changes the schemes in the list at once, so the next refresh follows the new
    // responses.
    EXPECT_EQ(m_list.scheme_at(0)->response(), 20);
    EXPECT_EQ(m_list.scheme_at(1)->response(), 80);
    // The key is built from the scheme's id and not from its row: ids 3 and 4 stand in rows 0 and
    // 1.
    EXPECT_TRUE(has_line("NotifyScheme3=20"));
    EXPECT_TRUE(has_line("NotifyScheme4=80"));
}

TEST_F(NotifyPage, WithATrayAndAnIconTheBoxFollowsTheFlag) {
    set_up(true);
    add_scheme(1, "Prayer", 100, true);
    m_list.set_use_tray(true);
    ASSERT_EQ(m_page.update_display(), HVErrC_ok);
    // The page is not shown in this test, so isVisible would be false in any case; isHidden tells
    // whether the box itself was hidden.
    EXPECT_FALSE(m_page.system_tray_check()->isHidden());
    EXPECT_TRUE(m_page.system_tray_check()->isChecked());
    // The box starts checked from the list's flag, so one click turns it off and 0 is what gets
    // stored.
    m_page.system_tray_check()->click();
    ASSERT_EQ(m_page.apply_settings(), HVErrC_ok);
    EXPECT_FALSE(m_list.use_tray());
    EXPECT_TRUE(has_line("UseSystemTray=0"));
}

// A box the user never saw changes nothing: the flag stays as it was.
TEST_F(NotifyPage, WithATrayButNoIconTheBoxIsHiddenAndTheFlagKept) {
    set_up(false);
    add_scheme(1, "Prayer", 100, true);
    m_list.set_use_tray(true);
    ASSERT_EQ(m_page.update_display(), HVErrC_ok);
    EXPECT_TRUE(m_page.system_tray_check()->isHidden());
    ASSERT_EQ(m_page.apply_settings(), HVErrC_ok);
    EXPECT_TRUE(m_list.use_tray());
    // The line is still written, with the list's flag and not the state of the hidden box.
    EXPECT_TRUE(has_line("UseSystemTray=1"));
}

TEST_F(NotifyPage, WithoutATrayTheFlagIsKeptButStillWritten) {
    // The list does get an icon here, so the missing tray alone is what hides the box.
    m_tray->isAvailable = false;
    set_up(true);
    add_scheme(1, "Prayer", 100, true);
    m_list.set_use_tray(true);
    ASSERT_EQ(m_page.update_display(), HVErrC_ok);
    EXPECT_TRUE(m_page.system_tray_check()->isHidden());
    ASSERT_EQ(m_page.apply_settings(), HVErrC_ok);
    EXPECT_TRUE(m_list.use_tray());
    EXPECT_TRUE(has_line("UseSystemTray=1"));
}

TEST_F(NotifyPage, WithoutAListThePageIsEmptyAndChangesNothing) {
    // A separate page without a list, since the fixture's page has already been given one.
    HVNotifySettingsQt page(nullptr);
    EXPECT_EQ(page.update_display(), HVErrC_ok);
    EXPECT_EQ(page.scheme_list()->topLevelItemCount(), 0);
    EXPECT_EQ(page.apply_settings(), HVErrC_ok);
    // Not even the tray line is written, unlike the cases with a hidden box, because there is no
    // list to take a flag from.
    EXPECT_TRUE(file_lines().empty());
}

TEST_F(NotifyPage, OkInTheSettingsDialogStoresTheNotificationChoices) {
    set_up(true);
    add_scheme(3, "Prayer", 100, true);
    auto* dialog = new HVSettingsQt(nullptr);
    ASSERT_EQ(dialog->add_notify_settings(&m_list), HVErrC_ok);
    // The function runs while the dialog is open, so it works on the page as the user would and
    // has to end by closing the dialog.
    EXPECT_EQ(run(dialog, {[](QWidget* modal) {
                  auto* d = qobject_cast<HVSettingsQt*>(modal);
                  ASSERT_NE(d, nullptr);
                  // The generated tab went: the notification page is the only one.
                  ASSERT_EQ(d->tab_widget()->count(), 1);
                  auto* page = dynamic_cast<HVNotifySettingsQt*>(d->tab_widget()->widget(0));
                  ASSERT_NE(page, nullptr);
                  QTreeWidgetItem* row = page->scheme_list()->topLevelItem(0);
                  ASSERT_NE(row, nullptr);
                  // The fixture's combo helper reads m_page, but the dialog has a page of its own,
                  // so its box is looked up here.
                  auto* box = qobject_cast<HVComboBoxQt*>(page->scheme_list()->itemWidget(row, 1));
                  ASSERT_NE(box, nullptr);
                  box->setCurrentIndex(box->findText("Don't show a warning"));
                  // Ok both closes the dialog and applies its page; the test makes no call to
                  // apply_settings.
                  button(d, "Ok")->click();
              }}),
              HVErrC_ok);
    EXPECT_TRUE(has_line("NotifyScheme3=20"));
}

TEST_F(NotifyPage, TheDumpHeadsItsSettingsPart) {
    std::ostringstream out;
    m_page.dump(out, 0);
    // The page adds no values of its own to the dump: its name comes first, then the base class,
    // indented by four.
    EXPECT_EQ(out.str(), "HVNotifySettingsQt\n Base Class\n    HVSettingsFormQt\n") << out.str();
}
