#ifndef HVMARKUPPARAGRAPH_H
#define HVMARKUPPARAGRAPH_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibMarkup/markup/hvmarkupelement.h"

// A paragraph of runs; header levels 1 to 7 make it a heading.
class HVMarkupParagraph : public HVMarkupElement {
public:
    HVMarkupParagraph();
    HVMarkupParagraph(const std::string& text, int headerLevel, int indentLevel);
    // Copies the levels and a clone of every run.
    HVMarkupParagraph(const HVMarkupParagraph& other);
    HVMarkupParagraph& operator=(const HVMarkupParagraph& other) = delete;
    HVMarkupElement* clone() const override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    std::string text() const override;

    void add_element(HVMarkupElement* element);
    HVMarkupElement* element(int index) const { return m_element.at(index); }
    int element_count() const { return m_element.size(); }
    // Bytes of the text runs' texts and the image runs' names.
    int text_width() const;

    HVPtrArray<HVMarkupElement> m_element;
    int m_headerLevel;
    int m_indentLevel;
};

#endif
