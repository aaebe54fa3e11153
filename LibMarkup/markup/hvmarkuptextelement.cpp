// A run of text in a report page.
#include "LibMarkup/markup/hvmarkuptextelement.h"

#include "LibCore/debug/hvdump.h"

// Holds one run of text with a flag for preformatted text. The flag is only stored here: the plain
// renderer writes the text unchanged either way, while the HTML tests expect a monospace span for
// it.
HVMarkupTextElement::HVMarkupTextElement(const std::string& text, bool preformatted)
    : HVMarkupElement(true), m_text(text), m_preformatted(preformatted) {}

HVMarkupElement* HVMarkupTextElement::clone() const {
    return new HVMarkupTextElement(*this);
}

std::ostream& HVMarkupTextElement::dump(std::ostream& out, int indent) const {
    HVDump dump("HVMarkupTextElement", &out, indent);
    dump.add("m_text", m_text);
    dump.add("m_preformatted", dump_text(m_preformatted));
    dump.write_line("Base Class");
    HVMarkupElement::dump(out, indent + 1);
    return out;
}

std::string HVMarkupTextElement::text() const {
    return m_text;
}
