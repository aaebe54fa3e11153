#ifndef HVDBMANAGERQT_H
#define HVDBMANAGERQT_H

#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/hvdbmanager.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvmainwindowqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QIcon>
#include <QPoint>

#include <string>

class HVDatabase;
class HVDBManagerQtImpl;
class HVDBObject;
class HVDBScript;
class HVDEntry;
class HVFormQt;
class HVId;
class HVIdList;
class HVNotifyBarQt;
class HVNotesToolbarQt;
class HVNotifyList;
class HVSlotQt;
class HVTagValue;
class HVTreeWidgetQt;
class QAbstractButton;
class QAction;
class QMenu;
class QTimer;

// The main window that owns an open database: it keeps the data up to date on
// its timers (an update pass recalculates, collects the notifications and
// auto-saves when the user is quiet), follows the application into the
// background with its saves, and opens, creates, saves and closes its file
// through the wizards that ask what to do.
class HVDBManagerQt : public HVMainWindowQt, public HVDBManager {
    Q_OBJECT

public:
    // A save that the disk or the file refused (a full disk, a read-only or
    // locked file) keeps the edits in the journal and is told in words: its
    // dialog does not end the program, as only a fault of the program's own does.
    static const int kRefusedSaveQuitSeverity = 3;

    HVDBManagerQt(HVDatabase* database, QWidget* parent = nullptr);
    ~HVDBManagerQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int show_window() override;
    bool needs_update() override;
    int update_data() override;
    int update_display() override;
    int update_other() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // What an application window overrides.
    virtual int new_file();
    virtual bool multiple_windows();
    virtual int open_in_new_window(const std::string& fileName, bool create, HVDBManagerQt*& window);
    virtual int recalculate_app();
    virtual int collect_notifications(HVNotifyList& list);
    virtual int notification_action(const HVId& id);
    virtual int open_notified(const HVIdList& ids);
    virtual int notification_context(const QPoint& pos, const HVId& id);
    virtual int refresh_layout();
    virtual int handle_url(const std::string& command, const std::string& rest, const HVTagValue& query);
    // What a window calls after it committed a change.
    virtual int update_after_edit();
    // The application's step once an import has really finished (its data
    // merged in or replaced); nothing here.
    virtual int after_import(const std::string& fileName);

    // Construction and start.
    void set_up_timers();
    int start(const std::string& fileName, bool sessionCreate, int periodicMs, int quietMs, int interactMs,
              const std::string& defaultName, int id);
    // The database file that start resolves from its default name: the one a
    // first run looks for (the application's name before start).
    std::string default_file() const;

    // The notification list and the bar that shows it.
    HVNotifyList* notify_list() const;
    int attach_notify_bar(HVNotifyBarQt* bar, const std::string& trayIcon, const std::string& schemeIcon);
    int set_up_notifications(HVTreeWidgetQt* listWidget, const std::string& trayIcon,
                             const std::string& schemeIcon);

    // The quick-notes bar that the application window places (not owned).
    HVNotesToolbarQt* notes_toolbar() const { return m_notesToolbar; }
    int set_notes_toolbar(HVNotesToolbarQt* bar);

    // The help menu's entries, their triggers going to the receiver's slots.
    static int add_help_menu(QObject* receiver, QMenu* toolsMenu, QMenu* helpMenu);

    // A record's variables as the fields of a generated form, and one edited
    // field written back in its stored form.
    static int add_variable_item(HVDatabase* database, HVDBObject* object, bool searchParents,
                                 const std::string& tag, const std::string& description, bool includeFlagged,
                                 HVFormQt* form, bool readOnly, bool noCompletions);
    static int add_variable_items(HVDatabase* database, HVDBObject* object, bool searchParents,
                                  bool includeSystem, bool includeFlagged, HVFormQt* form);
    static int set_variable_from_text(const std::string& tag, const std::string& text, HVDEntry* entry,
                                      bool searchParents, std::string& error);

    // The update pass and its helpers.
    void set_defer_recalculate(bool on) { m_deferRecalculate = on; }
    int recalculate();
    int check_specs();
    int check_queries();
    void set_state_icon(int state);
    void note_interaction();

    // Open, create and lock.
    int load_database(const std::string& fileName, const std::string& fallbackFile, bool createIfMissing,
                      bool unloadFirst);
    int create_database(const std::string& fileName);
    int lock_database_file(const std::string& fileName, bool force);
    // Who holds the lock that the last lock_database_file could not take, for
    // the user ("process <pid> of <program> on <host>"); empty when unknown.
    std::string database_lock_holder() const;
    int release_database_lock();
    int close_database();

    // Close and quit. A close handed to the close wizard answers HVErrC_okCancel.
    int start_unload(bool waitForSync, const HVSlotQt& completeTarget, const HVSlotQt& cancelledTarget);
    int close_file(bool closeWindow, bool waitForSync);
    static int quit_application(QObject* receiver, bool waitForSync);

    // Save.
    int save_now(bool allLinks);
    int save();
    int save_and_push();
    // File > Save, its failure shown; the severity shown.
    int show_save();

    // File choosers: the chosen name arrives at a slot.
    int select_new_file(const std::string& title, const std::string& filter, const std::string& defaultName,
                        bool force);
    int select_open_file(const std::string& title, const std::string& filter, bool force);
    int select_save_as();
    int select_export(const std::string& extension, std::string& errors);
    // File > Import: the import wizard over this window. An import that asks
    // for its kind opens its copy in the application data folder under the
    // chosen file's name; fileName is the target of one that chooses it.
    int start_import(const std::string& title, const std::string& filter, const std::string& fileName, bool askKind,
                     bool chooseKind);

    // The File menu of an application window on its menu bar: New, Open,
    // Recent, Import, Save, Save As, Export and Quit, each reaching the
    // window's slot of the usual name (new_selected, recent_seleted, ...);
    // the Import and Export submenus come back for the window's own entries.
    QMenu* add_file_menu(QMenu*& imports, QMenu*& exports);
    // A named action owned by owner, with its shortcut when one is given.
    static QAction* new_action(QObject* owner, const char* name, const char* text, const char* shortcut = "");
    // A named menu in parent, or on the menu bar when parent is null.
    QMenu* add_menu(QMenu* parent, const char* name, const char* title);
    // A named action in the menu that reaches this window's slot.
    QAction* add_command(QMenu* into, const char* name, const char* text, const char* slot, const char* shortcut = "");
    // Each recent file's action carries its path in its data.
    int fill_recent_menu(QMenu* menu, QObject* receiver, const char* slot);
    // The path a recent-file action carries (the sender of its slot).
    static std::string recent_file_of(const QObject* action);
    // Installs a file taken from a shared place as the local file of its own
    // name; installedPath is the file that was installed, empty when none.
    int stage_cloud_copy(const std::string& path, std::string& installedPath);

    HVDBManagerQt(const HVDBManagerQt&) = delete;
    HVDBManagerQt& operator=(const HVDBManagerQt&) = delete;

signals:
    void push_state_changed();
    void schema_changed();

public slots:
    void app_state_changed(Qt::ApplicationState state);
    void interact_timer_expired();
    void periodic_timer_expired();
    void frequent_timer_expired();
    void do_update_display();
    void do_update_data();
    void db_loaded(string fileName);
    void db_create(string fileName);
    void db_export(string fileName);
    void confirm_csv_export(string answer);
    void db_failed();
    void db_cancelled();
    void db_imported();
    void import_finished(string fileName);
    void db_close_file();
    void db_close_window();
    void db_quit();
    void gui_started();
    void file_new_selected(string fileName);
    void file_open_selected(string fileName);
    void file_saveas_selected(string fileName);
    void notify_selected(HVIdList ids);
    void notify_triggered(HVId id);
    void notify_context(QPoint pos, HVId id);
    void object_specs_applied();
    void start_spec_confirm(string answer);
    void undo_selected();
    void confirm_undo(string answer);
    void redo_selected();
    void confirm_redo(string answer);
    void force_recalculate();
    void quick_note();
    void about_selected();
    void manual_selected();
    void features_selected();
    void feedback_selected();

protected:
    void closeEvent(QCloseEvent* event) override;

    // The timers of the private record, for derived windows and their tests.
    QTimer& periodic_timer() const;
    QTimer& frequent_timer() const;
    QTimer& quiet_timer() const;
    QTimer& interact_timer() const;
    bool is_suspended() const;
    // The undo or redo step itself, refused while a record is held by an open edit.
    void run_history_step(const std::string& title, int (HVDBSession::*step)());
    void read_again_after(const std::string& title);
    // The "Database Schema" dialog, with that spec selected (-1: none), as the
    // window's menu or a spec's error opens it.
    int open_spec_list(int specId);

    bool m_sessionCreate;
    bool m_started;
    int m_id;
    int m_periodicMs;
    int m_quietMs;
    int m_interactMs;
    bool m_deferRecalculate;
    bool m_fullUpdatePending;
    bool m_updateDue;
    HVDate m_lastPass;
    HVDate m_lastInteraction;
    int m_passCount;
    int m_viewCount;
    QAction* m_recalcAction;
    QAbstractButton* m_recalcButton;
    QIcon m_idleIcon;
    QIcon m_dueIcon;
    QIcon m_busyIcon;
    HVNotesToolbarQt* m_notesToolbar = nullptr;

private:
    // Undo and redo: the question, and the step once it is answered yes.
    bool history_refused(const std::string& title);
    void close_embedded_windows();
    // The first script with an error; objectId or specId tell its owner.
    bool first_script_error(HVDBScript*& script, int& objectId, int& specId) const;
    int open_script_error();
    int select_notified(HVIdList ids);
    int trigger_notified(const HVId& id);
    int import_done(const std::string& fileName);
    void write_export(const std::string& fileName);

    // Steps of the update pass.
    int run_pass(bool locked);
    int update_database(bool& merged, int& kind);
    int choose_update_kind(bool merged);
    int collect_all_notifications(bool locked);
    int list_notifications(bool locked, bool withFindings);
    void add_check_findings();
    bool hold_first_check();
    // The check a first pass held back, queued once the window has painted
    // and run in slices from then.
    void queue_first_check();
    void first_check();
    void check_next_slice();
    void add_error_items();
    int check_definitions(int (HVDBDefinitions::*check)(bool), bool& pending, bool& faulty);
    void end_pass(bool merged);
    int save_after_pass(bool validate);
    // The save a first pass held back: once the window has painted, it waits
    // for the user to be quiet; a window not on screen queues it at once.
    void save_when_quiet();
    void queue_first_save();
    void first_save();
    void restart_periodic_timer();
    // The application-state saves.
    void save_for_state(bool fullUpdatePending);
    void save_for_suspend();
    // The steps of db_loaded, each status shown.
    void after_load(const std::string& fileName);
    bool show_and_pass();
    void reopen_session(const std::string& fileName);
    bool opened_in_new_window(const std::string& fileName, bool create);
    // Keeps every edit when the program ends: a database that saves itself is
    // saved and closed, any other keeps its session for the next open.
    void keep_data_for_exit();
    void end_program(int status);
    int quit_after_refused_save();
    void stop_timed_passes();
    bool is_active_here() const;
    bool is_paint_here(const QObject* watched, const QEvent* event) const;

    std::string m_defaultName;
    HVDBManagerQtImpl* impl;
};

#endif
