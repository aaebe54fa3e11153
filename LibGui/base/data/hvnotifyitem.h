#ifndef HVNOTIFYITEM_H
#define HVNOTIFYITEM_H

#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdate.h"

#include <iosfwd>
#include <string>

// One reminder: what to show, the stored object it is about, the scheme that
// decides how it is shown, its ordering weight and when it is due (end of time:
// not scheduled). Records carry them, so the item stands below the database and
// the notification list alike.
class HVNotifyItem {
public:
    HVNotifyItem(const std::string& message, const HVId& objectId, int scheme, double priority,
                 const HVDate& schedule);
    HVNotifyItem(const HVNotifyItem& other) = default;
    HVNotifyItem& operator=(const HVNotifyItem& other) = default;
    virtual ~HVNotifyItem();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // The same notification: message, object id, scheme and schedule (its zone
    // included) equal; the priority plays no part.
    bool same_as(const HVNotifyItem& other) const;
    // The list's order: true when a's priority is less than or equal to b's,
    // which sorts highest first and keeps equal priorities in their order.
    static int priority_not_above(const HVNotifyItem* a, const HVNotifyItem* b);

    std::string m_message;
    HVId m_objectId;
    int m_scheme;
    double m_priority;
    HVDate m_schedule;
};

#endif
