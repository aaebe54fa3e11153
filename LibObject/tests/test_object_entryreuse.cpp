// One entry record read again and again, as a reader of many blocks reads them,
// holds after each read what a fresh record reading the same lines holds.
#include "LibObject/object/hvserialisationentry.h"
#include "LibObject/object/hvtextinput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string entry_seen(const HVSerialisationEntry& entry, int status) {
    return std::to_string(status) + " " + std::to_string(entry.type()) + " [" + entry.tag() + "] [" + entry.value() +
           "] [" + std::string(entry.block_data(), entry.block_size()) + "]";
}

int read_entry(HVSerialisationEntry& entry, HVTextInput& in) {
    try {
        return entry.read_borrowing(in, nullptr);
    } catch (...) {
        return -1;
    }
}

TEST(ObjectEntryReuse, AnEntryReadAgainHoldsWhatAFreshOneHolds) {
    const std::string text =
        "@O:\n{A\n!a!1\n}\n@O:\n{A\n}\n@Q:\n{A\n}\n@O\n{A\n}\n@O:x\n{A\n}\n@O:\n{B\n@O:\n{C\n}\n}\n!O:!tagged\n@O:\n{A\n}\n"
        "@P\n{A\n}\n@P\n{A\n}\n@R\n{A\n}\nbare\n@O\n{A\n}\n@\\!O\n{A\n}\n@O:\n{cut off";
    HVTextInput again(text);
    HVTextInput fresh(text);
    HVSerialisationEntry reused;
    int reads = 0;
    for (;;) {
        const int reusedStatus = read_entry(reused, again);
        HVSerialisationEntry made;
        const int madeStatus = read_entry(made, fresh);
        EXPECT_EQ(entry_seen(reused, reusedStatus), entry_seen(made, madeStatus)) << reads;
        if (reusedStatus != 0 || madeStatus != 0) break;
        ++reads;
    }
    EXPECT_EQ(reads, 14);
}

}  // namespace
