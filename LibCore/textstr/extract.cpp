// Searching, extracting, splitting, comparing and replacing 8-bit text.
#include "LibCore/textstr/extract.h"

#include "LibCore/error/hverror.h"

#include <QRegExp>
#include <QString>
#include <cctype>
#include <cstdlib>

namespace {

// A start equal to the length is accepted: the searches then run over an empty rest.
bool start_in_bounds(const std::string& text, int start) {
    return start >= 0 && start <= static_cast<int>(text.size());
}

// A failed search answers the length of the text, not -1, so callers can use the result as an end
// position without a special case.
int found_or_length(const std::string& text, std::string::size_type pos) {
    return pos == std::string::npos ? static_cast<int>(text.size()) : static_cast<int>(pos);
}

// Output = text from start up to pos (or the end), result = pos or the length.
int take_until(const std::string& text, std::string& output, std::string::size_type pos, int start) {
    const int end = found_or_length(text, pos);
    output.assign(text, static_cast<std::string::size_type>(start),
                  static_cast<std::string::size_type>(end - start));
    return end;
}

}  // namespace

int find_text(const std::string& text, const std::string& pattern, int start) {
    // The 0 returned here is also the answer for a match at the very beginning; the reported error
    // is what tells them apart.
    if (!start_in_bounds(text, start)) {
        report_error(HVErrC_StringBounds, HV_LOCATION, "String position out of bounds.");
        return 0;
    }
    return found_or_length(text, text.find(pattern, static_cast<std::string::size_type>(start)));
}

int extract_until_text(const std::string& text, std::string& output, const std::string& pattern,
                       int start) {
    if (!start_in_bounds(text, start)) {
        // The output is emptied before the error is reported, so no text of an earlier call is
        // left in it.
        output.clear();
        report_error(HVErrC_StringBounds, HV_LOCATION, "Position out of bounds.");
        return 0;
    }
    return take_until(text, output, text.find(pattern, static_cast<std::string::size_type>(start)),
                      start);
}

int extract_until_char(const std::string& text, std::string& output, char character, int start) {
    if (!start_in_bounds(text, start)) {
        output.clear();
        report_error(HVErrC_StringBounds, HV_LOCATION, "Position %d out of bounds in \"%s\".", start,
                     text.c_str());
        return 0;
    }
    return take_until(text, output,
                      text.find(character, static_cast<std::string::size_type>(start)), start);
}

// Splits at the first occurrence only: "a=b=c" at '=' gives "a" and "b=c". Before must not be the
// same string as text, because it is written first and after is still read from text.
int split_at_char(const std::string& text, char character, std::string& before, std::string& after) {
    const std::string::size_type pos = text.find(character);
    if (pos == std::string::npos) {
        // Without the character the whole text goes to after, not to before.
        before.clear();
        after = text;
    } else {
        before.assign(text, 0, pos);
        after.assign(text, pos + 1, std::string::npos);
    }
    return HVErrC_ok;
}

std::vector<std::string> split_text(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    split_text_into(text, separator, pieces);
    return pieces;
}

void split_text_into(const std::string& text, char separator, std::vector<std::string>& output) {
    // The pieces are cleared first, so text must not be an element of output.
    output.clear();
    std::string::size_type begin = 0;
    for (;;) {
        const std::string::size_type pos = text.find(separator, begin);
        if (pos == std::string::npos) break;
        output.emplace_back(text, begin, pos - begin);
        begin = pos + 1;
    }
    // Empty pieces in the middle are kept, but a separator at the end adds none: "a,,b," gives
    // "a", "" and "b", and an empty text gives no pieces.
    if (begin < text.size()) output.emplace_back(text, begin, std::string::npos);
}

std::string upper_case_copy(const std::string& text) {
    std::string upper(text);
    // Only the letters a to z change. Other bytes, those of multi-byte UTF-8 characters included,
    // stay as they are, and so does the length.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool equal_ignore_case(const std::string& a, const std::string& b) {
    return upper_case_copy(a) == upper_case_copy(b);
}

std::string::size_type find_ignore_case(const std::string& needle, const std::string& text) {
    // Upper-casing keeps every byte in its place, so the position found in the copy is valid in
    // the original text. It is npos when nothing matches.
    return upper_case_copy(text).find(upper_case_copy(needle));
}

int find_in_list(const std::string& text, const std::vector<std::string>& list, bool prefix,
                 bool ignoreCase) {
    const std::string wanted = ignoreCase ? upper_case_copy(text) : text;
    int matches = 0;
    int last = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry = ignoreCase ? upper_case_copy(list[i]) : list[i];
        // With prefix set, the entry has to begin with the wanted text; an empty wanted text then
        // matches every entry.
        const bool match = prefix ? entry.compare(0, wanted.size(), wanted) == 0 : entry == wanted;
        if (match) {
            ++matches;
            last = static_cast<int>(i);
        }
    }
    // Only a single match counts, so an ambiguous abbreviation or a duplicate entry gives -1. An
    // exact entry has no priority in prefix mode: "in" against "in" and "int" matches twice and
    // gives -1.
    return matches == 1 ? last : -1;
}

bool regex_match(const std::string& pattern, const std::string& text, bool wildcard,
                 bool caseSensitive) {
    QRegExp expression(QString::fromUtf8(pattern.c_str()),
                       caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive,
                       wildcard ? QRegExp::Wildcard : QRegExp::RegExp);
    // The pattern has to cover the whole text, not just a part of it: "b+" does not match "abb".
    // Both strings are read as UTF-8 and end at their first NUL byte, since they are passed as C
    // strings.
    return expression.exactMatch(QString::fromUtf8(text.c_str()));
}

std::string& replace_text(std::string& output, const std::string& text, const std::string& from,
                          const std::string& to, bool firstOnly) {
    // An empty from would be found at begin again and again without moving it forward, so the loop
    // below would never end.
    if (from.empty() || from == to) {
        output = text;
        return output;
    }
    std::string result;
    std::string::size_type begin = 0;
    for (;;) {
        const std::string::size_type pos = text.find(from, begin);
        if (pos == std::string::npos) break;
        result.append(text, begin, pos - begin);
        result += to;
        // The search goes on behind the match in the original text, so inserted text is never
        // searched: "aabb" with "ab" -> "a" gives "aab".
        begin = pos + from.size();
        if (firstOnly) break;
    }
    result.append(text, begin, std::string::npos);
    // Swapping at the end allows output and text to be the same string, which is read until then.
    output.swap(result);
    return output;
}

std::string& replace_typographic_characters(std::string& output, const std::string& text) {
    static const char* const rows[][2] = {
        {"\x91", "'"}, {"\x92", "'"}, {"\x93", "\""}, {"\x94", "\""}};
    output = text;
    // Each row works on the result of the row before it, so output is both the source and the
    // target of every round.
    for (const auto& row : rows) {
        std::string replaced;
        replace_text(replaced, output, row[0], row[1], false);
        output.swap(replaced);
    }
    return output;
}

void replace_all(std::string& target, const std::string& from, const std::string& to) {
    if (from.empty() || from == to) return;
    // Searching again from the beginning after each replacement would never
    // end when the new text holds the old one; then the search goes on after
    // it. Other replacements can still make new occurrences out of their
    // neighbours, without end in odd cases: no more replacements are made than
    // the text had characters to begin with.
    bool restart = to.find(from) == std::string::npos;
    size_t budget = target.size();
    size_t at = target.find(from);
    while (at != std::string::npos && budget-- > 0) {
        // From and to are read again in every round, so neither may be the target itself. When to
        // holds from, the search skips the inserted text: "aba" with "a" -> "aa" goes through
        // "aaba" to "aabaa".
        target.replace(at, from.size(), to);
        at = target.find(from, restart ? 0 : at + to.size());
    }
}

int take_leading_int(std::string& text, int n) {
    // A negative n takes nothing, and an n beyond the end takes the whole text.
    size_t count = n < 0 ? 0 : static_cast<size_t>(n);
    std::string taken = text.substr(0, count);
    text.erase(0, count);
    std::string number;
    // Characters other than digits and minus signs are skipped, not treated as an end: with n = 3,
    // "1a2b" gives 12 and leaves "b". A minus sign after a digit ends the number in atoi, so "5-3"
    // gives 5.
    for (char c : taken)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') number += c;
    return std::atoi(number.c_str());
}
