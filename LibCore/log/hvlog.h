#ifndef HVLOG_H
#define HVLOG_H

#include "LibCore/ptrarray/hvsingleton.h"
#include "LibDate/date/hvdate.h"

#include <iosfwd>
#include <string>
#include <vector>

// Small text logs kept by name in the "logs" folder of the cache folder: one
// timestamped line per entry, trimmed to the last 1000 lines at the first
// write of each log in every 30-minute window.
class HVLog : public HVSingleton<HVLog> {
public:
    HVLog();
    ~HVLog() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void init();
    std::string log_path(const std::string& name) const;
    int write(const std::string& name, const std::string& text);
    int trim(const std::string& name);
    std::string read(const std::string& name) const;

    static const int kWindowSeconds = 1800;
    static const int kKeptLines = 1000;
    // Whole-file reads of a log stop here: 1000 entries of up to 16 KiB.
    static constexpr size_t kMostLogBytes = 16 << 20;

    HVLog(const HVLog&) = delete;
    HVLog& operator=(const HVLog&) = delete;

private:
    bool trimmed_in_window(const std::string& name) const;

    std::vector<std::string> m_trimmedLogs;
    HVDate m_lastTrimTime;
};

#endif
