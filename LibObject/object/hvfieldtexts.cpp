#include "LibObject/object/hvfieldtexts.h"

HVFieldTexts::HVFieldTexts(std::initializer_list<HVObject::FieldText> fields)
    : m_fields(fields), m_anyPrefix(0), m_byFirst() {
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_byFirst[static_cast<unsigned char>(m_fields[i].tag[0])] |= std::uint32_t(1) << i;
        if (m_fields[i].take == HVObject::FieldTake::ValueAnyPrefix) m_anyPrefix |= std::uint32_t(1) << i;
    }
}
