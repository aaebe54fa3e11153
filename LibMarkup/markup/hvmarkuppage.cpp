// A report page: its title and body of paragraphs and tables.
#include "LibMarkup/markup/hvmarkuppage.h"

#include "LibCore/debug/hvdump.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"

// Keeps a title and an owning list of body elements, filled one by one through add or line by line
// through add_text. Copies are deep, so a page and its clone never share an element.
HVMarkupPage::HVMarkupPage(bool useDefaultStyle) : HVMarkupElement(useDefaultStyle), m_body(true) {}

HVMarkupPage::HVMarkupPage(const HVMarkupPage& other) : HVMarkupElement(other), m_title(other.m_title), m_body(true) {
    for (int i = 0; i < other.m_body.size(); ++i) {
        const HVMarkupElement* element = other.m_body.at(i);
        // An empty slot is copied as an empty slot, which keeps every index the same in both
        // pages.
        add(element == nullptr ? nullptr : element->clone());
    }
}

HVMarkupPage::~HVMarkupPage() = default;

HVMarkupElement* HVMarkupPage::clone() const {
    return new HVMarkupPage(*this);
}

std::ostream& HVMarkupPage::dump(std::ostream& out, int indent) const {
    HVDump dump("HVMarkupPage", &out, indent);
    dump.add("m_title", m_title);
    for (int i = 0; i < m_body.size(); ++i) dump_entry(dump, "m_body", i, m_body.at(i));
    dump.write_line("Base Class");
    HVMarkupElement::dump(out, indent + 1);
    return out;
}

void HVMarkupPage::add(HVMarkupElement* element) {
    m_body.add(element);
}

// The text "a\n\nb\n" gives the paragraphs "a", "" and "b": the last line feed adds no fourth one,
// and an empty text adds none.
int HVMarkupPage::add_text(const std::string& text) {
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string::npos) end = text.size();
        add(new HVMarkupParagraph(text.substr(position, end - position), 0, 0));
        position = end + 1;
    }
    return HVErrC_ok;
}
