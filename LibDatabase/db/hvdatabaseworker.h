#ifndef HVDATABASEWORKER_H
#define HVDATABASEWORKER_H

#include "LibComms/thread/hvthread.h"

class HVDatabase;

// A database's background thread: never started by this program, it is there
// for subclasses that want periodic work on a thread of their own. Its loop
// waits on the thread's wake condition, which stopping wakes, and runs the
// database's background work unless paused.
class HVDatabaseWorker : public HVThread {
public:
    // Both outlive the thread: the database stops it before they go.
    HVDatabaseWorker(HVDatabase& database, const bool& paused);
    int execute() override;
    // A running loop is asked to end, woken, and waited for.
    int stop();

private:
    HVDatabase& m_database;
    const bool& m_paused;
};

#endif
