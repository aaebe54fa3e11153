// The calorie main window's making: its tabs, lists, buttons, actions and menus, its redraw
// and command states.
#include "LibVezaz/qt/cal/hvcalmainqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/sync/hvdatabuffer.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvgraphqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwindowqt.h"
#include "LibVezaz/qt/cal/hvcalmainqtimpl.h"
#include "LibVezaz/qt/cal/hvdcalhomepageqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QGraphicsView>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QTabWidget>

namespace {

// Builds the calorie main window and keeps its contents and commands in step with the selected
// tab. The constructor runs setup_ui, which makes the actions first because the buttons and menus
// share them, and then connect_widgets, which needs the finished widgets. Afterwards
// update_display redraws the current tab once data is loaded, and update_commands sets what can be
// used there. The day and filter fields, the summary graph, the timers and the record manager are
// kept in impl, which both parts of the work reach.
const char* const kDayPattern = "%d-%b-%Y";

// Makes a list of the given class as a child of the tab and appends it to the tab's layout. The
// tab must have its layout already, or the call through tab->layout() would use a null pointer;
// add_tab takes care of that.
template <class List>
List* add_list(QWidget* tab, const char* name) {
    List* list = new List(tab);
    list->setObjectName(name);
    // With this policy Qt emits customContextMenuRequested on a right click, leaving the menu to
    // whoever handles the signal.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    tab->layout()->addWidget(list);
    return list;
}

}  // namespace

// impl is created in the initialiser list because setup_ui already stores widgets in it. The saved
// tab is restored last, so that the change of tab meets finished widgets and connections.
HVCalMainQt::HVCalMainQt(HVVezaz* vezaz, const std::string& fileExtension)
    : HVDBManagerQt(vezaz),
      m_vezaz(vezaz),
      m_fileExtension(fileExtension),
      m_homePage(nullptr),
      m_commandMenu(nullptr),
      m_extraMenu(nullptr),
      m_topButtons(nullptr),
      m_bottomButtons(nullptr),
      impl(new HVCalMainQtImpl(vezaz)) {
    setup_ui();
    connect_widgets();
    HVWindowQt::restore_selected_tab(tabWidget);
}

HVCalMainQt::~HVCalMainQt() {
    // The widgets go with the bases, after this part: their last signals
    // (a tab removed, a field losing its focus) must not reach it.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
    // Data is unloaded when some is loaded, but the HVVezaz object itself is not deleted here. A
    // null pointer is accepted at this point, unlike in the drawing methods.
    if (m_vezaz != nullptr && m_vezaz->is_loaded()) m_vezaz->unload();
    delete impl;
}

// Puts the window together in a fixed order: actions, the central column, tabs, buttons and menus.
// build_buttons and build_menus place actions that create_actions has made, and build_tabs adds
// its pages to tabWidget.
void HVCalMainQt::setup_ui() {
    setObjectName("HVCalMainQt");
    setWindowTitle("Harvolt Nibbla");
    setWindowIcon(QIcon(":/images/original/HarvoltNibbla.png"));
    resize(900, 700);
    create_actions();
    auto* central = new QWidget(this);
    central->setObjectName("centralwidget");
    QVBoxLayout* column = new_tight_layout(central, "verticalLayout");
    m_topButtons = new HVButtonBoxQt(central);
    m_topButtons->setObjectName("topButtons");
    m_notesToolbar = new HVNotesToolbarQt(central);
    m_notesToolbar->setObjectName("notesBar");
    tabWidget = new QTabWidget(central);
    tabWidget->setObjectName("tabWidget");
    m_bottomButtons = new HVButtonBoxQt(central);
    m_bottomButtons->setObjectName("bottomButtons");
    // The list's type is written out because the parts have different classes, and bare braces
    // would give the compiler no common type to deduce.
    for (QWidget* part : std::initializer_list<QWidget*>{m_topButtons, m_notesToolbar, tabWidget, m_bottomButtons})
        column->addWidget(part);
    // Index 2 is tabWidget, counted from 0 in the order above, and it takes the spare height.
    // Adding a part before it means changing this index.
    column->setStretch(2, 1);
    setCentralWidget(central);
    build_tabs();
    build_buttons();
    build_menus();
    // Qt links slots named on_<object>_<signal> to children by their object names. This has to
    // follow the building, as a child made or named later is not linked, and renaming an object
    // can silently cut its slot off.
    QMetaObject::connectSlotsByName(this);
}

// Makes each command as one QAction that the buttons and menus then share, so that update_commands
// changes its state in both places at once. The two "Data Buffer" actions are told apart by the
// import or export menu that they are put in.
void HVCalMainQt::create_actions() {
    actionAdd = new_action(this, "actionAdd", "Add", "Ctrl+I");
    actionCopy = new_action(this, "actionCopy", "Copy");
    actionEdit = new_action(this, "actionEdit", "Edit");
    actionDelete = new_action(this, "actionDelete", "Delete", "Del");
    actionDetails = new_action(this, "actionDetails", "Details");
    actionFind = new_action(this, "actionFind", "Find", "Ctrl+F");
    actionAddVezaz = new_action(this, "actionAddVezaz", "Add to My Foods");
    actionAddMyFood = new_action(this, "actionAddMyFood", "New Food");
    actionTargets = new_action(this, "actionTargets", "Targets");
    actionMeals = new_action(this, "actionMeals", "Meals");
    actionUserDetails = new_action(this, "actionUserDetails", "User Details");
    actionNextDay = new_action(this, "actionNextDay", "Next Day", "Ctrl+Right");
    actionLastDay = new_action(this, "actionLastDay", "Last Day", "Ctrl+Left");
    actionToday = new_action(this, "actionToday", "Today", "Ctrl+T");
    actionGoDate = new_action(this, "actionGoDate", "Go to Date", "Ctrl+G");
    actionImportBuffer = new_action(this, "actionImportBuffer", "Data Buffer");
    actionExportBuffer = new_action(this, "actionExportBuffer", "Data Buffer");
    actionImportMyFoods = new_action(this, "actionImportMyFoods", "My Foods (CSV)");
    actionImportMyExercise = new_action(this, "actionImportMyExercise", "My Exercise (CSV)");
    actionExportMyFoods = new_action(this, "actionExportMyFoods", "My Foods (CSV)");
    actionExportMyExercise = new_action(this, "actionExportMyExercise", "My Exercise (CSV)");
    actionExportSummary = new_action(this, "actionExportSummary", "Summary (CSV)");
    actionMissingValues = new_action(this, "actionMissingValues", "Missing Values");
    actionMissingMeal = new_action(this, "actionMissingMeal", "Missing Meal");
    actionWeeks = new_action(this, "actionWeeks", "Weeks");
    // Being checkable, the action emits toggled with its new state, which connect_widgets passes
    // to the home page's set_weekly.
    actionWeeks->setCheckable(true);
    actionNextDay->setIcon(QIcon(":/LibGui/images/32/Next.png"));
    actionLastDay->setIcon(QIcon(":/LibGui/images/32/Previous.png"));
    actionAdd->setIcon(QIcon(":/LibGui/images/32/Add.png"));
    // There is no buffer shared between programs here unless one is installed.
    if (!HVDataBuffer::available())
        for (QAction* action : {actionImportBuffer, actionExportBuffer})
            HVWindowQt::disable_action(action, HVDataBuffer::kMissingText);
}

// Returns a page that already has an empty layout, which add_list and build_tabs rely on. The
// layout's name comes from the page's: "homeTab" gives "homeTabLayout".
QWidget* HVCalMainQt::add_tab(const char* name, const char* title) {
    auto* tab = new QWidget(tabWidget);
    tab->setObjectName(name);
    new_tight_layout(tab, (std::string(name) + "Layout").c_str());
    tabWidget->addTab(tab, title);
    return tab;
}

// Creates the pages in the order in which the tabs appear, then fills them. Within a page, the
// order of adding is the order from top to bottom: the day tab has its table above the measurement
// list.
void HVCalMainQt::build_tabs() {
    homeTab = add_tab("homeTab", "Home");
    dayTab = add_tab("dayTab", "Day");
    foodTab = add_tab("foodTab", "My Foods");
    foodDBTab = add_tab("foodDBTab", "Food Database");
    exerciseTab = add_tab("exerciseTab", "My Exercise");
    summaryTab = add_tab("summaryTab", "Summary");
    m_homePage = new HVDCalHomePageQt(m_vezaz, homeTab);
    m_homePage->setObjectName("homePage");
    homeTab->layout()->addWidget(m_homePage);
    dayTable = add_list<HVTableWidgetQt>(dayTab, "dayTable");
    measurementList = add_list<HVTreeWidgetQt>(dayTab, "measurementList");
    // Left to the list's defaults the target's name would sit in a column a
    // few pixels wide.
    measurementList->m_columnSpec.set_mode(1);
    foodList = add_list<HVTreeWidgetQt>(foodTab, "foodList");
    foodDBList = add_list<HVTreeWidgetQt>(foodDBTab, "foodDBList");
    exerciseList = add_list<HVTreeWidgetQt>(exerciseTab, "exerciseList");
    summaryPeriod = new QComboBox(summaryTab);
    summaryPeriod->setObjectName("summaryPeriod");
    summaryPeriod->addItems({"Days", "Weeks", "Months"});
    // Index 1 selects "Weeks". The box is not connected to summary_changed until connect_widgets,
    // so this choice starts no redraw.
    summaryPeriod->setCurrentIndex(1);
    summaryTab->layout()->addWidget(summaryPeriod);
    summaryTable = add_list<HVTableWidgetQt>(summaryTab, "summaryTable");
    summaryGraphView = new QGraphicsView(summaryTab);
    summaryGraphView->setObjectName("summaryGraphView");
    summaryTab->layout()->addWidget(summaryGraphView);
    // The graph is created without a parent and then given to the window, which deletes it with
    // its other children.
    impl->m_summaryGraph = new HVGraphQt;
    impl->m_summaryGraph->setParent(this);
}

// Adds the top row in reading order, with the day field between the two arrow buttons, and then
// the bottom row. The two text fields go into impl because update_commands shows and hides them
// and update_display writes the day.
void HVCalMainQt::build_buttons() {
    m_topButtons->add_action_button(actionLastDay, false, false, false, true);
    impl->m_dayField = new QLineEdit(m_topButtons);
    impl->m_dayField->setObjectName("dayField");
    impl->m_dayField->setToolTip("The day shown: type another day to go there.");
    impl->m_dayField->setAccessibleName(tr("Day shown"));
    m_topButtons->place_button(impl->m_dayField, "The day shown: type another day to go there.", false, false);
    m_topButtons->add_action_button(actionNextDay, false, false, false, true);
    m_topButtons->add_action_button(actionToday, false, false, true, false);
    m_topButtons->add_action_button(actionGoDate, false, false, false, false);
    impl->m_filterField = new HVLineEditQt(m_topButtons);
    impl->m_filterField->setObjectName("filterField");
    impl->m_filterField->setPlaceholderText("Filter");
    impl->m_filterField->setAccessibleName(tr("Filter the rows"));
    m_topButtons->place_button(impl->m_filterField, "Show only the rows that hold this text.", false, true);
    // The leading 1 is what Qt's SLOT macro puts before a signature, so this text names a slot of
    // this window. Qt looks such a slot up at run time: a renamed slot still compiles, but the
    // button no longer works.
    m_topButtons->add_button("", ":/LibGui/images/32/Menu.png",
                             "The Harvolt Nibbla utility menu.\n(Settings, Targets, Meals, User Details)", false,
                             false, "1appButton_pressed( )", "=", this);
    for (QAction* action : {actionAdd, actionEdit, actionCopy, actionDelete, actionDetails, actionFind})
        m_bottomButtons->add_action_button(action, true, false, false, false);
}

// Fills the command and extra menus first, then the menu bar. update_commands goes through
// m_commandMenu, so an action added to it is enabled on the home and day tabs alone unless it is
// also given a state of its own there.
void HVCalMainQt::build_menus() {
    m_commandMenu = new QMenu("Commands", this);
    m_commandMenu->setObjectName("commandMenu");
    for (QAction* action : {actionAdd, actionCopy, actionEdit, actionDelete, actionDetails, actionMissingValues,
                            actionMissingMeal})
        m_commandMenu->addAction(action);
    m_extraMenu = new QMenu("More", this);
    m_extraMenu->setObjectName("extraMenu");
    for (QAction* action : {actionWeeks, actionFind, actionAddMyFood, actionAddVezaz})
        m_extraMenu->addAction(action);

    auto* bar = new QMenuBar(this);
    bar->setObjectName("menubar");
    name_more_menus_button(bar);
    setMenuBar(bar);
    QMenu* imports = nullptr;
    QMenu* exports = nullptr;
    // add_file_menu hands back the two submenus through these pointers, and they are used straight
    // away, so it has to set both.
    add_file_menu(imports, exports);
    for (QAction* action : {actionImportBuffer, actionImportMyFoods, actionImportMyExercise}) imports->addAction(action);
    for (QAction* action : {actionExportBuffer, actionExportMyFoods, actionExportMyExercise, actionExportSummary})
        exports->addAction(action);
    QMenu* edit = add_menu(nullptr, "menuEdit", "Edit");
    // This is the same menu object as m_commandMenu, not a copy, so its entries have the same
    // states under Edit.
    edit->addMenu(m_commandMenu);
    add_command(edit, "actionPreferences", "Preferences", SLOT(preferences_selected()));
    add_command(edit, "actionQuickNote", "Quick Note", SLOT(quick_note()));
    for (QAction* action : {actionTargets, actionMeals, actionUserDetails}) edit->addAction(action);
    QMenu* view = add_menu(nullptr, "menuView", "View");
    for (QAction* action : {actionLastDay, actionNextDay, actionToday, actionGoDate, actionWeeks})
        view->addAction(action);
    QMenu* help = add_menu(nullptr, "menuHelp", "Help");
    add_command(help, "actionAbout", "About", SLOT(about_selected()));
    add_help_menu(this, nullptr, help);
}

// Joins the finished widgets, the record manager and the timers to this window's slots. It runs
// after setup_ui because connect needs senders that exist. The timers are only connected here, not
// started.
void HVCalMainQt::connect_widgets() {
    set_notes_toolbar(m_notesToolbar);
    connect(m_homePage, &HVDCalHomePageQt::meal_added, this, &HVCalMainQt::add_meal);
    connect(m_homePage, &HVDCalHomePageQt::input_added, this, &HVCalMainQt::add_input);
    connect(m_homePage, &HVDCalHomePageQt::select_record, this, &HVCalMainQt::record_selected);
    connect(m_homePage, &HVDCalHomePageQt::display_needed, this, &HVCalMainQt::do_update_display);
    connect(m_homePage, &HVDCalHomePageQt::go_food, this, &HVCalMainQt::go_food_tab);
    connect(m_homePage, &HVDCalHomePageQt::go_exercise, this, &HVCalMainQt::go_exercise_tab);
    connect(&impl->m_recordMgr, &HVDRecordMgr::new_record, this, &HVCalMainQt::new_record);
    connect(m_notesToolbar, &HVNotesToolbarQt::do_go_note, this, &HVCalMainQt::note_done);
    // editingFinished comes on Enter and also when the field loses its focus, so date_modified can
    // be called with the day unchanged.
    connect(impl->m_dayField, &QLineEdit::editingFinished, this, &HVCalMainQt::date_modified);
    // textChanged comes with each changed character and also when the program sets the text.
    connect(impl->m_filterField, &QLineEdit::textChanged, this, &HVCalMainQt::filter_modified);
    connect(actionMissingValues, &QAction::triggered, this, &HVCalMainQt::fix_missing);
    // The lambda drops the checked flag that triggered carries and passes -1 in its place.
    connect(actionMissingMeal, &QAction::triggered, this, [this] { go_missing(-1); });
    connect(actionWeeks, &QAction::toggled, m_homePage, &HVDCalHomePageQt::set_weekly);
    connect(&impl->m_loaderPoll, &QTimer::timeout, this, &HVCalMainQt::poll_loader);
    // The timer and the home page's display_needed lead to the same slot, so a redraw can be asked
    // for by either.
    connect(&impl->m_displayTimer, &QTimer::timeout, this, &HVCalMainQt::do_update_display);
    connect(summaryPeriod, &QComboBox::currentTextChanged, this, &HVCalMainQt::summary_changed);
    connect(foodList, &HVTreeWidgetQt::idSelected, this, &HVCalMainQt::food_list_selected);
    connect(foodList, &HVTreeWidgetQt::idActivated, this, &HVCalMainQt::food_list_activated);
    connect(foodDBList, &HVTreeWidgetQt::idSelected, this, &HVCalMainQt::fooddb_list_selected);
    connect(foodDBList, &HVTreeWidgetQt::idActivated, this, &HVCalMainQt::fooddb_list_activated);
    connect(exerciseList, &HVTreeWidgetQt::idSelected, this, &HVCalMainQt::exercise_list_selected);
    connect(exerciseList, &HVTreeWidgetQt::idActivated, this, &HVCalMainQt::exercise_list_activated);
}

// Writes this window's own state, most of it from impl, and then the base class's record indented
// one level deeper.
std::ostream& HVCalMainQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalMainQt", &out, indent);
    d.add("m_fileExtension", m_fileExtension);
    d.add("m_quitWaiting", std::to_string(impl->m_quitWaiting));
    d.add("m_loadPending", std::to_string(impl->m_loadPending));
    d.add("m_changeMarker", std::to_string(impl->m_changeMarker));
    d.write_line("Base Class");
    return HVDBManagerQt::dump(out, indent + 1);
}

// Gives the date of the manager's day page as the day field shows it. It uses m_vezaz and its
// manager unchecked; update_display calls it after making sure that the data is loaded.
std::string HVCalMainQt::day_text() const {
    return m_vezaz->cal_mgr()->day_page().date().format(kDayPattern);
}

// A const method can return a changeable timer because impl is a pointer: constness covers the
// pointer, not the object behind it. Callers can therefore start and stop the window's own timer.
QTimer& HVCalMainQt::load_poll() const { return impl->m_loaderPoll; }

QTimer& HVCalMainQt::display_timer() const { return impl->m_displayTimer; }

bool HVCalMainQt::quit_waiting() const { return impl->m_quitWaiting; }

// Lets the base class update first, then redraws the current tab alone; the others are drawn when
// they are shown and this is called again. Without loaded data it ends with success before it
// touches the day or the lists.
int HVCalMainQt::update_display() {
    if (is_error(HVDBManagerQt::update_display())) return trace_error(HV_LOCATION);
    if (!m_vezaz->is_loaded()) return HVErrC_ok;
    // A field that has the focus is left alone, as a redraw would otherwise overwrite a day that
    // is still being typed.
    if (!impl->m_dayField->hasFocus()) impl->m_dayField->setText(QString::fromStdString(day_text()));
    draw_measure_actions();
    // The last branch takes whatever is not home, day or summary, which now means the two food
    // tabs and the exercise tab. A new tab would end up in draw_lists unless it gets a branch of
    // its own.
    QWidget* tab = tabWidget->currentWidget();
    int status = HVErrC_ok;
    if (tab == homeTab)
        status = m_homePage->update_display();
    else if (tab == dayTab)
        status = draw_day_tab();
    else if (tab == summaryTab)
        status = draw_summary();
    else
        status = draw_lists();
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The record commands and the day field belong to the home and day tabs, the
// weekly graph to the home tab, Find and the filter to the list tabs. The
// command menu's own commands (missing values and meals) follow the day tabs;
// the record commands in it keep what their tabs give them, or the list tabs
// would lose every command.
int HVCalMainQt::update_commands() {
    QWidget* tab = tabWidget->currentWidget();
    const bool dayTabs = tab == homeTab || tab == dayTab;
    const bool listTabs = tab == foodTab || tab == foodDBTab || tab == exerciseTab;
    const bool tableTab = tab == foodDBTab;
    // One action serves both uses: on the food database tab it copies into My Foods, so its text
    // and tip change with the tab.
    actionCopy->setText(tableTab ? "Copy to My Foods" : "Copy");
    actionCopy->setToolTip(tableTab ? "Copy this food from the database to My Foods" : "Copy this entry.");
    // On the food database tab, for example, listTabs and tableTab are both true: Add, Edit,
    // Delete and Details are off, while Copy and New Food are on. On the summary tab each entry is
    // off.
    const std::vector<std::pair<QAction*, bool>> states{
        {actionAdd, dayTabs || (listTabs && !tableTab)},
        {actionEdit, dayTabs || (listTabs && !tableTab)},
        {actionDelete, dayTabs || (listTabs && !tableTab)},
        {actionDetails, dayTabs || (listTabs && !tableTab)},
        {actionCopy, dayTabs || listTabs},
        {actionNextDay, dayTabs},
        {actionLastDay, dayTabs},
        {actionToday, dayTabs},
        {actionGoDate, dayTabs},
        {actionAddVezaz, tab == foodTab || tab == exerciseTab},
        {actionAddMyFood, tableTab},
        {actionWeeks, tab == homeTab}};
    // This sweep must come before the states below. On My Foods it turns Add off and the next loop
    // turns it on again; in the reverse order it would stay off. Missing Values and Missing Meal
    // have no entry below and keep what they get here.
    for (QAction* action : m_commandMenu->actions()) action->setEnabled(dayTabs);
    for (const auto& state : states) state.first->setEnabled(state.second);
    impl->m_dayField->setVisible(dayTabs);
    actionFind->setEnabled(listTabs);
    impl->m_filterField->setVisible(listTabs);
    // The button boxes are updated last, when the actions have their new states. If the top box
    // fails, the bottom one is not updated and the error is returned.
    if (is_error(m_topButtons->update_buttons()) || is_error(m_bottomButtons->update_buttons()))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
