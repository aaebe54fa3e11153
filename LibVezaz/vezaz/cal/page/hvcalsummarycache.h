#ifndef HVCALSUMMARYCACHE_H
#define HVCALSUMMARYCACHE_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/vezaz/cal/page/hvcalsummarynumbers.h"

#include <utility>
#include <vector>

class HVTable;
class HVVezaz;

// Keeps the summary page of the last build while nothing it reads can have
// changed: the same vezaz, table, kind, days and periods, no update pass or
// load hook since (the calorie manager's generation), and every object of the
// vezaz with the id and stamp it had. An edit stamps its object anew and undo
// gives the former stamps back, so equal stamps mean equal data.
//
// When only records changed, and the profile the resting energy reads and
// the totals of the inputs read are as they were, only the columns those
// records were and are filed in are filled again. A record read before an
// update pass may have been read before the pass brought what it derives up
// to date (the record index, a one-off input's totals), so the records changed
// since the generation last moved are filled again once it moves, and the
// records of one-off inputs always; while the records changed since are not
// known, or one of them is not yet indexed at its start, the page is built
// whole.
class HVCalSummaryCache {
public:
    // Builds the page into table unless the last build into it still holds;
    // built tells which.
    int update(HVVezaz* vezaz, HVTable& table, int periodKind, int days, bool& built);

private:
    struct Key {
        const HVVezaz* vezaz = nullptr;
        const HVTable* table = nullptr;
        int periodKind = -1;
        int days = -1;
        int generation = -1;
        std::vector<HVDateSlot> periods;
        std::vector<std::pair<int, int>> stamps;
        // What the resting energy of an exercise reads besides the measurements.
        bool male = false;
        HVDate birth;
        int bmrMethod = -1;
        std::vector<int> targets;
        bool operator==(const Key& other) const;
        // All but the generation and the stamps.
        bool same_layout(const Key& other) const;
    };
    static Key key_of(HVVezaz* vezaz, const HVTable& table, int periodKind, int days);
    // The records whose stamps differ between the keys; false when another
    // object changed or the objects do not line up.
    static bool changed_records(HVVezaz* vezaz, const Key& from, const Key& to, std::vector<int>& records);
    // The columns the records were and are filed in, their old columns forgotten.
    std::vector<int> columns_of(HVVezaz* vezaz, const std::vector<int>& records);

    Key m_key;
    bool m_valid = false;
    HVCalSummaryNumbers m_numbers;
    // The records changed since the generation last moved, unless unknown.
    std::vector<int> m_suspects;
    bool m_suspectsUnknown = true;
};

#endif
