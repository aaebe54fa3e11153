// The entries of the blocks being read on this thread, kept in one reused array without copies.
#include "LibObject/object/hventryranges.h"

#include "LibCore/error/hverror.h"
#include "LibCore/textstr/escapetext.h"
#include "LibObject/object/hvserialisationentry.h"
#include "LibObject/object/hvtextinput.h"

#include <cstring>

namespace {

bool has_byte(const char* begin, const char* end, char byte) {
    return begin != end && std::memchr(begin, byte, static_cast<std::size_t>(end - begin));
}

}  // namespace

HVEntryRanges& HVEntryRanges::instance() {
    // Reached once per object read: the thread's own block holds it, without a
    // look-up call (the library is loaded with the program, never opened later).
    [[gnu::tls_model("initial-exec")]] static thread_local HVEntryRanges ranges;
    return ranges;
}

void HVEntryRanges::begin_text(const HVTextInput& in) { m_extents.start(in.text_begin(), in.text_end()); }

void HVEntryRanges::truncate(int size) {
    m_entries.resize(static_cast<std::size_t>(size));
    if (size > 0) return;
    // Most texts need no copy kept: an empty list is left as it is. The ends noted
    // in the text stay until the next text begins: nothing looks at them between.
    if (!m_texts.empty()) m_texts.clear();
}

const char* HVEntryRanges::keep(std::string& text) {
    m_texts.emplace_back(std::move(text));
    return m_texts.back().data();
}

int HVEntryRanges::read_block(HVTextInput& in, bool& closed, int& nestedEnd) {
    const bool clean = in.clean();
    const char* begin;
    const char* end;
    HVLineMarks marks;
    while (in.next_line_range(begin, end, marks)) {
        const std::size_t size = static_cast<std::size_t>(end - begin);
        // Lines to clean go the entry reader's way.
        const bool dirty = !clean && (has_byte(begin, end, '\r') || has_byte(begin, end, '\0'));
        if (!dirty && size >= 2 && *begin == '@' && add_nested(in, begin, end)) {
            nestedEnd = this->size();
            continue;
        }
        if (dirty || (size >= 2 && *begin == '@')) {
            const int status = read_by_entry(in, begin, closed, nestedEnd);
            if (status != HVErrC_ok) return status;
            if (closed) return HVErrC_ok;
            continue;
        }
        if (size > 0 && *begin == '}') {
            closed = true;
            return HVErrC_ok;
        }
        if (size >= 2 && *begin == '!') {
            const char* const mark = marks.mark;
            if (mark != end && *mark == '\\') {  // an escape inside the tag
                const int status = read_by_entry(in, begin, closed, nestedEnd);
                if (status != HVErrC_ok) return status;
                continue;
            }
            // The tag holds no backslash: any there is stands in the value.
            const char* const value = mark == end ? end : mark + 1;
            add(HVSerialisationEntry::Tagged, marks.backslash, begin + 1, static_cast<std::size_t>(mark - begin - 1),
                value, static_cast<std::size_t>(end - value));
            continue;
        }
        // A first backslash is the bare line's mark, and no part of its value.
        const char* const value = size > 0 && *begin == '\\' ? begin + 1 : begin;
        add(HVSerialisationEntry::Bare, marks.backslash, nullptr, 0, value, static_cast<std::size_t>(end - value));
    }
    return HVErrC_ok;
}

void HVEntryRanges::add(int type, bool escaped, const char* tag, std::size_t tagSize, const char* value,
                        std::size_t valueSize) {
    HVEntryRange& range = m_entries.emplace_back();
    range.type = type;
    range.escaped = escaped;
    range.tag = tag;
    range.tagSize = tagSize;
    range.value = value;
    range.valueSize = valueSize;
    range.plain = !escaped;
}

bool HVEntryRanges::add_nested(HVTextInput& in, const char* line, const char* lineEnd) {
    const char* begin;
    const char* end;
    if (!in.next_block_range(begin, end, &m_extents)) return false;
    HVEntryRange range{HVSerialisationEntry::Nested, false, line + 1,
                       static_cast<std::size_t>(lineEnd - line - 1), begin, 0, false};
    if (end != in.text_end()) {
        range.valueSize = static_cast<std::size_t>(end + 1 - begin);  // with its line feed
    } else {
        std::string block(begin, end);
        block += '\n';
        range.valueSize = block.size();
        range.value = keep(block);
    }
    m_entries.push_back(range);
    return true;
}

int HVEntryRanges::read_by_entry(HVTextInput& in, const char* line, bool& closed, int& nestedEnd) {
    in.rewind(line);
    HVSerialisationEntry entry;
    const int status = entry.read_borrowing(in, &closed);
    if (status == HVErrC_okEndOfRecord) return HVErrC_ok;
    if (status != HVErrC_ok && is_error(status)) return trace_error(HV_LOCATION);
    HVEntryRange range{entry.type(), false, nullptr, 0, nullptr, 0, false};
    if (!entry.tag().empty()) {
        std::string tag = entry.tag();
        range.tagSize = tag.size();
        range.tag = keep(tag);
    }
    if (entry.type() == HVSerialisationEntry::Nested && entry.block_borrowed()) {
        range.value = entry.block_data();
        range.valueSize = entry.block_size();
    } else {
        std::string value;
        entry.take_value(value);
        range.valueSize = value.size();
        range.value = keep(value);
    }
    m_entries.push_back(range);
    if (range.type == HVSerialisationEntry::Nested) nestedEnd = size();
    return HVErrC_ok;
}

HVSerialisationEntry* HVEntryRanges::to_entry(const HVEntryRange& range) {
    std::string value;
    if (range.escaped)
        append_unescaped(value, range.value, range.value + range.valueSize);
    else
        value.assign(range.value, range.valueSize);
    return new HVSerialisationEntry(range.type, std::string(range.tag, range.tagSize), std::move(value));
}
