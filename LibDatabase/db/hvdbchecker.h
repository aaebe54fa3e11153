#ifndef HVDBCHECKER_H
#define HVDBCHECKER_H

#include <iosfwd>

class HVDatabase;

// The consistency checker of one database. Its bookkeeping stands so far;
// the checks themselves (extra variables, invalid children, unfilled
// variables) come with the checker's own work.
class HVDBChecker {
public:
    HVDBChecker();
    virtual ~HVDBChecker();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void set_database(HVDatabase* database) { m_database = database; }
    HVDatabase* database() const { return m_database; }
    // No database, the marks of the last check forgotten.
    void clear();
    // Forgets the last check, so that the next one looks at every record.
    void reset();
    int last_check_time() const { return m_lastCheckTime; }
    int last_check_count() const { return m_lastCheckCount; }

    HVDBChecker(const HVDBChecker&) = delete;
    HVDBChecker& operator=(const HVDBChecker&) = delete;

private:
    HVDatabase* m_database;
    int m_lastCheckTime;
    int m_lastCheckCount;
};

#endif
