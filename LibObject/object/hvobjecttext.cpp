// The object text format: reading and writing object blocks and the keyed
// field operations of HVObject.
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/escapetext.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvobjectindex.h"
#include "LibObject/object/hvobjectseldom.h"
#include "LibObject/object/hvserialisationentry.h"
#include "LibObject/object/hvsrl.h"
#include "LibObject/object/hvsrltext.h"
#include "LibObject/object/hvtextinput.h"
#include "LibObject/object/hvblockoutput.h"
#include "LibObject/object/hventryranges.h"
#include "LibObject/object/hvfieldtexts.h"
#include "LibObject/object/hvtagline.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>

// The fields of one object's write that would take a kept entry of the same tag
// on the next read: those left out as default, and lists (which take every
// match). Such an entry (a duplicate, or a tag of another format version) is
// left out of the write: what is written must read back as the object it came
// from. A written single field comes first and is the one read back.
struct HVWrittenField {
    int match;
    std::string prefix;
    std::string tag;
};

namespace {

// Most statuses are plain success: that test is made here, not in a call.
bool failed(int status) { return status != HVErrC_ok && is_error(status); }

bool s_dropUnreadEntries = false;

// Objects read from text nest at most this deep: deeper input is an error, not a
// stack overflow.
const int kMaxReadDepth = 200;
// The reader's per-thread state is reached a dozen times per object read: as the
// library is loaded with the program (never opened later), the thread's own block
// holds it and no look-up call is made for each use.
[[gnu::tls_model("initial-exec")]] thread_local int t_readDepth = 0;

const int kUsualBlockEntries = 16;


// While it lives, the fields of one object's write are noted on its block output
// (when given a list); a nested object's write notes its own.
class WrittenFieldsScope {
public:
    WrittenFieldsScope(HVBlockOutput& out, std::vector<HVWrittenField>* fields)
        : m_out(out), m_outer(out.written_fields()) {
        out.set_written_fields(fields);
    }
    ~WrittenFieldsScope() { m_out.set_written_fields(m_outer); }
    WrittenFieldsScope(const WrittenFieldsScope&) = delete;
    WrittenFieldsScope& operator=(const WrittenFieldsScope&) = delete;

private:
    HVBlockOutput& m_out;
    std::vector<HVWrittenField>* m_outer;
};

// A field's lines, straight into the block output of the object being written (or
// one made for them over a stream of another kind); a failure of the stream is
// reported once they are written.
template <class Write>
int write_lines(std::ostream& out, Write write) {
    return HVBlockOutput::write_through(out, HVBlockOutput::kBufferSize, false,
                                        [&write](HVBlockOutput& block) {
                                            if (failed(write(block))) return trace_error(HV_LOCATION);
                                            return block.check_written(__FILE__, __LINE__);
                                        });
}

struct ReadDepth {
    ReadDepth() { ++t_readDepth; }
    ~ReadDepth() { --t_readDepth; }
    ReadDepth(const ReadDepth&) = delete;
    ReadDepth& operator=(const ReadDepth&) = delete;
};

// Streams of typed values are reused: making one costs more than reading or
// writing a value. A value type whose reader reads further values gets its own.
class ValueInput {
public:
    // Reads the value from its text, which still carries layers of escaping (none
    // when plain: the text is known to hold no backslash).
    int read(HVSrl& adapter, const char* begin, const char* end, int layers, bool plain) {
        if (m_busy) {
            std::string text;
            unescape(begin, end, layers, text);
            HVTextInput own(text);
            return adapter.read_one(own);
        }
        // Most values hold no backslash: then they are read where they stand.
        if (!plain && begin != end && std::memchr(begin, '\\', static_cast<std::size_t>(end - begin))) {
            unescape(begin, end, layers, m_text);
            begin = m_text.data();
            end = begin + m_text.size();
        }
        if (adapter.read_plain(begin, end)) return HVErrC_ok;
        m_busy = true;
        m_stream.reset(begin, end);
        int status;
        try {
            status = adapter.read_one(m_stream);
        } catch (...) {
            m_busy = false;
            throw;
        }
        m_busy = false;
        return status;
    }

private:
    static void unescape(const char* begin, const char* end, int layers, std::string& text) {
        text.clear();
        append_unescaped(text, begin, end);
        for (int layer = 1; layer < layers; ++layer) unescape_text(text, text);
    }

    std::string m_text;
    HVTextInput m_stream{nullptr, nullptr};
    bool m_busy = false;
};

ValueInput& value_input() {
    [[gnu::tls_model("initial-exec")]] static thread_local ValueInput input;
    return input;
}

// Making a stream costs more than reading a small object from it: texts are read
// through streams kept on the thread, one for each level of objects read from a
// text while another is being read (a record, the schedule in it), and through
// one of their own deeper than those.
struct KeptStreams {
    static const int kLevels = 8;
    HVTextInput streams[kLevels] = {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
                                    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}};
    bool busy[kLevels] = {};
};

KeptStreams& kept_streams() {
    [[gnu::tls_model("initial-exec")]] static thread_local KeptStreams kept;
    return kept;
}

template <class Read>
int with_text_stream(const char* begin, const char* end, Read read, bool clean = false) {
    KeptStreams& kept = kept_streams();
    for (int level = 0; level < KeptStreams::kLevels; ++level) {
        if (kept.busy[level]) continue;
        struct Busy {
            bool& busy;
            ~Busy() { busy = false; }
        } holding{kept.busy[level]};
        holding.busy = true;
        HVTextInput& stream = kept.streams[level];
        stream.reset(begin, end);
        if (clean) stream.set_clean();
        return read(stream);
    }
    HVTextInput own(begin, end);
    if (clean) own.set_clean();
    return read(own);
}

// A read entry seen as a range, as the keyed operations take entries.
HVEntryRange view_of(const HVSerialisationEntry& entry) {
    const bool nested = entry.type() == HVSerialisationEntry::Nested;
    return {entry.type(),        false,
            entry.tag().data(),  entry.tag().size(),
            nested ? entry.block_data() : entry.value().data(),
            nested ? entry.block_size() : entry.value().size(),
            false};
}

template <class Word>
Word word_at(const char* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The first and the last word of each (they overlap for a size below two words).
template <class Word>
bool same_ends(const char* a, const char* b, std::size_t size) {
    return word_at<Word>(a) == word_at<Word>(b) &&
           word_at<Word>(a + size - sizeof(Word)) == word_at<Word>(b + size - sizeof(Word));
}

// Tags are short: compared in line, without the library call, a few words at once.
bool same_bytes(const char* a, const char* b, std::size_t size) {
    if (size > 16) return std::memcmp(a, b, size) == 0;
    if (size >= 8) return same_ends<std::uint64_t>(a, b, size);
    if (size >= 4) return same_ends<std::uint32_t>(a, b, size);
    if (size >= 2) return same_ends<std::uint16_t>(a, b, size);
    return size == 0 || *a == *b;
}

// The entry's tag is prefix + "+" + tag (the tag alone for an empty prefix). Made for
// every field read, mostly with an empty prefix: in line.
[[gnu::always_inline]] inline bool tag_is(const HVEntryRange& entry, std::string_view prefix,
                                          std::string_view tag) {
    if (prefix.empty()) return entry.tagSize == tag.size() && same_bytes(entry.tag, tag.data(), tag.size());
    return entry.tagSize == prefix.size() + 1 + tag.size() &&
           same_bytes(entry.tag, prefix.data(), prefix.size()) && entry.tag[prefix.size()] == '+' &&
           same_bytes(entry.tag + prefix.size() + 1, tag.data(), tag.size());
}

// The entry's tag after its last "+" is the tag.
bool bare_tag_is(const HVEntryRange& entry, std::string_view tag) {
    const char* begin = entry.tag + entry.tagSize;
    while (begin != entry.tag && begin[-1] != '+') --begin;
    const std::size_t size = static_cast<std::size_t>(entry.tag + entry.tagSize - begin);
    return size == tag.size() && same_bytes(begin, tag.data(), size);
}

// The value as a field holds it: without the line's escaping.
void assign_value(std::string& field, const HVEntryRange& entry) {
    if (entry.escaped) {
        field.clear();
        append_unescaped(field, entry.value, entry.value + entry.valueSize);
    } else {
        field.assign(entry.value, entry.valueSize);
    }
}

}  // namespace

void HVObject::set_drop_unread_entries(bool flag) { s_dropUnreadEntries = flag; }

bool* HVObject::drop_unread_entries_flag() { return &s_dropUnreadEntries; }

int HVObject::read_object(std::istream& in, HVObject** outClass, HVObject* inClass, int version) {
    if (outClass && inClass)
        return report_error(HVErrC_NullPointer, HV_LOCATION, "Both inClass and outClass were supplied.");
    if (!outClass && !inClass)
        return report_error(HVErrC_NullPointer, HV_LOCATION, "Both inClass and outClass were nullptr.");
    if (outClass) *outClass = nullptr;
    if (t_readDepth >= kMaxReadDepth)
        return report_error(HVErrC_FileInvalid, HV_LOCATION,
                            "Objects are nested deeper than %d levels.", kMaxReadDepth);
    ReadDepth depth;
    try {
        const char* begin;
        const char* end;
        do {
            if (!HVSerialisationEntry::read_line_range(in, begin, end)) return HVErrC_okEndOfFile;
        } while (begin == end || *begin != '{');
        const std::string_view className(begin + 1, static_cast<std::size_t>(end - begin - 1));
        const HVObjectIndexEntry* entry = HVObjectIndex::instance()->entry_named(className);
        if (entry == nullptr)
            return report_error(HVErrC_ObjectUnknown, HV_LOCATION, "Could not identify object %s",
                                std::string(className).c_str());
        if (entry->create_function() == nullptr)
            return report_error(HVErrC_ObjectFuncNotRegistered, HV_LOCATION,
                                "No create function for %s", entry->name().c_str());
        HVObject* target = inClass;
        if (outClass) {
            if (failed(entry->create_function()(outClass, nullptr))) return trace_error(HV_LOCATION);
            if (*outClass == nullptr) {
                if (HVError::instance()->has_detail())
                    return trace_error(HV_LOCATION, "Create function failed for %s", entry->name().c_str());
                return report_error(HVErrC_ObjectFuncNotRegistered, HV_LOCATION,
                                    "Create function failed for %s", entry->name().c_str());
            }
            target = *outClass;
        }
        if (failed(target->read_block(in, version))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVObject::read_block(std::istream& in, int version) {
    if (typeid(in) == typeid(HVTextInput))
        return read_block_ranges(static_cast<HVTextInput&>(in), version);
    // Nested blocks stay ranges of the text read from while the fields take them;
    // whatever is left is copied before that text may go, whichever way this ends.
    struct KeepBlocks {
        const HVObject& object;
        ~KeepBlocks() { object.keep_borrowed_blocks(); }
    } keep{*this};
    bool closed = false;
    if (failed(read_block_entries(in, closed, true))) return trace_error(HV_LOCATION);
    // A block that the end of the stream cuts off is a damaged file, not a whole one.
    if (!closed) return HVSerialisationEntry::report_missing_close(HV_LOCATION);
    const int status = serialise(&in, nullptr, "", version);
    settle_read_entries();
    if (failed(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

HVObject::RangeTake*& HVObject::range_takes() {
    [[gnu::tls_model("initial-exec")]] static thread_local RangeTake* innermost = nullptr;
    return innermost;
}

HVObject::RangeTake* HVObject::range_take() const {
    for (RangeTake* take = range_takes(); take != nullptr; take = take->outer)
        if (take->owner == this) return take;
    return nullptr;
}

int HVObject::read_block_ranges(HVTextInput& in, int version) {
    HVEntryRanges& ranges = HVEntryRanges::instance();
    const int first = ranges.size();
    if (first == 0) ranges.begin_text(in);
    // Outlives the guard below, which may still read it.
    RangeTake take{&ranges, first, first, first, this, nullptr};
    // Whichever way this ends, what no field took is kept in the object, and the
    // ranges of this block (and of the blocks in it) leave the array.
    struct Done {
        const HVObject& object;
        HVEntryRanges& ranges;
        int first;
        ~Done() {
            object.materialise_ranges();
            ranges.truncate(first);
        }
    } done{*this, ranges, first};
    clear_read_entries();
    // What was read before a failure stays in the object, as from any stream.
    take.outer = range_takes();
    range_takes() = &take;
    bool closed = false;
    int read;
    try {
        read = ranges.read_block(in, closed, take.nestedEnd);
    } catch (...) {
        take.end = ranges.size();
        rethrow_traced_error(HV_LOCATION);
    }
    take.end = ranges.size();
    if (failed(read)) return trace_error(HV_LOCATION);
    if (!closed) return HVSerialisationEntry::report_missing_close(HV_LOCATION);
    const int status = serialise(&in, nullptr, "", version);
    // What no field took becomes the object's entries first.
    settle_read_entries();
    if (failed(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVObject::materialise_ranges() const {
    RangeTake* const found = range_take();
    if (found == nullptr) return;
    const RangeTake& take = *found;
    for (int i = take.search; i < take.end; ++i)
        if (take.ranges->at(i).type != HVEntryRange::kTaken)
            entry_list().add(HVEntryRanges::to_entry(take.ranges->at(i)));
    RangeTake** link = &range_takes();
    while (*link != found) link = &(*link)->outer;
    *link = found->outer;
}

void HVObject::keep_borrowed_blocks() const {
    for (int i = 0; i < entry_list_size(); ++i)
        if (const HVSerialisationEntry* entry = m_seldom->m_entries.at(i)) entry->keep_block();
}

int HVObject::read(std::istream& in, int version) {
    if (failed(read_object(in, nullptr, this, version))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

bool HVObject::read_plain_block(const char*, const char*, int) { return false; }

int HVObject::read_new(std::istream& in, HVObject** out, int version) {
    const int status = read_object(in, out, nullptr, version);
    if (failed(status)) return trace_error(HV_LOCATION);
    return status;
}

int HVObject::read_from_text(const std::string& text, int version) {
    const int status = with_text_stream(text.data(), text.data() + text.size(),
                                        [this, version](HVTextInput& in) { return read(in, version); });
    if (failed(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVObject::read_new_from_text(const std::string& text, HVObject** out, int version) {
    return read_new_from_text(text.data(), text.data() + text.size(), out, version);
}

int HVObject::read_new_from_text(const char* begin, const char* end, HVObject** out, int version,
                                 bool clean) {
    const int status = with_text_stream(
        begin, end, [out, version](HVTextInput& in) { return read_new(in, out, version); }, clean);
    if (failed(status)) return trace_error(HV_LOCATION);
    return status;
}

int HVObject::read_entries(std::istream& in) {
    bool closed = false;
    return read_block_entries(in, closed, false);
}

int HVObject::read_block_entries(std::istream& in, bool& closed, bool borrow) {
    clear_read_entries();
    // Blocks mostly hold a dozen entries or so: one allocation instead of growing.
    entry_list().reserve(kUsualBlockEntries);
    for (;;) {
        std::unique_ptr<HVSerialisationEntry> entry(new HVSerialisationEntry());
        int status;
        try {
            status = borrow ? entry->read_borrowing(in, &closed) : entry->read(in, &closed);
        } catch (...) {
            rethrow_traced_error(HV_LOCATION);
        }
        if (status == HVErrC_okEndOfRecord) return HVErrC_ok;
        if (failed(status)) return trace_error(HV_LOCATION);
        entry_list().add(entry.release());
    }
}

int HVObject::read_entry_count() const {
    settle_unless_front_only();
    return entry_list_size() - front_taken();
}

const HVSerialisationEntry* HVObject::read_entry_at(int index) const {
    settle_unless_front_only();
    if (index < 0 || index >= entry_list_size() - front_taken()) return nullptr;
    return m_seldom->m_entries.at(index + m_seldom->m_frontTaken);
}

void HVObject::remove_read_entry(int index) {
    settle_unless_front_only();
    // The database reader takes its entries from the front, one at a time.
    if (index == 0 && entry_list_size() > front_taken()) {
        m_seldom->m_entries.replace_at(m_seldom->m_frontTaken, nullptr);
        ++m_seldom->m_frontTaken;
        ++m_seldom->m_takenEntries;
        return;
    }
    settle_read_entries();
    entry_list().remove_at(index);
    m_seldom->m_searchFrom = 0;
}

void HVObject::clear_read_entries() {
    if (m_seldom == nullptr) return;
    m_seldom->m_entries.clear();
    m_seldom->m_takenEntries = 0;
    m_seldom->m_frontTaken = 0;
    m_seldom->m_searchFrom = 0;
}

int HVObject::write(std::ostream& out, int version) const {
    // The one flush of the whole write is at its end: a flush per line would cost
    // a system call each and make nothing more durable.
    return HVBlockOutput::write_through(out, HVBlockOutput::kBufferSize, true,
                                        [this, version](HVBlockOutput& block) {
                                            return write_block(block, version);
                                        });
}

int HVObject::write_block(HVBlockOutput& out, int version) const {
    try {
        HVObjectIndexEntry* entry = nullptr;
        if (failed(find_class_entry("", &entry))) return trace_error(HV_LOCATION);
        const std::string& name = entry->name();
        char* p = out.room(name.size() + 2);
        *p++ = '{';
        std::memcpy(p, name.data(), name.size());
        p += name.size();
        *p++ = '\n';
        out.advance(p);
        const bool keepsUnread = !s_dropUnreadEntries && read_entry_count() > 0;
        std::vector<HVWrittenField> fields;
        {
            WrittenFieldsScope noting(out, keepsUnread ? &fields : nullptr);
            // Writing reads nothing into the object.
            if (failed(const_cast<HVObject*>(this)->serialise(nullptr, &out, "", version)))
                return trace_error(HV_LOCATION);
        }
        if (keepsUnread && failed(write_entries_no_field_takes(out, &fields)))
            return trace_error(HV_LOCATION);
        out.append("}\n", 2);
        return out.check_written(__FILE__, __LINE__);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVObject::write_to_text(std::string& text, int version, std::size_t sizeHint) const {
    text.clear();
    HVBlockOutput out(text, sizeHint);
    const int status = write_block(out, version);
    out.finish(false);
    if (failed(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVObject::write_unread_entries(std::ostream& out) const {
    return write_entries_no_field_takes(out, nullptr);
}

int HVObject::copy_from(const HVObject& source, int version) {
    std::string text;
    if (failed(source.write_to_text(text, version))) return trace_error(HV_LOCATION);
    if (failed(read_from_text(text, version))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::string& HVObject::full_tag(const std::string& prefix, const std::string& tag,
                                std::string& output) {
    if (prefix.empty()) {
        output = tag;
    } else {
        output.reserve(prefix.size() + tag.size() + 1);
        output = prefix;
        output += '+';
        output += tag;
    }
    return output;
}

std::string HVObject::full_tag(const std::string& prefix, const std::string& tag) {
    std::string output;
    return full_tag(prefix, tag, output);
}

std::string HVObject::strip_tag_prefix(const std::string& tag) {
    const std::string::size_type plus = tag.rfind('+');
    return plus == std::string::npos ? tag : tag.substr(plus + 1);
}

namespace {

bool entry_matches(int match, const HVEntryRange& entry, std::string_view prefix,
                   std::string_view tag) {
    switch (match) {
    case 0:  // TaggedExact
        return entry.type == HVSerialisationEntry::Tagged && tag_is(entry, prefix, tag);
    case 1:  // TaggedBareTag
        return entry.type == HVSerialisationEntry::Tagged && bare_tag_is(entry, tag);
    case 2:  // NestedExact
        return entry.type == HVSerialisationEntry::Nested && tag_is(entry, prefix, tag);
    default:  // AnyExact
        return entry.type != HVEntryRange::kTaken && tag_is(entry, prefix, tag);
    }
}

bool taken_by_field(const HVSerialisationEntry& entry, const std::vector<HVWrittenField>& fields) {
    const HVEntryRange view = view_of(entry);
    for (const HVWrittenField& field : fields)
        if (entry_matches(field.match, view, field.prefix, field.tag)) return true;
    return false;
}

}  // namespace

int HVObject::write_entries_no_field_takes(std::ostream& out,
                                           const std::vector<HVWrittenField>* fields) const {
    settle_read_entries();
    for (int i = 0; i < entry_list_size(); ++i) {
        const HVSerialisationEntry* entry = m_seldom->m_entries.at(i);
        if (entry == nullptr || (fields && taken_by_field(*entry, *fields))) continue;
        if (failed(entry->write(out))) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

namespace {

// Kept apart, so that the test before it is made in line: mostly nothing is noted.
[[gnu::noinline]] void add_written_field(std::vector<HVWrittenField>& fields, int match,
                                         const std::string& prefix, std::string_view tag) {
    fields.push_back({match, prefix, std::string(tag)});
}

}  // namespace

inline void HVObject::note_field(HVBlockOutput& out, EntryMatch match, const std::string& prefix,
                                 std::string_view tag) {
    if (out.written_fields()) add_written_field(*out.written_fields(), static_cast<int>(match), prefix, tag);
}

inline void HVObject::note_field(std::ostream& out, EntryMatch match, const std::string& prefix,
                                 std::string_view tag) {
    if (HVBlockOutput* block = HVBlockOutput::of(out)) note_field(*block, match, prefix, tag);
}

bool HVObject::entries_left() const {
    if (const RangeTake* take = range_take()) return take->search < take->end;
    return m_seldom && m_seldom->m_searchFrom < m_seldom->m_entries.size();
}

int HVObject::search_end(const RangeTake& block, EntryMatch match) {
    return match == EntryMatch::NestedExact ? block.nestedEnd : block.end;
}

int HVObject::count_matches(EntryMatch match, std::string_view prefix, std::string_view tag) const {
    int count = 0;
    if (const RangeTake* take = range_take()) {
        const int end = search_end(*take, match);
        for (int i = take->search; i < end; ++i)
            if (entry_matches(static_cast<int>(match), take->ranges->at(i), prefix, tag)) ++count;
        return count;
    }
    if (m_seldom == nullptr) return 0;
    for (int i = m_seldom->m_searchFrom; i < m_seldom->m_entries.size(); ++i) {
        const HVSerialisationEntry* entry = m_seldom->m_entries.at(i);
        if (entry && entry_matches(static_cast<int>(match), view_of(*entry), prefix, tag)) ++count;
    }
    return count;
}

bool HVObject::holds_nested_entry(const std::string& prefix, std::string_view tag) const {
    // A block's entries are mostly values: the type is looked at first, and the
    // search ends with the first found.
    if (const RangeTake* take = range_take()) {
        const int end = search_end(*take, EntryMatch::NestedExact);
        for (int i = take->search; i < end; ++i) {
            const HVEntryRange& entry = take->ranges->at(i);
            if (entry.type == HVSerialisationEntry::Nested && tag_is(entry, prefix, tag)) return true;
        }
        return false;
    }
    return entries_left() && count_matches(EntryMatch::NestedExact, prefix, tag) > 0;
}

// Taken entries are first replaced by null and removed in one pass at the end, so
// that a block of many entries is read in linear time.
template <class Take>
int HVObject::take_entries(EntryMatch match, std::string_view prefix, std::string_view tag,
                           bool all, int& taken, Take take) {
    if (RangeTake* block = range_take()) return take_ranges(*block, match, prefix, tag, all, taken, take);
    taken = 0;
    if (m_seldom == nullptr) return HVErrC_ok;
    Seldom& kept = *m_seldom;
    int status = HVErrC_ok;
    const int count = kept.m_entries.size();
    for (int i = kept.m_searchFrom; i < count; ++i) {
        const HVSerialisationEntry* entry = kept.m_entries.at(i);
        if (entry == nullptr) {
            if (i == kept.m_searchFrom) ++kept.m_searchFrom;  // fields mostly come in file order
            continue;
        }
        const HVEntryRange view = view_of(*entry);
        if (!entry_matches(static_cast<int>(match), view, prefix, tag)) continue;
        status = take(view);
        if (failed(status)) break;
        kept.m_entries.replace_at(i, nullptr);
        ++kept.m_takenEntries;
        ++taken;
        if (!all) break;
    }
    if (failed(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The same over the entries of a block read from a text, taken in place.
template <class Take>
int HVObject::take_ranges(RangeTake& block, EntryMatch match, std::string_view prefix, std::string_view tag,
                          bool all, int& taken, Take take) {
    HVEntryRanges& ranges = *block.ranges;
    taken = 0;
    int status = HVErrC_ok;
    const int end = search_end(block, match);
    for (int i = block.search; i < end; ++i) {
        const HVEntryRange& at = ranges.at(i);
        if (at.type == HVEntryRange::kTaken) {
            if (i == block.search) ++block.search;
            continue;
        }
        if (!entry_matches(static_cast<int>(match), at, prefix, tag)) continue;
        // A copy: reading a nested block adds to the array, which may move.
        const HVEntryRange entry = at;
        status = take(entry);
        if (failed(status)) break;
        ranges.at(i).type = HVEntryRange::kTaken;
        if (i == block.search) ++block.search;
        ++taken;
        if (!all) break;
    }
    if (failed(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVObject::settle_read_entries() const {
    materialise_ranges();
    if (m_seldom == nullptr || m_seldom->m_takenEntries == 0) return;
    Seldom& read = *m_seldom;
    read.m_searchFrom = 0;
    const bool allTaken = read.m_takenEntries == read.m_entries.size();  // only null places left
    read.m_takenEntries = 0;
    read.m_frontTaken = 0;
    if (allTaken) {
        read.m_entries.clear();
        return;
    }
    std::vector<HVSerialisationEntry*> kept;
    kept.reserve(static_cast<std::size_t>(read.m_entries.size()));
    while (read.m_entries.size() > 0) {
        HVSerialisationEntry* entry = read.m_entries.take_at(read.m_entries.size() - 1);
        if (entry) kept.push_back(entry);
    }
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) read.m_entries.add(*it);
}

void HVObject::settle_unless_front_only() const {
    materialise_ranges();
    if (m_seldom && m_seldom->m_takenEntries != m_seldom->m_frontTaken) settle_read_entries();
}

int HVObject::serialise_string(std::istream* in, std::ostream* out, const std::string& prefix,
                               std::string_view tag, std::string& field, bool omitEmpty) {
    if (in) {
        if (omitEmpty) field.clear();
        int taken = 0;
        const int status = take_entries(EntryMatch::TaggedExact, prefix, tag, false, taken,
                                        [&field](const HVEntryRange& entry) {
                                            assign_value(field, entry);
                                            return HVErrC_ok;
                                        });
        if (failed(status)) return trace_error(HV_LOCATION);
        return HVErrC_okEndOfFile;
    }
    if (out == nullptr) return HVErrC_ok;
    if (omitEmpty && field.empty()) {
        note_field(*out, EntryMatch::TaggedExact, prefix, tag);
        return HVErrC_ok;
    }
    return write_lines(*out, [&](HVBlockOutput& block) {
        write_string_field(block, prefix, tag, field, false);
        return HVErrC_ok;
    });
}

void HVObject::write_string_field(HVBlockOutput& out, const std::string& prefix, std::string_view tag,
                                  const std::string& field, bool omitEmpty) {
    if (omitEmpty && field.empty())
        note_field(out, EntryMatch::TaggedExact, prefix, tag);
    else
        HVTagLine(HVTagLine::Tagged, prefix, tag).write(out, field);
}

void HVObject::note_default_value(HVBlockOutput& out, const std::string& prefix, std::string_view tag,
                                  bool anyPrefix) {
    note_field(out, EntryMatch::TaggedExact, prefix, tag);
    if (anyPrefix) note_field(out, EntryMatch::TaggedBareTag, prefix, tag);
}

void HVObject::note_list_field(HVBlockOutput& out, const std::string& prefix, std::string_view tag) {
    note_field(out, EntryMatch::AnyExact, prefix, tag);
}

int HVObject::serialise_value(std::istream* in, std::ostream* out, const std::string& prefix,
                              std::string_view tag, HVSrl& adapter, bool anyPrefix) {
    if (in) {
        if (failed(adapter.begin_read())) return trace_error(HV_LOCATION);
        adapter.apply_default();
        // Typed values stand escaped twice: once more here than the line itself.
        ValueInput& input = value_input();
        auto readValue = [&adapter, &input](const HVEntryRange& entry) {
            return input.read(adapter, entry.value, entry.value + entry.valueSize,
                              entry.escaped ? 2 : 1, entry.plain);
        };
        const bool array = adapter.is_array();
        int taken = 0;
        if (failed(take_entries(EntryMatch::TaggedExact, prefix, tag, array, taken, readValue)))
            return trace_error(HV_LOCATION);
        if (array || taken > 0) return HVErrC_ok;
        if (!anyPrefix) return HVErrC_okEndOfFile;
        if (failed(take_entries(EntryMatch::TaggedBareTag, prefix, tag, false, taken, readValue)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    if (out == nullptr) return HVErrC_ok;
    const bool unwritten = adapter.is_default();
    if (adapter.is_array())
        note_field(*out, EntryMatch::TaggedExact, prefix, tag);
    else if (HVBlockOutput* block = unwritten ? HVBlockOutput::of(*out) : nullptr)
        note_default_value(*block, prefix, tag, anyPrefix);
    // An empty list has no line to write (records mostly hold no links).
    const int count = unwritten ? 0 : adapter.count();
    if (count == 0) return HVErrC_ok;
    return write_lines(*out, [&](HVBlockOutput& block) {
        const HVTagLine line(HVTagLine::Tagged, prefix, tag);
        for (int index = 0; index < count; ++index)
            if (failed(line.write_typed(block, adapter, index))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    });
}

int HVObject::serialise_objects(std::istream* in, std::ostream* out, const std::string& prefix,
                                std::string_view tag, HVSrl& adapter) {
    if (in) {
        if (failed(adapter.begin_read())) return trace_error(HV_LOCATION);
        const bool array = adapter.is_array();
        // A record's other fields mostly take every entry before its children are read.
        if (!entries_left()) return array ? HVErrC_ok : HVErrC_okEndOfFile;
        // The blocks' count is known before they are read: one allocation for the list.
        if (array) adapter.reserve(count_matches(EntryMatch::NestedExact, prefix, tag));
        int taken = 0;
        // Its lines were cleaned when the entry was read. A plain block is read where
        // it stands, at a depth where a read through a stream may go.
        const int status = take_entries(EntryMatch::NestedExact, prefix, tag, array, taken,
                                        [&adapter](const HVEntryRange& entry) {
                                            if (t_readDepth < kMaxReadDepth &&
                                                adapter.read_plain_block(entry.value, entry.value + entry.valueSize))
                                                return HVErrC_ok;
                                            return with_text_stream(
                                                entry.value, entry.value + entry.valueSize,
                                                [&adapter](HVTextInput& block) { return adapter.read_one(block); },
                                                true);
                                        });
        if (failed(status)) return trace_error(HV_LOCATION);
        if (!array && taken == 0) return HVErrC_okEndOfFile;
        return HVErrC_ok;
    }
    if (out == nullptr) return HVErrC_ok;
    const bool unwritten = adapter.is_default();
    if (unwritten || adapter.is_array()) note_field(*out, EntryMatch::NestedExact, prefix, tag);
    // Nor has an empty list of objects (records mostly hold no children or scripts).
    const int count = unwritten ? 0 : adapter.count();
    if (count == 0) return HVErrC_ok;
    return write_lines(*out, [&](HVBlockOutput& block) {
        const HVTagLine line(HVTagLine::Nested, prefix, tag);
        for (int index = 0; index < count; ++index) {
            line.write_nested(block);
            if (failed(adapter.write_one(block, index))) return trace_error(HV_LOCATION);
        }
        return HVErrC_ok;
    });
}

namespace {

// One tagged line per text, in list order.
template <class Texts>
int write_text_list(std::ostream& out, const std::string& prefix, std::string_view tag,
                    int count, Texts textAt) {
    return write_lines(out, [&](HVBlockOutput& block) {
        const HVTagLine line(HVTagLine::Tagged, prefix, tag);
        for (int i = 0; i < count; ++i) line.write(block, textAt(i));
        return HVErrC_ok;
    });
}

}  // namespace

int HVObject::serialise_string_array(std::istream* in, std::ostream* out, const std::string& prefix,
                                     std::string_view tag, HVPtrArray<std::string>& list) {
    if (in) {
        list.clear();
        int taken = 0;
        return take_entries(EntryMatch::AnyExact, prefix, tag, true, taken,
                            [&list](const HVEntryRange& entry) {
                                auto* text = new std::string();
                                list.add(text);
                                assign_value(*text, entry);
                                return HVErrC_ok;
                            });
    }
    if (out == nullptr) return HVErrC_ok;
    note_field(*out, EntryMatch::AnyExact, prefix, tag);
    return write_text_list(*out, prefix, tag, list.size(),
                           [&list](int i) -> const std::string& { return *list.at(i); });
}

int HVObject::serialise_string_vector(std::istream* in, std::ostream* out,
                                      const std::string& prefix, std::string_view tag,
                                      std::vector<std::string>& list) {
    if (in) {
        list.clear();
        int taken = 0;
        return take_entries(EntryMatch::AnyExact, prefix, tag, true, taken,
                            [&list](const HVEntryRange& entry) {
                                list.emplace_back();
                                assign_value(list.back(), entry);
                                return HVErrC_ok;
                            });
    }
    if (out == nullptr) return HVErrC_ok;
    note_field(*out, EntryMatch::AnyExact, prefix, tag);
    return write_text_list(*out, prefix, tag, static_cast<int>(list.size()),
                           [&list](int i) -> const std::string& {
                               return list[static_cast<std::size_t>(i)];
                           });
}

namespace {

// The entry's value without the line's escaping, handed to read. Most values
// hold no backslash: then they are handed where they stand.
template <class Read>
int hand_text(const HVEntryRange& entry, std::string& unescaped, Read read) {
    if (!entry.escaped || entry.plain || !std::memchr(entry.value, '\\', entry.valueSize))
        return read(std::string_view(entry.value, entry.valueSize));
    assign_value(unescaped, entry);
    return read(std::string_view(unescaped));
}

// The field whose tag the entry's is (prefix, "+" and the field's tag), or -1.
int field_of(const HVEntryRange& entry, std::string_view prefix, const HVFieldTexts& fields) {
    const char* tag = entry.tag;
    std::size_t size = entry.tagSize;
    if (!prefix.empty()) {
        // The prefixes of the records' own parts are a letter: compared in place.
        if (size <= prefix.size() || tag[prefix.size()] != '+' ||
            (prefix.size() == 1 ? *tag != prefix[0] : !same_bytes(tag, prefix.data(), prefix.size())))
            return -1;
        tag += prefix.size() + 1;
        size -= prefix.size() + 1;
    }
    return fields.find(tag, size);
}

}  // namespace

int HVObject::take_field_texts(FieldTake take, const std::string& prefix, std::string_view tag,
                               FieldTextReader read, void* context) {
    std::string unescaped;
    auto readText = [&](const HVEntryRange& entry) {
        return hand_text(entry, unescaped, [&](std::string_view text) { return read(context, text); });
    };
    const bool list = take == FieldTake::List || take == FieldTake::TypedList;
    int taken = 0;
    if (failed(take_entries(take == FieldTake::List ? EntryMatch::AnyExact : EntryMatch::TaggedExact, prefix, tag,
                            list, taken, readText)))
        return trace_error(HV_LOCATION);
    if (take != FieldTake::ValueAnyPrefix || taken > 0) return HVErrC_ok;
    if (failed(take_entries(EntryMatch::TaggedBareTag, prefix, tag, false, taken, readText)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVObject::read_typed_text(HVSrl& adapter, std::string_view text) {
    // The line's escaping is off already: the value's own layer is left.
    return value_input().read(adapter, text.data(), text.data() + text.size(), 1, false);
}

namespace {

// Digits alone, few enough for any of them to fit an int: a number as records
// mostly hold it (an id, a type, an urgency), read without a search for a
// backslash. As a double it is exact, as the parse of its text gives it.
const std::size_t kPlainIntDigits = 9;

bool read_plain_digits(std::string_view text, int& value) {
    if (text.empty() || text.size() > kPlainIntDigits) return false;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    value = number;
    return true;
}

// The value's own layer of escaping comes off only where there is a backslash.
template <class T>
void read_plain_typed(std::string_view text, T& value) {
    if constexpr (std::is_same<T, int>::value || std::is_same<T, double>::value) {
        int number = 0;
        if (read_plain_digits(text, number)) {
            value = number;
            return;
        }
    }
    if (text.find('\\') == std::string_view::npos) {
        hv_srl_parse_value(text.data(), text.data() + text.size(), value);
        return;
    }
    std::string unescaped;
    append_unescaped(unescaped, text.data(), text.data() + text.size());
    hv_srl_parse_value(unescaped.data(), unescaped.data() + unescaped.size(), value);
}

}  // namespace

void HVObject::read_typed_text(std::string_view text, int& value) { read_plain_typed(text, value); }

void HVObject::read_typed_text(std::string_view text, double& value) { read_plain_typed(text, value); }

void HVObject::read_typed_text(std::string_view text, bool& value) { read_plain_typed(text, value); }

void HVObject::append_typed_text(std::string_view text, std::vector<int>& list) {
    int element = 0;
    read_plain_typed(text, element);
    list.push_back(element);
}

std::string HVObject::rule_text_of(std::string_view text) {
    std::string unescaped;
    if (text.find('\\') != std::string_view::npos) {
        append_unescaped(unescaped, text.data(), text.data() + text.size());
        text = unescaped;
    }
    const std::size_t end = text.find(';');
    return std::string(text.substr(0, end == std::string_view::npos ? text.size() : end + 1));
}

int HVObject::take_typed_fields(const std::string& prefix, const HVFieldTexts& fields, HVSrl* const* adapters,
                                FieldsTextReader read, void* context) {
    for (int i = 0; i < fields.size(); ++i) {
        HVSrl* const adapter = adapters[i];
        if (adapter == nullptr) continue;
        if (failed(adapter->begin_read())) return trace_error(HV_LOCATION);
        adapter->apply_default();
    }
    const int status = take_fields_texts(prefix, fields, [&](int field, std::string_view text) {
        HVSrl* const adapter = adapters[field];
        return adapter != nullptr ? read_typed_text(*adapter, text) : read(context, field, text);
    });
    return failed(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVObject::take_fields_texts(const std::string& prefix, const HVFieldTexts& fields, FieldsTextReader read,
                                void* context) {
    struct Field {
        FieldsTextReader read;
        void* context;
        int index;
    };
    const auto readOne = [](void* field, std::string_view text) {
        const Field& one = *static_cast<const Field*>(field);
        return one.read(one.context, one.index, text);
    };
    // Entries kept as a list are taken field by field.
    RangeTake* const found = range_take();
    if (found == nullptr) {
        for (int i = 0; i < fields.size(); ++i) {
            Field field{read, context, i};
            if (failed(take_field_texts(fields.at(i).take, prefix, fields.at(i).tag, readOne, &field)))
                return trace_error(HV_LOCATION);
        }
        return HVErrC_ok;
    }
    RangeTake& block = *found;
    HVEntryRanges& ranges = *block.ranges;
    std::string unescaped;
    // Held here: the readers called in the walk could change what a reference reaches.
    const std::string_view part(prefix);
    const std::uint32_t lists = fields.list_fields();
    const std::uint32_t anyType = fields.any_type_fields();
    std::uint32_t taken = 0;  // a bit for each value field that took its entry
    for (int i = block.search; i < block.end; ++i) {
        const HVEntryRange& at = ranges.at(i);
        if (at.type == HVEntryRange::kTaken) {
            if (i == block.search) ++block.search;
            continue;
        }
        const int index = field_of(at, part, fields);
        if (index < 0) continue;
        const std::uint32_t bit = std::uint32_t(1) << index;
        // A list takes any entry of its tag; the others, tagged ones only (taken
        // holds the value fields only).
        if ((anyType & bit) == 0 && (at.type != HVSerialisationEntry::Tagged || (taken & bit) != 0)) continue;
        const HVEntryRange entry = at;  // a copy: a read may add to the array, which may move
        const int status =
            hand_text(entry, unescaped, [&](std::string_view text) { return read(context, index, text); });
        if (failed(status)) return trace_error(HV_LOCATION);
        ranges.at(i).type = HVEntryRange::kTaken;
        if (i == block.search) ++block.search;
        taken |= bit & ~lists;
    }
    // A value field read under any prefix takes its first entry of the bare tag when
    // none had the prefix: no other field's entry has that tag after its last "+".
    for (std::uint32_t left = fields.any_prefix_fields() & ~taken; left != 0; left &= left - 1) {
        const int i = __builtin_ctz(left);
        Field field{read, context, i};
        int found = 0;
        if (failed(take_entries(EntryMatch::TaggedBareTag, prefix, fields.at(i).tag, false, found,
                                [&](const HVEntryRange& entry) {
                                    return hand_text(entry, unescaped, [&](std::string_view text) {
                                        return readOne(&field, text);
                                    });
                                })))
            return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}
