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
// comparison with every field. At most 32 fields, none with an empty tag.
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
        for (std::uint32_t fields = m_byFirst[static_cast<unsigned char>(*tag)]; fields != 0; fields &= fields - 1) {
            const int index = __builtin_ctz(fields);
            const std::string_view field = m_fields[static_cast<std::size_t>(index)].tag;
            if (field.size() == size && same(field.data(), tag, size)) return index;
        }
        return -1;
    }

private:
    // Tags are a character or two: compared in line.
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
};

#endif
