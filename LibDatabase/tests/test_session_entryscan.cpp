// The entry scan finds the same entries with a NUL byte at any place.
#include <gtest/gtest.h>

#include "LibDatabase/db/journal/hvdbentryscan.h"

#include <algorithm>
#include <string>

namespace {

// The entries the scan finds, each "<start>-<end> ", and "torn" when it stops at
// a cut entry; places are counted in bytes that are no NUL byte.
std::string entries_of(const std::string& text) {
    const auto place = [&text](std::size_t at) {
        const auto nuls = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\0');
        return std::to_string(at - static_cast<std::size_t>(nuls));
    };
    HVDBEntryScan scan(text);
    std::string entries;
    while (scan.next()) entries += place(scan.start()) + "-" + place(scan.end()) + " ";
    return entries + (scan.torn() ? "torn" : "");
}

// The scan sees every line as the entry reader does, a NUL byte dropped from its
// line: a text with one or two NUL bytes at any place has the entries of the
// text without them, and stops where that text stops.
TEST(EntryScan, ANulByteAtAnyPlaceLeavesTheEntriesOfTheTextWithoutIt) {
    const std::string texts[] = {
        "!Version!0\n@T:\n{HVDBTransaction\n!id!0\n}\n!a!b\n}\n!after!x\n",
        "@T:\n{A\n@B:\n{B\n}\n}\n\\}\nbare\n@C:\n{C\n",
        "!a!b\r\n@\r\n}\r\n!c!d\n",
        "!x!y\n!z",
    };
    for (const std::string& text : texts) {
        const std::string plain = entries_of(text);
        for (std::size_t at = 0; at <= text.size(); ++at)
            for (std::size_t nuls : {1, 2}) {
                const std::string nul = text.substr(0, at) + std::string(nuls, '\0') + text.substr(at);
                EXPECT_EQ(entries_of(nul), plain) << text << " with " << nuls << " at " << at;
            }
    }
}

}  // namespace
