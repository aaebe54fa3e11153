#ifndef SCHEDULETESTSUPPORT_H
#define SCHEDULETESTSUPPORT_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibObject/object/hvobject.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace hvtest {

// The text of a fixture under the tests' data folder ("schedule/type_v9.txt").
inline std::string fixture_text(const std::string& name) {
    std::ifstream in(std::string(HV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The object a text names, made through the class registry; null when it fails.
inline std::unique_ptr<HVObject> object_from_text(const std::string& text, int version) {
    HVObject* made = nullptr;
    const int status = HVObject::read_new_from_text(text, &made, version);
    std::unique_ptr<HVObject> object(made);
    if (status != 0) object.reset();
    return object;
}

template <class T>
std::unique_ptr<T> record_from_fixture(const std::string& name, int version) {
    std::unique_ptr<HVObject> object = object_from_text(fixture_text(name), version);
    T* typed = dynamic_cast<T*>(object.get());
    if (typed == nullptr) return nullptr;
    object.release();
    return std::unique_ptr<T>(typed);
}

inline std::string written_text(const HVObject& object, int version) {
    std::string text;
    object.write_to_text(text, version);
    return text;
}

// Fixed "now" of the tests: Tuesday 15 December 2026, 10:00 in the zone of the suite.
inline HVDate test_now() {
    return HVDate::from_fields(2026, 11, 14, 10, 0, 0, 0, 90000);
}

inline HVDate days_from(const HVDate& date, double days) {
    return date + HVDuration::from_seconds(static_cast<long long>(days * 86400));
}

}  // namespace hvtest

#endif
