// The pictures of the framework's shared dialogs, bars and panels.
#include "LibCore/application/hvhelp.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/textstr/hvtagvalue.h"
#include "LibGui/base/data/hvcolour.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibGui/base/hvnotifyscheme.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdetailsqt.h"
#include "LibGui/qt/dialog/hverrorqt.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/help/hvhelpviewerqt.h"
#include "LibGui/qt/dialog/hvmessagebox.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/notify/hvnotifybarqt.h"
#include "LibGui/qt/notify/hvnotifydialogqt.h"
#include "LibGui/qt/notify/hvnotifylistqt.h"
#include "LibGui/qt/notify/hvnotifypopupqt.h"
#include "LibGui/qt/help/hvpageintroqt.h"
#include "LibGui/qt/dialog/hvselectboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <iostream>
#include <memory>

namespace hvshots {

namespace {

// A failure as the error dialog shows one, kept off the error stream.
HVErrDetails sample_failure() {
    // The stream is off only while the sample is reported. Severities 1 to 4 are then set to
    // std::cerr, so that real failures in later pictures are printed.
    HVError::instance()->set_stream(nullptr, 5);
    report_warning(HVErrC_FileInvalid, HV_LOCATION, "Could not read %s", "Family prayers.hvprayer");
    // Copied by value before clear_details, since the pointer refers to details that the instance
    // holds.
    HVErrDetails detail = *HVError::instance()->current_detail();
    HVError::instance()->clear_details();
    for (int severity = 1; severity <= 4; ++severity) HVError::instance()->set_stream(&std::cerr, severity);
    return detail;
}

// Draws the widget as it is now, once it is shown.
bool grab_shown(QWidget* widget, QPixmap& picture) {
    if (!shown_and_exposed(widget)) return false;
    // Lets pending layout and paint events run first, so that the grab shows the widget in its
    // settled state. When the widget is not exposed, the picture is left as it was.
    QCoreApplication::processEvents();
    picture = widget->grab();
    return true;
}

// Looks the button up by its object name and presses it as the user would, then lets the dialog
// react before it is grabbed. The dialog keeps the state the press left, so calls in a row build
// on each other. Without such a button the name is printed, the picture stays untouched and the
// result is false.
bool click_and_grab(QWidget* dialog, const char* button, QPixmap& picture) {
    auto* pressed = dialog->findChild<QPushButton*>(button);
    if (pressed == nullptr) {
        std::fprintf(stderr, "The dialog has no %s.\n", button);
        return false;
    }
    pressed->click();
    QCoreApplication::processEvents();
    picture = dialog->grab();
    return true;
}

// The top-level widget of that class, once one is shown.
template <class Widget>
Widget* shown_widget() {
    // Found by search because the code that opens the window does not hand it back. The loop does
    // not stop at a match, so with several visible windows of the class the last in Qt's list is
    // taken. When the wait ends with none, the result is null and the class name is printed.
    Widget* found = nullptr;
    wait_until([&found] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* match = qobject_cast<Widget*>(w); match && match->isVisible()) found = match;
        return found != nullptr;
    });
    if (found == nullptr) std::fprintf(stderr, "The %s was never shown.\n", Widget::staticMetaObject.className());
    return found;
}

}  // namespace

bool draw_messages(const std::string& folder) {
    std::unique_ptr<HVMessageBoxQt> box(new HVMessageBoxQt(
        HVIdList(), "", "Delete prayers", "Delete the three selected prayers?",
        "Their answers and reminders go with them.", HVMessageBox::ButtonYes, HVMessageBox::ButtonNo,
        HVMessageBox::ButtonCancel, HVMessageBox::ButtonAll,
        HVMessageBoxQt::standard_icon(QStyle::SP_MessageBoxQuestion), nullptr));
    QPixmap question;
    if (!grab_shown(box.get(), question) || !save_picture(question, folder, "message-box.png")) return false;
    std::unique_ptr<HVErrorQt> error(new HVErrorQt(sample_failure(), 5, nullptr));
    // The unique_ptr owns the dialog, so closing it must not delete it as well.
    error->set_delete_on_close(false);
    error->update_display();
    // The three views are the dialog as it opens, then after the details button, then after the
    // report button. The presses add up: the last view is taken with both buttons pressed.
    std::vector<QPixmap> views(3);
    return grab_shown(error.get(), views[0]) && click_and_grab(error.get(), "detailsButton", views[1]) &&
           click_and_grab(error.get(), "reportButton", views[2]) &&
           save_side_by_side(views, folder, "error-dialog.png");
}

// Takes three pictures in turn: a tour opened on a form, the manual viewer, and a guide panel in a
// plain host widget. The form and the viewer are each destroyed before the next step, so that only
// the window being drawn is left from this function. The first step that fails returns false, and
// the unique_ptrs clean up whatever is still open.
bool draw_help(const std::string& folder) {
    std::unique_ptr<HVDialogQt> form(controls_dialog());
    form->set_delete_on_close(false);
    form->resize(560, 620);
    QPixmap tour;
    // The form has to be on screen before the tour opens on it. The picture is then taken of the
    // form, not of the tour alone.
    if (!shown_and_exposed(form.get()) || is_error(HVPageIntroQt::open(form.get(), "")) ||
        !grab_shown(form.get(), tour) || !save_picture(tour, folder, "quick-tour.png"))
        return false;
    form.reset();
    if (is_error(HVHelp::instance()->show("prayer_list.html", nullptr))) return false;
    // show() returns only an error code, so the viewer is looked for among the top-level widgets.
    // From here the unique_ptr owns it, and the reset below deletes it.
    std::unique_ptr<HVHelpViewerQt> viewer(shown_widget<HVHelpViewerQt>());
    if (!viewer) return false;
    viewer->resize(760, 560);
    // Calls the handler of the search directly, so the viewer is drawn in the state that a press
    // leaves.
    viewer->search_pressed();
    QPixmap manual;
    if (!grab_shown(viewer.get(), manual) || !save_picture(manual, folder, "manual-viewer.png")) return false;
    viewer.reset();
    // The host is on the stack and is the parent of the layout and the guide, so both go with it
    // on return.
    QWidget host;
    host.resize(520, 360);
    auto* layout = new QVBoxLayout(&host);
    auto* guide = new HVGuideFormQt(&host);
    layout->addWidget(guide);
    QPixmap panel;
    return !is_error(guide->set_page("prayer_welcome.html", true)) && grab_shown(&host, panel) &&
           save_picture(panel, folder, "guide-panel.png");
}

namespace {

bool draw_notify_bar(const std::string& folder) {
    QWidget window;
    window.resize(520, 100);
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new HVNotifyBarQt(&window);
    layout->addWidget(bar);
    layout->addStretch(1);
    HVTreeWidgetQt* list = bar->notify_list();
    // Items are added between begin_fill and end_fill, and the list is complete before the window
    // is first shown.
    list->begin_fill();
    list->add_item(HVId(1, 0, 0), "Pray for the family (today)");
    list->add_item(HVId(2, 0, 0), "Friends abroad (tomorrow)");
    list->add_item(HVId(3, 0, 0), "Church leaders (Friday)");
    list->end_fill();
    // Expanded, the bar shows every reminder.
    bar->collapsed();
    if (!shown_and_exposed(&window)) return false;
    // Redrawn once the window is exposed, when the bar has the width that the layout gives it.
    bar->update_display();
    QPixmap strip;
    return grab_shown(&window, strip) && save_picture(strip, folder, "notification-bar.png");
}

// A list in multiple selection: the tick column, a few rows ticked, and the
// selection buttons in the bar above it.
bool draw_tick_list(const std::string& folder) {
    QWidget window;
    window.resize(420, 250);
    auto* layout = new QVBoxLayout(&window);
    auto* buttons = new HVButtonBoxQt(&window);
    layout->addWidget(buttons);
    auto* list = new HVTreeWidgetQt(&window);
    list->setColumnCount(3);
    list->setHeaderLabels({"", "Prayer", "Type"});
    layout->addWidget(list);
    // The buttons must be in place before multiselect_button() is clicked further down.
    if (is_error(list->add_selection_buttons(buttons))) return false;
    // Column 0 holds the ticks once multiple selection is on.
    list->set_mode(0, 0);
    // The tick column and the names follow their contents, the type takes the rest.
    list->m_columnSpec.add_column(true, false, 0, 10000);
    list->m_columnSpec.add_column(true, false, 0, 10000);
    list->m_columnSpec.add_column(false, true, 0, 10000);
    const char* const rows[][2] = {{"Morning prayer", "Daily"},  {"Family", "Daily"},
                                   {"Friends abroad", "Weekly"}, {"Church leaders", "Weekly"},
                                   {"Evening review", "Daily"},  {"Missions", "Monthly"}};
    list->begin_fill();
    // Ids start at 1 and the rows at 0, so id 1 takes rows[0], "Morning prayer". The empty first
    // text is for the tick column, which moves the name to column 1 and the type to column 2.
    for (int id = 1; id <= 6; ++id) list->add_item(HVId(id, -1, -1), "", rows[id - 1][0], rows[id - 1][1]);
    list->end_fill();
    if (!shown_and_exposed(&window)) return false;
    // As the user does: multiple selection on, then three rows ticked.
    list->multiselect_button()->click();
    // Rows count from zero, so 1, 2 and 4 tick Family, Friends abroad and Evening review. The
    // click handler is called directly with column 0, the tick column.
    for (int row : {1, 2, 4}) list->item_clicked(list->topLevelItem(row), 0);
    // Fitted again after the ticks, because the tick column only came into use with the click
    // above.
    list->fit_columns();
    QPixmap picture;
    return grab_shown(&window, picture) && save_picture(picture, folder, "tick-list.png");
}

}  // namespace

bool draw_choosers(const std::string& folder) {
    // The folder and its files are deleted when this goes out of scope, so it is declared before
    // the dialogs and outlives the file chooser that lists it.
    QTemporaryDir files;
    for (const char* name : {"Family.hvprayer", "Morning.hvprayer", "Friends abroad.hvprayer", "Notes.txt"}) {
        QFile file(QDir(files.path()).filePath(name));
        // Opening for writing creates the empty file, and QFile can set a file time only while the
        // file is open.
        file.open(QIODevice::WriteOnly);
        // A fixed time, so the picture is the same on every run.
        file.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(8, 30)), QFileDevice::FileModificationTime);
    }
    // The select box wants an object to go with its callback. This one lives until the function
    // returns, longer than the dialog's grab, and the callback ignores the choice.
    QObject receiver;
    std::vector<QPixmap> pictures(3);
    const bool chosen =
        grab_modal([&] { HVFileSelectQt::select_file_to_save("Save", files.path().toStdString(), "*", true, HVSlotQt(),
                                                             nullptr); },
                   pictures[0]) &&
        grab_modal([&] { HVSelectBoxQt::select(&receiver, [](string) {}, "Colour", "Pick one",
                                               {"Red", "Green", "Blue", "Gold"}, false, nullptr); },
                   pictures[1]) &&
        grab_modal([&] { HVDetailsQt::open("Prayer", "Family\n\nFor health and for the journey next week.", false, true,
                                           HVSlotQt(), false, nullptr); },
                   pictures[2]);
    // The bar and the tick list are separate pictures, drawn only once the three choosers are
    // saved as one.
    if (!chosen || !save_side_by_side(pictures, folder, "choosers.png")) return false;
    return draw_notify_bar(folder) && draw_tick_list(folder);
}

namespace {

// The window's list of reminders, each in its scheme's colour, with the in-window
// message of a new one over it.
bool draw_reminder_list(const std::string& folder) {
    QWidget window;
    window.resize(520, 220);
    auto* layout = new QVBoxLayout(&window);
    auto* rows = new HVTreeWidgetQt(&window);
    rows->setHeaderHidden(true);
    layout->addWidget(rows);
    // Declared after the window, so it is destroyed first, while the tree widget it was set up on
    // still exists.
    HVNotifyListQt list;
    list.reset(true);
    if (is_error(list.set_up(rows, &window, ""))) return false;
    // The schemes go in before the items, because each item names its scheme by number: 1000 for
    // the two prayers and 1001 for the letter.
    add_reminder_kinds(list);
    list.start_check();
    list.add_item(HVNotifyItem("Pray for the family", HVId(1, 0, 0), 1000, 9.0, HVDate::end_of_time()));
    list.add_item(HVNotifyItem("Friends abroad: a letter came", HVId(2, 0, 0), 1001, 8.0, HVDate::end_of_time()));
    list.add_item(HVNotifyItem("Church leaders", HVId(3, 0, 0), 1000, 5.0, HVDate::end_of_time()));
    if (is_error(list.refresh()) || !shown_and_exposed(&window)) return false;
    auto* popup = new HVNotifyPopupQt(&window);
    popup->show_message("Evening review in ten minutes");
    QPixmap picture;
    // Waits for the message to be visible before the grab; otherwise the picture could be taken of
    // the list alone.
    return wait_until([popup] { return popup->isVisible(); }) && grab_shown(&window, picture) &&
           save_picture(picture, folder, "reminder-list.png");
}

}  // namespace

// Adds three kinds, numbered 1000 to 1002, each with its own colour. The list is given the
// pointers, and nothing here deletes them. Items added later refer to a kind by its number.
void add_reminder_kinds(HVNotifyList& list) {
    list.add_scheme(new HVNotifyScheme(1000, "Prayer", 100, "", true, HVColour(100, 50, 50, 100)));
    list.add_scheme(new HVNotifyScheme(1001, "Answer", 40, "", true, HVColour(60, 85, 60, 100)));
    list.add_scheme(new HVNotifyScheme(1002, "Birthday", 20, "", false, HVColour(60, 60, 90, 100)));
}

bool draw_reminders(const std::string& folder) {
    if (!draw_reminder_list(folder)) return false;
    HVNotifyDialogQt alert;
    // Leaves the application without an active window before the reminders are added to the alert.
    QApplication::setActiveWindow(nullptr);
    alert.add(HVNotifyItem("Pray for the family", HVId(1, 0, 0), 1000, 9.0, HVDate::end_of_time()));
    alert.add(HVNotifyItem("Friends abroad: a letter came", HVId(2, 0, 0), 1000, 8.0, HVDate::end_of_time()));
    QPixmap picture;
    // The alert is not shown by a call of its own here; grab_shown shows it and waits until it is
    // exposed.
    return grab_shown(&alert, picture) && save_picture(picture, folder, "reminder-alert.png");
}

}  // namespace hvshots
