// The pictures of the settings dialog and of the application's own pages:
// the application page, a menu list, the about box, feedback and new features.
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibGui/qt/dialog/hvaboutboxqt.h"
#include "LibGui/qt/window/hvapppageitem.h"
#include "LibGui/qt/window/hvapppageqt.h"
#include "LibGui/qt/dialog/hvfeedbackqt.h"
#include "LibGui/qt/widget/hvmenulistqt.h"
#include "LibGui/qt/notify/hvnotifylistqt.h"
#include "LibGui/qt/help/hvreleasenoteqt.h"
#include "LibGui/qt/form/hvsettingsqt.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace hvshots {

namespace {

// A plain setting of the dialog's own tab, stored first so that the form
// shows a value.
struct Setting {
    // Name the value is stored under, and the same name that add_setting() is given, so the form
    // and the stored value meet through it.
    const char* key;
    const char* label;
    // Text for every kind of setting, as set_system_value() is given it, numbers and switches
    // included.
    const char* value;
    // Passed on unchanged to add_setting().
    int type;
};

// Labels join their words with "_", which the form shows as spaces.
const Setting kSettings[] = {{"DisplayName", "Your_Name", "Anna Berg", 0},
                             {"NumLastFiles", "Recent_Files", "5", 3},
                             {"AutoSave", "Auto_Save", "1", 2},
                             {"HomeLocation", "Home_Location", "51.5, -0.12", 7}};

// Grabs the same dialog twice, once on its opening tab and once on the tab at index 1, and saves
// the two pictures as one.
bool draw_settings(const std::string& folder) {
    // Declared before the dialog, which is given its address below, so that it is destroyed after
    // the dialog.
    HVNotifyListQt reminders;
    reminders.reset(true);
    add_reminder_kinds(reminders);
    std::unique_ptr<HVSettingsQt> settings(new HVSettingsQt(nullptr));
    settings->set_delete_on_close(false);
    for (const Setting& setting : kSettings) {
        // The parameters are a shared instance and nothing here puts the old values back, so these
        // stay set for whatever is drawn later in the same run.
        if (is_error(HVParam::instance()->set_system_value(setting.key, setting.value))) return false;
        settings->add_setting(setting.key, setting.label, setting.type);
    }
    if (is_error(settings->add_notify_settings(&reminders)) || is_error(settings->set_help_page("prayer_settings.html")))
        return false;
    settings->resize(420, 430);
    std::vector<QPixmap> tabs(2);
    if (!grab_dialog(settings.get(), tabs[0])) return false;
    // Switching the tab only queues part of the layout and painting work. Handling the events
    // first lets the new page settle, and without that the grab could catch it half laid out.
    settings->tab_widget()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    tabs[1] = settings->grab();
    return save_side_by_side(tabs, folder, "settings.png");
}

// The window's menu of reports, given to the application page and to the menu list.
void fill_reports(QMenu& menu) {
    // The ampersand marks the next letter as the keyboard shortcut and is not itself shown. The
    // actions are connected to nothing, since the menu serves only to be pictured; it mixes
    // entries with and without an icon around a separator.
    menu.addAction(QIcon(":/LibGui/images/32/Appointment.png"), "&Year Report");
    menu.addAction("&Answered Prayers");
    menu.addSeparator();
    menu.addAction(QIcon(":/LibGui/images/32/Export.png"), "&Export as CSV");
    menu.addAction(QIcon(":/LibGui/images/32/Email.png"), "&Send by Email");
}

bool draw_app_page(const std::string& folder, QMenu& reports, QWidget* window) {
    // The leading 1 in the slot text is the code that Qt's SLOT macro puts before a signature, so
    // these items name the window's show(). The last item has neither name nor slot and passes the
    // reports menu instead.
    const std::vector<HVAppPageItem> items = {
        HVAppPageItem("Prayer Types", "", window, "1show( )"), HVAppPageItem::separator(),
        HVAppPageItem("Quick Note", ":/LibGui/images/32/Jot.png", window, "1show( )"),
        HVAppPageItem("People", ":/LibGui/images/32/Person.png", window, "1show( )"),
        HVAppPageItem("", "", nullptr, "", nullptr, &reports)};
    // The window is the parent, yet the unique_ptr deletes the page first. A Qt child takes itself
    // off its parent when destroyed, so it is not deleted twice.
    std::unique_ptr<HVAppPageQt> page(new HVAppPageQt("1hide( )", items, nullptr, nullptr, "", window));
    page->set_delete_on_close(false);
    QPixmap picture;
    return grab_dialog(page.get(), picture) && save_picture(picture, folder, "application-page.png");
}

// Works from the same menu object as the application page, so a change in fill_reports() reaches
// both pictures.
bool draw_menu_list(const std::string& folder, QMenu& reports, QWidget* window) {
    std::unique_ptr<HVMenuListQt> list(new HVMenuListQt(&reports, window));
    list->set_delete_on_close(false);
    list->resize(300, 280);
    QPixmap picture;
    return grab_dialog(list.get(), picture) && save_picture(picture, folder, "menu-list.png");
}

bool draw_about(const std::string& folder, QWidget* window) {
    std::unique_ptr<HVAboutBoxQt> about(new HVAboutBoxQt(window));
    about->set_delete_on_close(false);
    QPixmap picture;
    return grab_dialog(about.get(), picture) && save_picture(picture, folder, "about-box.png");
}

bool draw_feedback_and_notes(const std::string& folder, QWidget* window) {
    std::unique_ptr<HVFeedbackQt> feedback(new HVFeedbackQt(window));
    feedback->set_delete_on_close(false);
    feedback->set_up(false);
    std::unique_ptr<HVReleaseNoteQt> notes(new HVReleaseNoteQt(window));
    notes->set_delete_on_close(false);
    notes->set_up(false);
    notes->resize(480, 420);
    // Sized in advance, because each grab below writes into its own place. The && chain runs from
    // left to right, so both places are filled before the pictures are joined, and nothing is
    // saved if either grab fails.
    std::vector<QPixmap> pictures(2);
    return grab_dialog(feedback.get(), pictures[0]) && grab_dialog(notes.get(), pictures[1]) &&
           save_side_by_side(pictures, folder, "feedback-and-notes.png");
}

}  // namespace

bool draw_forms(const std::string& folder) {
    if (!draw_settings(folder)) return false;
    // The window the pages belong to; they stand on their own over it.
    QWidget window;
    // Lives until this function returns, which covers the page and the list that are handed the
    // menu.
    QMenu reports("&Reports");
    fill_reports(reports);
    // The order matters only for failure: the first picture that cannot be made ends the chain and
    // the later ones are not tried.
    return draw_app_page(folder, reports, &window) && draw_menu_list(folder, reports, &window) &&
           draw_about(folder, &window) && draw_feedback_and_notes(folder, &window);
}

}  // namespace hvshots
