#ifndef HVVARIABLE_H
#define HVVARIABLE_H

#include "LibCore/ptrarray/hvpoolrun.h"
#include "LibDatabase/db/hvdbscriptcache.h"
#include "LibDatabase/db/hvvarspec.h"

#include <atomic>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

// A record's variable: a definition and its current value. The value is cached
// once it holds something usable, and initialised once it is settled (typed in,
// answered at a prompt, or evaluated with every reference resolved).
class HVVariable : public HVVarSpec {
public:
    HVVariable();
    HVVariable(std::string_view tag, std::string value, bool initialised);
    // A variable without a value that shares the definition record of a spec's
    // definition, as a record fitted to the spec holds it. Inline: a fit makes
    // one per definition.
    HVVariable(const HVVarSpec& definition, bool initialised)
        : HVVarSpec(definition, SharedDefinition()), m_isCached(true), m_isInitialised(initialised) {
        register_own_class();
    }
    // The same holding a value: one whose definition's text settles as it is
    // starts with its fitted value.
    HVVariable(const HVVarSpec& definition, const std::string& value, bool initialised)
        : HVVarSpec(definition, SharedDefinition()), m_value(value), m_isCached(true), m_isInitialised(initialised) {
        register_own_class();
    }
    // The copy is not cached: its record refreshes it before use.
    HVVariable(const HVVariable& other);
    ~HVVariable() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;

    // As the copy: the definition, value, initialised flag and script cache.
    HVVariable& operator=(const HVVariable& other);
    // Whether the value is cached takes no part.
    bool operator==(const HVVariable& other) const;
    static int create(HVObject** out, const HVObject* source);

    // A record holds one variable per definition of its spec: they come from a
    // pool, not one heap block each. A larger subclass takes the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    // Blocks of that pool taken in runs, for a fit that makes a variable per
    // definition at once.
    using Blocks = HVPoolRun<HVVariable>;
    // A variable in the next of the blocks, which fit this class (a larger
    // subclass needs its own); the block goes back when its making fails.
    static void* operator new(std::size_t, Blocks& blocks) { return blocks.take(); }
    static void operator delete(void* block, Blocks& blocks) { blocks.give_back(block); }

    const std::string& value() const { return m_value; }
    bool is_cached() const { return m_isCached; }
    bool is_initialised() const { return m_isInitialised; }
    void set_value(const std::string& value, bool initialised) {
        // Most values stay empty through an evaluation: nothing to copy then.
        if (!value.empty() || !m_value.empty()) m_value = value;
        m_isCached = true;
        m_isInitialised = initialised;
    }
    // As set_value, taking the value's text over.
    void set_value(std::string&& value, bool initialised) {
        if (!value.empty() || !m_value.empty()) m_value = std::move(value);
        m_isCached = true;
        m_isInitialised = initialised;
    }
    // The value and every flag in one number: what its record compares to see
    // whether an evaluation changed the variable.
    std::size_t fingerprint() const;
    // A derived or unsettled value goes back to the unexpanded definition text.
    // Inline, and the value's own flag asked first: every evaluation resets
    // each unsettled variable.
    void reset_to_default() {
        if (m_isInitialised && !is_derived()) return;
        set_value(spec(), false);
    }
    // Settles the user's answer of a prompt variable; false for any other kind.
    bool mark_answered();
    // The values of the expressions of this variable's text, for its expansion.
    HVDBScriptCache& script_cache();

private:
    // register_class() without its call: the class id is read in place.
    void register_own_class() { HVObject::register_class(s_classId, "HVVariable", &HVVariable::create); }

    static std::atomic<int> s_classId;
    HVDBScriptCache m_scriptCache;
    std::string m_value;
    bool m_isCached;
    bool m_isInitialised;
};

#endif
