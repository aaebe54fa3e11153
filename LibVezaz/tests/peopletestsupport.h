#ifndef PEOPLETESTSUPPORT_H
#define PEOPLETESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDate/date/hvdate.h"

#include <fstream>
#include <sstream>
#include <string>

namespace hvtest {

// Whether the call marked the record changed (its change counter moved on).
template <class Call>
bool marks(const HVDBObject& record, Call call) {
    const int before = record.last_update();
    call();
    return record.last_update() != before;
}

// A record given an id, so that its change counter counts each mark.
template <class T>
void give_id(T& record, int id) {
    record.set_id(id, HVDate::now(), true);
}

// The technical text of the current error detail ("" when none).
inline std::string current_message() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    return detail == nullptr ? std::string() : detail->message(0);
}

inline std::string people_fixture(const std::string& name) {
    std::ifstream in(std::string(HV_TEST_DATA_DIR) + "/people/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace hvtest

#endif
