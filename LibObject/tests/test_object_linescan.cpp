// The lines a text stream hands out, with their marks (the first "!" or backslash
// after the line's first byte, and whether a backslash stands there), are those a
// plain look at each byte finds, wherever a line starts and ends in the text.
#include "LibObject/object/hvtextinput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace {

struct PlainLine {
    std::size_t begin;
    std::size_t end;
    std::size_t mark;  // the line's end when it has none
    bool backslash;
};

PlainLine plain_line_at(const std::string& text, std::size_t begin) {
    PlainLine line{begin, text.find('\n', begin), 0, false};
    if (line.end == std::string::npos) line.end = text.size();
    line.mark = line.end;
    for (std::size_t i = begin + 1; i < line.end; ++i) {
        if (text[i] != '!' && text[i] != '\\') continue;
        if (line.mark == line.end) line.mark = i;
        line.backslash = line.backslash || text[i] == '\\';
    }
    return line;
}

// The text in a buffer of its own size: a look past either end is a fault the
// address checker sees.
std::unique_ptr<char[]> exact_copy(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.data(), text.size());
    return copy;
}

std::string scanned_lines(const std::string& text, bool marked) {
    const std::unique_ptr<char[]> copy = exact_copy(text);
    const char* const first = copy.get();
    HVTextInput in(first, first + text.size());
    std::string lines;
    const char* begin;
    const char* end;
    HVLineMarks marks;
    while (marked ? in.next_line_range(begin, end, marks) : in.next_line_range(begin, end)) {
        lines += std::to_string(begin - first) + "-" + std::to_string(end - first);
        if (marked) lines += " " + std::to_string(marks.mark - first) + (marks.backslash ? "\\" : "");
        lines += ";";
    }
    return lines;
}

std::string plain_lines(const std::string& text, bool marked) {
    std::string lines;
    for (std::size_t begin = 0; begin < text.size();) {
        const PlainLine line = plain_line_at(text, begin);
        lines += std::to_string(line.begin) + "-" + std::to_string(line.end);
        if (marked) lines += " " + std::to_string(line.mark) + (line.backslash ? "\\" : "");
        lines += ";";
        begin = line.end + 1;
    }
    return lines;
}

std::string random_line_text(std::mt19937& random) {
    static const char kBytes[] = "ab!\\\n{}@ \r";
    std::uniform_int_distribution<int> size(0, 90);
    std::uniform_int_distribution<int> byte(0, static_cast<int>(sizeof kBytes) - 2);
    // Mostly letters, so that lines of every length up to and past sixteen bytes come.
    std::uniform_int_distribution<int> plain(0, 3);
    std::string text;
    for (int i = size(random); i > 0; --i) text += plain(random) == 0 ? kBytes[byte(random)] : 'x';
    return text;
}

TEST(ObjectLineScan, LinesAndMarksAreThoseOfAPlainLookAtEachByte) {
    const char* const fixed[] = {
        "", "\n", "x", "!", "!a!b\n", "a\\b", "!tag!value\\n and more than sixteen bytes!\n",
        "0123456789abcde\n0123456789abcdef\n0123456789abcdefg", "!a\\!b\n\n\n!c",
        "!x!yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\\", "\\!\\!\\!\\!\\!\\!\\!\\!\\!",
    };
    for (const char* text : fixed)
        for (bool marked : {true, false}) EXPECT_EQ(scanned_lines(text, marked), plain_lines(text, marked)) << text;
    std::mt19937 random(1220);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = random_line_text(random);
        for (bool marked : {true, false}) EXPECT_EQ(scanned_lines(text, marked), plain_lines(text, marked)) << text;
    }
}

}  // namespace
