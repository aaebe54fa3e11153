#ifndef HVMARKUPPAGE_H
#define HVMARKUPPAGE_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibMarkup/markup/hvmarkupelement.h"

// A report document: a title and a body of paragraphs and tables. Its own
// colours are the whole page's.
class HVMarkupPage : public HVMarkupElement {
public:
    explicit HVMarkupPage(bool useDefaultStyle);
    // Copies the title and a clone of every body element.
    HVMarkupPage(const HVMarkupPage& other);
    HVMarkupPage& operator=(const HVMarkupPage& other) = delete;
    ~HVMarkupPage() override;
    HVMarkupElement* clone() const override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    void add(HVMarkupElement* element);
    // One plain paragraph per line of the text.
    int add_text(const std::string& text);
    HVMarkupElement* element(int index) const { return m_body.at(index); }

    std::string m_title;
    HVPtrArray<HVMarkupElement> m_body;
};

#endif
