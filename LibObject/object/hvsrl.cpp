// The base adapter between one field and the object text format.
#include "LibObject/object/hvsrl.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

// Gives the behaviour of a field that overrides nothing: one value, not a list, never at its
// default. Reading and writing succeed without touching the stream, while the plain variants
// answer false or null, which sends the caller to read_one or write_one.
std::ostream& HVSrl::dump(std::ostream& out, int indent) const {
    HVDump d("HVSrl", &out, indent);
    return out;
}

bool HVSrl::is_array() const { return false; }

int HVSrl::count() const { return 1; }

bool HVSrl::is_default() const { return false; }

void HVSrl::apply_default() {}

int HVSrl::begin_read() { return HVErrC_ok; }

int HVSrl::read_one(std::istream&) { return HVErrC_ok; }

int HVSrl::write_one(std::ostream&, int) { return HVErrC_ok; }

bool HVSrl::read_plain(const char*, const char*) { return false; }

bool HVSrl::read_plain_block(const char*, const char*) { return false; }

char* HVSrl::write_plain(char*, int) { return nullptr; }

void HVSrl::reserve(int) {}
