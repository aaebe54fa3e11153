// The database's background thread and its loop.
#include "LibDatabase/db/hvdatabaseworker.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"

namespace {
const int kWorkerWaitMs = 10000;
}  // namespace

HVDatabaseWorker::HVDatabaseWorker(HVDatabase& database, const bool& paused)
    : m_database(database), m_paused(paused) {}

int HVDatabaseWorker::execute() {
    while (!stop_requested()) {
        wake_condition().wait(kWorkerWaitMs);
        // A wake from stop() ends the loop here, before another round of work.
        if (stop_requested()) break;
        if (m_paused) continue;
        try {
            // A failed round is only traced; the loop goes on to the next wait.
            if (is_error(m_database.background_work())) trace_error(HV_LOCATION);
        } catch (const HVErrDetails&) {
            trace_error(HV_LOCATION);
        }
    }
    return HVErrC_ok;
}

int HVDatabaseWorker::stop() {
    if (!is_running()) return HVErrC_ok;
    // Requested before the wake: a loop woken first could see no request and wait up to 10000 ms
    // more.
    request_stop();
    wake_condition().wake_all();
    wait_finished();
    return HVErrC_ok;
}
