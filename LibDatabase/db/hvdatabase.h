#ifndef HVDATABASE_H
#define HVDATABASE_H

#include "LibDatabase/db/hvdbobject.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

class HVDatabaseImpl;
class HVDatabaseWorker;
class HVDBActionMgr;
class HVDBChecker;
class HVDBDefinitions;
class HVDBFileStore;
class HVDBJournal;
class HVDBRecordTransfer;
class HVLinkedCopies;
class HVDBKnownStamps;
class HVDBNote;
class HVDBScript;
class HVExternalDB;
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

    // Adding records, ids and specs.
    int next_id();
    int add_object(HVDBObject* record, HVDBObject* parent, const std::string& containerTag,
                   const std::string& memberTag, int specId, const std::string& undoLabel, int id);
    int add_objectspec(HVObjectSpec* spec);
    int add_query(HVQuery* query);
    int add_note(const std::string& text);
    int reapply_specs();
    int insert_copy(const HVDBObject& source, int lowestNextId);
    int close_notes();
    int link_external(int dbType, const std::string& fileName, int mode, HVExternalDB** out);

    // Creating a database and its default specs.
    int create(const std::string& fileName, bool overwrite);
    int ensure_default_specs();

    // Edit transactions.
    int begin_edit(int id, bool creating, int lockOwner);
    int commit_edit(int id, const std::string& undoLabel);
    int cancel_edit(int id);
    int save_changes(const std::string& undoLabel);
    int delete_object(int id, const std::string& undoLabel);
    int delete_object_step(int id, HVDBObject** copyOut, bool resolveAfter);
    int delete_note(int id);
    int delete_object_spec(int id);
    int delete_query(int id);

    // Lookups by id, position and name.
    HVDBObject* find_object(int id) const;
    // Null for a deleted record too: deleted records stay in the table as
    // tombstones for the linked copies.
    HVDBObject* find_live_object(int id) const;
    HVObjectSpec* find_object_spec(int id) const;
    HVQuery* find_query(int id) const;
    HVDBNote* find_note(int id) const;
    HVDBObject* find_parent(int id) const;
    int object_slot_count() const;
    HVDBObject* object_at(int position) const;
    int object_spec_count() const;
    HVObjectSpec* object_spec_at(int index) const;
    int query_count() const;
    HVQuery* query_at(int index) const;
    int note_count() const;
    HVDBNote* note_at(int index) const;
    HVObjectSpec* find_spec_by_name(const std::string& name) const;
    int spec_id_by_name(const std::string& name) const;
    int default_spec_id() const;

    // Plain accessors.
    const std::string& file_name() const;
    const std::string& app_type() const;
    const std::string& comment() const;
    const std::string& note_url() const;
    std::vector<std::string> note_urls() const;
    int load_id() const;
    int stored_file_version() const;
    void set_backup_count(int count);
    bool auto_save() const;
    void set_auto_save(bool on);
    HVDBChecker& checker() const;
    HVDBActionMgr* action_manager() const;
    // A window hands its action manager (not owned) to the scripts; null takes it back.
    void set_action_manager(HVDBActionMgr* manager);
    std::string undo_label() const;
    std::string redo_label() const;
    bool can_undo() const;
    bool can_redo() const;

    // Changes, specs, scripts and linked copies.
    bool has_changes_since(int counter, bool verbose) const;
    // The records whose stamp is above counter, in table order, found from the
    // change log without reading the others.
    std::vector<const HVDBObject*> records_changed_since(int counter) const;
    // The highest change stamp of the database and its records.
    int max_change_count() const;
    // The same, with the stamps of the known records taken as given.
    int max_change_count(const HVDBKnownStamps& known) const;
    HVObjectSpec* spec_for_object(HVDBObject* record) const;
    std::vector<std::string> spec_family_names(HVObjectSpec* spec, bool includeBaseOnly,
                                               bool includeDefunct) const;
    int find_same_spec_text(int specId) const;
    HVDBScript* next_script(HVDBScript* after, int& objectId, int& specId) const;
    int external_sync_state() const;
    bool linked_copies_settled(int graceSeconds) const;
    bool has_session_file(const std::string& fileName) const;

    // Spec relations.
    bool spec_inherits(int baseId, int specId) const;
    bool spec_in_use(int specId) const;

    // State queries.
    bool is_loaded() const;
    bool is_read_only() const;
    bool changed_since_full_write() const;
    bool any_object_locked() const;
    bool has_open_notes(int kind) const;
    bool is_descendant_of(int id, int ancestorId) const;
    void note_structure_change();
    void set_last_structure_change(int counter);
    int last_structure_change() const;

    // The tree and the evaluation of all records.
    int resolve();
    // Rebuilds the tree only when its shape changed since it was last rebuilt.
    int resolve_when_reshaped();
    void clear(bool resetRecord);
    int evaluate_all(int underId, bool notify);
    // The records report what the evaluation of all records must visit again.
    void note_record_changed(const HVDBObject* record, bool variables);
    // Whether records below it read the variables of the record whose evaluation begins.
    bool note_evaluating(const HVDBObject* record);
    void note_evaluated(const HVDBObject* record, bool valuesChanged, bool readsAncestors, bool unsettled);

    // Reference value lists.
    int collect_reference(const std::string& text, std::vector<std::string>& out);
    int collect_variable_values(const std::string& tag, std::vector<std::string>& out) const;

    // Maintenance.
    int replace_object(int id, HVDBObject* record, const std::string& containerTag,
                       const std::string& memberTag, int specId, const std::string& undoLabel);
    int move_object(HVDBObject* record, HVDBObject* newParent, const std::string& memberTag);
    int replace_id_everywhere(int oldId, int newId);
    int remove_external_dbs(int dbType);
    int define_spec_text(const std::string& name, const std::string& text, bool replace);
    int run_script_event_all(const std::string& event);
    void activate_note(int noteId, int keep, int kind);
    void set_note_url(const std::string& url);
    bool take_background_signal();
    // The background thread, not started unless a caller starts it.
    HVDatabaseWorker* worker();

    // The database file, its session, backups and linked copies.
    int check_intermediate_files(bool keepSession, bool remove);
    int set_file_names(const std::string& fileName);
    int load(const std::string& fileName, bool readOnly, bool create, const std::string& templateFile,
             bool keepSession, bool replaySession, bool removeIntermediate, bool skipChecks);
    int open(const std::string& fileName, bool create, const std::string& templateFile,
             bool keepSession, bool replaySession, bool removeIntermediate);
    int open_read_only(const std::string& fileName, bool keepSession, bool replaySession);
    int unload();
    int replace_from_text(const std::string& text);
    int write_file(std::ostream& out, int since, bool startOfSession, const std::string& transactionLabel);
    // The same text appended to text (left as it was on a failure), with room
    // made for sizeHint characters. A text that would hold a line longer than
    // HVDatabase_maxLineBytes is refused, in words, and nothing appended.
    int write_file_text(std::string& text, int since, bool startOfSession, const std::string& transactionLabel,
                        std::size_t sizeHint);
    // Refuses, in words, a record whose text would make such a line.
    int check_fits_in_file(const HVDBObject& record) const;
    int read_file(std::istream& in, bool sessionRead, bool skipSaved);
    std::string session_file_path(const std::string& fileName) const;
    int delete_session_files(const std::string& fileName);
    int write_session_step(const std::string& undoLabel);
    // Keeps the record's text before the edit that begins, when it is still
    // as the last step left it.
    void keep_before_image(const HVDBObject& record, bool creating);
    int replay_session(bool skipSaved);
    int reload();
    int undo();
    int redo();
    int save(bool stampWrite, bool allLinks, bool verify);
    int save_as(const std::string& fileName, bool allLinks);
    int take_snapshot(bool allLinks);
    int restore_snapshot(const std::string& snapshotFile, std::string& safetyCopy);
    int keep_last_known_good(const std::string& fileName, const std::string& appType);
    // Off for a scratch copy that only checks a file: none of its scripts
    // runs, the start-up ones neither, and nobody is asked about them.
    void set_scripts_enabled(bool on);
    bool scripts_enabled() const;
    bool linked_copies_behind() const;

private:
    // The parts a database owns reach the other side's data too.
    friend class HVLinkedCopies;
    friend class HVRecordMerge;
    friend class HVDBRecordTransfer;

    HVDatabaseImpl* impl;
};

#endif
