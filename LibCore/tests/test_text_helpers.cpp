// The text helpers: searching, splitting, replacing, conversions, CSV, escapes,
// white space and MD5.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/csvtext.h"
#include "LibCore/textstr/escapetext.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/hvtagvalue.h"
#include "LibCore/textstr/md5hex.h"
#include "LibCore/textstr/textconvert.h"
#include "LibCore/textstr/whitespace.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

using hvtest::thrown_message;

TEST(TextSearch, FindTextGivesPositionOrLength) {
    // A missing text gives the length, here 3, and not npos. The empty text is found right at the
    // start position, and a start beyond the length, or a negative one, throws.
    EXPECT_EQ(find_text("abc", "x", 0), 3);
    EXPECT_EQ(find_text("abc", "", 2), 2);
    EXPECT_EQ(find_text("abcabc", "bc", 2), 4);
    EXPECT_EQ(thrown_message([] { find_text("abc", "a", 4); }), "String position out of bounds.");
    EXPECT_EQ(thrown_message([] { find_text("abc", "a", -1); }), "String position out of bounds.");
}

TEST(TextSearch, ExtractUntilCharAndText) {
    std::string out;
    // The result is the position of the separator itself, so the next call starts one further: 3,
    // then 4. With no separator left, the rest of the text is taken and the length returned.
    EXPECT_EQ(extract_until_char("key=value", out, '=', 0), 3);
    EXPECT_EQ(out, "key");
    EXPECT_EQ(extract_until_char("key=value", out, '=', 4), 9);
    EXPECT_EQ(out, "value");
    // Position 3 is the b and the separator is found at 4; going on from there means adding its
    // length, 2.
    EXPECT_EQ(extract_until_text("a--b--c", out, "--", 3), 4);
    EXPECT_EQ(out, "b");
    EXPECT_EQ(extract_until_text("abc", out, "zz", 1), 3);
    EXPECT_EQ(out, "bc");
}

TEST(TextSearch, ExtractWithBadStartEmptiesOutput) {
    // The output starts with old content to show that it is emptied before the exception leaves,
    // so a caller that catches it does not go on with a stale value.
    std::string out = "old";
    EXPECT_EQ(thrown_message([&] { extract_until_char("abc", out, '=', 5); }),
              "Position 5 out of bounds in \"abc\".");
    EXPECT_EQ(out, "");
    out = "old";
    EXPECT_EQ(thrown_message([&] { extract_until_text("abc", out, "b", -2); }),
              "Position out of bounds.");
    EXPECT_EQ(out, "");
}

// An empty piece is kept before a separator but not after the last one: "a,,b," gives three
// pieces, "," gives one empty piece, and the empty text gives none.
TEST(TextSplit, SplitTextKeepsInnerEmptyPieces) {
    const struct {
        const char* text;
        Texts pieces;
    } cases[] = {
        {"a,,b,", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"", {}},
        {",", {""}},
        {"abc", {"abc"}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_text(c.text, ','), c.pieces) << c.text;
}

TEST(TextSplit, SplitAtCharDropsTheCharacter) {
    std::string before = "x", after;
    // Without the character the whole text goes to the second output and the first is emptied,
    // which its preset "x" makes visible. With several, only the first one splits.
    split_at_char("abc", '=', before, after);
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "abc");
    split_at_char("k=v=w", '=', before, after);
    EXPECT_EQ(before, "k");
    EXPECT_EQ(after, "v=w");
}

TEST(TextReplace, ReplacedTextIsNotSearchedAgain) {
    std::string out;
    // The last argument limits the work to the first occurrence. "aaaa" holds two pairs, giving
    // "aa"; replacing the first pair alone gives "a" and the untouched "aa", so "aaa". An empty
    // search text changes nothing.
    EXPECT_EQ(replace_text(out, "aaaa", "aa", "a", false), "aa");
    EXPECT_EQ(replace_text(out, "aaaa", "aa", "a", true), "aaa");
    EXPECT_EQ(replace_text(out, "abc", "", "x", false), "abc");
    EXPECT_EQ(replace_text(out, "a.b.c", ".", "..", false), "a..b..c");
}

TEST(TextReplace, ReplaceAllRestartsUnlessTheNewTextHoldsTheOld) {
    std::string text = "aabb";
    // The search starts over after each replacement: "aabb" becomes "aab", which holds a new "ab",
    // and then "aa".
    replace_all(text, "ab", "a");
    EXPECT_EQ(text, "aa");
    text = "xax";
    // The new text holds the old one, so starting over would never end; here a single pass gives
    // "xaax".
    replace_all(text, "a", "aa");
    EXPECT_EQ(text, "xaax");
    text = "abc";
    replace_all(text, "", "z");
    EXPECT_EQ(text, "abc");
    text = "aab";  // each replacement makes a new occurrence: stops after a bounded number
    // "bbaa" does not hold "ab", so the search does start over: "aab" becomes "abbaa", then
    // "bbaabaa", which holds "aab" again.
    replace_all(text, "ab", "bbaa");
    // Each replacement adds two characters to the three at the start, so a size below 64 allows at
    // most 30 of them.
    EXPECT_LT(text.size(), 64u);
}

TEST(TextExtract, TakeLeadingIntReadsDigitsAndSignsOfTheFirstN) {
    std::string text = "-36001x12";
    // The six characters asked for are exactly "-36001", and they are taken off the front of the
    // text.
    EXPECT_EQ(take_leading_int(text, 6), -36001);
    EXPECT_EQ(text, "x12");
    EXPECT_EQ(take_leading_int(text, 1), 0);
    // The count may be larger than what is left: 5 is asked of at most three characters. An empty
    // text then reads as 0.
    EXPECT_EQ(take_leading_int(text, 5), 12);
    EXPECT_EQ(text, "");
    EXPECT_EQ(take_leading_int(text, 2), 0);
}

TEST(TextReplace, TypographicQuotesBecomePlain) {
    std::string out;
    // These are the single-byte quotes of Windows-1252, 0x91 to 0x94, not UTF-8 sequences.
    EXPECT_EQ(replace_typographic_characters(out, "\x91q\x92 \x93w\x94"), "'q' \"w\"");
}

TEST(TextCompare, CaseInsensitiveHelpers) {
    EXPECT_TRUE(equal_ignore_case("MiXed", "mixed"));
    EXPECT_FALSE(equal_ignore_case("mixed", "mixes"));
    // The text looked for comes first here, the other way round from find_text, and a miss gives
    // npos instead of the length.
    EXPECT_EQ(find_ignore_case("LO", "hello"), 3u);
    EXPECT_EQ(find_ignore_case("z", "hello"), std::string::npos);
}

TEST(TextCompare, FindInListNeedsExactlyOneMatch) {
    // The third argument lets the text match the start of an entry, the fourth ignores case. "mo"
    // begins both entries, and an ambiguous match answers -1 just like none. The empty text begins
    // any entry, so with a single entry it is found.
    EXPECT_EQ(find_in_list("mo", {"Monday", "Month"}, true, true), -1);
    EXPECT_EQ(find_in_list("mon", {"Monday", "Tuesday"}, true, true), 0);
    EXPECT_EQ(find_in_list("Mon", {"Monday"}, false, false), -1);
    EXPECT_EQ(find_in_list("Tuesday", {"Monday", "Tuesday"}, false, false), 1);
    EXPECT_EQ(find_in_list("", {"a"}, true, false), 0);
    EXPECT_EQ(find_in_list("a", {}, true, false), -1);
}

TEST(TextCompare, RegexMatchIsWholeText) {
    EXPECT_TRUE(regex_match("a.c", "abc", false, true));
    EXPECT_FALSE(regex_match("b", "abc", false, true));
    // The third argument switches from regular expressions to wildcards, where * is any run and ?
    // one character, with sets such as [tx] still working. The fourth makes case count, which is
    // why the same pattern fails on the next line.
    EXPECT_TRUE(regex_match("*.TXT", "notes.txt", true, false));
    EXPECT_FALSE(regex_match("*.TXT", "notes.txt", true, true));
    EXPECT_TRUE(regex_match("n?tes.[tx]xt", "notes.txt", true, true));
}

TEST(TextWhitespace, WhitespaceEditRemovesBreaksThenTrims) {
    // The function edits the characters in place, so the tests pass writable arrays and not string
    // literals. Line breaks go first, leaving " a" and a tab, and trimming then reaches both ends.
    char all[] = "\r\n a\t\r\n";
    whitespace_edit(all, true, true, true, true);
    EXPECT_STREQ(all, "a");
    char lines[] = "x\r\ny";
    whitespace_edit(lines, false, true, false, false);
    EXPECT_STREQ(lines, "xy");
    // Trimming takes blanks and tabs but not a return, so it stops at once and the space behind
    // the return stays. This is why breaks have to be removed before the ends are trimmed.
    char leadingReturn[] = "\r a";
    whitespace_edit(leadingReturn, false, false, true, false);
    EXPECT_STREQ(leadingReturn, "\r a");
    // The message quotes the asserted condition with its parameter name, so renaming that
    // parameter changes the text expected here.
    EXPECT_EQ(thrown_message([] { whitespace_edit(nullptr, true, true, true, true); }),
              "Assertion Failed: ( strng != nullptr )");
}

TEST(TextWhitespace, NormaliseReplacesWithoutCollapsing) {
    std::string out;
    // Each tab becomes a space of its own, so two tabs give two spaces. A return and a line feed
    // likewise become two spaces on the next line, whereas whitespace_edit removes them.
    EXPECT_EQ(normalise_whitespace(out, " \ta\t\tb\r\n ", true, true, true, true), "a  b");
    EXPECT_EQ(normalise_whitespace(out, "a\r\nb", false, true, false, false), "a  b");
    // Trimming the end takes the last tab although tabs are not being replaced; the first tab
    // stays.
    EXPECT_EQ(normalise_whitespace(out, "\ta\t", false, false, false, true), "\ta");
}

TEST(TextWhitespace, TidyWorksOnStrings) {
    std::string text = "  one\r\n";
    tidy_whitespace(text, false, true, false, false);
    EXPECT_EQ(text, "  one");
    tidy_whitespace(text, false, false, true, true);
    EXPECT_EQ(text, "one");
}

// Without trimming: each flag changes only its own characters, and a NUL
// ends the text whatever the flags.
TEST(TextWhitespace, TidyWithoutTrimmingChangesOnlyWhatTheFlagsName) {
    struct Case {
        std::string text;
        bool tabs;
        bool breaks;
        std::string tidied;
    };
    // The lengths 5 and 3 are given because a string built from a plain literal would already stop
    // at the NUL, and the function would never see it. A tab turns into a space, while the line
    // break is removed.
    const Case cases[] = {
        {"a\tb\r\n", true, true, "a b"},   {"a\tb\r\n", true, false, "a b\r\n"},
        {"a\tb\r\n", false, true, "a\tb"}, {"a\tb\r\n", false, false, "a\tb\r\n"},
        {" a  b ", true, true, " a  b "},  {std::string("a\0b\tc", 5), true, true, "a"},
        {std::string("a\0b", 3), false, false, "a"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        tidy_whitespace(text, c.tabs, c.breaks, false, false);
        EXPECT_EQ(text, c.tidied) << c.tabs << c.breaks;
    }
}

// With trimming the text is edited where it lies: the blanks at its ends go,
// and a NUL still ends it.
TEST(TextWhitespace, TidyWithTrimmingCutsTheEnds) {
    struct Case {
        std::string text;
        bool tabs;
        bool trimStart;
        bool trimEnd;
        std::string tidied;
    };
    // Trimming takes tabs even where the tabs flag is off. In the seven-character case the text
    // first ends at the NUL, leaving "  a ", and the blank that is now last is trimmed as well.
    const Case cases[] = {
        {"\t x\r\n ", true, true, true, "x"},      {"\t x \t", false, true, false, "x \t"},
        {"\t x \t", false, false, true, "\t x"},    {std::string("  a \0b ", 7), false, true, true, "a"},
        {"", true, true, true, ""},                 {" \t\n ", true, true, true, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        tidy_whitespace(text, c.tabs, true, c.trimStart, c.trimEnd);
        EXPECT_EQ(text, c.tidied) << c.tabs << c.trimStart << c.trimEnd;
    }
}

TEST(TextWhitespace, JoinWrappedLinesMakesParagraphs) {
    std::string out;
    // A single line break joins two lines and an empty line starts a new paragraph. Each joined
    // paragraph ends in a space, the last one too.
    EXPECT_EQ(join_wrapped_lines(out, "one two \nthree\n\nfour"), "one two three \n\nfour ");
    // Four line feeds in a row make one paragraph break, and a break at the very start makes one
    // as well.
    EXPECT_EQ(join_wrapped_lines(out, "\na\n\n\n\nb\n"), "\n\na \n\nb ");
    EXPECT_EQ(join_wrapped_lines(out, "x\r\ty\t\r\n"), "x \ty ");
}

TEST(TextWhitespace, JoinWrappedLinesMakesQuotesPlainInUtf8) {
    struct Case {
        const char* text;
        const char* joined;
    };
    // Some literals are closed and reopened before a letter because a hex escape takes in every
    // hex digit that follows: without the gap, the a and b would become part of the escape.
    const Case cases[] = {
        // U+2018, U+2019, U+201C, U+201D
        {"\xE2\x80\x98" "a\xE2\x80\x99 \xE2\x80\x9C" "b\xE2\x80\x9D", "'a' \"b\" "},
        // Windows-1252 quotes standing alone
        {"\x91q\x92 \x93w\x94", "'q' \"w\" "},
        // Cyrillic yo and Hungarian o with double acute end in 0x91: kept whole
        {"\xD1\x91\xE2\x80\x9Cx\xE2\x80\x9D", "\xD1\x91\"x\" "},
        {"\xC5\x91r", "\xC5\x91r "},
        // A non-breaking hyphen (U+2011) is no quote
        {"a\xE2\x80\x91" "b", "a\xE2\x80\x91" "b "},
        // A cut-off sequence leaves its bytes; the lone 0x94 after it is a quote
        {"x\xE2\x80", "x\xE2\x80 "},
        {"\xE2\x94", "\xE2\" "},
    };
    std::string out;
    for (const Case& c : cases) EXPECT_EQ(join_wrapped_lines(out, c.text), c.joined) << c.text;
}

TEST(TextConvert, NumbersToText) {
    std::string out;
    // An empty format stands for the plain form of the number; for doubles that is six decimals.
    EXPECT_EQ(int_to_text(out, -42, ""), "-42");
    EXPECT_EQ(int_to_text(out, 7, "%03d"), "007");
    EXPECT_EQ(long_to_text(out, 1234567890123L, ""), "1234567890123");
    // The last argument is the value to leave out: a number equal to it gives an empty text.
    EXPECT_EQ(format_double_unless(out, 1.5, "", 1.5), "");
    EXPECT_EQ(format_double_unless(out, 2.5, "", 1.5), "2.500000");
    EXPECT_EQ(format_double_unless(out, 2.5, "%.1f", 1.5), "2.5");
    EXPECT_EQ(bool_to_text(out, true), "1");
    // The format asks for 151 characters and the result is cut to 99.
    EXPECT_EQ(int_to_text(out, 1, std::string(150, 'x') + "%d").size(), 99u);
}

TEST(TextConvert, TextToNumbers) {
    // The default is used for an empty text only. "abc" has no number at its start and gives 0,
    // not 7, and for the same reason "yes" reads as false below although its default is true.
    EXPECT_EQ(text_to_int("", 7), 7);
    EXPECT_EQ(text_to_int("12abc", 7), 12);
    EXPECT_EQ(text_to_int("abc", 7), 0);
    EXPECT_EQ(text_to_long("-9000000000", 1), -9000000000L);
    EXPECT_DOUBLE_EQ(text_to_double("2.5e3x", 1), 2500.0);
    EXPECT_FALSE(text_to_bool("0", true));
    EXPECT_FALSE(text_to_bool("yes", true));
    EXPECT_TRUE(text_to_bool("", true));
    EXPECT_TRUE(text_to_bool("3", false));
}

// A number beyond the type stops at its limit instead of wrapping to another value.
TEST(TextConvert, NumbersBeyondTheTypeStopAtItsLimit) {
    // The first value is 2 to the power 32 plus 1, which would wrap to 1 in 32 bits. INT_MAX and
    // INT_MIN themselves must come through unchanged.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"4294967297", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-4294967297", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {" +12x", 12},
    };
    for (const auto& c : cases) EXPECT_EQ(text_to_int(c.text, 7), c.value) << c.text;
    EXPECT_EQ(text_to_long("99999999999999999999999", 0), LONG_MAX);
    // This is 2 to the power 32, whose low 32 bits are all zero: cut to an int it would read as
    // false.
    EXPECT_TRUE(text_to_bool("4294967296", false));
    EXPECT_EQ(text_to_double("1e999", 0), HUGE_VAL);
}

TEST(TextEscape, EscapeAndUnescape) {
    std::string out;
    // Escaping drops the return, so three characters go in and two escapes come out. A NUL is
    // dropped as well, as the last check shows.
    EXPECT_EQ(escape_text(out, "\n\r\\"), "\\n\\\\");
    EXPECT_EQ(unescape_text(out, "\\n\\\\"), "\n\\");
    // A backslash with nothing after it is kept. After a backslash only n has a meaning of its
    // own, so "\\t" gives the letter t and no tab.
    EXPECT_EQ(unescape_text(out, "a\\"), "a\\");
    EXPECT_EQ(unescape_text(out, "\\t"), "t");
    EXPECT_EQ(escape_text(out, std::string("a\0b", 3)), "ab");
}

TEST(TextEscape, EveryOtherByteSurvivesARoundTrip) {
    std::string all;
    // NUL and the return are left out because escaping drops them and they could not come back.
    for (int c = 1; c < 256; ++c)
        if (c != '\r') all += static_cast<char>(c);
    std::string escaped, back;
    escape_text(escaped, all);
    // Escaped text holds no line feed, so a value always fits on one line.
    EXPECT_EQ(escaped.find('\n'), std::string::npos);
    EXPECT_EQ(unescape_text(back, escaped), all);
}

TEST(TextEscape, UnescapingReadsEveryEscapeAtEveryPlace) {
    // An escape at every place of texts up to forty bytes, and a final backslash after
    // each, so that they meet the copy of sixteen bytes at once at every offset; and
    // of texts about as long as the room on the stack for short values, and longer.
    struct Escape {
        const char* text;
        char read;
    };
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size <= 40; ++size) sizes.push_back(size);
    for (std::size_t size = 250; size <= 260; ++size) sizes.push_back(size);
    for (const std::size_t size : sizes) {
        std::string plain;
        // Running letters make a shifted or repeated block visible, which a run of one letter
        // would hide.
        for (std::size_t i = 0; i < size; ++i) plain += static_cast<char>('a' + i % 26);
        for (const Escape& escape : {Escape{"\\n", '\n'}, Escape{"\\\\", '\\'}, Escape{"\\!", '!'}})
            for (std::size_t at = 0; at <= size; ++at) {
                const std::string text = plain.substr(0, at) + escape.text + plain.substr(at);
                // The output starts with text of its own to show that unescaping appends and does
                // not overwrite.
                std::string out = "kept";
                append_unescaped(out, text.data(), text.data() + text.size());
                EXPECT_EQ(out, "kept" + plain.substr(0, at) + escape.read + plain.substr(at)) << text;
            }
        const std::string text = plain + "\\";
        std::string out;
        EXPECT_EQ(append_unescaped(out, text.data(), text.data() + text.size()), text);
    }
}

TEST(TextEscape, EscapeIntoWritesWhatAppendingWrites) {
    // Short texts with each byte that escaping changes at every place, and none:
    // plain runs of every length before and after it, as the copy in words meets them.
    for (std::size_t size = 0; size <= 20; ++size)
        for (const char special : {'\n', '\\', '\r', '\0', 'x'})
            for (std::size_t at = 0; at <= size; ++at) {
                std::string text(size, 'a');
                for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
                // When at equals size nothing is changed, which gives the case with no special
                // byte.
                if (at < size) text[at] = special;
                for (const bool twice : {false, true}) {
                    // The appending function sets the standard here, so this test shows that the
                    // two agree, not that either is right; other tests check the escapes
                    // themselves.
                    std::string expected;
                    append_escaped(expected, text, twice);
                    // escape_into writes to memory that the caller provides, so the room for this
                    // length and this twice flag has to be there beforehand. It returns the end of
                    // what it wrote, and the resize below cuts off the unused rest.
                    std::string written(escaped_room(text.size(), twice), '?');
                    char* const end = escape_into(&written[0], text.data(), text.size(), twice);
                    written.resize(static_cast<std::size_t>(end - written.data()));
                    EXPECT_EQ(written, expected) << size << " " << at << " " << int(special) << twice;
                }
            }
}

TEST(TextEscape, CopyCStringFreesTheOldSlot) {
    char* slot = copy_c_string("first", nullptr, false);
    // Given the address of the slot, the function frees the old array and stores the new one
    // there. The returned pointer is that same array, so it is deleted once, through the slot.
    char* copy = copy_c_string("second", &slot, true);
    EXPECT_EQ(copy, slot);
    EXPECT_STREQ(slot, "second");
    delete[] slot;
    // A null source still gives a new array, holding the empty text, which the caller has to
    // delete like the others.
    char* empty = copy_c_string(nullptr, nullptr, false);
    EXPECT_STREQ(empty, "");
    delete[] empty;
}

TEST(TextCsv, QuoteAndAppend) {
    std::string out;
    EXPECT_EQ(csv_quote(out, "say \"hi\""), "\"say \"\"hi\"\"\"");
    std::string list;
    append_with_comma(list, "a");
    // An empty item still gets its separator, so the list reads "a, , b".
    append_with_comma(list, "");
    append_with_comma(list, "b");
    EXPECT_EQ(list, "a, , b");
}

TEST(TextCsv, RecordsOfTheWorkedLines) {
    // A comma at the end opens one more, empty field. Quotes may also stand in the middle of a
    // field and are dropped there. A line holding just an empty quoted field gives no fields at
    // all, the same answer as an empty line.
    const struct {
        const char* line;
        Texts fields;
    } cases[] = {
        {"a,b,", {"a", "b", ""}},
        {"a,\"x,y\",\"say \"\"hi\"\"\"", {"a", "x,y", "say \"hi\""}},
        {"\"\"", {}},
        {"a,", {"a", ""}},
        {"a\r", {"a"}},
        {"x\"y\"z", {"xyz"}},
        {"a,b\r\n", {"a", "b"}},
        {"\r\n", {}},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.line);
        Texts fields;
        EXPECT_EQ(read_csv_record(fields, in), c.fields) << c.line;
    }
}

TEST(TextCsv, QuotedFieldSpansLinesAndEndsWithTheStream) {
    std::istringstream in("\"one\ntwo\",3\n\"open\nrest");
    Texts fields;
    EXPECT_EQ(read_csv_record(fields, in), (Texts{"one\ntwo", "3"}));
    // The open quote is never closed, so the field runs to the end of the stream. Each line taken
    // into it adds a line feed, the last one too, although the input has none there.
    EXPECT_EQ(read_csv_record(fields, in), (Texts{"open\nrest\n"}));
    // At the end of the stream the record is empty. An empty line gives the same answer, so a
    // caller needs the state of the stream to tell the two apart.
    EXPECT_EQ(read_csv_record(fields, in), Texts{});
}

// Files written on Windows end their lines in "\r\n": a quoted field that spans
// lines keeps one line feed per line break.
TEST(TextCsv, WindowsLineEndsInsideAQuotedField) {
    std::istringstream in("\"one\r\ntwo\",3\r\n\"x\ry\"\r\n");
    Texts fields;
    EXPECT_EQ(read_csv_record(fields, in), (Texts{"one\ntwo", "3"}));
    // A lone return inside quotes becomes a line feed as well. The vector still held the first
    // record, so the function must replace its contents and not add to them.
    EXPECT_EQ(read_csv_record(fields, in), (Texts{"x\ny"}));
    EXPECT_EQ(read_csv_record(fields, in), Texts{});
}

TEST(Md5Hex, DigestsInLowerCaseHex) {
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", md5_hex(""));
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", md5_hex("abc"));
    // UTF-8 text is hashed as Latin-1; what Latin-1 cannot hold becomes '?'.
    EXPECT_EQ("961f50f6282239d09e48f812c1ca7276", md5_hex("caf\xc3\xa9"));
    // The three bytes are one character, the euro sign, and become one "?". Texts that differ only
    // in such characters therefore share a digest.
    EXPECT_EQ("d1457b72c3fb323a2671125aef3eab5d", md5_hex("\xe2\x82\xac"));
}

TEST(TextTagValue, GetSetAndDump) {
    HVTagValue values;
    values.set("b", "2");
    values.set("a", "");
    // Setting a tag again replaces its value, so the dump shows b once.
    values.set("b", "3");
    std::string out;
    EXPECT_EQ(values.get(out, "b", "x"), "3");
    EXPECT_EQ(values.get(out, "a", "x"), "");
    EXPECT_EQ(values.get(out, "c", "x"), "x");
    // A tag that is present but empty gives 0 and not the default 9, unlike text_to_int, which
    // gives its default for an empty text. Only a missing tag brings the default.
    EXPECT_EQ(values.get_int("a", 9), 0);
    EXPECT_EQ(values.get_int("c", 9), 9);
    EXPECT_EQ(values.get_int("b", 9), 3);
    std::ostringstream dump;
    values.dump(dump, 0);
    // The dump lists the tags in sorted order, a before b, although b was set first.
    EXPECT_EQ(dump.str(), "HVTagValue\n a: \n b: 3\n");
}

}  // namespace
