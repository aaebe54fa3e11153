#ifndef HVMARKUPTEXTELEMENT_H
#define HVMARKUPTEXTELEMENT_H

#include "LibMarkup/markup/hvmarkupelement.h"

// A run of 8-bit text; a newline character marks a line break.
class HVMarkupTextElement : public HVMarkupElement {
public:
    HVMarkupTextElement(const std::string& text, bool preformatted);
    HVMarkupElement* clone() const override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    std::string text() const override;

    std::string m_text;
    bool m_preformatted;
};

#endif
