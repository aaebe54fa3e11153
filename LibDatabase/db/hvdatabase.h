#ifndef HVDATABASE_H
#define HVDATABASE_H

#include "LibDatabase/db/hvdbobject.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

class HVDatabaseImpl;
class HVDatabaseWorker;
class HVDBChanges;
class HVDBChecker;
class HVDBDefinitions;
class HVDBFileFormat;
class HVDBFileStore;
class HVDBJournal;
class HVDBQueryNoteTable;
class HVDBRecordTransfer;
class HVDBScripts;
class HVDBSession;
class HVDBSpecTable;
class HVDBTree;
class HVLinkedCopies;
class HVObjectSpec;
class HVQuery;

// The highest id a record may have. Ids near INT_MAX are refused, so that
// handing out the next id can never wrap.
extern const int HVDatabase_maxRecordId;

// The longest line a database file may hold (its line end left out): the
// reader refuses a longer one as damage, so the writer never writes one.
extern const std::size_t HVDatabase_maxLineBytes;

// The base path of a database's companion files (its session, index, base
// copy, lock and backups add their endings to it): the file name inside a
// private folder of its own below the scratch folder, named after the file
// name and a digest of the canonical path, so that two databases of the same
// name never share one and a path through a link shares its target's.
std::string companion_file_path(const std::string& path);

// The in-memory database: every stored record, spec, query and note of one
// database file, with the names of its files and the marks that decide what
// must be written. The database is itself a stored record: id 0, container
// tag "DB", and the containers "OS", "QU" and "NO" of its specs, queries and
// notes. Its object table owns every record; containers only list them.
class HVDatabase : public virtual HVDBObject {
public:
    explicit HVDatabase(const std::string& appType);
    // An empty database that takes the other's header fields; no records.
    HVDatabase(const HVDatabase& other);
    ~HVDatabase() override;
    HVDatabase& operator=(const HVDatabase& other);

    // The record part.
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    const std::string& container_tag() const override;
    bool uses_specs() const override;
    // The class registry's create function of "HVDatabase".
    static int create_instance(HVObject** out, const HVObject* source);

    // Virtual operations of the database, in their order.
    virtual int add_missing_child(HVDBObject* parent, const std::string& memberTag, int specId,
                                  HVDBObject** out);
    virtual int change_id(HVDBObject* record, int newId);
    virtual int merge_object(int toId, int fromId);
    virtual int file_version() const;
    virtual int upgrade();
    virtual int update_feature_count(int featureCount);
    virtual int after_load(bool keepGoing);
    virtual bool has_content() const;
    virtual bool verify_each_save() const;
    virtual int close_session();
    virtual int raise_unique_id(const HVDatabase& other);
    virtual int add_standard_variables(HVObjectSpec* spec);
    virtual int apply_spec(HVDBObject* record, int specId, bool createOptional);
    virtual HVQuery* new_query() const;
    virtual int update(int kind);
    virtual int after_resolve();
    virtual int background_work();
    virtual int reference_choices(const std::string& variable, std::vector<std::string>& out);
    virtual HVDatabase* create_empty(const std::string& appType) const;

    // The parts the database owns, for the operations that are theirs: the
    // journal (session, undo and redo), the files on disk, the linked copies,
    // the definitions and the export and import of whole records.
    HVDBJournal* journal();
    const HVDBJournal* journal() const;
    HVDBFileStore* files();
    const HVDBFileStore* files() const;
    HVLinkedCopies* linked();
    const HVLinkedCopies* linked() const;
    HVDBDefinitions* definitions();
    const HVDBDefinitions* definitions() const;
    HVDBRecordTransfer* transfer();
    // The database file format: the whole text and a session step's, read
    // and written.
    HVDBFileFormat* file_format();
    // The specs, the queries and notes, the tree of records, what changed,
    // the scripts, and the session with undo and redo.
    HVDBSpecTable* specs();
    const HVDBSpecTable* specs() const;
    HVDBQueryNoteTable* queries_and_notes();
    const HVDBQueryNoteTable* queries_and_notes() const;
    HVDBTree* tree();
    const HVDBTree* tree() const;
    HVDBChanges* changes();
    const HVDBChanges* changes() const;
    HVDBScripts* scripts();
    const HVDBScripts* scripts() const;
    HVDBSession* session();
    const HVDBSession* session() const;

    // Adding records and ids.
    int next_id();
    int add_object(HVDBObject* record, HVDBObject* parent, const std::string& containerTag,
                   const std::string& memberTag, int specId, const std::string& undoLabel, int id);
    int reapply_specs();

    // Creating a database.
    int create(const std::string& fileName, bool overwrite);

    // Edit transactions.
    int begin_edit(int id, bool creating, int lockOwner);
    int commit_edit(int id, const std::string& undoLabel);
    int cancel_edit(int id);
    int save_changes(const std::string& undoLabel);
    int delete_object(int id, const std::string& undoLabel);
    int delete_object_step(int id, HVDBObject** copyOut, bool resolveAfter);

    // Lookups by id and position.
    HVDBObject* find_object(int id) const;
    // Null for a deleted record too: deleted records stay in the table as
    // tombstones for the linked copies.
    HVDBObject* find_live_object(int id) const;
    HVObjectSpec* find_object_spec(int id) const;
    int object_slot_count() const;
    HVDBObject* object_at(int position) const;

    // Plain accessors.
    const std::string& file_name() const;
    const std::string& app_type() const;
    const std::string& comment() const;
    int load_id() const;
    int stored_file_version() const;
    void set_backup_count(int count);
    HVDBChecker& checker() const;
    std::string undo_label() const;
    std::string redo_label() const;
    bool can_undo() const;
    bool can_redo() const;
    int external_sync_state() const;

    // State queries.
    bool is_loaded() const;
    bool is_read_only() const;
    bool any_object_locked() const;

    // Emptying the database, and the evaluation of all records.
    void clear(bool resetRecord);
    int evaluate_all(int underId, bool notify);

    // Reference value lists.
    int collect_reference(const std::string& text, std::vector<std::string>& out);
    int collect_variable_values(const std::string& tag, std::vector<std::string>& out) const;

    // Maintenance.
    int define_spec_text(const std::string& name, const std::string& text, bool replace);
    bool take_background_signal();
    // The background thread, not started unless a caller starts it.
    HVDatabaseWorker* worker();

    // Loading and saving the database file.
    int check_intermediate_files(bool keepSession, bool remove);
    int load(const std::string& fileName, bool readOnly, bool create, const std::string& templateFile,
             bool keepSession, bool replaySession, bool removeIntermediate, bool skipChecks);
    int open(const std::string& fileName, bool create, const std::string& templateFile,
             bool keepSession, bool replaySession, bool removeIntermediate);
    int open_read_only(const std::string& fileName, bool keepSession, bool replaySession);
    int unload();
    int save(bool stampWrite, bool allLinks, bool verify);
    int save_as(const std::string& fileName, bool allLinks);

private:
    // The parts a database owns reach the other side's data too.
    friend class HVLinkedCopies;
    friend class HVRecordMerge;
    friend class HVDBRecordTransfer;

    HVDatabaseImpl* impl;
};

#endif
