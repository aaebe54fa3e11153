#ifndef HVNUTTAB_H
#define HVNUTTAB_H

#include "LibComms/thread/hvmutex.h"
#include "LibComms/thread/hvthread.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class HVNumberFormat;

// The food-composition table: a vezaz with no file, filled on a loader thread
// of its own from the NUTTAB files beside the executable, or from the external
// CSV food file when one is named. Its content is only read on the GUI thread
// once load_status has answered ok; the loader shares nothing else with the
// GUI thread but the flags under m_mutex.
class HVNuttab : public HVVezaz {
public:
    HVNuttab();
    // Asks a running loader to stop and waits for it.
    ~HVNuttab() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    // The process-wide table, made on first use.
    static HVNuttab* instance();
    // Deletes it; the program calls this before its Qt application object goes.
    static void release_instance();

    // Copies the user's targets and starts the loader; nothing while it runs.
    int start_load(HVVezaz& user, const std::string& externalFile);
    // Ok once loaded; okNotFinished while the loader runs or before any load;
    // a failed load's status once (reported here, on the calling thread).
    int load_status();

    // The loader thread's body; its argument is the table, as an HVDatabase.
    static int run_load(void* database);
    int read_foods();
    int read_values();
    // The texts between pairs of double quotes; an unclosed last one is dropped.
    static void split_quoted_fields(const std::string& line, std::vector<std::string>& fields);

    // The folder of the NUTTAB files; the executable's unless set (tests).
    void set_table_folder(const std::string& folder) { m_tableFolder = folder; }
    std::string table_path(const std::string& fileName) const;
    bool loader_running() const { return m_loader.is_running(); }

    HVNuttab(const HVNuttab&) = delete;
    HVNuttab& operator=(const HVNuttab&) = delete;

private:
    // Runs the thread's whole body, its own tracing included, with reports kept
    // off the shared error stack: the GUI thread's details stay its own.
    class Loader : public HVThread {
    protected:
        void run() override;
    };

    int load_table();
    void keep_failure(int status, const std::string& message);

    Loader m_loader;
    bool m_loaded;
    mutable HVMutex m_mutex;
    // The last run's failure, handed out once by load_status; under m_mutex.
    int m_failureStatus;
    std::string m_failureMessage;
    // Taken on the GUI thread before each run, read by the loader only.
    std::unique_ptr<HVNumberFormat> m_format;
    std::string m_tableFolder;
};

#endif
