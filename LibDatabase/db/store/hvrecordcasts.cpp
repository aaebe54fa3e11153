// The record an object read from a file is, and the database a record is, found once per class.
#include "LibDatabase/db/store/hvrecordcasts.h"

#include "LibDatabase/db/hvdatabase.h"

const HVRecordCasts::Known& HVRecordCasts::known(const HVObject& object) {
    const std::type_info* const type = &typeid(object);
    if (m_last < m_known.size() && m_known[m_last].type == type) return m_known[m_last];
    for (std::size_t i = 0; i < m_known.size(); ++i) {
        if (m_known[i].type != type) continue;
        m_last = i;
        return m_known[i];
    }
    // A class seen twice under two addresses of its type information is only
    // noted twice.
    HVObject& any = const_cast<HVObject&>(object);
    HVDBObject* const record = dynamic_cast<HVDBObject*>(&any);
    const bool plain = record != nullptr && record == static_cast<HVDBObject*>(&any);
    m_known.push_back({type, record != nullptr, plain, record != nullptr && dynamic_cast<HVDatabase*>(record) != nullptr});
    m_last = m_known.size() - 1;
    return m_known.back();
}

HVDBObject* HVRecordCasts::record(HVObject* object) {
    if (object == nullptr) return nullptr;
    const Known& kind = known(*object);
    if (!kind.record) return nullptr;
    return kind.plainRecord ? static_cast<HVDBObject*>(object) : dynamic_cast<HVDBObject*>(object);
}

const HVDatabase* HVRecordCasts::database(const HVDBObject& record) {
    // A database's record part is a virtual base of it: only the cast finds the database.
    return known(record).database ? dynamic_cast<const HVDatabase*>(&record) : nullptr;
}
