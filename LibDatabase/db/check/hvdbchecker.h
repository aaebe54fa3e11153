#ifndef HVDBCHECKER_H
#define HVDBCHECKER_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDatabase/db/check/hvdbcheckitem.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVDatabase;
class HVDBObject;

// The consistency checker of one database: it compares the records with their
// specs and lists what it finds wrong (extra variables, children their
// parent's spec does not allow, unanswered prompts, linked copies written by a
// newer release). It never changes a record. Passes are incremental: after a
// pass with no findings only records changed since then are examined again.
class HVDBChecker {
public:
    HVDBChecker();
    virtual ~HVDBChecker();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void set_database(HVDatabase* database) { m_database = database; }
    HVDatabase* database() const { return m_database; }

    // A pass when it is due (the interval has passed and something changed)
    // or forced; a pass with no findings is remembered.
    int check(int intervalSeconds, bool force);
    int check_all();

    // The same pass in slices, so that a window answers between them: the
    // pass begins, each slice looks at up to the given number of record
    // slots, and the slice that reaches the end ends the pass as check()
    // would (true). Records may change between slices: a clean pass is
    // stamped with the change count of its beginning, so those changed during
    // it are looked at again by the next.
    void begin_pass();
    bool check_slice(int slotCount);
    bool pass_open() const { return m_nextSlot >= 0; }
    int check_object(HVDBObject* record);

    // Every item of the code, or all items for a negative code.
    void remove_items(int errorCode);
    // Forgets the last pass, so that the next one looks at every record; the
    // items stay until it replaces them.
    void reset();
    // No database, no items, the last pass forgotten.
    void clear();

    int size() const { return m_items.size(); }
    // Null out of range; the checker keeps the item.
    HVDBCheckItem* get_item(int index) const;
    long long last_check_time() const { return m_lastCheckTime; }
    int last_check_count() const { return m_lastCheckCount; }

    HVDBChecker(const HVDBChecker&) = delete;
    HVDBChecker& operator=(const HVDBChecker&) = delete;

private:
    class SpecTags;
    bool check_records(int slotCount);
    void check_record(int id, SpecTags& specTags);
    void report_extra_variables(const HVDBObject* record, const std::vector<std::string>& tags);
    void check_child(int id);
    void report_unfilled_variables(const HVDBObject* record, const std::vector<std::string>& tags);
    void add_item(const HVDBObject* record, int errorCode, const std::string& shortMessage,
                  const std::string& message);

    HVDatabase* m_database;
    HVPtrArray<HVDBCheckItem> m_items;
    // Seconds since 1970 of the last pass without findings; 0 = never.
    long long m_lastCheckTime;
    // The change counter at the end of that pass; every record is newer than
    // the "never" value.
    int m_lastCheckCount;
    // A record passed over in this pass because it is being edited while its
    // prompts are unanswered: the pass is not clean, so the record is looked
    // at again even when its edit ends without a change.
    bool m_deferredLocked;
    // The slot the open pass looks at next; -1 = no pass open.
    int m_nextSlot;
    // The change counter when the open pass began.
    int m_passCount;
};

#endif
