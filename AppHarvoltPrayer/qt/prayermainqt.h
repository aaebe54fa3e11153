#ifndef PRAYERMAINQT_H
#define PRAYERMAINQT_H

#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <string>
#include <vector>

class HVButtonBoxQt;
class HVGuideFormQt;
class HVNotesToolbarQt;
class HVNotifyBarQt;
class HVScrollAreaQt;
class HVTreeWidgetQt;
class HVWidgetMgrQt;
class HVWidgetQt;
class PrayerDB;
class QAction;
class QBoxLayout;
class QMenu;
class QMenuBar;
class QResizeEvent;

// The widgets of the main window, under their object names.
struct PrayerMainUi {
    HVWidgetMgrQt* centralwidget = nullptr;
    QBoxLayout* horizontalLayout = nullptr;
    HVWidgetQt* mainWidget = nullptr;
    QBoxLayout* verticalLayout_3 = nullptr;
    HVNotifyBarQt* notifyBar = nullptr;
    HVButtonBoxQt* buttonBox = nullptr;
    HVGuideFormQt* guideForm = nullptr;
    HVNotesToolbarQt* notesBar = nullptr;
    HVScrollAreaQt* scrollArea = nullptr;
    QWidget* scrollAreaWidget = nullptr;
    QBoxLayout* listColumns = nullptr;
    QBoxLayout* verticalLayout = nullptr;
    HVTreeWidgetQt* reviewList = nullptr;
    HVTreeWidgetQt* prayList = nullptr;
    HVTreeWidgetQt* focusList = nullptr;
    HVTreeWidgetQt* todayList = nullptr;
    HVTreeWidgetQt* tomorrowList = nullptr;
    HVTreeWidgetQt* contactList = nullptr;
    HVTreeWidgetQt* prayersList = nullptr;
    HVButtonBoxQt* shortcutButtonbox = nullptr;
    QMenuBar* menubar = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuRecent = nullptr;
    QMenu* menuImport = nullptr;
    QMenu* menuExport = nullptr;
    QMenu* menuEdit = nullptr;
    QMenu* menuTools = nullptr;
    QMenu* menuHelp = nullptr;
    QAction* actionNew = nullptr;
    QAction* actionOpen = nullptr;
    QAction* actionImport = nullptr;
    QAction* actionImportBuffer = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionSaveAs = nullptr;
    QAction* actionExport = nullptr;
    QAction* actionExportBuffer = nullptr;
    QAction* actionQuit = nullptr;
    QAction* actionPreferences = nullptr;
    QAction* actionQuickNote = nullptr;
    QAction* actionPrayerTypes = nullptr;
    QAction* actionSchema = nullptr;
    QAction* actionAbout = nullptr;
    QAction* actionUserManual = nullptr;
};

// The prayer program's main window: the lists of what to review, pray and keep
// in focus, today's and tomorrow's events, whom to contact and every prayer
// type, over the database window that keeps the prayer database open.
class PrayerMainQt : public HVDBManagerQt {
    Q_OBJECT

public:
    explicit PrayerMainQt(PrayerDB* database);
    ~PrayerMainQt() override;

    int show_window() override;
    int refresh_layout() override;
    int after_import(const std::string& fileName) override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    // What the outside reaches the window through: the program's URL
    // commands, the reminders it lists and the reminder the user chose.
    int handle_url(const std::string& command, const std::string& rest, const HVTagValue& query) override;
    int collect_notifications(HVNotifyList& list) override;
    int open_notified(const HVIdList& ids) override;

    PrayerDB* database() const { return m_database; }
    const PrayerMainUi& ui() const { return m_ui; }

    PrayerMainQt(const PrayerMainQt&) = delete;
    PrayerMainQt& operator=(const PrayerMainQt&) = delete;

public slots:
    void addButton_pressed();
    void typesButton_pressed();
    void peopleButton_pressed();
    void groupsButton_pressed();
    void appButton_pressed();
    void on_actionQuit_triggered();
    void on_actionUserManual_triggered();
    void on_actionAbout_triggered();
    void on_actionPreferences_triggered();
    void do_due_reviews();
    void do_all_reviews();
    void do_due_prayer(int max);
    void do_all_prayer(int max);
    void do_skip_review();
    void do_all_focus(int max);
    void on_reviewList_idSelected();
    // The "Database Schema" dialog of the open file, from the Tools menu.
    void schema_triggered();
    void on_prayList_idSelected();
    void on_prayersList_idSelected();
    void on_focusList_idSelected();
    void on_contactList_idSelected();
    void on_todayList_idSelected();
    void on_tomorrowList_idSelected();
    void set_review();
    void on_actionNew_triggered();
    void on_actionOpen_triggered();
    void recentFileSelected();
    void on_actionImport_triggered();
    void on_actionImportBuffer_triggered();
    void on_actionSave_triggered();
    void on_actionSaveAs_triggered();
    void on_actionExport_triggered();
    void on_actionExportBuffer_triggered();
    void check_feedback();
    void quick_note();
    void go_note(int id);
    void force_layout();
    // A text the note entry of a URL's "Note" handed out.
    void url_note_text(string text);

protected:
    // The windows these commands hand their ids to.
    virtual int pray_types(const std::vector<int>& typeIds, int max);
    virtual int pray_prayers(const HVIdList& ids, int index, bool immediate, int max);
    virtual int list_prayers(const std::vector<int>& typeIds, bool review);
    virtual int view_entries(const HVIdList& ids, int index);
    void resizeEvent(QResizeEvent* event) override;

private:
    // The picture behind the lists.
    static const char* const kBackground;
    void setup_ui();
    void create_actions();
    void create_menus();
    HVTreeWidgetQt* add_list(QBoxLayout* column, const char* name, bool expandable);
    // The lists of the day, sized to their rows (all but the list of all prayers).
    std::vector<HVTreeWidgetQt*> day_lists() const;
    void retranslate_ui();
    void setup_window(bool wireTimers);
    void add_notify_schemes();
    // The steps of the redraw.
    void show_guide();
    void fill_type_list(HVTreeWidgetQt* list, const std::vector<int>& typeIds,
                        const HVPrayerMgr::PrayersByType& byType, bool review, const char* icon, int& warned);
    void fill_prayers_list(const std::vector<int>& typeIds);
    void fill_focus_list(const HVIdList& focusIds);
    void fill_event_list(HVTreeWidgetQt* list, bool today);
    void fill_contact_list();
    void fill_shortcuts(int reviewTypes, int prayTypes, int warnedReviews, int warnedPrays, bool anyFocus);
    void schedule_feedback(bool nothingToDo);
    // The type ids of the day commands, in the order of the sorted types.
    typedef bool (*TypeTest)(const HVPrayerMgr& manager, int typeId);
    std::vector<int> types_where(TypeTest wanted) const;
    HVPrayerMgr& prayers() const;
    // The list's row ids and the index of its selected row; false when none.
    static bool selected_row(const HVTreeWidgetQt& list, HVIdList& ids, int& index);
    void view_selected(HVTreeWidgetQt* list);
    // The URL commands.
    void run_url_command(const std::string& command, const std::string& rest, const HVTagValue& query);
    int open_url_note(const std::string& text);
    int show_url_person(const HVTagValue& query);
    int store_url_note(const std::string& text);

    PrayerDB* m_database;
    // A URL command is running: the praying screens it opens wait for the person.
    bool m_runningLink = false;
    PrayerMainUi m_ui;
};

#endif
