// The ends of nested blocks that the scan of the block around them notes are the
// ends that a scan of each block of its own finds, whatever the lines between: a
// block found through the notes has the same range, answer and reading position
// after it as one scanned again.
#include "LibObject/object/hvblockextents.h"
#include "LibObject/object/hvtextinput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace blockends {

// The text in a buffer of its own size: a look past either end is a fault the
// address checker sees.
std::unique_ptr<char[]> exact_copy(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.data(), text.size());
    return copy;
}

// The block found from the offset, as offsets of the text: the answer, the
// range and where the stream then stands.
std::string block_from(const char* first, const char* last, std::size_t at, HVBlockExtents* extents) {
    HVTextInput in(first, last);
    in.set_clean();
    in.move_to(first + at);
    const char* begin = nullptr;
    const char* end = nullptr;
    const bool found = in.next_block_range(begin, end, extents);
    std::string outcome = found ? "found " : "none ";
    if (found) outcome += std::to_string(begin - first) + "-" + std::to_string(end - first) + " ";
    return outcome + "then " + std::to_string(in.position() - first);
}

// The block from the text's start is scanned with notes; then each "{" line in the
// text (after the first) is found once through the notes and once by a scan of its
// own, in text order as a reader looks them up.
void expect_noted_ends_as_scanned(const std::string& text) {
    const std::unique_ptr<char[]> copy = exact_copy(text);
    const char* const first = copy.get();
    const char* const last = first + text.size();
    HVBlockExtents extents;
    extents.start(first, last);
    const std::string outer = block_from(first, last, 0, &extents);
    EXPECT_EQ(outer, block_from(first, last, 0, nullptr)) << text;
    for (std::size_t at = text.find("\n{"); at != std::string::npos; at = text.find("\n{", at + 1))
        EXPECT_EQ(block_from(first, last, at + 1, &extents), block_from(first, last, at + 1, nullptr))
            << "from " << at + 1 << " of " << text;
}

std::string random_block_text(std::mt19937& random) {
    static const char* const kLines[] = {"{B", "{C", "}", "!a!b", "x", "{", "", "@n", "} x", "{D!e"};
    std::uniform_int_distribution<int> count(0, 24);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLines / sizeof *kLines) - 1);
    std::string text = "{A\n";
    for (int i = count(random); i > 0; --i) text += std::string(kLines[pick(random)]) + "\n";
    // Mostly closed as a whole, sometimes cut off, with or without a last line feed.
    if (random() % 4 != 0) text += "}\n";
    if (random() % 5 == 0 && !text.empty()) text.pop_back();
    return text;
}

TEST(ObjectBlockEnds, EndsNotedByTheScanAroundThemAreThoseTheirOwnScansFind) {
    const char* const fixed[] = {
        "{A\n{B\n}\n}\n",
        "{A\n@s\n{B\n!u!9\n}\n!t!1\n}\n",
        "{A\n{B\n{C\n}\n{C\n{D\n}\n}\n}\n}\n",
        "{A\n{B\n{C\n}\n",          // cut off: the inner block closed, the outer ones not
        "{A\n}\n{B\n}\n",           // a block after the one scanned
        "{A\n{B\n}\n}",             // no line feed after the last line
        "{A\nx\n{B\n} x\n{C\n}\n}\n",
    };
    for (const char* text : fixed) expect_noted_ends_as_scanned(text);
    std::mt19937 random(2112);
    for (int round = 0; round < 3000; ++round) expect_noted_ends_as_scanned(random_block_text(random));
}

}  // namespace blockends
