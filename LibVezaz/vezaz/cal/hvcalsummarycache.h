#ifndef HVCALSUMMARYCACHE_H
#define HVCALSUMMARYCACHE_H

#include "LibDate/date/hvdateslot.h"

#include <utility>
#include <vector>

class HVTable;
class HVVezaz;

// Keeps the summary page of the last build while nothing it reads can have
// changed: the same vezaz, table, kind, days and periods, no update pass or
// load hook since (the calorie manager's generation), and every object of the
// vezaz with the id and stamp it had. An edit stamps its object anew and undo
// gives the former stamps back, so equal stamps mean equal data.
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
        bool operator==(const Key& other) const;
    };
    static Key key_of(HVVezaz* vezaz, const HVTable& table, int periodKind, int days);

    Key m_key;
    bool m_valid = false;
};

#endif
