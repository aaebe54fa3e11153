#ifndef VEZAZDBTESTSUPPORT_H
#define VEZAZDBTESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateclock.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDatabase/db/store/hvlockfile.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vzqt {

// Tuesday 10 March 2026 at the local hour and minute: the day of the entry window tests.
inline HVDate at(int hour, int minute) { return HVDate::from_fields(2026, 2, 9, hour, minute, 0, 0, 0); }

inline HVDateSlot slot(const HVDate& start, const HVDate& end) { return HVDateSlot::from_range(start, end, false); }

// "Now" is the given time while the clock lives.
class FixedNow {
public:
    explicit FixedNow(const HVDate& now) : m_clock(now) { HVDateClock::install(&m_clock); }
    ~FixedNow() { HVDateClock::install(nullptr); }
    FixedNow(const FixedNow&) = delete;
    FixedNow& operator=(const FixedNow&) = delete;

private:
    HVFixedClock m_clock;
};

// A vezaz database loaded in memory, with helpers that add the records the
// entry windows show and edit, and user settings of the test's own (the
// windows store their geometry). Every helper answers null rather than throwing.
class VezazDB {
public:
    // A database file in a fresh folder, so that labelled commits reach its session.
    // The database may be a test's own subclass; the fixture owns it.
    explicit VezazDB(HVVezaz* vezaz = new HVVezaz("HarvoltPrayer")) : m_settings("vezazdb"), m_vezaz(vezaz) {
        m_vezaz->create(hvtest::fresh_dir("vezazdbfile") + "/Entries.hvprayer", true);
    }
    ~VezazDB() { HVError::instance()->clear_details(); }
    VezazDB(const VezazDB&) = delete;
    VezazDB& operator=(const VezazDB&) = delete;

    HVVezaz* db() const { return m_vezaz.get(); }

    HVDEvent* add_event(const std::string& title, const HVDateSlot& time) {
        HVDBObject* made = nullptr;
        if (is_error(m_vezaz->event_mgr()->new_event(nullptr, &made))) return nullptr;
        auto* event = dynamic_cast<HVDEvent*>(made);
        if (event == nullptr) return nullptr;
        event->set_summary(title);
        event->set_time(time);
        return event;
    }
    HVDJournal* add_journal(const std::string& title, const HVDateSlot& time) {
        HVDBObject* made = nullptr;
        if (is_error(m_vezaz->journal_mgr()->new_journal(nullptr, &made))) return nullptr;
        auto* journal = dynamic_cast<HVDJournal*>(made);
        if (journal == nullptr) return nullptr;
        journal->set_summary(title);
        journal->set_time(time);
        return journal;
    }
    HVDPerson* add_person(const std::string& name) {
        HVDPerson* person = nullptr;
        m_vezaz->person_mgr()->new_person(person, name);
        return person;
    }
    HVDGroup* add_group(const std::string& name) {
        HVDGroup* group = nullptr;
        m_vezaz->person_mgr()->new_group(group);
        if (group != nullptr) group->set_summary(name);
        return group;
    }
    HVDPrayerType* add_prayer_type() {
        HVDPrayerType* type = nullptr;
        m_vezaz->prayer_mgr()->new_prayer_type(type);
        return type;
    }
    // A record of the database's own entry class, whose kind the test chooses.
    template <class Entry>
    Entry* add_entry(Entry* entry) {
        if (is_error(m_vezaz->add_object(entry, nullptr, std::string(), std::string(), -1, std::string(), -1)))
            return nullptr;
        return entry;
    }

    // The entry of that id unless it is gone (deleted records stay findable as objects).
    HVDEntry* entry(int id) const { return m_vezaz->find_entry(id); }
    bool any_locked() const { return m_vezaz->any_object_locked(); }

private:
    hvguitest::WindowSettings m_settings;
    std::unique_ptr<HVVezaz> m_vezaz;
};

// After the process that held the file was killed: its lock is taken into lock
// (only when that holder is really gone) and the file opened again as the program
// opens it.
inline void open_after_kill(HVVezaz& reopened, HVLockFile& lock, const std::string& file) {
    if (lock.lock(file, false) != HVErrC_ok) {
        ASSERT_TRUE(lock.holder_is_gone());
        ASSERT_EQ(lock.lock(file, true), HVErrC_ok);
    }
    ASSERT_EQ(reopened.open(file, false, std::string(), true, true, false), HVErrC_ok);
}

}  // namespace vzqt

#endif
