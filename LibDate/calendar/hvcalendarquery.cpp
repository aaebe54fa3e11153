// Calendar query: a range of time, its results and its day sub-queries.
#include "LibDate/calendar/hvcalendarquery.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvzonecode.h"

#include <ostream>
#include <sstream>

struct HVCalendarQueryImpl {
    explicit HVCalendarQueryImpl(HVObject* source) : m_source(source), m_updateCount(-1), m_subQuery(true) {}

    HVObject* m_source;
    HVDateSlot m_range;
    int m_updateCount;
    std::vector<int> m_result;
    HVPtrArray<HVCalendarQuery> m_subQuery;
};

HVCalendarQuery::HVCalendarQuery(HVObject* source) : impl(new HVCalendarQueryImpl(source)) {}

HVCalendarQuery::~HVCalendarQuery() { delete impl; }

HVObject* HVCalendarQuery::source() const { return impl->m_source; }
const HVDateSlot& HVCalendarQuery::range() const { return impl->m_range; }
int HVCalendarQuery::update_count() const { return impl->m_updateCount; }
void HVCalendarQuery::set_update_count(int count) { impl->m_updateCount = count; }
std::vector<int>& HVCalendarQuery::result() { return impl->m_result; }
const std::vector<int>& HVCalendarQuery::result() const { return impl->m_result; }
int HVCalendarQuery::sub_query_count() const { return impl->m_subQuery.size(); }

HVCalendarQuery* HVCalendarQuery::sub_query_at(int index) const {
    return index >= 0 && index < impl->m_subQuery.size() ? impl->m_subQuery.at(index) : nullptr;
}

void HVCalendarQuery::reset() {
    impl->m_result.clear();
    impl->m_updateCount = -1;
    for (int i = 0; i < impl->m_subQuery.size(); ++i) impl->m_subQuery.at(i)->reset();
}

void HVCalendarQuery::set_range(const HVDateSlot& range, bool split) {
    if (range == impl->m_range) return;
    impl->m_range = range;
    reset();
    impl->m_subQuery.clear();
    if (split) split_into_days();
}

// One sub-query per calendar day from the day of the range's start, each cut at
// midnight of the locale's default zone. A range without a valid end is not split:
// it has no last day.
void HVCalendarQuery::split_into_days() {
    const HVDate& start = impl->m_range.m_start;
    const HVDate& end = impl->m_range.m_end;
    if (!end.is_valid()) return;
    HVDateDetails first = HVDateDetails::from_date(start, HVZoneKeep);
    first.m_hour = 0;
    first.m_minute = 0;
    first.m_second = 0;
    first.m_timeZone = HVZoneDefault;
    for (int day = 0; day < s_maxDays; ++day) {
        const HVDate dayStart = first.to_date(HVZoneKeep);
        // A day ends one second before the next begins, also where the clocks go back at midnight.
        const HVDateSlot dayRange = HVDateSlot::from_range(dayStart, dayStart.end_of_day(), true);
        if (!(dayRange.m_start < end)) break;
        HVCalendarQuery* query = new HVCalendarQuery(impl->m_source);
        query->set_range(dayRange, false);
        impl->m_subQuery.add(query);
        first.m_dayMonth += 1;
    }
}

std::ostream& HVCalendarQuery::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalendarQuery", &out, indent);
    std::ostringstream range;
    range << impl->m_range;
    d.add("impl->m_range", range.str());
    d.add("impl->m_updateCount", std::to_string(impl->m_updateCount));
    for (size_t i = 0; i < impl->m_result.size(); ++i)
        d.add("impl->m_result", std::to_string(impl->m_result[i]), static_cast<int>(i));
    for (int i = 0; i < impl->m_subQuery.size(); ++i) {
        d.write_line("impl->m_subQuery", i);
        impl->m_subQuery.at(i)->dump(out, indent + 1);
    }
    return out;
}
