#ifndef HVCALENDARQUERY_H
#define HVCALENDARQUERY_H

#include <iosfwd>
#include <vector>

class HVDateSlot;
class HVObject;
struct HVCalendarQueryImpl;

// A query over a range of time. Split into days, it holds one sub-query per day,
// which is how the week and month views get one result list per day. The query's
// user fills the results; the query itself is never stored.
class HVCalendarQuery {
public:
    // Day sub-queries one split makes at most.
    static constexpr int s_maxDays = 10000;

    explicit HVCalendarQuery(HVObject* source = nullptr);
    virtual ~HVCalendarQuery();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVObject* source() const;
    const HVDateSlot& range() const;
    void set_range(const HVDateSlot& range, bool split);
    void reset();

    int update_count() const;
    void set_update_count(int count);
    std::vector<int>& result();
    const std::vector<int>& result() const;
    int sub_query_count() const;
    // The day sub-query at the index, or null outside the list.
    HVCalendarQuery* sub_query_at(int index) const;

    HVCalendarQuery(const HVCalendarQuery&) = delete;
    HVCalendarQuery& operator=(const HVCalendarQuery&) = delete;

private:
    void split_into_days();

    HVCalendarQueryImpl* impl;
};

#endif
