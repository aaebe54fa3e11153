#ifndef HVDBSCRIPTCACHE_H
#define HVDBSCRIPTCACHE_H

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// The values of the JavaScript expressions ("$=(" ... ")") of one variable's text,
// each kept by the expression's position among them, so that an expression is
// evaluated again only when the text at its position changes. Never stored.
class HVDBScriptCache {
public:
    // At most this many expressions of one text are evaluated.
    static constexpr int kMaxExpressions = 100;

    // Inline, and no virtual functions: every variable holds one, mostly never
    // used, and a table pointer would make each variable a block larger.
    HVDBScriptCache() = default;
    HVDBScriptCache(const HVDBScriptCache& other);
    ~HVDBScriptCache();
    std::ostream& dump(std::ostream& out, int indent) const;

    HVDBScriptCache& operator=(const HVDBScriptCache& other);
    bool operator==(const HVDBScriptCache& other) const;

    void clear();
    // out becomes the value of the expression that stands at position index of
    // the text: evaluated now in a bare engine, or the kept value when the same
    // expression was evaluated there before. An expression that does not
    // evaluate (a script error, the time limit, the nesting cap) gives its own
    // text and the bare code HVErrC_okFailed; otherwise HVErrC_ok.
    int evaluate(std::string& out, const std::string& expression, int index);
    // Replaces each expression of the text by its value, the i-th by the entry
    // at position i. The scan goes on after each value (or failed expression),
    // so each expression is evaluated once and a value is never evaluated in
    // turn. HVErrC_okFinished, or HVErrC_okNotFinished when one failed.
    int expand_expressions(std::string& text);
    // The text is one expression from its first character to its last.
    static bool is_one_expression(const std::string& text);
    // The value of a constant expression as the values kept of such expressions
    // held it when it was taken: it stands for them while they are unchanged.
    struct KnownValue {
        std::string expression;
        unsigned long long changes = 0;
        bool evaluated = false;
        std::string result;
    };
    // What expand_expressions makes of such a text, without a search: the value
    // of its one expression (kept in the cache until its next evaluation), and
    // in status HVErrC_okFinished or HVErrC_okNotFinished. known, when given,
    // is what the caller keeps of the expression's value.
    const std::string& expand_one(const std::string& text, int& status, KnownValue* known = nullptr);

private:
    struct Entry {
        std::string m_expression;
        std::string m_result;
        bool m_failed = false;
        bool operator==(const Entry& other) const;
    };
    // The entries' room: a cache of one entry, the usual one, takes a block of
    // a pool instead of the heap (each computed value of a record holds one).
    struct EntryAllocator {
        using value_type = Entry;
        template <class U>
        struct rebind {
            using other = EntryAllocator;
        };
        Entry* allocate(std::size_t count);
        void deallocate(Entry* entries, std::size_t count);
        bool operator==(const EntryAllocator&) const { return true; }
        bool operator!=(const EntryAllocator&) const { return false; }
    };

    // The list itself from a pool too: a record made from text evaluates its
    // computed values, each making its list once.
    struct Entries : std::vector<Entry, EntryAllocator> {
        static void* operator new(std::size_t size);
        static void operator delete(void* block, std::size_t size);
    };

    // The entry at position index, evaluated now when it holds another expression.
    const Entry& entry_at(const std::string& expression, std::size_t index, KnownValue* known = nullptr);
    std::size_t size() const { return m_cache ? m_cache->size() : 0; }

    // Made at the first evaluation: most caches never hold an entry, and one
    // pointer keeps every variable a block smaller than the list itself would.
    std::unique_ptr<Entries> m_cache;
};

#endif
