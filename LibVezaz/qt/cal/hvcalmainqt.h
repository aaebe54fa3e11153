#ifndef HVCALMAINQT_H
#define HVCALMAINQT_H

#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibCore/textstr/hvid.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class HVAppPageItem;
class HVButtonBoxQt;
class HVCalMainQtImpl;
class HVDCalHomePageQt;
class HVDCalPage;
class HVTableWidgetQt;
class HVTreeWidgetQt;
class HVIdList;
class HVVezaz;
class QAction;
class QComboBox;
class QGraphicsView;
class QMenu;
class QTabWidget;
class QTimer;

// The main window of a calorie diary: one day of the vezaz at a time on the
// home, day, My Foods, food-database, My Exercise and summary tabs, with the
// file commands of a database window, moving between days, quick notes turned
// into records, the application page and its pages, the settings, and CSV
// import and export.
class HVCalMainQt : public HVDBManagerQt {
    Q_OBJECT

public:
    explicit HVCalMainQt(HVVezaz* vezaz, const std::string& fileExtension = ".hvnibbla");
    ~HVCalMainQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // The commands that apply on the current tab.
    int update_commands();

    HVVezaz* vezaz() const { return m_vezaz; }
    const std::string& file_extension() const { return m_fileExtension; }
    HVDCalHomePageQt* home_page() const { return m_homePage; }
    QMenu* command_menu() const { return m_commandMenu; }
    QMenu* extra_menu() const { return m_extraMenu; }
    // The text the day field shows for the current day.
    std::string day_text() const;
    // The application page's entries, in order.
    std::vector<HVAppPageItem> app_page_items();
    // The name under which the vezaz goes to another program's buffer.
    static const char* const kBufferName;
    // The timer on which quit waits for the food-table loader, and a changed
    // food file waits to be loaded.
    QTimer& load_poll() const;
    bool quit_waiting() const;
    // The redraw a tab change asks for.
    QTimer& display_timer() const;
    // The summary rows the graph draws, each row number an id.
    const HVIdList& summary_rows() const;

    HVCalMainQt(const HVCalMainQt&) = delete;
    HVCalMainQt& operator=(const HVCalMainQt&) = delete;

public slots:
    void quit_selected();
    void preferences_selected();
    void about_selected();
    void manual_selected();
    void new_selected();
    void open_selected();
    void recent_seleted();
    void import_selected();
    void on_actionImportBuffer_triggered();
    void save_selected();
    void saveas_selected();
    void export_selected();
    void on_actionExportBuffer_triggered();
    void appButton_pressed();
    void show_fasting();
    void show_goal();
    void show_tracker();
    void show_daily();
    void on_actionExportMyFoods_triggered();
    void on_actionExportMyExercise_triggered();
    void on_actionExportSummary_triggered();
    void on_actionImportMyFoods_triggered();
    void confirm_import_food(string path);
    void on_actionImportMyExercise_triggered();
    void confirm_import_exercise(string path);
    void on_actionAdd_triggered();
    void on_actionCopy_triggered();
    void on_actionEdit_triggered();
    void on_actionDelete_triggered();
    void remove_record(string answer, HVId id);
    void remove_input(string answer, HVId id);
    void on_actionFind_triggered();
    void confirm_search(string text);
    void on_actionAddVezaz_triggered();
    void on_actionAddMyFood_triggered();
    void on_actionTargets_triggered();
    void on_actionMeals_triggered();
    void fix_missing();
    void complete_fix_missing(string answer);
    void fix_missing_finished(int result);
    void on_actionUserDetails_triggered();
    void on_tabWidget_currentChanged(int index);
    void on_actionNextDay_triggered();
    void on_actionLastDay_triggered();
    void on_actionToday_triggered();
    void on_actionGoDate_triggered();
    void date_browsed(HVDate date);
    void date_modified();
    void filter_modified(QString text);
    void summary_changed(QString text);
    void export_view();
    void on_dayTable_cellClicked(int row, int column);
    void on_dayTable_cellDoubleClicked(int row, int column);
    void on_dayTable_cellChanged(int row, int column);
    void on_dayTable_enterPressed();
    void on_dayTable_customContextMenuRequested(QPoint pos);
    void on_measurementList_idSelected();
    void on_measurementList_idActivated(HVId id);
    void on_measurementList_customContextMenuRequested(QPoint pos);
    void food_list_selected();
    void food_list_activated(HVId id);
    void on_foodList_customContextMenuRequested(QPoint pos);
    void fooddb_list_selected();
    void fooddb_list_activated(HVId id);
    void on_foodDBList_customContextMenuRequested(QPoint pos);
    void exercise_list_selected();
    void exercise_list_activated(HVId id);
    void on_exerciseList_customContextMenuRequested(QPoint pos);
    void on_summaryTable_cellClicked(int row, int column);
    void on_summaryTable_itemSelectionChanged();
    void add_pressed();
    void on_actionDetails_triggered();
    void plan_changed(bool planned);
    void record_measurement();
    void go_missing(int mealId);
    void fix_missing_continue(int result);
    void new_record(int id);
    void record_selected(int id);
    void add_meal(int mealId, HVDate date);
    void add_input(int inputId, double quantity, HVDate time);
    void edit_completed(int result);
    void serve_selected(int result);
    void get_feedback();
    void do_update_display();
    void settings_changed();
    void quick_note();
    void note_done(int noteId);
    void go_food_tab();
    void go_exercise_tab();

public:
    QTabWidget* tabWidget;
    QWidget* homeTab;
    QWidget* dayTab;
    QWidget* foodTab;
    QWidget* foodDBTab;
    QWidget* exerciseTab;
    QWidget* summaryTab;
    HVTableWidgetQt* dayTable;
    HVTreeWidgetQt* measurementList;
    HVTreeWidgetQt* foodList;
    HVTreeWidgetQt* foodDBList;
    HVTreeWidgetQt* exerciseList;
    HVTableWidgetQt* summaryTable;
    // The summary's period ("Days", "Weeks", "Months") and the graph's view.
    QComboBox* summaryPeriod;
    QGraphicsView* summaryGraphView;
    QAction* actionAdd;
    QAction* actionCopy;
    QAction* actionEdit;
    QAction* actionDelete;
    QAction* actionDetails;
    QAction* actionFind;
    QAction* actionAddVezaz;
    QAction* actionAddMyFood;
    QAction* actionTargets;
    QAction* actionMeals;
    QAction* actionUserDetails;
    QAction* actionNextDay;
    QAction* actionLastDay;
    QAction* actionToday;
    QAction* actionGoDate;
    QAction* actionImportBuffer;
    QAction* actionExportBuffer;
    QAction* actionImportMyFoods;
    QAction* actionImportMyExercise;
    QAction* actionExportMyFoods;
    QAction* actionExportMyExercise;
    QAction* actionExportSummary;
    QAction* actionMissingValues;
    QAction* actionMissingMeal;
    QAction* actionWeeks;

private:
    // Construction (hvcalmainqtform.cpp).
    void setup_ui();
    void create_actions();
    QWidget* add_tab(const char* name, const char* title);
    void build_tabs();
    void build_buttons();
    void build_menus();
    void connect_widgets();
    // The steps the slots share.
    // Sets the day, then refreshes the window.
    void go_to_day(const std::function<HVDate()>& day);
    // Runs the step, then refreshes the window unless the step failed badly.
    void refresh_after(const std::function<int()>& step);
    void export_list(QWidget* tab, QWidget* list);
    int open_csv_chooser(const char* slot);
    void import_csv(const std::string& path, bool food);
    void clear_filter();
    int load_food_file(const std::string& path);
    // The record flow, with the timed recalculation held while it runs.
    int start_record(int inputId, int mealId, bool planned, bool hidePlan, double quantity,
                     const std::string& text = std::string());
    int edit_record(int recordId);
    int edit_input(int inputId, bool isNew, bool food, bool focusValues);
    int edit_measurement(int measurementId);
    // Whether Edit, Delete and Details on the home and day tabs act on the
    // measurement list.
    bool measurement_current() const;
    // Runs the command's branch for the list tabs, and for the measurement list
    // when it is the current list and measurements is set; false when it did not.
    bool ran_list_branch(bool measurements, int (HVCalMainQt::*branch)());
    // The first id of the day table's selection that names a record; -1 else.
    int selected_record_id() const;
    void select_record(int recordId);
    // Shows the menu at the position when the id names an object.
    void show_context_menu(QWidget* list, QPoint pos, const std::vector<QAction*>& entries);
    // The menu of a row of My Foods or My Exercise.
    void show_input_menu(HVTreeWidgetQt* list, QPoint pos);
    // The redraws of the tabs other than home (hvcalmainqtdraw.cpp).
    int draw_day_tab();
    int draw_day_table();
    // A whole new fill of the day table from the page, with its buttons.
    int fill_day_table(const HVDCalPage& page);
    int draw_measurements();
    void draw_measure_actions();
    int draw_lists();
    int draw_summary();
    int draw_summary_graph();
    // The branches of the commands on the list tabs and the measurement list
    // (hvcalmainqtlists.cpp).
    int add_on_list_tab();
    int copy_on_list_tab();
    int edit_on_list();
    int delete_on_list();
    int details_on_list();
    int bring_table_food();
    int delete_question(const HVIdList& selected, const char* title);
    // The missing-values pass's turns and the plans (hvcalmainqtmissing.cpp).
    int offer_missing(const std::vector<int>& inputIds, const std::vector<int>& recordIds);
    int offer_one_off(int recordId);
    int set_plan_state(int recordId, bool planned);
    void read_day_period();
    // The food-table load that settings asked for while another one ran.
    void start_pending_load();
    void poll_loader();
    void finish_quit();

    HVVezaz* m_vezaz;
    std::string m_fileExtension;
    HVDCalHomePageQt* m_homePage;
    QMenu* m_commandMenu;
    QMenu* m_extraMenu;
    HVButtonBoxQt* m_topButtons;
    HVButtonBoxQt* m_bottomButtons;
    HVCalMainQtImpl* impl;
};

#endif
