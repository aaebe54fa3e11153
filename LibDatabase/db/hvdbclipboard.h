#ifndef HVDBCLIPBOARD_H
#define HVDBCLIPBOARD_H

#include "LibObject/object/hvidlist.h"

#include <iosfwd>

class HVDatabase;

// The record clipboard of a database window: the ids of the copied records and
// whether records were copied. Data only; it neither copies nor pastes, and the
// records stay the database's.
class HVDBClipboard {
public:
    explicit HVDBClipboard(HVDatabase* database);
    virtual ~HVDBClipboard();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVDatabase* database() const { return m_database; }

    HVDBClipboard(const HVDBClipboard&) = delete;
    HVDBClipboard& operator=(const HVDBClipboard&) = delete;

private:
    HVDatabase* m_database;  // not owned
    bool m_wereCopied;
    HVIdList m_id;
};

#endif
