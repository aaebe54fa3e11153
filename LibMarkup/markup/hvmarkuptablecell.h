#ifndef HVMARKUPTABLECELL_H
#define HVMARKUPTABLECELL_H

#include "LibMarkup/markup/hvmarkupparagraph.h"

// One cell of a table; copied with its table, never on its own.
class HVMarkupTableCell : public HVMarkupElement {
public:
    HVMarkupTableCell();
    HVMarkupTableCell(const HVMarkupTableCell& other) = default;
    HVMarkupTableCell& operator=(const HVMarkupTableCell& other) = delete;
    std::ostream& dump(std::ostream& out, int indent) const override;

    bool has_content() const { return m_paragraph.element_count() > 0; }

    HVMarkupParagraph m_paragraph;
};

#endif
