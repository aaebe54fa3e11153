// The read side of the database: lookups by id and position, plain accessors
// and the small state queries the windows ask before they act.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabaseimpl.h"

#include <typeinfo>

HVDBObject* HVDatabase::find_object(int id) const {
    if (id == HVDBObject::id()) return const_cast<HVDatabase*>(this);
    return impl->m_object.find(id);
}

HVDBObject* HVDatabase::find_live_object(int id) const {
    HVDBObject* record = find_object(id);
    return record != nullptr && record->state() == 'D' ? nullptr : record;
}

// Specs are of that very class: comparing the type answers them without the
// cast's search through the record's bases; any other record takes the cast.
HVObjectSpec* HVDatabase::find_object_spec(int id) const {
    HVDBObject* record = find_object(id);
    if (record != nullptr && typeid(*record) == typeid(HVObjectSpec)) return static_cast<HVObjectSpec*>(record);
    return dynamic_cast<HVObjectSpec*>(record);
}

int HVDatabase::object_slot_count() const { return impl->m_object.array().size() + 1; }

HVDBObject* HVDatabase::object_at(int position) const {
    if (position == 0) return const_cast<HVDatabase*>(this);
    return impl->m_object.array().at(position - 1);
}

const std::string& HVDatabase::file_name() const { return impl->m_completeFile; }

const std::string& HVDatabase::app_type() const { return impl->m_appType; }

const std::string& HVDatabase::comment() const { return impl->m_comment; }

int HVDatabase::load_id() const { return impl->m_loadID; }

int HVDatabase::stored_file_version() const { return impl->m_appFileVersion; }


HVDBChecker& HVDatabase::checker() const { return impl->m_checker; }

std::string HVDatabase::undo_label() const { return impl->m_journal.index().undo_label(); }

std::string HVDatabase::redo_label() const { return impl->m_journal.index().redo_label(); }

bool HVDatabase::can_undo() const { return impl->m_journal.index().can_undo(); }

bool HVDatabase::can_redo() const { return impl->m_journal.index().can_redo(); }

int HVDatabase::external_sync_state() const { return impl->m_linked.copies_state(); }

bool HVDatabase::is_loaded() const { return impl->m_isLoaded; }

bool HVDatabase::is_read_only() const { return impl->m_readOnly; }

bool HVDatabase::any_object_locked() const {
    const HVPtrArray<HVDBObject>& table = impl->m_object.array();
    for (int i = 0; i < table.size(); ++i)
        if (table.at(i)->is_locked()) return true;
    return false;
}
