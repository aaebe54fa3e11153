// The fields a class reads in one walk over a block's entries, found by their
// tag's first character.
#include "LibObject/object/hvfieldtexts.h"

HVFieldTexts::HVFieldTexts(std::initializer_list<HVObject::FieldText> fields)
    : m_fields(fields), m_anyPrefix(0), m_lists(0), m_anyType(0), m_byFirst(), m_keys() {
    using Take = HVObject::FieldTake;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const std::uint32_t bit = std::uint32_t(1) << i;
        const Take take = m_fields[i].take;
        const std::string_view tag = m_fields[i].tag;
        m_byFirst[static_cast<unsigned char>(tag[0])] |= bit;
        if (tag.size() <= kShortSize) m_keys[i] = short_key(tag.data(), tag.size());
        if (take == Take::ValueAnyPrefix) m_anyPrefix |= bit;
        if (take == Take::List || take == Take::TypedList) m_lists |= bit;
        if (take == Take::List) m_anyType |= bit;
    }
}
