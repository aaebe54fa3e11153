#ifndef HVMARKUPELEMENT_H
#define HVMARKUPELEMENT_H

#include <iosfwd>
#include <string>

class HVDump;

// Base of every part of a report page: the style that each element carries.
// Builders set the style members directly.
class HVMarkupElement {
public:
    // Blank, or with the current base style of the markup settings.
    explicit HVMarkupElement(bool useDefaultStyle);
    HVMarkupElement(const HVMarkupElement& other) = default;
    HVMarkupElement& operator=(const HVMarkupElement& other) = default;
    virtual ~HVMarkupElement();
    virtual HVMarkupElement* clone() const;
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual std::string text() const;

    void set_link(const std::string& href);
    // Takes the five style members of the source.
    void copy_style(const HVMarkupElement& source);
    // One entry of an owned list: its dump one level deeper, or "NULL" for an
    // empty slot.
    static void dump_entry(HVDump& dump, const std::string& member, int index, const HVMarkupElement* entry);
    bool has_colour() const { return !m_foregroundColour.empty() || !m_backgroundColour.empty(); }

    std::string m_foregroundColour;
    std::string m_backgroundColour;
    bool m_bold;
    bool m_italics;
    std::string m_anchor;
};

#endif
