// Blocks holding a NUL byte (or two) at every place, before and after the sixteen
// and sixty-four bytes that the text reader looks at in one go, read from a text as
// they read from a stream of lines looked at byte by byte.
#include "LibCore/error/hverror.h"
#include "LibObject/tests/objecttestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace nulpositions {

// The lines of a record block: values of every length around sixteen and
// sixty-four bytes, escapes, lines ended by a carriage return, bare values, kept
// entries and nested blocks two deep.
std::string random_block(std::mt19937& random) {
    const auto below = [&random](int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); };
    const auto value = [&]() {
        std::string text;
        for (int n = below(80); n > 0; --n) text += below(12) == 0 ? "\\\\" : below(15) == 0 ? "!" : "v";
        return text + (below(6) == 0 ? "\r\n" : "\n");
    };
    static const char* const kStarts[] = {"!name!", "!note!", "!kept!", "", "\\!bare!", "!count!1"};
    std::string block = "{HVTestRecord\n";
    for (int lines = below(8); lines > 0; --lines) {
        const int kind = below(8);
        if (kind < 6) block += kStarts[kind] + value();
        else if (kind == 6) block += "@leaf\n{HVTestLeaf\n!text!" + value() + "}\n";
        else block += "@child\n{HVTestLeaf\n!text!" + value() + "@inner\n{HVTestLeaf\n!text!" + value() + "}\n}\n";
    }
    return block + "}\n";
}

// What a read gives: the object's text as written, or the refusal.
std::string outcome(const std::string& text, bool byLines) {
    HVObject* object = nullptr;
    std::string written;
    const std::string refusal = hvtest::thrown_message([&] {
        int status;
        if (byLines) {
            std::istringstream in(text);
            status = HVObject::read_new(in, &object, 0);
        } else {
            status = HVObject::read_new_from_text(text, &object, 0);
        }
        if (object != nullptr && status == HVErrC_ok) object->write_to_text(written, 0);
    });
    HVError::instance()->clear_details();
    delete object;
    return refusal.empty() ? written : "refused: " + refusal;
}

}  // namespace nulpositions

namespace {

TEST(ObjectNulPositions, ATextReadsAsAStreamOfLinesWithANulAtEveryPlace) {
    hvtest::QuietErrors quiet;
    std::mt19937 random(4421);
    for (int round = 0; round < 24; ++round) {
        // Lines before the block move it against the text's start.
        const std::string before = round % 3 == 0 ? std::string() : std::string(random() % 70, 'p') + "\n";
        const std::string block = before + nulpositions::random_block(random);
        for (std::size_t at = 0; at <= block.size(); ++at) {
            const std::string text = block.substr(0, at) + std::string(at % 5 == 0 ? 2 : 1, '\0') + block.substr(at);
            ASSERT_EQ(nulpositions::outcome(text, false), nulpositions::outcome(text, true))
                << "round " << round << " at " << at;
        }
    }
}

}  // namespace
