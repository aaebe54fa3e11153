#ifndef HVOBJECTSPEC_H
#define HVOBJECTSPEC_H

#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/hvsystemkeys.h"
#include "LibDatabase/db/spec/hvvarspec.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class HVDBTextPlan;
class HVObjectSpecChild;
template <class T>
class HVPtrArray;
class HVVariable;
struct HVObjectSpecImpl;

// A record type of a database: its variables, child definitions, scripts and
// bases. The definition text is the master copy; everything else but the name,
// the two flags and the inherited names is rebuilt from it by the database.
class HVObjectSpec : public HVDBObject {
public:
    explicit HVObjectSpec(const std::string& name = std::string());
    HVObjectSpec(const HVObjectSpec& other);
    ~HVObjectSpec() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    // A spec has no spec of its own and takes no script events.
    bool uses_specs() const override;
    bool accepts_script_events() const override;

    HVObjectSpec& operator=(const HVObjectSpec&) = delete;
    static int create(HVObject** out, const HVObject* source);
    using HVDBObject::copy_from;
    HVObjectSpec& copy_from(const HVObjectSpec& source);
    void reset(bool resetRecord);

    const std::string& name() const;
    void set_name(const std::string& name);
    // Counts the changes of any spec's name in this program, so that an index
    // of specs by name knows when it must be built again.
    static unsigned long long name_changes();
    const std::string& text() const;
    void set_text(const std::string& text);
    const std::string& file_name() const;
    int file_line() const;
    void set_source(const std::string& fileName, int line);
    bool is_base_only() const;
    void set_base_only(bool baseOnly);
    bool is_defunct() const;
    void set_defunct(bool defunct);

    bool is_object_spec() const override;

    int var_spec_count() const;
    HVVarSpec* var_spec_at(int index) const;
    // The definitions in order, for a walk over all of them.
    const HVPtrArray<HVVarSpec>& var_specs() const;

    // What the fit of a record without variables needs to know of the
    // definitions, made when first asked after a change of the list or of any
    // definition.
    struct FreshPlan {
        // Set on a definition's entry of kinds beside its HVVarSpec::kind_bits().
        static constexpr unsigned char kEmptyText = 16;
        // No definition is missing and no tag is defined twice.
        bool oneEach = false;
        // Besides, no text but a prompt's holds a reference or an expression:
        // each value settles as its definition's text at the first pass.
        bool plain = false;
        std::vector<unsigned char> kinds;
        // With a plain plan, the variables its fit makes, in the definitions'
        // order: a record fitted then shares them until it needs its own.
        std::shared_ptr<const HVPtrArray<HVVariable>> variables;
    };
    const FreshPlan& fresh_plan() const;
    // Each definition's text taken apart, at the definition's place (made and
    // kept as the fresh plan is). Shared: a fit holds the plans it works with
    // even when a definition changes meanwhile.
    std::shared_ptr<const std::vector<HVDBTextPlan>> text_plans() const;
    // Each definition's tag resolved once under a record class's keys, at the
    // definition's place (made when first asked for those keys, and again
    // after a change of the definitions, as the fresh plan is). An evaluation
    // takes the plan at its start: the definitions stay while it runs.
    struct SystemKeyPlan {
        struct Entry {
            HVSystemKeys::Resolved resolved;
            // The definition's tag where its record holds it: a variable
            // sharing that record holds the very same text.
            const std::string* tag = nullptr;
        };
        std::vector<Entry> entries;
        // The resolved tag of the variable at index, given the tag it holds,
        // when it shares the definition at that place; null when it does not
        // (it is asked by name). The tag's place is compared, not its text.
        // Inline: each evaluation asks it for every system value.
        const HVSystemKeys::Resolved* find(int index, const std::string& tag) const {
            if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return nullptr;
            const Entry& entry = entries[static_cast<std::size_t>(index)];
            return entry.tag == &tag ? &entry.resolved : nullptr;
        }
    };
    std::shared_ptr<const SystemKeyPlan> system_key_plan(const HVSystemKeys& keys) const;
    // What the fit of a record read from a file, to a plain spec, needs to
    // leave its variables to be made when first asked, under a key plan of
    // this spec's (or none, every value asked by name): made when first asked
    // for that key plan, and again after a change of the definitions, as the
    // fresh plan is. Shared: a record keeps the plan of its fit until it makes
    // its variables, whatever the spec's definitions become meanwhile.
    // take_later_plan answers it with the asking record counted as a share of
    // each of its definitions' records (HVDBObjectLater takes them over).
    struct LaterPlan {
        // A place whose system value may give a text, its tag resolved under
        // the keys (null: asked by name).
        struct Text {
            std::size_t index;
            const HVSystemKeys::Resolved* resolved;
        };
        // The definitions' records, none at the derived places.
        HVVarSpec::Records records;
        // The fresh plan's kinds.
        std::vector<unsigned char> kinds;
        // In the definitions' order; a place not here gives an empty text.
        std::vector<Text> texts;
        // The resolved tags of the texts, in their order, when every one is
        // resolved (else none): the record's class gives them in one call.
        std::vector<const HVSystemKeys::Resolved*> resolvedTexts;
        // Without keys, the texts and their ends as a class without variable
        // hooks gives them (the base's answers by name, the same for every
        // record): made with the plan.
        std::string hooklessTexts;
        std::vector<std::uint32_t> hooklessEnds;
        // The derived places made and worked out at the fit, in order: none
        // when every derived text is plain (no reference, expression or
        // prompt), as each then settles as its text for every record. Those
        // places have their definitions' records, and their variables are
        // made, settled, with the others.
        std::vector<std::size_t> derived;
        // Those plain places that are system values, in order: the fit hands
        // each text to the record, as its settling would, but for the tags
        // whose values the record's class takes nothing of.
        std::vector<std::size_t> handed;
        // The definitions' texts taken apart, at their places: a derived value
        // that still holds its text expands by its plan.
        std::shared_ptr<const std::vector<HVDBTextPlan>> textPlans;
        // What the resolved tags stand in.
        std::shared_ptr<const SystemKeyPlan> keys;
    };
    std::shared_ptr<const LaterPlan> take_later_plan(const std::shared_ptr<const SystemKeyPlan>& keys) const;
    int child_count() const;
    HVObjectSpecChild* child_at(int index) const;
    int inherit_count() const;
    std::string inherit_at(int index) const;

    void add_child(HVObjectSpecChild* child);
    void add_var_spec(HVVarSpec* varSpec);
    void add_inherit(const std::string& name);
    HVVarSpec* find_var_spec(const std::string& name) const;
    HVObjectSpecChild* find_child(const std::string& memberTag) const;
    bool refers_to(const std::string& specName) const;
    bool names_base(const std::string& specName) const;

    int clear_definitions();
    int parse(int* errorLine);
    int merge_inherited(const HVObjectSpec& base);
    int rename_references(const std::string& oldName, const std::string& newName);
    int write_definition(std::ostream& out) const;

private:
    void take_name(const std::string& name);
    // The definition list changed: the fresh plan is made again when next asked.
    void definitions_changed();
    // Makes both plans again when a definition changed since they were made.
    void make_plans() const;
    void make_plans_again() const;
    void merge_variables(const HVObjectSpec& base);
    void merge_children(const HVObjectSpec& base);
    void merge_scripts(const HVObjectSpec& base);
    void merge_inherit_names(const HVObjectSpec& base);
    bool has_own_script(const std::string& name) const;
    bool inherits_name(const std::string& name) const;

    HVObjectSpecImpl* impl;
};

#endif
