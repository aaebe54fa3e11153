// The prayer main window's making: its day lists, actions, menus and notification schemes.
#include "AppHarvoltPrayer/qt/prayermainqt.h"

#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/qt/hvcloudbuttonqt.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibGui/base/data/hvcolour.h"
#include "LibGui/base/hvnotifylist.h"
#include "LibGui/base/hvnotifyscheme.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/notify/hvnotifybarqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"
#include "LibGui/qt/window/hvwindowqt.h"

#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QResizeEvent>

namespace {
// Builds the window in two passes over the pointers held in m_ui. setup_ui makes the actions,
// nests the widgets, fills the menu bar, writes the wording and matches slots to objects by name;
// setup_window then relies on those pointers to add buttons, connections, colours and list sizing.
// The constructor runs both passes, so the later methods can use m_ui without testing it.
// show_window is a separate, later step that ties the two bars to the base class before the base
// shows the window. After that, resizeEvent keeps the day's lists fitted as the window grows.
const int kTraySchemeResponse = 80;
// The program's own icon at the size trays draw.
const char* const kTrayIcon = ":/HVVezazImages/images/32/HarvoltPrayer.png";
const int kListLimit = 100000;

// One row becomes one HVNotifyScheme in add_notify_schemes. The three colour parts go to HVColour
// as they stand, with a fixed 100 as its fourth argument.
struct SchemeRow {
    int id;
    const char* name;
    double red, green, blue;
};
// The ids must stay distinct, since the colours do not tell the schemes apart: 2000 and 3001 share
// 100, 0, 0, while 2001 and 3000 share 100, 100, 0. A row added here is registered without further
// code, as add_notify_schemes walks the whole table.
const SchemeRow kSchemes[] = {{2000, "Prayer Reminder", 100, 0, 0},
                              {2001, "Contact Reminder", 100, 100, 0},
                              {3000, "Event Today", 100, 100, 0},
                              {3001, "Event Now", 100, 0, 0}};

// The object name is more than a label: connectSlotsByName finds the action by it, so "actionQuit"
// is what leads to on_actionQuit_triggered. Renaming one without the other drops the connection
// while the code still builds. The owner is the action's Qt parent and deletes it.
QAction* make_action(QObject* owner, const char* name) {
    QAction* action = new QAction(owner);
    action->setObjectName(name);
    return action;
}
}  // namespace

// The order matters: setup_window dereferences the widgets and actions that setup_ui makes. It is
// called with false, so set_up_timers is not run from here. The guide form starts hidden, after
// both passes have named and coloured it.
PrayerMainQt::PrayerMainQt(PrayerDB* database) : HVDBManagerQt(database, nullptr), m_database(database) {
    setup_ui();
    setup_window(false);
    m_ui.guideForm->hide();
}

// Unloads the database if it is still loaded, but does not delete the PrayerDB object. This body
// runs before the base destructors, so the child widgets still exist while the database unloads.
PrayerMainQt::~PrayerMainQt() {
    if (m_database != nullptr && m_database->is_loaded()) m_database->unload();
}

// The list is made as a child of scrollAreaWidget, so that widget must exist before the first
// call. The name is the middle part of the on_..._idSelected slots, as in
// on_reviewList_idSelected. Taking a QBoxLayout lets the same method serve the vertical column of
// the day's lists and the horizontal row that takes prayersList.
HVTreeWidgetQt* PrayerMainQt::add_list(QBoxLayout* column, const char* name, bool expandable) {
    HVTreeWidgetQt* list = new HVTreeWidgetQt(m_ui.scrollAreaWidget);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    // Both ways of opening a row follow the one flag, so a list made with false cannot be expanded
    // by the user with a double click either.
    list->setItemsExpandable(expandable);
    list->setExpandsOnDoubleClick(expandable);
    column->addWidget(list);
    return list;
}

// The order here is not the order on the screen, where reviewList stands above prayList. The
// callers treat each list by itself, so they do not depend on it. The pointers are read at the
// time of the call and are null until setup_ui has made the lists.
std::vector<HVTreeWidgetQt*> PrayerMainQt::day_lists() const {
    return {m_ui.prayList, m_ui.reviewList, m_ui.focusList, m_ui.todayList, m_ui.tomorrowList, m_ui.contactList};
}

// The day's lists were fitted no wider than the window was; a wider window
// fits them again, or they would keep their old width.
void PrayerMainQt::resizeEvent(QResizeEvent* event) {
    HVDBManagerQt::resizeEvent(event);
    // Only a gain in width goes further: 817 to 900 fits the lists again, while 900 to 817, or a
    // change of height alone, returns here. An old size that is not valid has the width -1, so it
    // counts as narrower than a real one.
    if (event->size().width() <= event->oldSize().width()) return;
    // A hidden list is passed over, so one that is shown later does not owe its fit to this event.
    for (HVTreeWidgetQt* list : day_lists())
        if (list->isVisible()) list->fit_columns();
}

// Works from the outside in: actions, central widget, column, scroll area, lists, then menus,
// wording and connections. The menus need the actions, retranslate_ui needs both the lists and the
// menus, and the slots can be matched only when the named objects exist.
void PrayerMainQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("PrayerMainQt");
    resize(817, 643);
    setWindowIcon(QIcon(":/HVVezazImages/images/64/HarvoltPrayer.png"));
    create_actions();
    m_ui.centralwidget = new HVWidgetMgrQt(this);
    m_ui.centralwidget->setObjectName("centralwidget");
    auto* horizontal = new QHBoxLayout(m_ui.centralwidget);
    horizontal->setObjectName("horizontalLayout");
    horizontal->setSpacing(0);
    horizontal->setContentsMargins(0, 0, 0, 0);
    m_ui.horizontalLayout = horizontal;
    m_ui.mainWidget = new HVWidgetQt(m_ui.centralwidget);
    m_ui.mainWidget->setObjectName("mainWidget");
    horizontal->addWidget(m_ui.mainWidget);
    QVBoxLayout* column = new_tight_layout(m_ui.mainWidget, "verticalLayout_3");
    m_ui.verticalLayout_3 = column;
    m_ui.notifyBar = new HVNotifyBarQt(m_ui.mainWidget);
    m_ui.notifyBar->setObjectName("notifyBar");
    m_ui.buttonBox = new HVButtonBoxQt(m_ui.mainWidget);
    m_ui.buttonBox->setObjectName("buttonBox");
    m_ui.buttonBox->setFrameShape(QFrame::StyledPanel);
    m_ui.buttonBox->setFrameShadow(QFrame::Raised);
    m_ui.guideForm = new HVGuideFormQt(m_ui.mainWidget);
    m_ui.guideForm->setObjectName("guideForm");
    m_ui.guideForm->setMinimumSize(0, 200);
    m_ui.guideForm->setStyleSheet(QString());
    m_ui.notesBar = new HVNotesToolbarQt(m_ui.mainWidget);
    m_ui.notesBar->setObjectName("notesBar");
    m_ui.scrollArea = new HVScrollAreaQt(m_ui.mainWidget);
    m_ui.scrollArea->setObjectName("scrollArea");
    m_ui.scrollArea->setAccessibleName("Today's lists");
    // The scroll area keeps the inner widget as wide as its viewport, which lets the two columns
    // share the window's width. The geometry set on the inner widget below is therefore only a
    // starting size.
    m_ui.scrollArea->setWidgetResizable(true);
    // Made without a parent, because setWidget below hands it to the scroll area, which owns it
    // from then on. The lists take it as their parent, so it has to come before them.
    m_ui.scrollAreaWidget = new QWidget();
    m_ui.scrollAreaWidget->setObjectName("scrollAreaWidget");
    m_ui.scrollAreaWidget->setGeometry(0, 0, 815, 546);
    // The clear area and its picture take their sheets, and the area its
    // inner widget, before the lists inside are made: a sheet set later, or
    // the inner widget moved into the area later, restyles every list again.
    HVWindowQt::set_background_colour(m_ui.scrollArea, "rgba(255,255,255,0)");
    HVWindowQt::set_background_image(m_ui.scrollAreaWidget, kBackground);
    m_ui.scrollArea->setWidget(m_ui.scrollAreaWidget);
    // The day's lists grow with their rows, so they share one column and
    // the list of all prayers has the other: however many events and people
    // are due, it stays at the top of the page, and both use the width.
    auto* columns = new QHBoxLayout(m_ui.scrollAreaWidget);
    columns->setObjectName("listColumns");
    columns->setSpacing(5);
    columns->setContentsMargins(5, 5, 5, 5);
    m_ui.listColumns = columns;
    // Made without a widget of its own, as it is nested: addLayout puts it under the row layout,
    // which then owns it.
    auto* lists = new QVBoxLayout();
    lists->setObjectName("verticalLayout");
    lists->setSpacing(3);
    columns->addLayout(lists, 2);
    m_ui.verticalLayout = lists;
    m_ui.reviewList = add_list(lists, "reviewList", false);
    m_ui.prayList = add_list(lists, "prayList", true);
    m_ui.focusList = add_list(lists, "focusList", true);
    m_ui.todayList = add_list(lists, "todayList", false);
    m_ui.tomorrowList = add_list(lists, "tomorrowList", false);
    m_ui.contactList = add_list(lists, "contactList", true);
    // This stretch takes the spare height below the lists, so short lists stay together at the top
    // instead of spreading down the column. A further day list has to be added above this line to
    // stay with the others.
    lists->addStretch(1);
    m_ui.prayersList = add_list(columns, "prayersList", true);
    // Index 1 is prayersList; the day's column at index 0 was given a stretch of 2. Of 815 pixels,
    // the margins take 10 and the spacing 5, so the remaining 800 divide into about 533 and 267
    // where the lists' own size limits allow it.
    columns->setStretch(1, 1);
    m_ui.shortcutButtonbox = new HVButtonBoxQt(m_ui.mainWidget);
    m_ui.shortcutButtonbox->setObjectName("shortcutButtonbox");
    m_ui.shortcutButtonbox->setFrameShape(QFrame::StyledPanel);
    m_ui.shortcutButtonbox->setFrameShadow(QFrame::Raised);
    // This order is the order from top to bottom, and the stretch set below counts on it.
    for (QWidget* item : std::initializer_list<QWidget*>{m_ui.notifyBar, m_ui.buttonBox, m_ui.guideForm,
                                                         m_ui.notesBar, m_ui.scrollArea, m_ui.shortcutButtonbox})
        column->addWidget(item);
    // Index 4, counted from 0, is scrollArea: notifyBar, buttonBox, guideForm and notesBar come
    // before it. It is the one item with a stretch, so it takes the extra height while the bars
    // keep theirs. Inserting an item before it means raising this index.
    column->setStretch(4, 1);
    setCentralWidget(m_ui.centralwidget);
    create_menus();
    retranslate_ui();
    // Ties slots called on_<object name>_<signal> to the children that exist at this moment, so it
    // has to stay last. Connecting one of those slots by hand as well would run it twice for each
    // signal.
    QMetaObject::connectSlotsByName(this);
}

// Gives the actions their names only; texts and shortcuts follow in retranslate_ui. The window is
// their parent, which keeps them within reach of connectSlotsByName.
void PrayerMainQt::create_actions() {
    m_ui.actionNew = make_action(this, "actionNew");
    m_ui.actionOpen = make_action(this, "actionOpen");
    m_ui.actionImport = make_action(this, "actionImport");
    m_ui.actionImportBuffer = make_action(this, "actionImportBuffer");
    m_ui.actionSave = make_action(this, "actionSave");
    m_ui.actionSaveAs = make_action(this, "actionSaveAs");
    m_ui.actionExport = make_action(this, "actionExport");
    m_ui.actionExportBuffer = make_action(this, "actionExportBuffer");
    m_ui.actionQuit = make_action(this, "actionQuit");
    m_ui.actionPreferences = make_action(this, "actionPreferences");
    m_ui.actionQuickNote = make_action(this, "actionQuickNote");
    m_ui.actionQuickNote->setIcon(QIcon(":/LibGui/images/32/Jot.png"));
    m_ui.actionPrayerTypes = make_action(this, "actionPrayerTypes");
    m_ui.actionSchema = make_action(this, "actionSchema");
    m_ui.actionAbout = make_action(this, "actionAbout");
    m_ui.actionUserManual = make_action(this, "actionUserManual");
}

// Needs create_actions to have run, since it places those actions. The menus get their titles
// later in retranslate_ui, and menuRecent stays empty until setup_window fills it.
void PrayerMainQt::create_menus() {
    m_ui.menubar = new QMenuBar(this);
    m_ui.menubar->setObjectName("menubar");
    m_ui.menubar->setGeometry(0, 0, 817, 24);
    name_more_menus_button(m_ui.menubar);
    const auto menu = [](QWidget* parent, const char* name) {
        QMenu* made = new QMenu(parent);
        made->setObjectName(name);
        return made;
    };
    m_ui.menuFile = menu(m_ui.menubar, "menuFile");
    m_ui.menuRecent = menu(m_ui.menuFile, "menuRecent");
    m_ui.menuImport = menu(m_ui.menuFile, "menuImport");
    m_ui.menuExport = menu(m_ui.menuFile, "menuExport");
    m_ui.menuEdit = menu(m_ui.menubar, "menuEdit");
    m_ui.menuTools = menu(m_ui.menubar, "menuTools");
    m_ui.menuHelp = menu(m_ui.menubar, "menuHelp");
    setMenuBar(m_ui.menubar);
    // The order of this list is the order of the menus on the bar.
    for (QMenu* top : {m_ui.menuFile, m_ui.menuEdit, m_ui.menuTools, m_ui.menuHelp})
        m_ui.menubar->addAction(top->menuAction());
    m_ui.menuFile->addAction(m_ui.actionNew);
    m_ui.menuFile->addAction(m_ui.actionOpen);
    // A submenu takes its place among plain entries through its menuAction, so these calls fix
    // where Recent and Import stand in the File menu.
    m_ui.menuFile->addAction(m_ui.menuRecent->menuAction());
    m_ui.menuFile->addAction(m_ui.menuImport->menuAction());
    m_ui.menuFile->addSeparator();
    m_ui.menuFile->addAction(m_ui.actionSave);
    m_ui.menuFile->addAction(m_ui.actionSaveAs);
    m_ui.menuFile->addAction(m_ui.menuExport->menuAction());
    m_ui.menuFile->addSeparator();
    m_ui.menuFile->addAction(m_ui.actionQuit);
    m_ui.menuImport->addAction(m_ui.actionImport);
    m_ui.menuImport->addAction(m_ui.actionImportBuffer);
    m_ui.menuExport->addAction(m_ui.actionExport);
    m_ui.menuExport->addAction(m_ui.actionExportBuffer);
    m_ui.menuEdit->addAction(m_ui.actionPreferences);
    m_ui.menuEdit->addSeparator();
    m_ui.menuEdit->addAction(m_ui.actionQuickNote);
    m_ui.menuTools->addAction(m_ui.actionPrayerTypes);
    m_ui.menuTools->addAction(m_ui.actionSchema);
    m_ui.menuHelp->addAction(m_ui.actionAbout);
}

// Sets wording on objects that already exist and makes none, so it must follow the lists, the
// actions and create_menus.
void PrayerMainQt::retranslate_ui() {
    setWindowTitle("Harvolt Prayer");
    const QString prayTip = "<html><head/><body><p>The list of prayer types that you need to pray today.</p></body></html>";
    // Some headings start with a space for the look of the column. The accessible name is trimmed,
    // so " Prayers to review..." is given to a screen reader as "Prayers to review...".
    const auto head = [](HVTreeWidgetQt* list, const char* heading, const QString& tip) {
        list->headerItem()->setText(0, heading);
        list->setAccessibleName(QString(heading).trimmed());
        list->setToolTip(tip);
    };
    head(m_ui.reviewList, " Prayers to review...",
         "<html><head/><body><p>The list of prayer types that you need to review today.</p></body></html>");
    head(m_ui.prayList, " Prayers to pray...", prayTip);
    head(m_ui.focusList, "Focus Prayers...", prayTip);
    head(m_ui.todayList, "Events Today", QString());
    head(m_ui.tomorrowList, "Events Tomorrow", QString());
    head(m_ui.contactList, "Contact Reminders", QString());
    head(m_ui.prayersList, "All of my prayers...",
         "<html><head/><body><p>All of the different prayer types that you have set up.</p><p>Click on one of "
         "the types to see all the prayers in a list.</p></body></html>");
    // The shortcut's first character is read, so the pointer must not be null. An empty text
    // leaves the action without a shortcut from here; Save, Quit and Quick Note are the ones that
    // receive one.
    const auto act = [](QAction* action, const char* text, const char* shortcut) {
        action->setText(text);
        if (*shortcut != '\0') action->setShortcut(QKeySequence(shortcut));
    };
    act(m_ui.actionNew, "New", "");
    act(m_ui.actionOpen, "Open", "");
    // The import and the export actions share the texts "Data File" and "Data Buffer"; the submenu
    // each one sits in tells them apart.
    act(m_ui.actionImport, "Data File", "");
    act(m_ui.actionImportBuffer, "Data Buffer", "");
    act(m_ui.actionSave, "Save", "Ctrl+S");
    act(m_ui.actionSaveAs, "Save As...", "");
    act(m_ui.actionExport, "Data File", "");
    act(m_ui.actionExportBuffer, "Data Buffer", "");
    act(m_ui.actionQuit, "Quit", "Ctrl+Q");
    act(m_ui.actionPreferences, "Preferences", "");
    act(m_ui.actionQuickNote, "Quick Note", "J");
    m_ui.actionQuickNote->setToolTip("Jot down a quick note.");
    act(m_ui.actionPrayerTypes, "Prayer Types", "");
    m_ui.actionPrayerTypes->setToolTip("Add or remove extra prayer types.");
    act(m_ui.actionSchema, "Database Schema...", "");
    m_ui.actionSchema->setToolTip("The specs, queries and scripts of this file.");
    act(m_ui.actionAbout, "About", "");
    act(m_ui.actionUserManual, "User Manual", "");
    m_ui.menuFile->setTitle("File");
    m_ui.menuRecent->setTitle("Recent");
    m_ui.menuImport->setTitle("Import");
    m_ui.menuExport->setTitle("Export");
    m_ui.menuEdit->setTitle("Edit");
    m_ui.menuTools->setTitle("Tools");
    m_ui.menuHelp->setTitle("Help");
}

// Needs the widgets, actions and menus from setup_ui. With wireTimers set, the timers are set up
// before anything else here; the constructor leaves them out.
void PrayerMainQt::setup_window(bool wireTimers) {
    if (wireTimers) set_up_timers();
    HVButtonBoxQt* box = m_ui.buttonBox;
    box->set_min_button_width(70);
    box->add_action_button(m_ui.actionQuickNote, false, false, true, true);
    box->place_button(new HVCloudButtonQt(this, box), "Push to iCloud.", false, false);
    // The shortcut is two strokes, Shift+V and then P. The groups button begins with the same
    // stroke and ends with G, so the second key is what separates them.
    box->add_button_connected(":/LibGui/images/32/Person.png", "Show the list of people.", true, true, this,
                              &PrayerMainQt::peopleButton_pressed, "Shift+V,P");
    box->add_button_connected(":/LibGui/images/32/Group.png", "Show the list of groups.", true, true, this,
                              &PrayerMainQt::groupsButton_pressed, "Shift+V,G");
    box->add_button_connected(":/LibGui/images/32/Add.png", "Add a new prayer.", true, true, this,
                              &PrayerMainQt::addButton_pressed, "Ctrl+I");
    box->add_help_button(this, "prayer_main.html", "This shows the prayers to review, pray as well as prayer lists.");
    // The slot is given as text, with the leading 1 that Qt's SLOT macro writes before a
    // signature. The name is looked up at run time, so renaming appButton_pressed would still
    // build but leave the button without its slot.
    box->add_button("", ":/LibGui/images/32/Menu.png",
                    "The Harvolt Prayer utility menu.\n(Settings, User Manual, Prayer Types)", false, false,
                    "1appButton_pressed( )", "=", this);
    // Buffers are a touch-layout feature; the desktop keeps the menu bar.
    m_ui.actionExportBuffer->setVisible(false);
    m_ui.actionImportBuffer->setVisible(false);
    m_ui.notifyBar->hide();
    add_notify_schemes();
    connect(m_ui.centralwidget, &HVWidgetMgrQt::trigger_update, this, &PrayerMainQt::force_layout);
    m_ui.centralwidget->set_max_columns(2);
    // These actions are connected by hand because quick_note, typesButton_pressed and
    // schema_triggered do not have the on_<name>_<signal> form that connectSlotsByName looks for.
    connect(m_ui.actionQuickNote, &QAction::triggered, this, &PrayerMainQt::quick_note);
    connect(m_ui.notesBar, &HVNotesToolbarQt::do_go_note, this, &PrayerMainQt::go_note);
    connect(m_ui.actionPrayerTypes, &QAction::triggered, this, &PrayerMainQt::typesButton_pressed);
    connect(m_ui.actionSchema, &QAction::triggered, this, &PrayerMainQt::schema_triggered);
    fill_recent_menu(m_ui.menuRecent, this, "1recentFileSelected( )");
    // An alpha of 150 out of 255 is about 59 percent white, so the background picture shows
    // through while the text stays readable. The scroll area itself has an alpha of 0 and lets the
    // picture show in full.
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui.buttonBox, m_ui.shortcutButtonbox, m_ui.reviewList,
                                                      m_ui.prayList, m_ui.focusList, m_ui.contactList,
                                                      m_ui.guideForm, m_ui.prayersList, m_ui.todayList,
                                                      m_ui.tomorrowList})
        HVWindowQt::set_background_colour(w, "rgba(255,255,255,150)");
    if (m_ui.menuTools != nullptr) add_help_menu(this, m_ui.menuTools, m_ui.menuHelp);
    // Gives the same sizing to the six day lists; prayersList is not among them and keeps its own.
    for (HVTreeWidgetQt* list : day_lists())
        list->m_columnSpec.set_sizing(true, false, false, 0, kListLimit, true, true, 0, kListLimit);
}

// The list receives a new scheme for each row, and nothing here deletes them. The preferences
// dialog is given this same notify_list(), so the schemes have to be added before it opens.
void PrayerMainQt::add_notify_schemes() {
    for (const SchemeRow& row : kSchemes)
        notify_list()->add_scheme(new HVNotifyScheme(row.id, row.name, kTraySchemeResponse, std::string(), true,
                                                     HVColour(row.red, row.green, row.blue, 100)));
}

// Stops at the first error and returns what trace_error gives, with this place recorded. If either
// bar cannot be attached, the base call is not reached and this method does not show the window.
int PrayerMainQt::show_window() {
    int status = set_notes_toolbar(m_ui.notesBar);
    if (is_error(status)) return trace_error(HV_LOCATION);
    status = attach_notify_bar(m_ui.notifyBar, kTrayIcon, std::string());
    if (is_error(status)) return trace_error(HV_LOCATION);
    // The bars first, then the window itself is restored and shown.
    status = HVDBManagerQt::show_window();
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Only takes the margins off the button box again, so it has no failure to report.
int PrayerMainQt::refresh_layout() {
    m_ui.buttonBox->setContentsMargins(0, 0, 0, 0);
    return HVErrC_ok;
}

// Writes the central widget and then the base class, each one level deeper than this window: with
// an indent of 2 they are written at 3. The central widget is dereferenced, which holds because
// the constructor has made it.
std::ostream& PrayerMainQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerMainQt", &out, indent);
    d.write_line("( *m_ui.centralwidget )");
    m_ui.centralwidget->dump(out, indent + 1);
    d.write_line("Base Class");
    HVDBManagerQt::dump(out, indent + 1);
    return out;
}
