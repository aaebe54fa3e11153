// Writing and reading the database file format: the magic line, the
// "Version" entry, a complete file's "Blocks" count or a step's "Transaction"
// entry, and one "O:" block per stored object, the database's own header
// first. Complete files and session files share it.
#include "LibDatabase/db/store/hvdbfileformat.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvtextrelease.h"
#include "LibCore/textstr/formattext.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/store/hvrecordcasts.h"
#include "LibObject/object/hvblockoutput.h"
#include "LibObject/object/hvserialisationentry.h"
#include "LibObject/object/hvtextinput.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <ostream>
#include <typeinfo>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const std::size_t HVDatabase_maxLineBytes = std::size_t(8) << 20;

namespace {

const char* const kMagicLine = "HVDatabase:7685";
const char* const kVersionTag = "Version";
const char* const kTransactionTag = "Transaction";
const char* const kObjectTag = "O:";
// A complete text names how many "O:" blocks it holds, the header's included,
// so that one cut right after a block's closing line is known to be short.
const char* const kBlocksTag = "Blocks";
const char* const kTombstoneAge = "now +-1 Week";
const char kDeleted = 'D';
const int kHandledVersion = 0;
// More top-level entries than any database of this program holds: a text
// beyond it is refused before it is taken apart.
const std::size_t kMaxEntries = 20000000;

bool is_tagged(const HVSerialisationEntry& entry, const char* tag) {
    return entry.type() == HVSerialisationEntry::Tagged && entry.tag() == tag;
}

bool is_object(const HVSerialisationEntry& entry) {
    const std::string& tag = entry.tag();
    return entry.type() == HVSerialisationEntry::Nested && tag.size() >= 2 && tag[0] == kObjectTag[0] &&
           tag[1] == kObjectTag[1];
}

// One top-level entry of a database text, with the line it starts on. An
// object's block that stays a range of the text (every record's, mostly) needs
// no entry record: only its range is kept. The flags stand beside the line, so
// that an entry (one per record of a large file) takes four words, not five.
struct FileEntry {
    std::unique_ptr<HVSerialisationEntry> entry;
    const char* block;
    std::size_t blockSize;
    int line;
    bool object;
    bool borrowed;

    bool tagged(const char* tag) const { return entry && is_tagged(*entry, tag); }
    std::string block_text() const { return std::string(block, blockSize); }
};

// The leading number of the text as atoi reads it, held to the int range.
int leading_int(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// The number of the text's leading decimal digits; 0 when there are none.
int leading_digits(const std::string& text) {
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = std::min<long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

// The characters the reader takes: what is left of a text stream, read where
// it stands, else the whole rest of the stream copied into own.
void input_range(std::istream& in, std::string& own, const char*& begin, const char*& end) {
    if (typeid(in) == typeid(HVTextInput)) {
        HVTextInput& text = static_cast<HVTextInput&>(in);
        begin = text.position();
        end = text.text_end();
        text.move_to(end);
        return;
    }
    own.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    begin = own.data();
    end = begin + own.size();
}

// The first line is the magic line; blanks and line ends after it do not matter.
bool read_magic_line(HVTextInput& in) {
    const char* begin;
    const char* end;
    if (!in.next_line_range(begin, end)) return false;
    while (end != begin && std::strchr(" \t\r\n\v\f", end[-1]) != nullptr) --end;
    return static_cast<std::size_t>(end - begin) == std::strlen(kMagicLine) &&
           std::memcmp(begin, kMagicLine, std::strlen(kMagicLine)) == 0;
}

// The failure of the entry that starts at the line: the line is added to the
// detail, which then takes its severity's course. A file of a newer version
// is refused as a whole, not at a place.
int failed_at_line(int line) {
    if (!HVError::instance()->has_detail())
        return report_error(HVErrC_CorruptDatabase, HV_LOCATION, "The database text is damaged at line %d.", line);
    if (HVError::instance()->current_code() == HVErrC_NewerAppVersion) trace_error(HV_LOCATION);
    else trace_error(HV_LOCATION, "At line %d of the database text.", line);
    return HVError::instance()->apply_severity_action();
}

// Runs a step of reading the entry at the line; a failure, returned or
// thrown, is the failure at that line.
template <class Step>
int step_at_line(int line, Step step) {
    int status;
    try {
        status = step();
    } catch (const HVErrDetails&) {
        return failed_at_line(line);
    }
    if (is_error(status)) return failed_at_line(line);
    return status;
}

// The object of a block, owned by out however the reading ends: the reader
// hands out what it made also when the block then fails.
int read_new_object(const FileEntry& block, int version, std::unique_ptr<HVObject>& out) {
    HVObject* made = nullptr;
    int status;
    try {
        // The block is read where it stands in the database text. One found as a
        // range of it was looked at for carriage returns and NUL bytes then.
        status = HVObject::read_new_from_text(block.block, block.block + block.blockSize, &made, version,
                                              block.borrowed);
    } catch (...) {
        out.reset(made);
        throw;
    }
    out.reset(made);
    return status;
}

// A header found by its id in one format is read again in the format it names:
// a damaged one can give another id there, which the database would then take.
int check_header_id(const FileEntry& block, int readWith, int version, int line) {
    if (version == readWith) return HVErrC_ok;
    std::unique_ptr<HVObject> again;
    if (is_error(step_at_line(line, [&] { return read_new_object(block, version, again); })))
        return trace_error(HV_LOCATION);
    const auto* reread = dynamic_cast<const HVDBObject*>(again.get());
    const int id = reread ? reread->id() : -1;
    if (id == 0) return HVErrC_ok;
    return report_error(HVErrC_CorruptDatabase, HV_LOCATION,
                        "The database header at line %d of the database text gives the id %d.", line, id);
}

// Length of a valid UTF-8 sequence at p (at most left bytes), 0 when invalid:
// no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8_sequence(const unsigned char* p, std::size_t left) {
    const unsigned char c = p[0];
    std::size_t size;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) size = 2;
    else if (c >= 0xE0 && c <= 0xEF) size = 3, low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
    else if (c >= 0xF0 && c <= 0xF4) size = 4, low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
    else return 0;
    if (left < size || p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < size; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return size;
}

enum class LineFault { None, TooLong, NotUtf8, CutMarker };

const std::size_t kWordBytes = sizeof(std::uint64_t);

// The eight bytes at p are plain ASCII: most of a database text is, and such
// a word needs no look at each byte.
bool plain_word(const unsigned char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, kWordBytes);
    return (word & 0x8080808080808080ULL) == 0;
}

// Whether the bytes of one line, from p to its end (the line end left out),
// are UTF-8 and no more than a line may hold.
LineFault check_line(const unsigned char* p, const unsigned char* end) {
    std::size_t length = 0;
    while (p != end) {
        const std::size_t left = static_cast<std::size_t>(end - p);
        std::size_t size = kWordBytes;
        if (left < kWordBytes || !plain_word(p)) size = *p < 0x80 ? 1 : utf8_sequence(p, left);
        if (size == 0) return LineFault::NotUtf8;
        length += size;
        if (length > HVDatabase_maxLineBytes) return LineFault::TooLong;
        p += size;
    }
    return LineFault::None;
}

// The line feeds among the eight plain ASCII bytes at p: a byte of the word
// xor line feeds is 0 where the word has one, and only there does the sum of its
// low seven bits and 0x7F leave the high bit clear; the flags are then added up
// in the top byte of a product.
int line_feeds_in_word(const unsigned char* p) {
    const std::uint64_t lows = 0x7F7F7F7F7F7F7F7FULL;
    std::uint64_t word;
    std::memcpy(&word, p, kWordBytes);
    const std::uint64_t x = word ^ 0x0A0A0A0A0A0A0A0AULL;
    const std::uint64_t feeds = ~(((x & lows) + lows) | x) & ~lows;
    return static_cast<int>(((feeds >> 7) * 0x0101010101010101ULL) >> 56);
}

// Whether every byte of the range is plain ASCII, sixty-four at a time where the
// processor can (one test of the high bits of four rows of sixteen), else eight;
// lines is given the number of line feeds among them in the same pass.
bool plain_range(const unsigned char* p, const unsigned char* end, int& lines) {
    int feeds = 0;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    const std::size_t kRow = 16;
    const std::size_t kRows = 4 * kRow;
    const auto row = [](const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    while (static_cast<std::size_t>(end - p) >= kRow) {
        // Each byte place counts its line feeds, up to 255 of them (four a turn),
        // then they are added up.
        const std::size_t turns = std::min<std::size_t>(63, static_cast<std::size_t>(end - p) / kRows);
        const unsigned char* const stop = p + turns * kRows;
        __m128i counts = zero;
        for (; p != stop; p += kRows) {
            const __m128i a = row(p);
            const __m128i b = row(p + kRow);
            const __m128i c = row(p + 2 * kRow);
            const __m128i d = row(p + 3 * kRow);
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) return false;
            const __m128i ab = _mm_add_epi8(_mm_cmpeq_epi8(a, lineFeed), _mm_cmpeq_epi8(b, lineFeed));
            const __m128i cd = _mm_add_epi8(_mm_cmpeq_epi8(c, lineFeed), _mm_cmpeq_epi8(d, lineFeed));
            counts = _mm_sub_epi8(counts, _mm_add_epi8(ab, cd));
        }
        // Fewer than four rows left: one at a time.
        for (; turns == 0 && static_cast<std::size_t>(end - p) >= kRow; p += kRow) {
            const __m128i bytes = row(p);
            if (_mm_movemask_epi8(bytes) != 0) return false;
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, lineFeed));
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        feeds += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    for (; static_cast<std::size_t>(end - p) >= kWordBytes; p += kWordBytes) {
        if (!plain_word(p)) return false;
        feeds += line_feeds_in_word(p);
    }
    for (; p != end; ++p) {
        if (*p >= 0x80) return false;
        feeds += *p == '\n';
    }
    lines = feeds;
    return true;
}

// The first line of the range that is longer than a line may be or not UTF-8;
// line is the number of the range's first line, and ends as the faulty one's
// (or, with no fault, as the number of the line after the range's last line end).
LineFault check_lines(const char* begin, const char* end, int& line) {
    const auto* p = reinterpret_cast<const unsigned char*>(begin);
    const auto* const stop = reinterpret_cast<const unsigned char*>(end);
    // A record's block is mostly plain ASCII and far shorter than a line may
    // be: none of its lines can be at fault, so they are only counted.
    int lines = 0;
    if (static_cast<std::size_t>(stop - p) <= HVDatabase_maxLineBytes && plain_range(p, stop, lines)) {
        line += lines;
        return LineFault::None;
    }
    while (p != stop) {
        const void* found = std::memchr(p, '\n', static_cast<std::size_t>(stop - p));
        const auto* lineEnd = found != nullptr ? static_cast<const unsigned char*>(found) : stop;
        const LineFault fault = check_line(p, lineEnd);
        if (fault != LineFault::None || lineEnd == stop) return fault;
        ++line;
        p = lineEnd + 1;
    }
    return LineFault::None;
}

// A top-level "@" line without its tag: a nested entry cut short after its
// first character (the line reads as a bare value).
LineFault check_entry(const HVSerialisationEntry& entry, const char* begin, const char* end, int& line) {
    const LineFault fault = check_lines(begin, end, line);
    if (fault == LineFault::None && entry.type() == HVSerialisationEntry::Bare && begin != end && *begin == '@')
        return LineFault::CutMarker;
    return fault;
}

int report_line_fault(LineFault fault, int line) {
    if (fault == LineFault::CutMarker)
        return report_error(HVErrC_CorruptDatabase, HV_LOCATION, "Line %d of the database text is cut short.", line);
    if (fault == LineFault::TooLong)
        return report_error(HVErrC_CorruptDatabase, HV_LOCATION,
                            "Line %d of the database text is longer than %zu bytes.", line, HVDatabase_maxLineBytes);
    return report_error(HVErrC_CorruptDatabase, HV_LOCATION, "Line %d of the database text is not valid UTF-8.",
                        line);
}

// The entries from the last "Transaction" entry on go: the step they belong
// to was cut short, so its commit never returned.
void drop_torn_step(std::vector<FileEntry>& entries) {
    auto torn = std::find_if(entries.rbegin(), entries.rend(),
                             [](const FileEntry& kept) { return kept.tagged(kTransactionTag); });
    entries.erase(torn == entries.rend() ? entries.begin() : std::prev(torn.base()), entries.end());
}

// Splits the rest of the text into its top-level entries, up to the end or a
// top-level "}" line; every line is checked to be UTF-8 and of a sane length.
// A session file whose last step is cut short loses that step only. A
// complete file that cannot be split is refused with the line it failed at;
// one cut exactly between two blocks is found short by its count of blocks
// (a file written before the count was reads as a shorter whole file).
int split_entries(HVTextInput& in, bool sessionRead, std::vector<FileEntry>& entries) {
    int line = 2;
    // Each entry is read into this record, which goes with the entry only when
    // the entry needs it (anything but an object's block left in the text).
    std::unique_ptr<HVSerialisationEntry> entry(new HVSerialisationEntry());
    for (;;) {
        const char* counted = in.position();
        if (entries.size() >= kMaxEntries)
            return report_error(HVErrC_CorruptDatabase, HV_LOCATION,
                                "The database text holds more than %zu entries (at line %d).", kMaxEntries,
                                line);
        int status;
        try {
            // A block stays a range of the text, which outlives the entries.
            status = entry->read_borrowing(in, nullptr);
        } catch (const HVErrDetails&) {
            status = current_error_status();
        }
        if (status == HVErrC_okEndOfRecord) return HVErrC_ok;
        if (is_error(status)) {
            if (!sessionRead) return failed_at_line(line);
            if (HVError::instance()->has_detail()) HVError::instance()->pop_detail();
            drop_torn_step(entries);
            return HVErrC_ok;
        }
        int faultLine = line;
        const LineFault fault = check_entry(*entry, counted, in.position(), faultLine);
        if (fault != LineFault::None) {
            // A session's last line that the end of the text cuts off is torn too.
            const bool cutOff = in.position() == in.text_end() && in.position()[-1] != '\n';
            if (!sessionRead || !cutOff) return report_line_fault(fault, faultLine);
            // The cut line starts the torn step, or lies within it.
            if (!is_tagged(*entry, kTransactionTag)) drop_torn_step(entries);
            return HVErrC_ok;
        }
        const bool object = is_object(*entry);
        const char* const block = entry->block_data();
        const std::size_t blockSize = entry->block_size();
        const bool borrowed = entry->block_borrowed();
        if (object && borrowed) {
            entries.push_back(FileEntry{nullptr, block, blockSize, line, true, true});
        } else {
            entries.push_back(FileEntry{std::move(entry), block, blockSize, line, object, false});
            entry.reset(new HVSerialisationEntry());
        }
        // The check counted the entry's lines: the next entry starts after them.
        line = faultLine;
    }
}

// A complete text that names its count of blocks holds that many.
int check_block_count(const std::vector<FileEntry>& entries, int named) {
    const auto held = std::count_if(entries.begin(), entries.end(), [](const FileEntry& e) { return e.object; });
    if (held == named) return HVErrC_ok;
    if (held < named)
        return report_error(HVErrC_FileTooShort, HV_LOCATION,
                            "The database text is cut short: it holds %d of the %d blocks its start names.",
                            static_cast<int>(held), named);
    return report_error(HVErrC_CorruptDatabase, HV_LOCATION,
                        "The database text holds %d blocks, not the %d its start names.", static_cast<int>(held),
                        named);
}

// Whether the objects of a session's step are left out: a step the index does
// not hold as applied (undone, discarded, or never committed: its entry
// never reached the index), or with skipSaved one that a full save holds.
bool skip_step(const HVDBIndex& index, const std::string& value, bool skipSaved) {
    const int number = leading_digits(value);
    return !index.is_applied(number) || (skipSaved && number < index.last_save());
}

void make_room_for_objects(HVDatabaseImpl& impl, const std::vector<FileEntry>& entries) {
    const auto objects = std::count_if(entries.begin(), entries.end(), [](const FileEntry& e) { return e.object; });
    impl.m_object.make_room(static_cast<int>(objects));
    impl.m_evaluation.make_room(static_cast<std::size_t>(objects));
}

int refuse_record_id(int id, int line) {
    return report_error(HVErrC_CorruptDatabase, HV_LOCATION,
                        "Record id %d at line %d of the database text is not valid (ids run from 1 to %d).", id,
                        line, HVDatabase_maxRecordId);
}

int refuse_repeated_id(int id, int line) {
    return report_error(HVErrC_CorruptDatabase, HV_LOCATION,
                        "Record id %d is in the database text twice (again at line %d).", id, line);
}

// Where the first line longer than a line may be begins, at from or after;
// npos when none is. A window of that many bytes and one more holds a line
// feed unless such a line fills it: one look per window, however long the lines.
std::size_t long_line_at(const std::string& text, std::size_t from) {
    const char* p = text.data() + from;
    const char* const end = text.data() + text.size();
    while (static_cast<std::size_t>(end - p) > HVDatabase_maxLineBytes) {
        const void* feed = ::memrchr(p, '\n', HVDatabase_maxLineBytes + 1);
        if (feed == nullptr) return static_cast<std::size_t>(p - text.data());
        p = static_cast<const char*>(feed) + 1;
    }
    return std::string::npos;
}

std::size_t line_length_at(const std::string& text, std::size_t at) {
    const std::size_t feed = text.find('\n', at);
    return (feed == std::string::npos ? text.size() : feed) - at;
}

// Whether the line [begin, end) of the text is the "I" entry, under any prefix.
bool is_id_line(const std::string& text, std::size_t begin, std::size_t end) {
    if (text[begin] != '!') return false;
    const std::size_t mark = text.find('!', begin + 1);
    return mark < end && text[mark - 1] == 'I' && (mark == begin + 2 || text[mark - 2] == '+');
}

// The id of the record whose block holds the offset: the "I" entry of its own
// block (not of a block nested in it); -1 when none is found.
int record_id_at(const std::string& text, std::size_t at) {
    const std::string blockLine = std::string("\n@") + kObjectTag + "\n";
    const std::size_t begin = text.rfind(blockLine, at);
    const std::size_t next = text.find(blockLine, at);
    const std::size_t end = next == std::string::npos ? text.size() : next;
    int depth = 0;
    for (std::size_t line = begin == std::string::npos ? 0 : begin + 1; line < end;) {
        const std::size_t feed = text.find('\n', line);
        const std::size_t lineEnd = feed == std::string::npos ? text.size() : feed;
        if (text[line] == '{') ++depth;
        if (text[line] == '}') --depth;
        if (depth == 1 && is_id_line(text, line, lineEnd)) {
            const std::size_t value = text.find('!', line + 1) + 1;
            return leading_digits(text.substr(value, lineEnd - value));
        }
        line = lineEnd + 1;
    }
    return -1;
}

// A refusal the user reads as it stands.
int refuse_in_words(const char* format, ...) __attribute__((format(printf, 1, 2)));
int refuse_in_words(const char* format, ...) {
    std::string message;
    va_list args;
    va_start(args, format);
    format_text_v(message, format, args);
    va_end(args);
    report_warning(HVErrC_InvalidValue, HV_LOCATION, "%s", message.c_str());
    set_user_message("%s", message.c_str());
    return current_error_status();
}

}  // namespace

int HVDBFileFormat::check_fits_in_file(const HVDBObject& record) const {
    // A database without a file writes no step: there is nothing to refuse.
    if (m_impl->m_completeFile.empty()) return HVErrC_ok;
    std::string text;
    if (is_error(record.write_to_text(text, m_impl->m_appFileVersion))) return trace_error(HV_LOCATION);
    const std::size_t longLine = long_line_at(text, 0);
    if (longLine == std::string::npos) return HVErrC_ok;
    return refuse_in_words("This record's text is too long to be kept: a line of it would be %zu bytes "
                                       "long, more than the %zu bytes a line of a database file may hold. Shorten "
                                       "it or cancel the edit.",
                           line_length_at(text, longLine), HVDatabase_maxLineBytes);
}

int HVDBFileFormat::write_file_text(std::string& text, int since, bool startOfSession,
                                const std::string& transactionLabel, std::size_t sizeHint) {
    const std::size_t start = text.size();
    const int status = HVBlockOutput::write_into_text(text, sizeHint, [&](HVBlockOutput& block) {
        return write_file(block, since, startOfSession, transactionLabel);
    });
    if (is_error(status)) return trace_error(HV_LOCATION);
    const std::size_t longLine = long_line_at(text, start);
    if (longLine == std::string::npos) return status;
    const int id = record_id_at(text, longLine);
    const std::size_t length = line_length_at(text, longLine);
    text.resize(start);
    return refuse_in_words("A line of record %d would be %zu bytes long, more than the %zu bytes a line "
                                       "of a database file may hold: nothing was written.",
                           id, length, HVDatabase_maxLineBytes);
}

namespace {

// Every record of the table in its order, but tombstones older than a week.
std::vector<const HVDBObject*> records_written_whole(const HVPtrArray<HVDBObject>& table) {
    const HVDate oldestTombstone = HVDate::from_expression(kTombstoneAge);
    std::vector<const HVDBObject*> records;
    records.reserve(static_cast<std::size_t>(table.size()));
    for (int i = 0; i < table.size(); ++i) {
        const HVDBObject* record = table.at(i);
        if (!(record->state() == kDeleted && record->modify_time() < oldestTombstone)) records.push_back(record);
    }
    return records;
}

// The entries of a write, into its block output.
int write_entries(HVDatabase& database, HVDatabaseImpl* impl, HVBlockOutput& out, int since, bool startOfSession,
                  const std::string& transactionLabel) {
    if (since == 0 || startOfSession) {
        out << kMagicLine << '\n';
        if (!out) return report_error(HVErrC_FileWrite, HV_LOCATION, "Write operation failed.");
        if (is_error(HVSerialisationEntry::write_tagged_format(kVersionTag, out, "%d", impl->m_databaseFileVersion)))
            return trace_error(HV_LOCATION);
    }
    // A complete write: the records it holds, counted before they are written.
    std::vector<const HVDBObject*> whole;
    if (since == 0) {
        whole = records_written_whole(impl->m_object.array());
        if (is_error(HVSerialisationEntry::write_tagged_format(kBlocksTag, out, "%zu", whole.size() + 1)))
            return trace_error(HV_LOCATION);
    }
    if (!transactionLabel.empty() && since > 0) {
        impl->m_appRelease = HVApplication::instance()->release();
        std::string transaction;
        if (is_error(impl->m_journal.index().add_transaction(transactionLabel, transaction, impl->m_appFileVersion)) ||
            is_error(HVSerialisationEntry::write_tagged(kTransactionTag, transaction, out)))
            return trace_error(HV_LOCATION);
    }
    const int version = impl->m_appFileVersion;
    if ((since == 0 || database.HVDBObject::updated_since(since)) &&
        is_error(
            HVSerialisationEntry::write_object(kObjectTag, static_cast<const HVDBObject&>(database), out, version)))
        return trace_error(HV_LOCATION);
    if (since != 0) {
        // A partial write holds the records changed since, as the table orders them.
        HVDBChangeLog& changes = impl->m_evaluation.changes();
        for (const HVDBObject* record : changes.changed_since(since, impl->m_object, database, false))
            if (is_error(HVSerialisationEntry::write_object(kObjectTag, *record, out, version)))
                return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    for (const HVDBObject* record : whole)
        if (is_error(HVSerialisationEntry::write_object(kObjectTag, *record, out, version)))
            return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

}  // namespace

int HVDBFileFormat::write_file(std::ostream& out, int since, bool startOfSession, const std::string& transactionLabel) {
    if (m_impl->m_readOnly)
        return refuse_read_only(HV_LOCATION);
    // Every entry goes into one block output: the stream's own, or one made for
    // this write and handed over at its end.
    return HVBlockOutput::write_through(out, HVBlockOutput::kBufferSize, true, [&](HVBlockOutput& block) {
        return write_entries(*m_database, m_impl, block, since, startOfSession, transactionLabel);
    });
}

int HVDBFileFormat::read_file(std::istream& in, bool sessionRead, bool skipSaved, HVTextRelease* release) {
    std::string own;
    const char* begin;
    const char* end;
    input_range(in, own, begin, end);
    HVTextInput text(begin, end);
    if (!read_magic_line(text)) {
        if (sessionRead) return HVErrC_okDelete;
        return report_error(HVErrC_NotADatabase, HV_LOCATION, "The file you are opening is not a database file.");
    }
    // The whole text is split and read: one search for lines to clean in it all.
    text.set_clean_if_plain();
    std::vector<FileEntry> entries;
    if (is_error(split_entries(text, sessionRead, entries))) return trace_error(HV_LOCATION);
    // A whole file's records are each filed once: their room is made at once,
    // not grown by copies. A session repeats records, and merges most of them.
    if (!sessionRead) make_room_for_objects(*m_impl, entries);
    bool skip = sessionRead && skipSaved && m_impl->m_journal.index().last_save() > 0;
    int maxId = m_impl->m_uniqueId;
    std::string header;
    bool hasHeader = false;
    bool countNamed = false;
    int namedBlocks = 0;
    // The records this read files take their places in the table's order from here on.
    const long long firstFiled = m_impl->m_evaluation.next_order();
    HVRecordCasts casts;
    for (FileEntry& fileEntry : entries) {
        if (release != nullptr) release->passed(fileEntry.block);
        // Each entry goes once handled: the text is held once, not twice.
        const std::unique_ptr<HVSerialisationEntry> entry = std::move(fileEntry.entry);
        if (entry && is_tagged(*entry, kVersionTag)) {
            m_impl->m_databaseFileVersion = leading_int(entry->value());
            if (m_impl->m_databaseFileVersion != kHandledVersion)
                return report_error(HVErrC_InvalidDatabaseVersion, HV_LOCATION,
                                    "Does not handle database version %d (max version handled is %d)",
                                    m_impl->m_databaseFileVersion, kHandledVersion);
        } else if (entry && is_tagged(*entry, kTransactionTag)) {
            if (sessionRead) skip = skip_step(m_impl->m_journal.index(), entry->value(), skipSaved);
        } else if (entry && is_tagged(*entry, kBlocksTag)) {
            countNamed = !sessionRead;
            namedBlocks = leading_int(entry->value());
        } else if (fileEntry.object && !skip) {
            std::unique_ptr<HVObject> owned;
            const int line = fileEntry.line;
            if (is_error(step_at_line(line, [&] { return read_new_object(fileEntry, m_impl->m_appFileVersion, owned); })))
                return trace_error(HV_LOCATION);
            HVDBObject* record = casts.record(owned.get());
            if (record == nullptr)
                return report_error(HVErrC_DynamicCast, HV_LOCATION, "Could not cast to a HVDBObject.");
            const int id = record->id();
            // Only a database block is the header: a record of another kind under
            // the database's id would be read into the database as if it were.
            const HVDatabase* const database = casts.database(*record);
            const bool isDatabase = database != nullptr;
            if (id == m_database->HVDBObject::id() && isDatabase) {
                const int version = database->stored_file_version();
                if (is_error(check_header_id(fileEntry, m_impl->m_appFileVersion, version, line)))
                    return trace_error(HV_LOCATION);
                m_impl->m_appFileVersion = version;
                header = fileEntry.block_text();
                hasHeader = true;
            } else if (id < 1 || id > HVDatabase_maxRecordId) {
                return refuse_record_id(id, line);
            } else if (isDatabase) {
                // A database is no record of another: only the header is one.
                return report_error(HVErrC_CorruptDatabase, HV_LOCATION,
                                    "The database block at line %d of the database text is not the header (id %d).",
                                    line, id);
            } else if (HVDBObject* existing = m_impl->m_object.find(id)) {
                // Our writer never writes a record twice into a whole file:
                // a second entry there is damage, which merging would hide.
                if (!sessionRead && existing->table_order() >= firstFiled) return refuse_repeated_id(id, line);
                // An entry is the whole record: a variable it does not name
                // was taken away, and stays away.
                if (is_error(step_at_line(line, [&] {
                        return existing->read_again_from_text(fileEntry.block_text(), m_impl->m_appFileVersion);
                    })))
                    return trace_error(HV_LOCATION);
            } else {
                if (is_error(m_impl->m_object.add(record, id))) return trace_error(HV_LOCATION);
                m_impl->m_evaluation.filed(record);
                owned.release();
            }
            if (id >= maxId) maxId = id + 1;
        }
    }
    // A file written before complete texts named their count names none.
    if (countNamed && is_error(check_block_count(entries, namedBlocks))) return trace_error(HV_LOCATION);
    if (hasHeader) {
        if (is_error(m_database->HVDBObject::read_from_text(header, m_impl->m_appFileVersion))) return trace_error(HV_LOCATION);
    } else if (!sessionRead) {
        return report_error(HVErrC_NotADatabase, HV_LOCATION, "Could not locate database information in DB file.");
    }
    if (m_impl->m_uniqueId < maxId) m_impl->m_uniqueId = maxId;
    if (is_error(m_database->tree()->resolve())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBFileFormat::replace_from_text(const std::string& text) {
    const std::string file = m_impl->m_completeFile;
    if (is_error(m_database->unload())) return trace_error(HV_LOCATION);
    HVTextInput in(text);
    if (is_error(guarded_status([&] { return read_file(in, false, false); }))) {
        HVError::instance()->pop_detail();
        if (is_error(m_database->unload())) return trace_error(HV_LOCATION);
        if (is_error(m_database->load(file, false, false, std::string(), false, false, true, false)))
            return trace_error(HV_LOCATION);
        return HVErrC_DatabaseNotLoaded;
    }
    m_database->files()->set_file_names(file);
    mark_all_written(*m_impl);
    m_impl->m_journal.new_session();
    if (is_error(m_database->after_load(true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
