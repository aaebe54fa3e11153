#ifndef HVDBOBJECT_H
#define HVDBOBJECT_H

#include "LibDatabase/db/hvlockable.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibObject/object/hvobject.h"

#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

template <class T>
class HVPtrArray;
class HVBlockOutput;
class HVDatabase;
class HVDate;
class HVDBContainerBase;
class HVDBNote;
class HVDBObjectImpl;
class HVDBObjectLater;
class HVDBObjectLink;
class HVDBScript;
class HVDBScriptCache;
class HVId;
class HVObjectSpec;
class HVSystemKeys;
class HVVarSpec;
class HVVariable;

// The stored record: the base of everything that lives in a database file. It
// carries the record's id, its place below a parent, its links, its variables
// and event scripts, its change stamps and its edit lock. All state lives in a
// private record. The change stamp comes after the edit lock, so that the
// state fills the room the stamp leaves: a walk over many records reads all
// three, and they lie in one cache line.
class HVDBObject : public HVObject, public HVLockable, public HVUpdateCounter {
public:
    HVDBObject();
    HVDBObject(const HVDBObject& source);
    HVDBObject& operator=(const HVDBObject&) = delete;
    ~HVDBObject() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    // Reads the record from its whole text as a fresh read gives it: no
    // variable is kept from before that the text and the spec do not give.
    int read_again_from_text(const std::string& text, int version);
    void register_class() override;
    using HVObject::register_class;

    // Rewrites the references to oldId (parent, spec, links) after an id change.
    virtual int replace_id(int oldId, int newId);
    virtual const std::string& container_tag() const;
    // Applying a spec to the record also gives its children their specs.
    virtual bool applies_child_specs() const;
    virtual HVDBObject* find_child_by_member_tag(const std::string& tag) const;
    virtual int count_children_by_member_tag(const std::string& tag) const;
    virtual int before_delete();
    virtual int after_add();
    virtual const std::string& display_name() const;
    virtual bool uses_specs() const;
    // The record is an object spec (its change concerns every record of it).
    virtual bool is_object_spec() const;
    // Fits the variable list to the spec and evaluates it.
    virtual int check_spec(HVObjectSpec* spec);
    // A value the record's class holds itself; the base has none and answers
    // the reference unchanged.
    virtual std::string system_value(const std::string& name, const std::string& assoc) const;
    virtual std::string system_value_of(const std::string& tag) const;
    // What the base's system_value_of answers the tag, whatever the class.
    static std::string base_system_value_of(const std::string& tag);
    // The keys the class answers its system values under, or null when it
    // answers them by name only. A class with keys answers system_value_at of
    // a tag's resolved key, name and association exactly as system_value_of
    // answers the tag.
    virtual const HVSystemKeys* system_keys() const;
    virtual std::string system_value_at(int key, const std::string& name, const std::string& assoc) const;
    // The same value put after what out holds, as a fit gathers the values of
    // a record in one text.
    virtual void append_system_value_at(int key, const std::string& name, const std::string& assoc,
                                        std::string& out) const;
    virtual void on_association_set(const std::string& name, const std::string& assoc,
                                    const std::string& value);
    virtual void on_variable_set(const std::string& tag, const std::string& value);
    virtual bool provides_variable(const std::string& tag) const;
    virtual bool validate_value(const std::string& name, const std::string& assoc,
                                const std::string& value, std::string& error) const;
    virtual void request_variable_update();
    // The database offers an open note to a newly added record.
    virtual bool matches_note(HVDBNote* note);
    virtual void notify_database();
    virtual bool accepts_script_events() const;

    static int create(HVObject** out, const HVObject* source);
    void reset();
    // Assignment of the record part; always bumps the change counter.
    HVDBObject& copy_from(const HVDBObject& source);
    using HVObject::copy_from;
    bool same_content(const HVDBObject& other) const;

    int id() const;
    int parent_id() const;
    HVDBObject* parent() const;
    HVDatabase* database() const;
    const std::string& member_tag() const;
    int spec_id() const;
    HVDate& create_time() const;
    HVDate& modify_time() const;
    std::string& modify_location() const;
    // The id under which the record was first created.
    int create_id() const;
    bool is_creating() const;
    bool is_locked() const;
    char state() const;
    // Asks the memory for the lines of the change stamp, the edit lock and the
    // state, which a walk over many records reads of each, a few records
    // ahead: only a hint, nothing changes.
    void prefetch_stamps() const {
        __builtin_prefetch(static_cast<const HVUpdateCounter*>(this));
        __builtin_prefetch(&m_state);
    }
    // Asks the memory for the lines a walk over many records reads of each to
    // find a variable, one link of the chain per stage, a few records ahead:
    // 0 the record, 1 its impl, 2 its list, 3 its variables up to position,
    // 4 the definitions of those up to position and the part holding the
    // value of the one at position, 5 the value's text. Each stage reads only what the one before asked for; only a hint,
    // nothing changes.
    static constexpr int kPrefetchStages = 6;
    void prefetch_variables(int stage, int position) const;
    // Asks the memory for the lines a walk over the tree reads of each record
    // (its id, parent, state, tags and containers): 0 the record, 1 its impl.
    // Only a hint, nothing changes.
    void prefetch_placement(int stage) const;
    // The same for the records a walk over an array reaches next, each stage
    // its own distance ahead of the record at `at`.
    template <class Record>
    static void prefetch_placements_ahead(Record* const* records, int count, int at) {
        const int reach = 8;
        if (at + 2 * reach < count) records[at + 2 * reach]->prefetch_placement(0);
        if (at + reach < count) records[at + reach]->prefetch_placement(1);
    }
    HVId make_id(int seq) const;
    const std::vector<HVDBObjectLink>& links() const;
    // The record's place in its database's object table (-1 when not filed).
    long long table_order() const;
    void set_table_order(long long order);

    // Edit cycle: begin_edit, setters, then end_edit or cancel_edit.
    int begin_edit(int lockOwner, bool creating);
    int end_edit();
    int cancel_edit();

    // Stamps a change: the modify time (now, or one microsecond on), the code
    // location and, for a record with an id, the change counter.
    void mark_modified(const std::string& location, bool stampNow);
    // One-shot: while set, the next mark_modified only clears it.
    void set_skip_next_mark(bool skip);
    bool skips_next_mark() const;
    void set_state(char state);
    void set_id(int id, const HVDate& createTime, bool fresh);

    void attach_to_parent(HVDBObject* parent, const std::string& containerTag,
                          const std::string& memberTag, HVDatabase* database);
    void set_parent(HVDBObject* parent, HVDatabase* database);
    int rename_container_tag(const std::string& oldTag, const std::string& newTag);

    void add_container(HVDBContainerBase* container);
    // Adds the containers in their order, the index growing once for all.
    void add_container_list(std::initializer_list<HVDBContainerBase*> containers);
    HVDBContainerBase* find_container(const std::string& tag) const;
    // The container a child filed under the tag goes into (null: none). A
    // record whose containers are seldom used may make them here, when its
    // first child comes.
    virtual HVDBContainerBase* container_to_file_in(const std::string& tag);
    int clear_containers();
    void collect_children_by_member_tag(const std::string& tag, HVPtrArray<HVDBObject>& out) const;
    // The children under each of the tags in one walk: out[i] holds those
    // whose member tag is *tags[i], in the order the walk for that tag alone
    // gives them. out is emptied first.
    void collect_children_by_member_tags(const std::vector<const std::string*>& tags,
                                         std::vector<std::vector<HVDBObject*>>& out) const;
    // Grows with every record filed into or out of the record's containers and
    // with every container added (none is ever taken away): children gathered
    // from them stand while it stays.
    unsigned long long children_filings() const;
    bool has_children() const;
    int add_pending_child(HVDBObject* child);
    HVDBObject* take_pending_child();

    // Variables.
    HVVariable* add_variable(HVVariable* variable);
    HVVariable* find_variable(const std::string& tag, bool searchParents) const;
    // The first of the record's own variables with that tag, or null, as
    // find_variable without parents finds it, for walks that only read the
    // value: a record still sharing its spec's variables keeps sharing them.
    const HVVariable* find_own_variable(const std::string& tag) const;
    int variable_count(bool includeParents) const;
    HVVariable* variable_at(int index, bool includeParents) const;
    // What a walk that reads only the tags and kinds of the record's own
    // variables needs of each, in order: a record still sharing its spec's
    // variables, or whose variables are still to be made, is not made to
    // make its own. An empty place of the list has no tag.
    struct VariableKind {
        const std::string* tag;
        bool initialised;
        bool derived;
        bool prompt;
    };
    void own_variable_kinds(std::vector<VariableKind>& kinds) const;
    // For tests: with false, a record read from a file makes its variables at
    // its fit, as every record did before they were made on first use.
    static void set_makes_loaded_variables_later(bool later);
    void set_variable(const std::string& tag, const std::string& value, bool searchParents);
    int copy_variables_from(const HVDBObject& source, bool sourceParents, bool searchParents,
                            bool overwrite);
    std::string variable_text(const std::string& name, bool searchParents, bool advanceAuto);
    bool validate_variable(const std::string& tag, const std::string& value,
                           std::string& error) const;
    bool validate_variables(std::string& error);

    // Values: the record's value expander works them out.
    int evaluate_variables();
    int expand_variable(HVVariable* variable);
    // Resolves the "$<...>" references, then the "$=(...)" expressions; answers
    // HVErrC_okFinished, HVErrC_okNotFinished or an error.
    int expand_text(std::string& text, bool advanceAuto, HVDBScriptCache* cache);
    static int find_reference(const std::string& text, int pos);
    // Reads the reference that starts at pos; answers the position of its end.
    static int parse_reference(const std::string& text, int pos, std::string& name,
                               char& modifier, int& levels);
    static int parse_reference_name(const std::string& text, int pos, std::string& name);
    void advance_numbers(int step);

    // Event scripts.
    int add_script(HVDBScript* script);
    int script_count() const;
    HVDBScript* script_at(int index) const;
    int remove_script_at(int index);
    int clear_scripts();
    HVDBScript* lookup_script(const std::string& name) const;
    HVDBScript* find_script(const std::string& name) const;
    int run_script_event(const std::string& event);
    // Whether any record of the program holds an event script: while none
    // does, no look-up finds one.
    static bool any_holds_scripts();

    // The most records a walk up the parents visits: stored data with a parent
    // cycle ends the walk there.
    static constexpr int kMaxParentDepth = 10000;

protected:
    // False only when the class's variable hooks (provides_variable,
    // system_value, system_value_of, system_keys, system_value_at,
    // append_system_value_at, on_association_set, on_variable_set) are
    // all the base's, which provide nothing and do nothing: a fit may then
    // leave them uncalled. A subclass that overrides one of them, or
    // request_variable_update without calling the base's, answers true.
    virtual bool has_variable_hooks() const;
    // True when the class's hooks, some of its own, provide no variable and
    // put what they are handed (on_association_set, on_variable_set) into the
    // record's own fields only, never reading or changing its variables: a
    // new record fitted to a plain spec may then share the spec's settled
    // variables, its hooks handed each settled system value in turn.
    virtual bool hands_values_to_fields() const;

private:
    void stamp(const std::string& location);
    // The modify time becomes now.
    void stamp_time();
    int serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix,
                         int version);
    int read_fields(std::istream& in, const std::string& prefix, int version);
    int write_fields(std::ostream& out, const std::string& prefix, int version);
    int write_field_lines(HVBlockOutput& out, const std::string& prefix, int version);
    void write_variable_lines(HVBlockOutput& out, const std::string& prefix) const;
    bool is_stored(const HVVariable& variable) const;
    int read_variable_entry(std::string_view entry);
    int check_edit_open() const;
    void restore_variables_from(const HVDBObject& backup);
    void tidy_stamps();
    void mark_prompts_answered();
    void add_fitted(const HVVarSpec& definition);
    int fit_fresh(const HVObjectSpec& spec);
    // One variable per definition of a spec defining each tag once, settled
    // when read (but for the derived ones), in one run of blocks.
    void add_fitted_run(const HVObjectSpec& spec, bool read);
    // Tells the database what its next evaluation of all records must visit.
    void note_change(bool variables) const;
    HVDBObject* holder_of(const HVVariable* variable);

    // The working out of the values reaches the record's own list, notes there
    // whether the last evaluation read an ancestor's variables, and tells the
    // record when its values are up to date.
    friend class HVDBValueExpander;
    HVPtrArray<HVVariable>& own_variables() const;
    bool& reads_ancestors();
    void variables_updated();
    // The variables of a record read from a file and fitted to a plain spec,
    // kept until they are first asked for.
    void make_variables_later(std::unique_ptr<HVDBObjectLater> later);
    // For the database deleting every record at once: the variables not made
    // yet go without being made, as the record's deletion would let them go.
    friend class HVDatabaseImpl;
    void drop_waiting_variables();
    // Asks the memory for what drop_waiting_variables reads of the records a
    // walk over them reaches next, each link of the chain (the record, its
    // impl, the variables' block) the farther ahead the earlier it comes.
    // Only a hint.
    static void prefetch_waiting_variables_ahead(HVDBObject* const* records, int count, int at);

    // Every walk over many records asks for the state first, and every look-up
    // of a record's spec for its spec id: both live in the record, right after
    // the change stamp and beside the impl pointer, not in the impl.
    char m_state = 'N';
    HVDBObjectImpl* impl;
    int m_specId = -1;
};

#endif
