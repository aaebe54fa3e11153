#ifndef HVDBLOADQT_H
#define HVDBLOADQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class HVDatabase;
class HVDBManagerQt;
class HVSlotQt;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

// The open-and-create wizard of a database window: a translucent "Loading..."
// panel laid over the whole window, behind which a chain of steps checks the
// file (first run, the open database, existence, lock, the open itself with
// its recoveries) or creates one. Each step calls the next, asks a question
// whose answer reaches the next slot, or ends the run with one terminal
// signal; closing the panel deletes the wizard.
class HVDBLoadQt : public HVWidgetQt {
    Q_OBJECT

public:
    HVDBLoadQt(HVDatabase* database, const std::string& fileName, const std::string& fallbackFile, bool createMode,
               bool createIfMissing, bool unloadFirst, HVDBManagerQt* window);
    ~HVDBLoadQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;

    static int start_load(HVDatabase* database, const std::string& fileName, const std::string& fallbackFile,
                          bool createIfMissing, bool unloadFirst, HVDBManagerQt* window, const HVSlotQt& complete,
                          const HVSlotQt& create, const HVSlotQt& failedTarget, const HVSlotQt& cancelledTarget);
    static int start_create(HVDatabase* database, const std::string& fileName, const std::string& fallbackFile,
                            bool unloadFirst, HVDBManagerQt* window, const HVSlotQt& complete,
                            const HVSlotQt& failedTarget, const HVSlotQt& cancelledTarget);

    const std::string& file_name() const { return m_fileName; }

    HVDBLoadQt(const HVDBLoadQt&) = delete;
    HVDBLoadQt& operator=(const HVDBLoadQt&) = delete;

signals:
    void load_complete(string fileName);
    void do_create(string fileName);
    void load_failed();
    void load_cancelled();

public slots:
    void load_step1();
    void load_step2(int result);
    void load_step3();
    void file_create_choice(string answer);
    void find_base(bool useFirst);
    void load_base_selected(string label);
    void load_file_selected(string fileName);
    void load_step4();
    void lock_choice(string answer);
    void load_step5();
    void handle_partial(string answer);
    void handle_load_fail(string answer);
    void handle_delete_corrupt(string answer);
    void create_step1();
    void create_choice(string answer);
    void create_base_selected(string label);
    void create_step2();
    void create_step3();
    void complete();
    void cancelled();
    void failed();
    void reload();

private:
    void setup_ui();
    void retranslate_ui();
    // Shows the panel over the whole window and runs the step once control
    // returns to the event loop.
    void show_over_window(void (HVDBLoadQt::*step)());
    // Closes the panel, which deletes the wizard once control returns.
    void finish();
    // Restarts at the lock check with the fallback file; false when none is left.
    bool take_fallback();
    // Shows a failing status; a step it stops ends the run through failed().
    bool stopped(int status);
    // A refused recovery: the open's detail goes to the delayed handlers, and
    // whatever the open left loaded is closed, then the run fails.
    void refuse_recovery();
    // A refusal by the disk or the folder of the file is told (what could not
    // be done, then the system's reason) and ends the run as a cancel; false
    // for any other failure.
    bool told_refused(int status, const std::string& told);
    // Takes the lock of the file to create; a run it cannot take it for is ended.
    bool locked_for_create();
    // The create goes on once the lock is taken.
    void create_locked();
    // A lock that another copy holds is told and ends the run as a cancel.
    bool told_held_elsewhere();
    void ask(const std::string& title, const std::string& text, const std::string& spec1, const std::string& spec2,
             const std::string& spec3, const std::string& spec4, void (HVDBLoadQt::*answer)(string));
    int list_templates(std::vector<std::string>& files) const;
    int read_template_labels(const std::vector<std::string>& files, std::vector<std::string>& labels);
    void choose_template(const std::string& label);
    void run_first_run_wizard();
    void ask_missing_file();
    void ask_locked_file();
    // The file another copy holds, read-only; the user is told so.
    void open_read_only();
    void ask_about_open_failure();
    // Closes what a failed open left loaded and takes the file's lock again.
    int close_keeping_lock();
    // Closes what a failed open left loaded, then the run fails.
    void fail_after_open();
    int open_file(bool keepSession, bool replaySession, bool removeLeftovers);
    // The session and the damaged file are kept aside under free names.
    int set_session_aside();
    void tell_kept_aside(const std::string& title, const std::string& file, const std::string& kept);
    static std::string last_kept_aside(const std::string& file);
    int open_telling_kept(const std::string& title, const std::string& companion, bool keepSession,
                          bool replaySession, bool removeLeftovers);
    int keep_damaged_file();
    int restore_auto_saved();
    bool is_loaded() const;

    QVBoxLayout* m_verticalLayout_2;
    QHBoxLayout* m_horizontalLayout;
    QLineEdit* m_loadLabel;
    HVDatabase* m_database;
    HVDBManagerQt* m_window;
    std::string m_fileName;
    std::string m_fallbackFile;
    std::string m_templateFile;
    std::vector<std::pair<std::string, std::string>> m_templates;
    bool m_createMode;
    bool m_createIfMissing;
    bool m_createFile;
    bool m_unloadFirst;
    // The code of the open's failure that the last recovery question is about.
    int m_openFailure;
    // A chooser (of a file or a template) is open and has handed over nothing yet.
    bool m_choiceAwaited;
};

#endif
