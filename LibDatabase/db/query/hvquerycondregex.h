#ifndef HVQUERYCONDREGEX_H
#define HVQUERYCONDREGEX_H

#include "LibDatabase/db/query/hvquerycond.h"

#include <memory>

class HVQueryTextMatcher;

// A regular expression that must match the whole value, ignoring letter case. A
// pattern that does not compile matches nothing.
class HVQueryCondRegex : public HVQueryCond {
public:
    HVQueryCondRegex();
    HVQueryCondRegex(const std::string& objectText, const std::string& field,
                     const std::string& pattern, const std::string& qualifierText);
    HVQueryCondRegex(const HVQueryCondRegex& other);
    ~HVQueryCondRegex() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    bool match(const std::string& value, HVDatabase* db) const override;

    HVQueryCondRegex& operator=(const HVQueryCondRegex& other) = default;
    static int create(HVObject** out, const HVObject* source);

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    // The pattern compiled at its first match, and again when the pattern
    // has changed since; copies share it.
    mutable std::shared_ptr<const HVQueryTextMatcher> m_matcher;
};

#endif
