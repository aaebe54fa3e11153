#ifndef HVVARIABLE_H
#define HVVARIABLE_H

#include "LibCore/ptrarray/hvpoolrun.h"
#include "LibDatabase/db/script/hvdbscriptcache.h"
#include "LibDatabase/db/spec/hvvarspec.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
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
        : HVVarSpec(definition, SharedDefinition()), m_held(state_bits(true, initialised)) {
        register_own_class();
    }
    // The same holding a value: one whose definition's text settles as it is
    // starts with its fitted value.
    HVVariable(const HVVarSpec& definition, const std::string& value, bool initialised)
        : HVVarSpec(definition, SharedDefinition()), m_held(state_bits(true, initialised)) {
        if (!value.empty()) held().m_value = value;
        register_own_class();
    }
    // The same from the definition record at the index, taking over the share
    // counted for it.
    HVVariable(const HVVarSpec::Records& records, std::size_t index, std::string_view value, bool initialised)
        : HVVarSpec(records, index, CountedShare()), m_held(state_bits(true, initialised)) {
        if (!value.empty()) held().m_value.assign(value.data(), value.size());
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

    const std::string& value() const { return has_held() ? held_part()->m_value : empty_text(); }
    // Asks the memory for the line of the part that holds the value, which a
    // walk over many records reads next: only a hint, nothing changes.
    void prefetch_held() const { __builtin_prefetch(held_part()); }
    bool is_cached() const { return (m_held & kCachedBit) != 0; }
    bool is_initialised() const { return (m_held & kInitialisedBit) != 0; }
    void set_value(const std::string& value, bool initialised) {
        // Most values stay empty through an evaluation: nothing to copy then.
        if (!value.empty())
            held().m_value = value;
        else if (has_held())
            held_part()->m_value.clear();
        set_state(true, initialised);
    }
    // As set_value, taking the value's text over.
    void set_value(std::string&& value, bool initialised) {
        if (!value.empty())
            held().m_value = std::move(value);
        else if (has_held())
            held_part()->m_value.clear();
        set_state(true, initialised);
    }
    // The value and every flag in one number: what its record compares to see
    // whether an evaluation changed the variable.
    std::size_t fingerprint() const;
    // A derived or unsettled value goes back to the unexpanded definition text.
    // Inline, and the value's own flag asked first: every evaluation resets
    // each unsettled variable.
    void reset_to_default() {
        if (is_initialised() && !is_derived()) return;
        set_value(spec(), false);
    }
    // Settles the user's answer of a prompt variable; false for any other kind.
    bool mark_answered();
    // The values of the expressions of this variable's text, for its expansion.
    HVDBScriptCache& script_cache();

private:
    // What a variable holds beyond its definition and its two flags: its value
    // and the values of its expressions. Most variables of a record hold an
    // empty value and never evaluate an expression, so this part is made only
    // when a value or an expression comes, and stays until the variable ends
    // (a reference into it given out stays good while the variable changes).
    struct Held {
        std::string m_value;
        HVDBScriptCache m_scriptCache;
        static void* operator new(std::size_t size);
        static void operator delete(void* block, std::size_t size);
    };
    // The held part's address and, in its low bits (free, as the part is
    // aligned to a pointer's size), the two flags.
    static constexpr std::uintptr_t kCachedBit = 1;
    static constexpr std::uintptr_t kInitialisedBit = 2;
    static constexpr std::uintptr_t kStateBits = kCachedBit | kInitialisedBit;
    static_assert(alignof(Held) > kStateBits, "the flags need the held part's low address bits");

    static std::uintptr_t state_bits(bool cached, bool initialised) {
        return (cached ? kCachedBit : 0) | (initialised ? kInitialisedBit : 0);
    }
    void set_state(bool cached, bool initialised) { m_held = (m_held & ~kStateBits) | state_bits(cached, initialised); }
    bool has_held() const { return (m_held & ~kStateBits) != 0; }
    Held* held_part() const { return reinterpret_cast<Held*>(m_held & ~kStateBits); }
    // The held part, made now when the variable has none.
    Held& held() { return has_held() ? *held_part() : make_held(); }
    Held& make_held();
    // The held part takes the other's value and expression values; one the
    // other lacks is emptied, as the held part stays.
    void copy_held(const HVVariable& other);
    // The value of a variable without the part: read in place, without the
    // guard of a function's own static on every read.
    static const std::string& empty_text() { return s_emptyText; }
    static const std::string s_emptyText;
    // The variable's expression values, an empty cache standing for none made.
    static const HVDBScriptCache& script_cache_of(const HVVariable& variable);

    // register_class() without its call: the class id is read in place.
    void register_own_class() { HVObject::register_class(s_classId, "HVVariable", &HVVariable::create); }

    static std::atomic<int> s_classId;
    std::uintptr_t m_held;
};

#endif
