#ifndef HVDBTEXTPLAN_H
#define HVDBTEXTPLAN_H

#include "LibDatabase/db/script/hvdbscriptcache.h"

#include <cstddef>
#include <string>
#include <vector>

// A variable definition's text taken apart once for every record of its spec,
// so that a value still holding that text expands without being searched for
// marks. Two shapes are known: runs of plain text with references between
// them and no mark character anywhere else, and one expression that is the
// whole text. Any other text is left to the general expansion.
class HVDBTextPlan {
public:
    enum class Shape { Other, References, Expression };
    struct Reference {
        std::size_t start = 0;  // of the opening mark
        std::size_t end = 0;    // of the closing mark
        std::string name;
        char modifier = 0;
        int levels = 0;
    };
    // A text with more references than this is left to the general expansion.
    static constexpr std::size_t kMostReferences = 100;

    explicit HVDBTextPlan(const std::string& text);

    Shape shape() const { return m_shape; }
    const std::string& text() const { return m_text; }
    const std::vector<Reference>& references() const { return m_references; }
    // The value is still the text the plan was made of.
    bool fits(const std::string& value) const { return m_shape != Shape::Other && value == m_text; }
    // What the plan of a whole expression keeps of its value for the records
    // of its spec (used on the thread that owns the database, as the spec).
    HVDBScriptCache::KnownValue* known_value() const { return &m_known; }
    // No reference or expression mark can start anywhere in the text.
    static bool is_plain(const char* text, std::size_t length);
    static bool is_plain(const std::string& text) { return is_plain(text.data(), text.size()); }

private:
    bool take_references();

    std::string m_text;
    Shape m_shape = Shape::Other;
    std::vector<Reference> m_references;
    mutable HVDBScriptCache::KnownValue m_known;
};

#endif
