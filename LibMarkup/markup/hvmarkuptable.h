#ifndef HVMARKUPTABLE_H
#define HVMARKUPTABLE_H

#include "LibMarkup/markup/hvmarkuptablecell.h"

// A table whose header row gives its column count; every row holds as many
// cells as the header. Out-of-range look-ups give the blank cell.
class HVMarkupTable : public HVMarkupElement {
public:
    HVMarkupTable();
    // The same shape, every cell copied.
    HVMarkupTable(const HVMarkupTable& other);
    HVMarkupTable& operator=(const HVMarkupTable& other) = delete;
    HVMarkupElement* clone() const override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    HVMarkupTableCell* set_header(const std::string& text, int column);
    HVMarkupTableCell* set_cell(const std::string& text, int column, int row);
    HVMarkupTableCell* header_cell(int column);
    HVMarkupTableCell* cell(int column, int row);
    const HVMarkupTableCell* header_cell(int column) const;
    const HVMarkupTableCell* cell(int column, int row) const;
    int column_count() const { return m_title.size(); }
    int row_count() const { return m_rows.size(); }
    bool has_header() const;

    HVPtrArray<HVMarkupTableCell> m_title;
    HVPtrArray<HVPtrArray<HVMarkupTableCell>> m_rows;
    HVMarkupTableCell m_blankCell;

private:
    const HVMarkupTableCell* or_blank(const HVMarkupTableCell* found) const;
    void grow_columns(int count);
    void grow_rows(int count);
    static void put_text(HVMarkupTableCell& cell, const std::string& text);
};

#endif
