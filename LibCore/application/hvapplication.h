#ifndef HVAPPLICATION_H
#define HVAPPLICATION_H

#include "LibCore/application/hvappstatusentry.h"
#include "LibCore/ptrarray/hvptrarray.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVErrHandler;
class HVParam;
class HVParamCmdLine;
class HVParamFile;

// The application object of every program of the framework: its identity and
// about data, its standard folders, the user's recent files and last session,
// the status messages of long operations, and the start-up sequence (error
// set-up, parameters, locale, the program's own start).
class HVApplication {
public:
    HVApplication();
    HVApplication(int argc, char** argv, const std::string& application, const std::string& title,
                  const std::string& extension, const std::string& release, const std::string& tag,
                  const std::string& date, const std::string& description, const std::string& company,
                  const std::string& domain, const std::string& copyright, const std::string& authors,
                  const std::string& logo, const std::string& email, const std::string& web,
                  const std::string& website);
    virtual ~HVApplication();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int init_errors();
    virtual int init_params();
    virtual int declare_options(HVParam& store, HVParamCmdLine& cmdLine, HVParamFile& cfgFile);
    virtual int run();
    virtual int start();
    virtual void set_status(const std::string& text, double percentage, bool foreground, int delayMicroseconds);
    virtual void clear_status(const std::string& text, bool foreground);

    // The registered application object; a plain one is made when none exists.
    static HVApplication* instance();

    const std::string& application_name() const { return m_application; }
    const std::string& title() const { return m_title; }
    const std::string& extension() const { return m_extension; }
    const std::string& release() const { return m_release; }
    const std::string& tag() const { return m_tag; }
    const std::string& date() const { return m_date; }
    const std::string& description() const { return m_description; }
    const std::string& company() const { return m_company; }
    const std::string& domain() const { return m_domain; }
    const std::string& copyright() const { return m_copyright; }
    const std::string& authors() const { return m_authors; }
    const std::string& logo() const { return m_logo; }
    const std::string& email() const { return m_email; }
    const std::string& web() const { return m_web; }
    const std::string& website() const { return m_website; }
    std::string& attribution() { return m_attribution; }
    const std::string& executable_path() const { return m_executable; }
    const HVDate& start_time() const { return m_startTime; }
    std::string version_name() const;
    // The review link of the running platform's application store; no store
    // serves this platform, so it is empty.
    const std::string& store_link() const;

    // Standard folders of this program and maker; none is created here.
    static std::string cache_dir();
    static std::string config_dir();
    static std::string app_data_dir();
    static std::string documents_dir();
    static std::string scratch_dir();
    std::string executable_dir() const;
    std::string help_dir() const;
    std::string error_log_path() const;

    std::string host_name();
    // Where the platform's host name comes from (tests install a double);
    // returns the source it replaced. Null goes back to the platform.
    typedef std::string (*HostNameSource)();
    static HostNameSource set_host_name_source(HostNameSource source);
    int add_recent_file(const std::string& path, int position);
    int save_recent_files();
    int load_recent_files();
    void save_session(int count, bool remember);
    void clear_last_session();
    std::string last_file() const;
    const std::vector<std::string>& recent_files() const { return m_recentFile; }
    const std::vector<std::string>& session_files() const { return m_session; }
    int recent_windows() const { return m_recentWindows; }

    std::string foreground_status_text() const;

    HVApplication(const HVApplication&) = delete;
    HVApplication& operator=(const HVApplication&) = delete;

private:
    void clear();
    void register_with_qt() const;
    int run_setup_step(int (HVApplication::*step)(), const std::string& location);
    void install_error_handlers();
    void remove_error_handlers();
    HVPtrArray<HVAppStatusEntry>& status_stack(bool foreground);

    int m_argc;
    char** m_argv;
    std::string m_executable;
    std::string m_application;
    std::string m_title;
    std::string m_extension;
    std::string m_release;
    std::string m_tag;
    std::string m_date;
    std::string m_description;
    std::string m_company;
    std::string m_domain;
    std::string m_copyright;
    std::string m_authors;
    std::string m_attribution;
    std::string m_logo;
    std::string m_email;
    std::string m_web;
    std::string m_website;
    std::vector<std::string> m_recentFile;
    std::vector<std::string> m_session;
    int m_recentWindows;
    HVPtrArray<HVAppStatusEntry> m_foreground;
    HVPtrArray<HVAppStatusEntry> m_background;
    HVDate m_startTime;

    // What this object set up and so takes down again.
    bool m_madeErrorManager;
    bool m_madeParamStore;
    HVErrHandler* m_logHandler;
    HVErrHandler* m_streamHandler;
};

// A dotted release as a number: the first part times 1000 plus the second.
int version_number(const std::string& release);

#endif
