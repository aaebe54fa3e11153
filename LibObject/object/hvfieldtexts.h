#ifndef HVFIELDTEXTS_H
#define HVFIELDTEXTS_H

#include "LibObject/object/hvobject.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// The fields that a class reads in one walk over a block's entries
// (HVObject::take_fields_texts), with the fields whose tags begin with each
// character: an entry's field is found by its first character, not by a
// comparison with every field, and a tag of a character or two by one
// comparison of a key. At most 32 fields, none with an empty tag.
class HVFieldTexts {
public:
    HVFieldTexts(std::initializer_list<HVObject::FieldText> fields);

    int size() const { return static_cast<int>(m_fields.size()); }
    const HVObject::FieldText& at(int index) const { return m_fields[static_cast<std::size_t>(index)]; }
    // A bit for each field read under any prefix (FieldTake::ValueAnyPrefix).
    std::uint32_t any_prefix_fields() const { return m_anyPrefix; }
    // A bit for each field that takes every entry of its tag (FieldTake::List and
    // FieldTake::TypedList), and for those that take entries of any type (FieldTake::List).
    std::uint32_t list_fields() const { return m_lists; }
    std::uint32_t any_type_fields() const { return m_anyType; }
    // The field whose tag is the size characters at tag, or -1.
    int find(const char* tag, std::size_t size) const {
        if (size == 0) return -1;
        std::uint32_t fields = m_byFirst[static_cast<unsigned char>(*tag)];
        if (fields == 0) return -1;
        if (size <= kShortSize) {
            // A short tag is told by one comparison of its key with each field's.
            const std::uint32_t key = short_key(tag, size);
            for (; fields != 0; fields &= fields - 1)
                if (m_keys[__builtin_ctz(fields)] == key) return __builtin_ctz(fields);
            return -1;
        }
        for (; fields != 0; fields &= fields - 1) {
            const int index = __builtin_ctz(fields);
            const std::string_view field = m_fields[static_cast<std::size_t>(index)].tag;
            if (field.size() == size && same(field.data(), tag, size)) return index;
        }
        return -1;
    }

private:
    // Tags of up to two characters (most) have a key: the size and the characters.
    static constexpr std::size_t kShortSize = 2;
    static std::uint32_t short_key(const char* tag, std::size_t size) {
        const std::uint32_t second = size > 1 ? static_cast<unsigned char>(tag[1]) : 0;
        return static_cast<std::uint32_t>(size) | std::uint32_t(static_cast<unsigned char>(tag[0])) << 8 | second << 16;
    }

    // Longer tags are still short: compared in line.
    static bool same(const char* a, const char* b, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    std::vector<HVObject::FieldText> m_fields;
    std::uint32_t m_anyPrefix;
    std::uint32_t m_lists;
    std::uint32_t m_anyType;
    std::uint32_t m_byFirst[256];
    // Each field's short key, or 0 (no short key is 0: its size is not).
    std::uint32_t m_keys[32];
};

#endif
