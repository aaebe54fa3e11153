// The database object itself: construction, reset, assignment, its header
// record, the dump, the class registration, the base behaviour of its
// virtual operations, and the operations its parts do.
#include "LibDatabase/db/hvdatabase.h"

#include "LibComms/thread/hvmutexlocker.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/script/hvdbactionmgr.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobjectarray.h"
#include "LibObject/object/hvsrlvalue.h"

#include <climits>
#include <ostream>
#include <sstream>

namespace {
// Builds, resets, copies and dumps a database, and moves its header through a stream. What the
// database holds beyond its own record sits in one impl object, which it creates and deletes.
// Construction first runs clear(), which sets the starting values and registers the containers,
// and then binds the parts, which reach the database and its data through the pointers given to
// them. Loading fills the same fields again through serialise(). The other methods are defaults
// for subclasses to extend, and accessors that lend out the parts.
const HVObjectRegistrar s_registrar("HVDatabase", &HVDatabase::create_instance);

// Prints each entry in full under its index. Every entry is dereferenced, so the container must
// hold no null.
template <class T>
void dump_container_rows(HVDump& d, const char* member, const HVDBContainer<T>& container) {
    for (int i = 0; i < container.size(); ++i) d.add(member, dump_of(*container.at(i)), i);
}
// Runs at each clear(), so it has to bear repetition. The test compares addresses: another
// container found under the same tag does not count as this one. The records in m_object are not
// entered here.
void register_containers(HVDatabase& database, HVDatabaseImpl* impl) {
    // Registering appends: a container already in the index is not added twice.
    for (HVDBContainerBase* container : std::initializer_list<HVDBContainerBase*>{
             &impl->m_objectSpec, &impl->m_query, &impl->m_note})
        if (database.find_container(container->tag()) != container) database.add_container(container);
}

// The parts that work on the database's own data.
void bind_parts(HVDatabase& database, HVDatabaseImpl* impl) {
    // The parts are members of impl, so a copied database has its own set and must bind it to
    // itself. Without this step they would have no database to work on.
    for (HVDBPart* part : std::initializer_list<HVDBPart*>{&impl->m_specTable, &impl->m_queryNotes, &impl->m_tree,
                                                          &impl->m_changes, &impl->m_scripts, &impl->m_session,
                                                          &impl->m_store, &impl->m_fileFormat})
        part->set_database(&database, impl);
}

}  // namespace

// A million ids below INT_MAX: room that no database of this program comes near.
const int HVDatabase_maxRecordId = INT_MAX - 1000000;

// Runs while the database is still being constructed and its impl pointer is not yet set, so
// nothing here may call a database method that uses impl. The reference is only handed on to the
// worker. Several values are provisional: the id counter starts at 1 here, but the clear() in the
// database's constructor sets it to 0.
HVDatabaseImpl::HVDatabaseImpl(HVDatabase& database)
    : m_object(true), m_objectSpec(hvdbtags::kSpecs), m_query(hvdbtags::kQueries),
      m_note(hvdbtags::kNotes), m_uniqueId(1), m_lastFullWrite(0), m_lastPartialWrite(0),
      m_lastStructureChange(0), m_readOnly(false), m_isLoaded(false),
      m_isResolved(false),
      m_autoSave(true), m_loadID(0), m_databaseFileVersion(0), m_appFileVersion(0), m_featureCount(0),
      m_writeTime(HVDate::s_endOfTime), m_backgroundSignal(false), m_pauseBackground(false), m_actionMgr(nullptr),
      m_applyDepth(0), m_worker(database, m_pauseBackground) {}

// The order matters: clear() empties the application type and resets the checker and the linked
// copies, so the type is stored and the parts are bound only after it.
HVDatabase::HVDatabase(const std::string& appType) : HVDBObject(), impl(new HVDatabaseImpl(*this)) {
    clear(true);
    impl->m_appType = appType;
    impl->m_checker.set_database(this);
    impl->m_linked.set_database(this, impl);
    impl->m_definitions.set_database(this);
    impl->m_transfer.set_database(this);
    bind_parts(*this, impl);
}

HVDatabase::HVDatabase(const HVDatabase& other)
    : HVDBObject(other), impl(new HVDatabaseImpl(*this)) {
    // This wipes what the base class copy has just taken over, and the assignment below copies it
    // again. In the opposite order the new database would end up empty. The clear() is still
    // needed, because the assignment leaves several fields alone, such as the loaded and resolved
    // flags and the write marks.
    clear(true);
    *this = other;
    impl->m_checker.set_database(this);
    impl->m_linked.set_database(this, impl);
    impl->m_definitions.set_database(this);
    impl->m_transfer.set_database(this);
    bind_parts(*this, impl);
}

HVDatabase::~HVDatabase() {
    // The worker is itself a member of impl and was given this database, so it has to stop before
    // the data it works with is destroyed.
    impl->m_worker.stop();
    delete impl;
}

// Brings the database back to its starting state, for construction and for reuse. With resetRecord
// false the fields of the database's own record are kept, but its containers, header values and
// journal are still emptied and its id is set anew.
void HVDatabase::clear(bool resetRecord) {
    if (resetRecord) HVDBObject::reset();
    impl->m_objectSpec.clear();
    impl->m_query.clear();
    impl->m_note.clear();
    impl->m_object.clear();
    impl->m_evaluation.clear();
    // Has to be zeroed before next_id() is called further down, so that the numbering starts
    // afresh.
    impl->m_uniqueId = 0;
    impl->m_lastFullWrite = 0;
    impl->m_lastPartialWrite = 0;
    impl->m_lastStructureChange = 0;
    impl->m_resolvedAt = -1;
    impl->m_completeFile.clear();
    impl->m_readOnly = false;
    impl->m_isLoaded = false;
    impl->m_isResolved = false;
    impl->m_store.restart_backup_interval();
    impl->m_appType.clear();
    impl->m_loadID = 0;
    impl->m_databaseFileVersion = 0;
    impl->m_appFileVersion = 0;
    impl->m_featureCount = 0;
    // Until a header is read, the release is that of the running program; serialise() then puts
    // the file's value in its place.
    impl->m_appRelease = HVApplication::instance()->release();
    impl->m_comment.clear();
    impl->m_journal.reset();
    // The checker forgets its findings but keeps watching this database: a
    // cleared and reloaded database is checked as before.
    impl->m_checker.clear();
    // The checker's clear() also drops its database pointer, and without one check() returns at
    // once and finds nothing.
    impl->m_checker.set_database(this);
    impl->m_linked.clear();
    impl->m_writeTime = HVDate::s_endOfTime;
    impl->m_writeHost.clear();
    impl->m_noteURL.clear();
    impl->m_backgroundSignal = false;
    impl->m_pauseBackground = false;
    impl->m_actionMgr = nullptr;
    register_containers(*this, impl);
    // Done whatever resetRecord says, so the header record gets its id from the restarted counter
    // each time.
    set_id(next_id(), create_time(), true);
    HVParam* settings = HVParam::instance();
    // Both settings are read again at each clear(), so a backup count taken from an old header or
    // from another database gives way to the configured one.
    impl->m_autoSave = text_to_bool(settings->system_value("AutoSave", ""), true);
    impl->m_store.set_backup_count(text_to_int(settings->system_value("Backups", ""), HVDBFileStore::kDefaultBackups));
}

// Copies the header values, the journal and the linked copies, but no records, specs, queries or
// notes. Whatever is not listed keeps the target's own value, among it the loaded and resolved
// flags, the write marks and the checker's findings.
HVDatabase& HVDatabase::operator=(const HVDatabase& other) {
    if (this == &other) return *this;
    HVDBObject::copy_from(other);
    // The containers take the tags only; their records stay behind.
    static_cast<HVDBContainerBase&>(impl->m_objectSpec) = other.impl->m_objectSpec;
    static_cast<HVDBContainerBase&>(impl->m_query) = other.impl->m_query;
    static_cast<HVDBContainerBase&>(impl->m_note) = other.impl->m_note;
    impl->m_uniqueId = other.impl->m_uniqueId;
    impl->m_completeFile = other.impl->m_completeFile;
    impl->m_readOnly = other.impl->m_readOnly;
    // Of the file store only the backup count is taken over; the rest of the store stays the
    // target's own.
    impl->m_store.set_backup_count(other.impl->m_store.backup_count());
    impl->m_appType = other.impl->m_appType;
    impl->m_loadID = other.impl->m_loadID;
    impl->m_databaseFileVersion = other.impl->m_databaseFileVersion;
    impl->m_journal.copy_from(other.impl->m_journal);
    impl->m_linked.copy_from(other.impl->m_linked);
    impl->m_writeTime = other.impl->m_writeTime;
    impl->m_writeHost = other.impl->m_writeHost;
    impl->m_appFileVersion = other.impl->m_appFileVersion;
    impl->m_featureCount = other.impl->m_featureCount;
    impl->m_appRelease = other.impl->m_appRelease;
    impl->m_noteURL = other.impl->m_noteURL;
    impl->m_comment = other.impl->m_comment;
    return *this;
}

// Makes an empty database without a source and a copy with one; the caller owns the result. A
// source of a derived class passes the cast too, but the copy is a plain HVDatabase. When the cast
// fails, out is left as it was.
int HVDatabase::create_instance(HVObject** out, const HVObject* source) {
    if (source == nullptr) {
        *out = static_cast<HVDBObject*>(new HVDatabase(std::string()));
        return HVErrC_ok;
    }
    const HVDatabase* typed = dynamic_cast<const HVDatabase*>(source);
    if (typed == nullptr)
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Dynamic cast to %s failed.", "HVDatabase");
    *out = static_cast<HVDBObject*>(new HVDatabase(*typed));
    return HVErrC_ok;
}

void HVDatabase::register_class() { HVObject::register_class("HVDatabase", &HVDatabase::create_instance); }

const std::string& HVDatabase::container_tag() const { return hvdbtags::kDatabase; }

bool HVDatabase::uses_specs() const { return true; }

std::ostream& HVDatabase::dump(std::ostream& out, int indent) const {
    HVDump d("HVDatabase", &out, indent);
    // Records get a row with their index and no content, while specs, queries and notes are
    // printed in full.
    for (int i = 0; i < impl->m_object.array().size(); ++i) d.add("impl->m_object", "", i);
    dump_container_rows(d, "impl->m_objectSpec", impl->m_objectSpec);
    dump_container_rows(d, "impl->m_query", impl->m_query);
    dump_container_rows(d, "impl->m_note", impl->m_note);
    d.add("impl->m_uniqueId", std::to_string(impl->m_uniqueId));
    d.add("impl->m_lastFullWrite", std::to_string(impl->m_lastFullWrite));
    d.add("impl->m_lastPartialWrite", std::to_string(impl->m_lastPartialWrite));
    d.add("impl->m_lastStructureChange", std::to_string(impl->m_lastStructureChange));
    d.add("impl->m_completeFile", impl->m_completeFile);
    d.add("impl->m_readOnly", dump_text(impl->m_readOnly));
    d.add("impl->m_isLoaded", dump_text(impl->m_isLoaded));
    d.add("impl->m_isResolved", dump_text(impl->m_isResolved));
    d.add("impl->m_appType", impl->m_appType);
    d.add("impl->m_loadID", std::to_string(impl->m_loadID));
    d.add("impl->m_databaseFileVersion", std::to_string(impl->m_databaseFileVersion));
    d.add("impl->m_appFileVersion", std::to_string(impl->m_appFileVersion));
    d.add("impl->m_featureCount", std::to_string(impl->m_featureCount));
    d.add("impl->m_appRelease", impl->m_appRelease);
    d.add("impl->m_comment", impl->m_comment);
    // The parts write to out themselves, so each label has to be written before its part's dump is
    // called.
    d.write_line("impl->m_journal");
    impl->m_journal.dump(out, indent + 1);
    d.write_line("impl->m_checker");
    impl->m_checker.dump(out, indent + 1);
    d.write_line("impl->m_linked");
    impl->m_linked.dump(out, indent + 1);
    d.write_line("impl->m_store");
    impl->m_store.dump(out, indent + 1);
    d.write_line("impl->m_definitions");
    impl->m_definitions.dump(out, indent + 1);
    d.write_line("impl->m_transfer");
    impl->m_transfer.dump(out, indent + 1);
    d.add("impl->m_noteURL", impl->m_noteURL);
    if (impl->m_actionMgr != nullptr) {
        d.write_line("impl->m_actionMgr");
        impl->m_actionMgr->dump(out, indent + 1);
    } else {
        d.add("impl->m_actionMgr", "NULL");
    }
    d.add("impl->m_pauseBackground", dump_text(impl->m_pauseBackground));
    d.write_line("Base Class");
    return HVDBObject::dump(out, indent + 1);
}

// One routine serves both directions, so reading and writing keep the same field order. A step
// that fails ends the work at once, and fields already read keep their new values.
int HVDatabase::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    // These wrappers point at the members, so a read fills the members directly.
    HVSrlValue<int> uniqueId(&impl->m_uniqueId, -1);
    HVSrlValue<int> appFileVersion(&impl->m_appFileVersion, -1, 0);
    HVSrlValue<int> featureCount(&impl->m_featureCount, -1, 0);
    HVSrlValue<HVDate> writeTime(&impl->m_writeTime, -1);
    int status = serialise_value(in, out, prefix, "UnID", uniqueId);
    if (is_error(status)) return trace_error(HV_LOCATION);
    status = serialise_string(in, out, prefix, "AppType", impl->m_appType, false);
    if (is_error(status)) return trace_error(HV_LOCATION);
    status = serialise_string(in, out, prefix, "Comment", impl->m_comment, false);
    if (is_error(status)) return trace_error(HV_LOCATION);
    status = serialise_value(in, out, prefix, "AFV", appFileVersion, true);
    if (is_error(status)) return trace_error(HV_LOCATION);
    status = serialise_value(in, out, prefix, "FC", featureCount, true);
    if (is_error(status)) return trace_error(HV_LOCATION);
    if (in != nullptr) {
        // Files of older releases kept the number of backups in the header.
        int backupCount = impl->m_store.backup_count();
        // Read only: the output is passed as null, so the count is not written to new headers. The
        // local starts with the current count, which is simply set again if the read leaves it
        // alone.
        HVSrlValue<int> backups(&backupCount, -1);
        status = serialise_value(in, nullptr, prefix, "BackupCount", backups);
        if (is_error(status)) return trace_error(HV_LOCATION);
        impl->m_store.set_backup_count(backupCount);
    }
    HVSrlObjectArray<HVExternalDB> external(&impl->m_linked.copies(), version);
    status = serialise_objects(in, out, prefix, "External", external);
    if (is_error(status)) return trace_error(HV_LOCATION);
    status = serialise_value(in, out, prefix, "WriteTime", writeTime);
    if (is_error(status)) return trace_error(HV_LOCATION);
    status = serialise_string(in, out, prefix, "WriteHost", impl->m_writeHost, false);
    if (is_error(status)) return trace_error(HV_LOCATION);
    status = serialise_string(in, out, prefix, "AppType", impl->m_appType, false);
    if (is_error(status)) return trace_error(HV_LOCATION);
    status = serialise_string(in, out, prefix, "AppRelease", impl->m_appRelease, false);
    if (is_error(status)) return trace_error(HV_LOCATION);
    status = serialise_string(in, out, prefix, "NoteURL", impl->m_noteURL, false);
    if (is_error(status)) return trace_error(HV_LOCATION);
    status = HVDBObject::serialise(in, out, prefix, version);
    if (is_error(status)) return trace_error(HV_LOCATION);
    // Tested last, when the fields have already been read into this database, so a refused file
    // leaves its values behind. With a file_version() of 7, a header saying 7 is accepted and one
    // saying 8 is refused.
    if (impl->m_appFileVersion > file_version())
        return report_error(HVErrC_NewerAppVersion, HV_LOCATION,
                            "This file was written by a newer version of %s - Cannot load.",
                            HVApplication::instance()->application_name().c_str());
    return HVErrC_ok;
}

// Base behaviour of the virtual operations that subclasses extend.

int HVDatabase::close_session() {
    // The main file takes what the session held, also when nothing counts as
    // changed since it was read (the data just replaced from a copy). Only
    // then does the journal go: a save that fails keeps it. Until a save
    // writes it whole, no step holds the merge's result.
    impl->m_mergeUnsaved = true;
    // Declared outside the block so that the result outlives the guard, whose forced writing ends
    // before the files are checked.
    int saved = HVErrC_ok;
    {
        // Put back however the save ends: a refused one throws.
        const HVDBFileStore::ForcedWrite forcing(impl->m_store);
        saved = save(false, false, false);
    }
    if (is_error(saved)) return trace_error(HV_LOCATION);
    // Also comes before the new journal session, so a failure here leaves the journal as it is.
    if (is_error(check_intermediate_files(false, true))) return trace_error(HV_LOCATION);
    // The counter is read once and serves both marks, so after closing, the last full and the last
    // partial write are equal.
    impl->m_lastPartialWrite = HVUpdateCounter::main_counter(true);
    impl->m_journal.new_session();
    impl->m_lastFullWrite = impl->m_lastPartialWrite;
    return HVErrC_ok;
}

// Succeeds without making a child and leaves the output pointer untouched, so the caller must set
// it beforehand.
int HVDatabase::add_missing_child(HVDBObject*, const std::string&, int, HVDBObject**) { return HVErrC_ok; }

// With this default, serialise() refuses a header whose version is above 0; a subclass that
// numbers its files has to return its own.
int HVDatabase::file_version() const { return 0; }

int HVDatabase::update_feature_count(int featureCount) { return featureCount; }

bool HVDatabase::has_content() const { return true; }

bool HVDatabase::verify_each_save() const { return false; }

// Only ever raises the counter, since lowering it could give out an id a second time. With 120
// here, another database at 150 makes it 150, and one at 90 changes nothing.
int HVDatabase::raise_unique_id(const HVDatabase& other) {
    if (other.impl->m_uniqueId > impl->m_uniqueId) impl->m_uniqueId = other.impl->m_uniqueId;
    return HVErrC_ok;
}

int HVDatabase::add_standard_variables(HVObjectSpec*) { return HVErrC_ok; }

HVQuery* HVDatabase::new_query() const { return new HVQuery(); }

// Only kind 2 does any work here; other kinds return success at once.
int HVDatabase::update(int kind) {
    const int fullRecalculation = 2;
    if (kind != fullRecalculation) return HVErrC_ok;
    const int status = evaluate_all(-1, false);
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::after_resolve() { return HVErrC_ok; }

int HVDatabase::background_work() { return HVErrC_ok; }

// Adds nothing and does not empty the list, so entries the caller had in it remain.
int HVDatabase::reference_choices(const std::string&, std::vector<std::string>&) { return HVErrC_ok; }

// The caller owns the result. A subclass has to override this to get an empty database of its own
// type.
HVDatabase* HVDatabase::create_empty(const std::string& appType) const { return new HVDatabase(appType); }

// Reading and resetting under one lock means that of two callers at the same time only one
// receives a given signal.
bool HVDatabase::take_background_signal() {
    HVMutexLocker locker(&impl->m_signalMutex);
    const bool signal = impl->m_backgroundSignal;
    impl->m_backgroundSignal = false;
    return signal;
}

// Like the accessors below, this lends the address of a member of impl: it is never null, must not
// be deleted, and ends with the database.
HVDatabaseWorker* HVDatabase::worker() { return &impl->m_worker; }

// The parts.

HVDBJournal* HVDatabase::journal() { return &impl->m_journal; }

const HVDBJournal* HVDatabase::journal() const { return &impl->m_journal; }

HVDBFileStore* HVDatabase::files() { return &impl->m_store; }

const HVDBFileStore* HVDatabase::files() const { return &impl->m_store; }

HVDBFileFormat* HVDatabase::file_format() { return &impl->m_fileFormat; }

HVLinkedCopies* HVDatabase::linked() { return &impl->m_linked; }

const HVLinkedCopies* HVDatabase::linked() const { return &impl->m_linked; }

// The definitions, like the record transfer, are given only the database and not impl, so they are
// bound in the constructors and not in bind_parts().
HVDBDefinitions* HVDatabase::definitions() { return &impl->m_definitions; }

const HVDBDefinitions* HVDatabase::definitions() const { return &impl->m_definitions; }

HVDBRecordTransfer* HVDatabase::transfer() { return &impl->m_transfer; }

HVDBSpecTable* HVDatabase::specs() { return &impl->m_specTable; }

const HVDBSpecTable* HVDatabase::specs() const { return &impl->m_specTable; }

HVDBQueryNoteTable* HVDatabase::queries_and_notes() { return &impl->m_queryNotes; }

const HVDBQueryNoteTable* HVDatabase::queries_and_notes() const { return &impl->m_queryNotes; }

// For a record at the top, the parent found here can be the database itself; the checker tests for
// that before it looks up a parent's spec.
HVDBTree* HVDatabase::tree() { return &impl->m_tree; }

const HVDBTree* HVDatabase::tree() const { return &impl->m_tree; }

// The checker asks here whether anything has changed since its last clean pass, and skips a pass
// that is not forced when nothing has.
HVDBChanges* HVDatabase::changes() { return &impl->m_changes; }

const HVDBChanges* HVDatabase::changes() const { return &impl->m_changes; }

HVDBScripts* HVDatabase::scripts() { return &impl->m_scripts; }

const HVDBScripts* HVDatabase::scripts() const { return &impl->m_scripts; }

HVDBSession* HVDatabase::session() { return &impl->m_session; }

const HVDBSession* HVDatabase::session() const { return &impl->m_session; }
