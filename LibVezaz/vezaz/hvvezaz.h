#ifndef HVVEZAZ_H
#define HVVEZAZ_H

#include "LibDatabase/db/hvdatabase.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <iosfwd>
#include <string>
#include <vector>

template <class T>
class HVPtrArray;
class HVCalData;
class HVCalMgr;
class HVDEntry;
class HVEventData;
class HVEventMgr;
class HVFinanceData;
class HVFinanceMgr;
class HVIdString;
class HVJournalData;
class HVJournalMgr;
class HVNotifyItem;
class HVObjectSpec;
class HVPersonData;
class HVPersonMgr;
class HVPrayerData;
class HVPrayerMgr;
class HVVezazMgr;
template <class T>
class HVDBContainer;

// The vezaz database: a database with one settings holder and one manager per
// domain (people, journal, events, prayers, finance, calorie counting). It knows
// nothing of what a domain does; it hands the engine's hooks on to the managers
// in fixed orders.
class HVVezaz : public HVDatabase {
public:
    explicit HVVezaz(const std::string& appType);
    HVVezaz(const HVVezaz& other);
    ~HVVezaz() override;
    HVVezaz& operator=(const HVVezaz& other);

    // The record part.
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;
    int replace_id(int oldId, int newId) override;
    bool applies_child_specs() const override;
    // The class registry's create function of "HVVezaz".
    static int create(HVObject** out, const HVObject* source);
    using HVDatabase::create;

    // The engine's hooks, handed on to the managers.
    int file_version() const override;
    int upgrade() override;
    int update_feature_count(int featureCount) override;
    int after_load(bool keepGoing) override;
    bool has_content() const override;
    int close_session() override;
    int raise_unique_id(const HVDatabase& other) override;
    int add_standard_variables(HVObjectSpec* spec) override;
    int update(int kind) override;
    int after_resolve() override;
    HVDatabase* create_empty(const std::string& appType) const override;

    // Every manager's reminders; the caller owns the array and its items.
    virtual HVPtrArray<HVNotifyItem>* notifications();
    virtual HVIdString resource_list(const HVDEntry& entry) const;
    virtual int make_sequence(HVDEntry* entry, int count, bool first, bool second, bool third);

    HVPersonMgr* person_mgr() const { return m_personMgr; }
    HVJournalMgr* journal_mgr() const { return m_journalMgr; }
    HVEventMgr* event_mgr() const { return m_eventMgr; }
    HVPrayerMgr* prayer_mgr() const { return m_prayerMgr; }
    HVFinanceMgr* finance_mgr() const { return m_financeMgr; }
    HVCalMgr* cal_mgr() const { return m_calMgr; }

    // The object of that id when it is a vezaz entry that is not deleted, else null.
    HVDEntry* find_entry(int id) const;

    // Default specs of a file from before version 10, and the adoption of its records.
    int install_default_specs();
    // The default specs a file lacks (made without them, or deleted since), and
    // the adoption of the records that took the generic spec in their place.
    int install_missing_default_specs();
    int adopt_default_spec(HVDBObject* record, const std::string& specName, const std::string& tag);

private:
    // A failing step's status, with the location added to its error detail.
    static int traced(int status, const std::string& location);
    void create_parts();
    void reset_parts();
    void register_containers();
    void copy_settings(const HVVezaz& other);
    // The managers in their order; the update pass and the resolve step call the
    // prayer manager first as well.
    std::vector<HVVezazMgr*> managers(bool prayerFirst) const;
    // Runs the hook on each manager until one fails.
    template <class Hook>
    int each_manager(Hook hook, bool prayerFirst);
    int adopt_all_records();
    template <class T>
    int adopt_all(const HVDBContainer<T>& container, const std::string& specName, const std::string& tag);

protected:
    // The parts, in the order they are made; a subclass reaches them to put its
    // own managers in place.
    HVPersonData* m_personData;
    HVJournalData* m_journalData;
    HVEventData* m_eventData;
    HVPrayerData* m_prayerData;
    HVFinanceData* m_financeData;
    HVCalData* m_calData;
    HVPersonMgr* m_personMgr;
    HVJournalMgr* m_journalMgr;
    HVEventMgr* m_eventMgr;
    HVPrayerMgr* m_prayerMgr;
    HVFinanceMgr* m_financeMgr;
    HVCalMgr* m_calMgr;
};

#endif
