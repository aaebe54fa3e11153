// A paragraph of runs, or a heading by its level.
#include "LibMarkup/markup/hvmarkupparagraph.h"

#include "LibCore/debug/hvdump.h"
#include "LibMarkup/markup/hvmarkupimage.h"
#include "LibMarkup/markup/hvmarkuptextelement.h"

// Collects text and image runs in an owning list, with a header level and an indent level beside
// them. Renderers read the runs in order, while table layout asks for their total width. Copying
// clones each run through its virtual clone, so the run kinds survive.
HVMarkupParagraph::HVMarkupParagraph() : HVMarkupElement(true), m_element(true), m_headerLevel(0), m_indentLevel(0) {}

HVMarkupParagraph::HVMarkupParagraph(const std::string& text, int headerLevel, int indentLevel)
    : HVMarkupElement(true), m_element(true), m_headerLevel(headerLevel), m_indentLevel(indentLevel) {
    add_element(new HVMarkupTextElement(text, false));
}

HVMarkupParagraph::HVMarkupParagraph(const HVMarkupParagraph& other)
    : HVMarkupElement(other), m_element(true), m_headerLevel(other.m_headerLevel),
      m_indentLevel(other.m_indentLevel) {
    for (int i = 0; i < other.m_element.size(); ++i) {
        const HVMarkupElement* run = other.m_element.at(i);
        // Null stays null, so run indexes match those of the source.
        add_element(run == nullptr ? nullptr : run->clone());
    }
}

HVMarkupElement* HVMarkupParagraph::clone() const {
    return new HVMarkupParagraph(*this);
}

std::ostream& HVMarkupParagraph::dump(std::ostream& out, int indent) const {
    HVDump dump("HVMarkupParagraph", &out, indent);
    for (int i = 0; i < m_element.size(); ++i) dump_entry(dump, "m_element", i, m_element.at(i));
    dump.add("m_headerLevel", dump_text(m_headerLevel));
    dump.add("m_indentLevel", dump_text(m_indentLevel));
    dump.write_line("Base Class");
    HVMarkupElement::dump(out, indent + 1);
    return out;
}

// Only what each run gives as text is joined, so an image name counts in text_width but does not
// appear here.
std::string HVMarkupParagraph::text() const {
    std::string joined;
    for (int i = 0; i < m_element.size(); ++i)
        if (const HVMarkupElement* run = m_element.at(i)) joined += run->text();
    return joined;
}

void HVMarkupParagraph::add_element(HVMarkupElement* element) {
    m_element.add(element);
}

// The count has to match what the plain renderer writes for each run, since it sets the padding of
// table cells. A text "Gold" and an image named "x.png" give 4 + 5 = 9.
int HVMarkupParagraph::text_width() const {
    size_t width = 0;
    for (int i = 0; i < m_element.size(); ++i) {
        // May be null; both casts then give null and the slot adds nothing.
        const HVMarkupElement* run = m_element.at(i);
        if (const auto* text = dynamic_cast<const HVMarkupTextElement*>(run))
            width += text->m_text.size();
        else if (const auto* image = dynamic_cast<const HVMarkupImage*>(run))
            width += image->m_imageName.size();
    }
    return static_cast<int>(width);
}
