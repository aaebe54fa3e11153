#ifndef HVWEBSERVICE_H
#define HVWEBSERVICE_H

#include "LibCore/error/hverrorbase.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdate.h"

#include <QObject>
#include <QTimer>

#include <iosfwd>
#include <string>

class HVWebFile;

// Keeps one local folder mirrored with a web store, file by file: decides what
// is to be uploaded or downloaded and runs a pass on a poll timer that slows
// down while nothing happens. A subclass issues the requests of its store.
// Everything runs on the GUI thread.
class HVWebService : public QObject, public HVErrorBase {
    Q_OBJECT

public:
    HVWebService();
    ~HVWebService() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    int set_folder(const std::string& folder, const HVDate& lastSync);
    virtual int start();
    // Stops polling after one last pass, whose status it returns.
    int stop();
    virtual int run_pass();
    // Hooks of the store: each issues one request and returns.
    virtual int upload_file(HVWebFile* file);
    virtual int download_file(HVWebFile* file);
    virtual int list_files();

    int rescan_local();
    int start_next_download();
    HVWebFile* find_by_name(const std::string& name) const;
    HVWebFile* find_by_id(const std::string& id) const;
    // An early pass, while polling runs.
    void wake_up();

    int file_count() const { return m_file.size(); }
    HVWebFile* file_at(int index) const { return m_file.at(index); }
    const std::string& folder() const { return m_dir; }
    const HVDate& last_sync() const { return m_lastSync; }
    bool is_started() const { return m_started; }
    bool is_polling() const { return m_timer.isActive(); }
    int poll_interval() const { return m_timer.interval(); }

    static const int kFirstInterval = 10000;
    static const int kLongestInterval = 120000;

    HVWebService(const HVWebService&) = delete;
    HVWebService& operator=(const HVWebService&) = delete;

signals:
    void wake_up_signal();

public slots:
    void timer_triggred();

protected:
    // Stops the timer without a last pass; a later start polls again.
    void halt_polling();
    // Step of a pass: every file due for upload; the first failure ends it.
    int upload_due_files();
    void set_poll_interval(int milliseconds);

    HVPtrArray<HVWebFile> m_file;
    std::string m_dir;
    HVDate m_lastSync;
    QTimer m_timer;
    bool m_started;
    bool m_listed;
};

#endif
