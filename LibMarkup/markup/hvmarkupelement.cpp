// The base of every part of a report page: the style it carries.
#include "LibMarkup/markup/hvmarkupelement.h"

#include "LibCore/debug/hvdump.h"
#include "LibMarkup/markup/hvmarkupsettings.h"

// Holds the style shared by page, paragraph, table and run, and copies, dumps or links it. An
// element built with the default style takes a snapshot of the current base style, so a later
// change of that base does not reach it.
HVMarkupElement::HVMarkupElement(bool useDefaultStyle) : m_bold(false), m_italics(false) {
    if (useDefaultStyle) HVMarkupSettings::instance()->apply_current_base(*this);
}

HVMarkupElement::~HVMarkupElement() = default;

// The caller owns the copy. A subclass that is copied through a base pointer needs its own
// override, or the copy is cut down to this base part.
HVMarkupElement* HVMarkupElement::clone() const {
    return new HVMarkupElement(*this);
}

std::ostream& HVMarkupElement::dump(std::ostream& out, int indent) const {
    HVDump dump("HVMarkupElement", &out, indent);
    dump.add("m_foregroundColour", m_foregroundColour);
    dump.add("m_backgroundColour", m_backgroundColour);
    dump.add("m_bold", dump_text(m_bold));
    dump.add("m_italics", dump_text(m_italics));
    dump.add("m_anchor", m_anchor);
    return out;
}

std::string HVMarkupElement::text() const {
    // Kinds without text of their own add nothing when a paragraph joins its runs.
    return std::string();
}

void HVMarkupElement::dump_entry(HVDump& dump, const std::string& member, int index, const HVMarkupElement* entry) {
    if (entry == nullptr) {
        dump.add(member, "NULL", index);
        return;
    }
    dump.write_line(member, index);
    entry->dump(*dump.stream(), dump.indent() + 1);
}

void HVMarkupElement::set_link(const std::string& href) {
    m_anchor = href;
}

void HVMarkupElement::copy_style(const HVMarkupElement& source) {
    m_foregroundColour = source.m_foregroundColour;
    m_backgroundColour = source.m_backgroundColour;
    m_bold = source.m_bold;
    m_italics = source.m_italics;
    m_anchor = source.m_anchor;
}
