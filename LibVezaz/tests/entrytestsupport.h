#ifndef ENTRYTESTSUPPORT_H
#define ENTRYTESTSUPPORT_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibObject/object/hvobject.h"
#include "LibVezaz/vezaz/hvdentry.h"

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

namespace entrytest {

// Noon of 1 March 2024, UTC: "now" of the entry tests.
const long long kNow = 1709294400;

inline HVDate utc(long long unixSeconds) {
    HVDate date;
    date.set_from_unix_seconds(unixSeconds, 0);
    return date;
}

// A date of the seed's choice: a time near now, end of time or not set.
inline HVDate some_date(std::mt19937& random) {
    switch (random() % 4) {
        case 0: return HVDate::end_of_time();
        case 1: return HVDate::s_notSet;
        default: return utc(kNow + static_cast<long long>(random() % 2000000) - 1000000);
    }
}

// The fields an entry gives texts of, each of the seed's choice.
inline void fill_fields(HVDEntry& entry, std::mt19937& random) {
    static const char* const kTexts[] = {"", "Walk", "Für alle 100%", "$<Title>", "a:b"};
    entry.set_summary(kTexts[random() % 5]);
    entry.set_text(kTexts[random() % 5]);
    const HVDate start = some_date(random);
    const HVDate end = random() % 3 == 0 ? start : some_date(random);
    entry.set_time(HVDateSlot::from_range(start, end, false));
    entry.m_start.orig = some_date(random);
    entry.m_due.orig = some_date(random);
    static const double kNumbers[] = {0.0, 2.5, 3.5, -7.25, 1234567.75, 99.999};
    entry.seldom_to_change().m_priority.orig = kNumbers[random() % 6];
    entry.seldom_to_change().m_duration.orig.set_duration(HVDuration::from_parts(static_cast<int>(random() % 3), static_cast<int>(random() % 90000), 0));
    entry.seldom_to_change().m_duration.orig.set_completion(kNumbers[random() % 6]);
    entry.seldom_to_change().m_timeType.orig = static_cast<int>(random() % 40) - 5;
    entry.set_bookmark(random() % 2 == 0);
    entry.set_preserve(random() % 2 == 0);
}

inline std::string fixture(const std::string& name) {
    std::ifstream in(std::string(HV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("no fixture " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string written(const HVObject& object, int version) {
    std::string text;
    object.write_to_text(text, version);
    return text;
}

// The object of one block, as the class registry makes it for the block's class name.
template <class T>
std::unique_ptr<T> read_block(const std::string& text, int version) {
    HVObject* made = nullptr;
    HVObject::read_new_from_text(text, &made, version);
    T* typed = dynamic_cast<T*>(made);
    if (typed == nullptr) delete made;
    return std::unique_ptr<T>(typed);
}

// An entry that tells which kind it is and counts its time changes.
class KindEntry : public HVDEntry {
public:
    explicit KindEntry(char kind = 'O') : m_kind(kind) {}
    char kind() const override { return m_kind; }
    void time_changed() override { ++timeChanges; }
    int timeChanges = 0;

private:
    char m_kind;
};

}  // namespace entrytest

#endif
