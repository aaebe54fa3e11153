// Draws the README's screenshots into a folder (scripts/screenshots.sh runs it
// under a virtual X server): the main window with two dialogs embedded in
// columns, a form of the basic controls, and the shared dialogs, bars and
// panels (screenshots.h). Usage: screenshots FOLDER
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamvalue.h"
#include "LibCore/param/hvparamvaluegroup.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvmainwindowqt.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibGui/qt/window/hvqtconvert.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibMarkup/markup/hvmarkuptable.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstdio>
#include <iostream>
#include <string>

using namespace hvshots;

namespace {

bool moves_ended(HVWidgetMgrQt* mgr) {
    for (int i = 0; i < mgr->widget_count(); ++i)
        if (mgr->entry(i)->is_moving()) return false;
    return true;
}


QWidget* base_page() {
    auto* page = new HVWidgetQt;
    auto* box = new QVBoxLayout(page);
    box->addWidget(heading("Today"));
    auto* list = new QListWidget;
    for (const char* item : {"Morning prayer", "Family", "Friends abroad", "Church leaders", "Evening review"})
        list->addItem(item);
    list->setCurrentRow(1);
    box->addWidget(list, 1);
    return page;
}

QDialogButtonBox* ok_cancel(HVDialogQt* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] { dialog->apply_and_close(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &HVDialogQt::dialog_rejected);
    return buttons;
}

HVDialogQt* prayer_dialog(QWidget* parent) {
    auto* dialog = new HVDialogQt(parent);
    dialog->setWindowTitle("Prayer");
    auto* box = new QVBoxLayout(dialog);
    box->addWidget(heading("Prayer"));
    auto* form = new QFormLayout;
    form->addRow("Title", new QLineEdit("Family"));
    auto* type = new QComboBox;
    type->addItems({"Daily", "Weekly", "Monthly"});
    form->addRow("Type", type);
    auto* notes = new QPlainTextEdit("For health and for the journey next week.");
    form->addRow("Notes", notes);
    box->addLayout(form, 1);
    box->addWidget(ok_cancel(dialog));
    return dialog;
}

HVDialogQt* schedule_dialog(QWidget* parent) {
    auto* dialog = new HVDialogQt(parent);
    dialog->setWindowTitle("Schedule");
    auto* box = new QVBoxLayout(dialog);
    box->addWidget(heading("Schedule"));
    auto* form = new QFormLayout;
    auto* start = new QDateEdit(QDate(2026, 12, 16));
    start->setCalendarPopup(true);
    form->addRow("Starts", start);
    auto* every = new QSpinBox;
    every->setRange(1, 31);
    every->setValue(2);
    every->setSuffix(" days");
    form->addRow("Every", every);
    auto* remind = new QComboBox;
    remind->addItems({"No reminder", "At the time", "An hour before"});
    remind->setCurrentIndex(2);
    form->addRow("Reminder", remind);
    box->addLayout(form);
    box->addStretch(1);
    box->addWidget(ok_cancel(dialog));
    return dialog;
}

// The program's identity and about data, fixed so that the about box and the
// pages built from them look the same on every run; it opens no files.
class ShotsApp : public HVApplicationQt {
public:
    ShotsApp(int argc, char** argv, HVQtApp* qtApp)
        : HVApplicationQt(argc, argv, qtApp, "HarvoltPrayer", "Harvolt Prayer", ".hvprayer", "2.8.00",
                          "HarvoltPrayer-2-8-00-7", "2026-12-15", "Prayer notes kept safe", "Harvolt",
                          "harvolt.example", "(c) 2026 Harvolt", "The Harvolt team", ":/LibGui/images/128/Harvolt.png",
                          "help@harvolt.example", "https://www.harvolt.example/prayer", "https://www.harvolt.example") {}
    int open_file(const std::string& /*path*/) override { return HVErrC_ok; }
};

// Reads the command line into output and installs the settings store on the
// given user file; false when either fails (the parser has said why).
bool read_settings(int argc, char** argv, const std::string& userFile, std::string& output) {
    auto* store = new HVParam(argc, argv, "screenshots", "1.0", "Draws the README's screenshots", "Harvolt",
                              "The Harvolt team", __DATE__, "screenshots-1.0", "screenshots-1-0");
    HVParam::replace_instance(store);
    HVParamCmdLine cmdLine;
    cmdLine.add_help_modes();
    HVParamValueGroup draw("", "Draw the README's screenshots", "");
    draw.add_value(HVParamValue("output", "The folder to write the PNG files in.", &output, true));
    cmdLine.add_group(draw);
    HVParamFile file(userFile, true);
    file.add_group(draw);
    store->set_cmd_line(cmdLine);
    store->add_config_file(file);
    return store->parse(&std::cout) == 0;
}

bool open_and_wait(HVDialogQt* dialog, HVWidgetMgrQt* mgr) {
    if (is_error(HVWidgetMgrQt::open_widget(dialog, false, false))) return false;
    return hvshots::wait_until([mgr] { return moves_ended(mgr); });
}


bool draw_columns(const std::string& folder) {
    HVMainWindowQt window;
    window.setWindowTitle("Harvolt Prayer");
    auto* mgr = new HVWidgetMgrQt;
    auto* box = new QHBoxLayout(mgr);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(base_page(), 1);
    window.setCentralWidget(mgr);
    window.resize(1200, 600);
    if (!shown_and_exposed(&window)) return false;
    HVDialogQt* prayer = prayer_dialog(&window);
    HVDialogQt* schedule = schedule_dialog(prayer);
    if (!open_and_wait(prayer, mgr) || !open_and_wait(schedule, mgr)) {
        std::fprintf(stderr, "The dialogs did not open in their columns.\n");
        return false;
    }
    // Without a window manager nothing moves the focus out of the greyed dialog,
    // whose field would still show its text cursor: the open dialog takes it.
    return focus_and_wait(schedule) && save_picture(window.grab(), folder, "main-window-columns.png");
}

// A week's report as the windows show one: a heading, a line and a table.
HVMarkupPage week_report() {
    HVMarkupPage page(true);
    page.add(new HVMarkupParagraph("This week", 2, 0));
    page.add(new HVMarkupParagraph("Five prayers, two answered.", 0, 0));
    auto* table = new HVMarkupTable;
    const char* const headers[] = {"Day", "Prayer", "Answered"};
    for (int column = 0; column < 3; ++column) table->set_header(headers[column], column);
    const char* const rows[][3] = {{"Mon", "Morning prayer", "Yes"},
                                   {"Tue", "Family", ""},
                                   {"Wed", "Friends abroad", "Yes"},
                                   {"Thu", "Church leaders", ""},
                                   {"Fri", "Evening review", ""}};
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column) table->set_cell(rows[row][column], column, row);
    page.add(table);
    return page;
}

HVLineEditQt* line_edit(const char* text) {
    auto* edit = new HVLineEditQt(nullptr);
    edit->setText(text);
    return edit;
}

}  // namespace

// The basic controls in one form: line edits with the clear button and an
// inline button, a time on the 12-hour clock, a combo box and a report page.
HVDialogQt* hvshots::controls_dialog() {
    auto* dialog = new HVDialogQt(nullptr);
    dialog->setWindowTitle("Prayer");
    auto* box = new QVBoxLayout(dialog);
    box->addWidget(heading("Prayer"));
    auto* form = new QFormLayout;
    HVLineEditQt* title = line_edit("Family");
    title->add_clear_button();
    form->addRow("Title", title);
    HVLineEditQt* person = line_edit("Anna Berg");
    person->add_inline_button(":/LibGui/images/32/Person.png", "", nullptr);
    form->addRow("Person", person);
    // The clock of a locale that shows AM and PM.
    HVLocale::instance()->set_24_hour_clock(false);
    auto* time = new HVTimeSelectQt(nullptr);
    HVDate evening;
    time->set_time(hvdate_from_qdatetime(evening, QDateTime(QDate(2026, 12, 16), QTime(19, 30), Qt::LocalTime)));
    form->addRow("Time", time);
    auto* repeat = new HVComboBoxQt(nullptr);
    repeat->fill_strings({"Daily", "Weekly", "Monthly"}, "Weekly");
    form->addRow("Repeat", repeat);
    box->addLayout(form);
    auto* report = new HVTextBrowserQt(nullptr);
    report->set_markup_keep_scroll(week_report());
    box->addWidget(report, 1);
    box->addWidget(ok_cancel(dialog));
    return dialog;
}

namespace {

bool draw_controls(const std::string& folder) {
    HVDialogQt* dialog = controls_dialog();
    dialog->set_restore_geometry(false);
    dialog->resize(560, 620);
    const bool drawn = shown_and_exposed(dialog) && focus_and_wait(dialog) &&
                       save_picture(dialog->grab(), folder, "basic-controls.png");
    delete dialog;
    return drawn;
}

}  // namespace

int main(int argc, char** argv) {
    HVQtApp app(argc, argv);
    // The manual viewer and the guide panel read the program's manual, found by
    // the program's name.
    ShotsApp application(argc, argv, &app);
    // The windows keep their geometry in the user settings: a throwaway file keeps
    // the user's own settings out of the picture and the picture out of them.
    QTemporaryDir settingsDir;
    std::string output;
    if (!read_settings(argc, argv, settingsDir.filePath("user.cfg").toStdString(), output)) return 2;
    // One picture set a line, so that new ones merge without touching the others.
    using Drawing = bool (*)(const std::string&);
    const Drawing drawings[] = {
        draw_columns,
        draw_controls,
        draw_messages,
        draw_help,
        draw_choosers,
        draw_reminders,
        draw_pickers,
        draw_tables,
        draw_forms,
        draw_tavren,
        draw_calendar,
        draw_locale,
        draw_wizards,
        draw_dbwin,
        draw_editors,
        draw_schema,
        draw_repeat,
        draw_praying,
        draw_prayerroad,
        draw_plist,
        draw_pshort,
        draw_evview,
        draw_pview,
        draw_group,
        draw_calorie,
        draw_calorie_records,
        draw_calgoals,
        draw_calorie_settings,
        draw_calorie_home,
        draw_calorie_main,
        draw_calorie_chooser,
        draw_calprofile,
        draw_finance_list,
        draw_finance_register,
        draw_finance_statement,
        draw_finance_main,
    };
    for (Drawing draw : drawings)
        if (!draw(output)) return 1;
    return 0;
}
