#ifndef VEZAZTESTSUPPORT_H
#define VEZAZTESTSUPPORT_H

#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/hvid.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vztest {

// The whole vezaz file as it is written.
inline std::string written_file(HVVezaz& vezaz) {
    std::ostringstream out;
    EXPECT_EQ(vezaz.file_format()->write_file(out, 0, false, std::string()), 0);
    return out.str();
}

// Reads a text into the vezaz as its whole file.
inline int read_file_into(HVVezaz& vezaz, const std::string& text) {
    std::istringstream in(text);
    return vezaz.file_format()->read_file(in, false, false);
}

// What the recording managers were asked, and how they are to answer.
struct HookLog {
    std::vector<std::string> calls;
    // "<manager> <hook>" that fails with a warning status.
    std::string failing;
    // The feature level each manager answers; absent: the level asked.
    std::map<std::string, int> levels;
    // The manager that answers true to has_content.
    std::string content;

    // The calls of one hook, in order, by manager name.
    std::vector<std::string> of(const std::string& hook) const {
        std::vector<std::string> names;
        for (const std::string& call : calls) {
            const size_t space = call.find(' ');
            if (call.substr(space + 1) == hook) names.push_back(call.substr(0, space));
        }
        return names;
    }
};

// A manager of the given class whose hooks only record their call and answer
// as the log says, without the domain's own work.
template <class Base>
class RecordingMgr : public Base {
public:
    template <class... Args>
    RecordingMgr(HookLog* log, const std::string& name, Args... args) : Base(args...), m_log(log), m_name(name) {}
    ~RecordingMgr() override { m_log->calls.push_back(m_name + " deleted"); }

    int after_load() override { return step("after_load"); }
    int recalculate(int kind) override { return step("recalculate " + std::to_string(kind)); }
    int after_resolve() override { return step("after_resolve"); }
    int upgrade() override {
        m_log->calls.push_back(m_name + " upgrade at " +
                               std::to_string(HVVezazMgr::m_vezaz->stored_file_version()));
        return failure("upgrade");
    }
    int required_version(int level) override {
        note("required_version " + std::to_string(level));
        const auto found = m_log->levels.find(m_name);
        return found == m_log->levels.end() ? level : found->second;
    }
    HVPtrArray<HVNotifyItem>* notifications() override {
        note("notifications");
        HVPtrArray<HVNotifyItem>* items = new HVPtrArray<HVNotifyItem>(true);
        for (const char* suffix : {" 1", " 2"})
            items->add(new HVNotifyItem(m_name + suffix, HVId(), 0, 0.0, HVDate::end_of_time()));
        return items;
    }
    bool has_content() const override {
        m_log->calls.push_back(m_name + " has_content");
        return m_log->content == m_name;
    }
    void remap_id(int oldId, int newId) override {
        note("remap_id " + std::to_string(oldId) + " " + std::to_string(newId));
    }
    int merge_settings(HVVezaz*) override { return step("merge_settings"); }
    int after_sync() override { return step("after_sync"); }

private:
    void note(const std::string& hook) { m_log->calls.push_back(m_name + " " + hook); }
    int step(const std::string& hook) {
        note(hook);
        return failure(hook);
    }
    int failure(const std::string& hook) {
        if (m_log->failing != m_name + " " + hook) return HVErrC_ok;
        return report_warning(HVErrC_Error, HV_LOCATION, "%s failed", hook.c_str());
    }

    HookLog* m_log;
    std::string m_name;
};

// A vezaz whose six managers are recording ones of the real classes.
class RecordingVezaz : public HVVezaz {
public:
    explicit RecordingVezaz(HookLog* log, const std::string& appType = "HarvoltTest") : HVVezaz(appType) {
        replace(m_personMgr, log, "person", m_personData, m_prayerData);
        replace(m_journalMgr, log, "journal", m_journalData);
        replace(m_eventMgr, log, "event", m_eventData);
        replace(m_prayerMgr, log, "prayer", m_personData, m_prayerData);
        replace(m_financeMgr, log, "finance", m_financeData);
        replace(m_calMgr, log, "calorie", m_calData);
    }

private:
    template <class Mgr, class... Args>
    void replace(Mgr*& manager, HookLog* log, const std::string& name, Args... args) {
        delete manager;
        manager = new RecordingMgr<Mgr>(log, name, this, args...);
    }
};

}  // namespace vztest

#endif
