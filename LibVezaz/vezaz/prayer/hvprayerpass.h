#ifndef HVPRAYERPASS_H
#define HVPRAYERPASS_H

#include "LibDate/date/hvdate.h"
#include "LibVezaz/vezaz/prayer/hvprayermirror.h"

#include <climits>
#include <memory>
#include <ostream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class HVDatabase;
class HVDBObject;
class HVDPrayer;

// What the prayer manager's last update pass left behind, so that the next pass
// can tell which prayer types a change since then can alter. A pass over one
// type gives what the whole procedure gives for it as long as none of its
// prayers (nor their events and updates) changed, the day is the same, and the
// clock has not reached the first instant at which one of the type's time tests
// (focus end, next repeat, review score against the threshold) turns. The
// prayers are kept as records: while the database's structure stands (no record
// added, moved or deleted since), each is still the record it was.
class HVPrayerPass {
public:
    // The prayers of one type id as the last pass found them, in container order.
    struct Bucket {
        std::vector<HVDPrayer*> prayers;
        // Unix seconds: the type's result holds while the clock is before this.
        long long stableUntil = LLONG_MIN;
        // Prayers whose next repeat the day check finds from the clock: checked
        // on every pass; the type is selected again when one falls due or stops
        // being due (readersDue: as they were at its selection).
        std::vector<HVDPrayer*> clockReaders;
        std::vector<bool> readersDue;
        // What the type's selection read and decided, to follow a change by;
        // none when only selecting the type again will do.
        std::shared_ptr<HVPrayerMirror> mirror;
    };

    // By type id.
    typedef std::unordered_map<int, Bucket> Buckets;

    // A prayer with its id and its type id, as a pass files it.
    struct Filed {
        int id;
        int typeId;
        const HVDPrayer* prayer;
    };

    HVPrayerPass();

    // Nothing is known: the next pass runs the whole procedure.
    void forget();
    bool known() const { return m_known; }

    // A pass begins: the counter mark before it changes anything, and the time.
    void begin(int mark);
    // A whole pass ended: the buckets it went through, which hold every one of
    // the filed prayers (the database's, in container order) under its type
    // id, and the counts it saw.
    void remember(Buckets buckets, std::vector<Filed> filed, const HVDatabase& database, int prayers, int types,
                  bool eventContact);
    // The bucket of the type id, to be worked through again.
    Bucket& renew(int typeId) { return m_buckets[typeId]; }
    Buckets& buckets() { return m_buckets; }
    // The clock readers were day-checked at this instant (Unix seconds): at
    // the same instant a check gives what it gave.
    long long readers_checked_at() const { return m_readersChecked; }
    void readers_checked(long long at) { m_readersChecked = at; }
    // The pass ended: what it changed itself is taken from the database.
    void finish(const HVDatabase& database);

    // The type ids whose buckets must be worked through again, in no order,
    // and the prayers that changed (or whose events or updates
    // did); false when only the whole procedure will do.
    bool types_to_redo(const HVDatabase& database, int prayers, int types, bool eventContact,
                       std::vector<int>& typeIds, std::unordered_set<const HVDPrayer*>& changedPrayers) const;

    const Bucket* bucket(int typeId) const;
    // The buckets by type id, with what their mirrors keep.
    std::ostream& dump(std::ostream& out, int indent) const;

private:
    // The record as the last pass filed it, when it filed it as a prayer.
    const Filed* filed_prayer(const HVDBObject& record) const;
    // The prayer that the record is or belongs to, and its type id, when the
    // last pass filed it under that type; false for any other record.
    bool owning_type(const HVDBObject& record, const HVDPrayer*& owner, int& typeId) const;
    // The record is as the last pass left it after changing it itself.
    bool changed_by_last_pass(const HVDBObject& record) const;
    // The clock and the day are those the buckets were found at, or later the same day.
    bool same_day_and_later() const;

    bool m_known;
    int m_mark;
    int m_nextMark;
    int m_structure;
    long long m_at;
    long long m_readersChecked;
    HVDate m_day;
    int m_prayers;
    int m_types;
    bool m_eventContact;
    Buckets m_buckets;
    // Every filed prayer with its type id, by prayer id.
    std::vector<Filed> m_typeOf;
    // The records the last pass changed itself, with the stamp it left, by id.
    struct Stamped {
        int id;
        int stamp;
    };
    std::vector<Stamped> m_own;
};

#endif
