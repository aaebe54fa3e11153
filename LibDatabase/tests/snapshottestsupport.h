#ifndef SNAPSHOTTESTSUPPORT_H
#define SNAPSHOTTESTSUPPORT_H

#include "LibDatabase/tests/reliabletestsupport.h"

#include <string>

namespace snaptest {

// What a file alone holds: opened read-only, its session not replayed; or
// "open failed: <status> <text>".
inline std::string file_state(const std::string& file) {
    HVDatabase database(reltest::kAppType);
    const reltest::Attempt opened = reltest::attempt([&] { return database.open_read_only(file, true, false); });
    return opened.failed() ? "open failed: " + opened.text() : reltest::state_of(database);
}

}  // namespace snaptest

#endif
