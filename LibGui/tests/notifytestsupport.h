#ifndef NOTIFYTESTSUPPORT_H
#define NOTIFYTESTSUPPORT_H

#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibGui/base/hvnotifylist.h"

#include <string>
#include <vector>

namespace notifytest {

// Answers the tray question with yes or no while it exists; afterwards there
// is no probe again.
class TrayMessages {
public:
    explicit TrayMessages(bool canShow) {
        HVNotifyScheme::set_tray_message_probe(canShow ? &yes : &no);
    }
    ~TrayMessages() { HVNotifyScheme::set_tray_message_probe(nullptr); }
    TrayMessages(const TrayMessages&) = delete;
    TrayMessages& operator=(const TrayMessages&) = delete;

private:
    static bool yes() { return true; }
    static bool no() { return false; }
};

// The list with its arrays open to the tests, counting refreshes; a refresh
// can be told to fail with a warning.
class OpenList : public HVNotifyList {
public:
    int refresh() override {
        ++m_refreshes;
        if (m_failRefresh) return report_warning(HVErrC_Assert, HV_LOCATION, "Refresh failed");
        return HVNotifyList::refresh();
    }

    // "message@priority" of each item, in order.
    static std::vector<std::string> texts(const HVPtrArray<HVNotifyItem>& items) {
        std::vector<std::string> out;
        for (int i = 0; i < items.size(); ++i) {
            std::ostringstream text;
            text << items.at(i)->m_message << "@" << items.at(i)->m_priority;
            out.push_back(text.str());
        }
        return out;
    }
    std::vector<std::string> current() const { return texts(m_notification); }
    std::vector<std::string> fresh() const { return texts(m_new); }
    std::vector<std::string> removed() const { return texts(m_removed); }
    std::vector<std::string> previous() const { return texts(m_previous); }
    std::vector<std::string> scheduled() const { return texts(m_scheduled); }
    int snooze_count() const { return m_snooze.size(); }
    void set_tray_icon(const std::string& path) { m_trayIcon = path; }

    int m_refreshes = 0;
    bool m_failRefresh = false;
};

typedef std::vector<std::string> Texts;

// "Now" for every notification test: 2 March 2026 10:00 UTC.
inline HVDate test_now() {
    return HVDate::from_fields(2026, 2, 1, 10, 0, 0, 0, 0);
}

inline HVDate seconds_after(const HVDate& date, long long seconds) {
    return date + HVDuration::from_seconds(seconds);
}

// An unscheduled reminder about object id (id, 0, 0) of the scheme 1000.
inline HVNotifyItem reminder(const std::string& message, double priority, int id = 7) {
    return HVNotifyItem(message, HVId(id, 0, 0), 1000, priority, HVDate::end_of_time());
}

inline HVNotifyItem scheduled(const std::string& message, double priority, const HVDate& when, int scheme = 1000) {
    return HVNotifyItem(message, HVId(7, 0, 0), scheme, priority, when);
}

inline HVNotifyScheme* scheme(int id, int response, bool hasList, const std::string& icon = "") {
    return new HVNotifyScheme(id, "Scheme " + std::to_string(id), response, icon, hasList,
                              HVColour(100, 90, 80, 100));
}

}  // namespace notifytest

#endif
