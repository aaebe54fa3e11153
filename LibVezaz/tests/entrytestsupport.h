#ifndef ENTRYTESTSUPPORT_H
#define ENTRYTESTSUPPORT_H

#include "LibDate/date/hvdate.h"
#include "LibObject/object/hvobject.h"
#include "LibVezaz/vezaz/hvdentry.h"

#include <fstream>
#include <memory>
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
