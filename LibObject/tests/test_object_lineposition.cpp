// The entry lines a text stream hands out from any reading position and after
// any going back or forth in the text, the last ones of a text above all, with their
// marks (the first "!" or backslash after the line's first byte, and whether a
// backslash stands there), are those a plain look at each byte finds.
#include "LibObject/object/hvtextinput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace lineposition {

// The line from begin, as a plain look at each byte finds it: its end, and its mark
// (the line's end when it has none), all as offsets of the text.
std::string plain_line(const std::string& text, std::size_t begin) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::size_t mark = end;
    bool backslash = false;
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (text[i] != '!' && text[i] != '\\') continue;
        if (mark == end) mark = i;
        backslash = backslash || text[i] == '\\';
    }
    return std::to_string(begin) + "-" + std::to_string(end) + " " + std::to_string(mark) + (backslash ? "\\" : "");
}

// The text in a buffer of its own size: a look past either end is a fault the
// address checker sees.
std::unique_ptr<char[]> exact_copy(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.data(), text.size());
    return copy;
}

// The next line of the stream, in the plain line's form; the reading position
// must then stand after its line feed (or at the text's end).
std::string next_line(HVTextInput& in, const char* first) {
    const char* begin;
    const char* end;
    HVLineMarks marks;
    if (!in.next_line_range(begin, end, marks)) return "none";
    std::string line = std::to_string(begin - first) + "-" + std::to_string(end - first) + " " +
                       std::to_string(marks.mark - first) + (marks.backslash ? "\\" : "");
    const char* const after = end == in.text_end() ? end : end + 1;
    if (in.position() != after) line += " then at " + std::to_string(in.position() - first);
    return line;
}

// Texts of entry lines as blocks hold them (tagged lines with escapes, "@" lines,
// "{" and "}" lines, bare values, lines to clean of returns and NUL bytes), of
// every length around the sixteen bytes that one look takes, the last line with
// or without its line feed.
std::string random_text(std::mt19937& random) {
    static const char* const kStarts[] = {"!t!", "!tag!a\\\\b", "!a\\!b!", "@s", "{HVDPrayer", "}", "\\}", "", "x\r"};
    const auto below = [&random](int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); };
    std::string text;
    for (int lines = below(9); lines > 0; --lines) {
        text += kStarts[below(9)];
        for (int filler = below(40); filler > 0; --filler) {
            const int kind = below(20);
            text += kind == 0 ? '!' : kind == 1 ? '\\' : kind == 2 ? '\0' : 'v';
        }
        text += '\n';
    }
    if (!text.empty() && below(2) == 0) text.pop_back();
    return text;
}

}  // namespace lineposition

namespace {

TEST(ObjectLinePosition, LinesFromEveryPositionAreThoseOfAPlainLook) {
    std::mt19937 random(5309);
    for (int round = 0; round < 400; ++round) {
        const std::string text = lineposition::random_text(random);
        const std::unique_ptr<char[]> copy = lineposition::exact_copy(text);
        const char* const first = copy.get();
        HVTextInput in(first, first + text.size());
        // Each position read once from afar and once right after the line before it.
        for (std::size_t at = 0; at < text.size(); ++at) {
            in.move_to(first + at);
            ASSERT_EQ(lineposition::next_line(in, first), lineposition::plain_line(text, at)) << round << " at " << at;
        }
        in.move_to(first);
        for (std::size_t at = 0; at < text.size();) {
            ASSERT_EQ(lineposition::next_line(in, first), lineposition::plain_line(text, at)) << round << " at " << at;
            const std::size_t feed = text.find('\n', at);
            at = feed == std::string::npos ? text.size() : feed + 1;
        }
        EXPECT_EQ(lineposition::next_line(in, first), "none");
    }
}

TEST(ObjectLinePosition, LinesAfterGoingBackAndForthAreThoseOfAPlainLook) {
    std::mt19937 random(8811);
    for (int round = 0; round < 400; ++round) {
        const std::string text = lineposition::random_text(random);
        if (text.empty()) continue;
        const std::unique_ptr<char[]> copy = lineposition::exact_copy(text);
        const char* const first = copy.get();
        HVTextInput in(first, first + text.size());
        std::uniform_int_distribution<std::size_t> place(0, text.size() - 1);
        std::uniform_int_distribution<int> lines(1, 4);
        for (int jump = 0; jump < 40; ++jump) {
            std::size_t at = place(random);
            in.rewind(first + at);
            for (int n = lines(random); n > 0 && at < text.size(); --n) {
                ASSERT_EQ(lineposition::next_line(in, first), lineposition::plain_line(text, at)) << round << " at " << at;
                const std::size_t feed = text.find('\n', at);
                at = feed == std::string::npos ? text.size() : feed + 1;
            }
        }
    }
}

}  // namespace
