#ifndef HVVARSPEC_H
#define HVVARSPEC_H

#include "LibDatabase/db/spec/hvvarspecimpl.h"
#include "LibObject/object/hvobject.h"

#include <atomic>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

template <class T>
class HVPtrArray;

// The definition of one variable of a record type: its tag, its definition text
// (default value, expression or first counter value), its kind flags and its
// constraint. The definition record may be shared by several objects, so that
// the variables of the records of a spec see every change of the spec's
// definition; copies get a record of their own, while assignment and the setters
// write into the shared record.
class HVVarSpec : public HVObject {
public:
    HVVarSpec();
    // Prompt wins over derived when both are passed.
    HVVarSpec(const std::string& tag, const std::string& spec, bool derived, bool prompt,
              bool sysValue, bool autoNumber, bool isPrivate, int constraint,
              const std::string& constraintParam);
    HVVarSpec(const HVVarSpec& other);
    ~HVVarSpec() override;

    // The records of a spec's definitions as they stand, at the definitions'
    // places (none at a place given no definition), held without objects and
    // without shares of their own: a record whose variables are made later
    // from them counts as one of the objects sharing each while it waits
    // (take_shares_of), and each variable made from one takes that share over.
    class Records {
    public:
        void add(const HVVarSpec* definition) { m_records.push_back(definition != nullptr ? definition->impl : nullptr); }
        std::size_t size() const { return m_records.size(); }
        bool is_none(std::size_t index) const { return m_records[index] == nullptr; }
        // The record as it stands now.
        const HVVarSpecImpl& record(std::size_t index) const { return *m_records[index]; }
        // One share more of each record, for a record that will make its
        // variables from them, when these are the records the definitions
        // hold now, place by place; else none, and false. While a collector
        // of takes is open on this thread, the share is counted there and
        // taken later; the owner keeps the records listed until then.
        template <class Owner>
        static bool take_shares_of(const std::shared_ptr<Owner>& owner, const Records& records,
                                   const HVPtrArray<HVVarSpec>& definitions) {
            if (!records.held_by(definitions)) return false;
            Takes* takes = Takes::open();
            if (takes == nullptr)
                records.take_shares(1);
            else
                takes->count(owner, records);
            return true;
        }
        // Whether these are the records the definitions hold now, place by
        // place. Every record of a spec fitted in a row asks of the same list:
        // one that has rebound no definition since it was found holding them
        // is not compared again.
        bool held_by(const HVPtrArray<HVVarSpec>& definitions) const;
        // Those shares let go, for a record that made no variable from them.
        void drop_shares() const;
        // The same, or, while a collector of drops is open on this thread,
        // counted there and let go when it ends; the owner keeps the records
        // alive until then.
        template <class Owner>
        static void drop_shares_of(const std::shared_ptr<Owner>& owner, const Records& records) {
            Drops* drops = Drops::open();
            if (drops == nullptr)
                records.drop_shares();
            else
                drops->count(owner, records);
        }

        // While it lives, the shares the records of a spec let go are counted,
        // and each record's count let go at once at its end, as the records
        // would leave them one by one: for many records going together.
        class Drops {
        public:
            Drops();
            ~Drops();
            Drops(const Drops&) = delete;
            Drops& operator=(const Drops&) = delete;
            // The collector open on this thread, or null.
            static Drops* open();

        private:
            friend class Records;
            struct Counted {
                std::shared_ptr<const void> owner;
                const Records* records;
                int drops;
            };
            template <class Owner>
            void count(const std::shared_ptr<Owner>& owner, const Records& records) {
                // Records going in a row often share a plan; the owner is
                // held once per plan.
                if (m_last == nullptr || m_last->records != &records) {
                    m_last = counted_for(records);
                    if (m_last == nullptr) m_last = &counted_anew(owner, records);
                }
                ++m_last->drops;
            }
            Counted* counted_for(const Records& records);
            Counted& counted_anew(const std::shared_ptr<const void>& owner, const Records& records);

            std::vector<Counted> m_counted;
            Counted* m_last = nullptr;
            Drops* m_outer;
        };

        // While it lives, the shares the records of a spec take are counted,
        // and each record's count taken at once: at its end, or as soon as a
        // share is let go or a count is read, so that every count stands
        // whenever it is looked at as the records would leave it taking their
        // shares one by one: for many records fitted together. One opened
        // inside another counts nothing of its own.
        class Takes {
        public:
            Takes();
            ~Takes();
            Takes(const Takes&) = delete;
            Takes& operator=(const Takes&) = delete;
            // The collector open on this thread, or null.
            static Takes* open();
            // What the collector open on this thread counted, taken now.
            static void take_counted();

        private:
            friend class Records;
            struct Counted {
                std::shared_ptr<const void> owner;
                const Records* records;
            };
            template <class Owner>
            void count(const std::shared_ptr<Owner>& owner, const Records& records) {
                // The owner is held once per plan, from its first take on.
                if (records.m_counted++ == 0) m_counted.push_back({owner, &records});
            }
            void take();

            std::vector<Counted> m_counted;
        };

    private:
        friend class HVVarSpec;
        // So many shares of each record let go.
        void drop_shares(int drops) const;
        // So many shares more of each record.
        void take_shares(int takes) const;
        std::vector<HVVarSpecImpl*> m_records;
        // The shares counted by the open collector of takes, not taken yet.
        mutable int m_counted = 0;
        // The definitions' list last found holding these records, and the
        // count of rebindings then.
        mutable const void* m_heldBy = nullptr;
        mutable unsigned long long m_heldAt = 0;
    };

protected:
    struct SharedDefinition {};
    struct CountedShare {};
    // The record at the index, taking over the share counted for it by take_shares_of.
    HVVarSpec(const Records& records, std::size_t index, CountedShare) : impl(records.m_records[index]) {}
    // Shares the definition record of the given one from the start. Only a
    // variable is made this way, and it registers its own class. Inline, with
    // the record's layout known here: a fit makes one per definition.
    HVVarSpec(const HVVarSpec& definition, SharedDefinition) : impl(definition.impl) { ++impl->m_referenceCount; }
    struct TagOnly {};
    // A record of its own that holds only the tag, every other field at its
    // default (as a variable read from a file is made).
    HVVarSpec(std::string_view tag, TagOnly);

public:
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;

    HVVarSpec& operator=(const HVVarSpec& other);
    // The number of objects sharing the record takes no part.
    bool operator==(const HVVarSpec& other) const;
    static int create(HVObject** out, const HVObject* source);
    // Counts the changes of any definition's fields in this program (setters,
    // assignment, a read), so that what is known of a spec's definitions is
    // made again after one.
    static unsigned long long definition_changes();

    const std::string& tag() const;
    const std::string& spec() const;
    bool is_derived() const;
    bool is_prompt() const;
    bool is_auto() const;
    bool is_sys_value() const;
    bool is_private() const;
    // A constraint letter ('n', 'b', 'i', 'f', 'd', 'u', 'l', 'w', 'p', 'c', 'r').
    int constraint() const;
    const std::string& constraint_param() const;
    // The four kind flags in one number, for a walk that reads several of them.
    static constexpr unsigned kDerivedBit = 1;
    static constexpr unsigned kPromptBit = 2;
    static constexpr unsigned kAutoBit = 4;
    static constexpr unsigned kSysValueBit = 8;
    unsigned kind_bits() const;

    void set_spec(const std::string& spec);
    void set_constraint(int constraint);
    void set_constraint_param(const std::string& param);
    void set_auto(bool autoNumber);
    void set_sys_value(bool sysValue);
    void set_private(bool isPrivate);
    // Derived and prompt exclude each other: setting one clears the other.
    void set_derived(bool derived);
    void set_prompt(bool prompt);

    // Lets go of this object's record and shares the other's from now on.
    void share_definition(const HVVarSpec& other);
    // False for a bare system-value declaration (no text, neither derived nor
    // prompt), which an inherited definition may replace.
    bool has_definition() const;
    // Asks the memory for the line of the definition's record, which holds
    // the tag a walk over many records compares next: only a hint.
    void prefetch_definition() const { __builtin_prefetch(impl); }

private:
    // Counts every change of the record an object holds (one let go, another
    // shared), so that a list of definitions found holding some records is
    // known to hold them still while the count stands.
    static unsigned long long rebindings() { return s_rebindings.load(std::memory_order_relaxed); }
    static void note_rebinding() {
        // Objects are rebound on one thread: no locked add where every
        // variable that goes passes.
        s_rebindings.store(s_rebindings.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    static inline std::atomic<unsigned long long> s_rebindings{1};

    void release_definition();
    // One share of the record less; the last deletes it.
    static void release_record(HVVarSpecImpl* record);
    // So many shares less at once, ending as that many single releases end.
    static void release_record(HVVarSpecImpl* record, int shares);

    HVVarSpecImpl* impl;
};

// The constraint letter of a type name of the spec language, ignoring case; -1
// when the name is none of them.
int constraint_from_name(const std::string& name);
// Splits a tag NAME:ASSOC at its first ':'. False, with both outputs untouched,
// when the tag has none.
bool split_variable_tag(const std::string& tag, std::string& name, std::string& assoc);

#endif
