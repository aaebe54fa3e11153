// A table of a report page: the header row, cells and the growth of rows and columns.
#include "LibMarkup/markup/hvmarkuptable.h"

#include "LibCore/debug/hvdump.h"

// Stores a header row and a list of rows, which grow on demand when set_header or set_cell names a
// position beyond the present size. The header row always gives the column count, even when its
// cells are blank and no header is shown. Look-ups do not grow anything; they fall back to one
// blank cell kept in the table.
HVMarkupTable::HVMarkupTable() : HVMarkupElement(true), m_title(true), m_rows(true) {}

// Owning arrays copy each cell (and each row with its cells); an empty slot
// stays empty.
HVMarkupTable::HVMarkupTable(const HVMarkupTable& other) : HVMarkupElement(other), m_title(true), m_rows(true) {
    // The blank cell is not taken over: the copy builds its own, so its look-ups never point into
    // the source table.
    m_title = other.m_title;
    m_rows = other.m_rows;
}

HVMarkupElement* HVMarkupTable::clone() const {
    return new HVMarkupTable(*this);
}

std::ostream& HVMarkupTable::dump(std::ostream& out, int indent) const {
    HVDump dump("HVMarkupTable", &out, indent);
    for (int c = 0; c < m_title.size(); ++c) dump_entry(dump, "m_title", c, m_title.at(c));
    dump.write_line("Base Class");
    HVMarkupElement::dump(out, indent + 1);
    return out;
}

HVMarkupTableCell* HVMarkupTable::set_header(const std::string& text, int column) {
    if (column < 0) return nullptr;
    grow_columns(column + 1);
    HVMarkupTableCell* target = m_title.at(column);
    put_text(*target, text);
    return target;
}

HVMarkupTableCell* HVMarkupTable::set_cell(const std::string& text, int column, int row) {
    if (column < 0 || row < 0) return nullptr;
    // Columns must grow before rows, because a new row takes its length from the header row. On an
    // empty table, column 1 and row 2 give two columns and three rows.
    grow_columns(column + 1);
    grow_rows(row + 1);
    HVMarkupTableCell* target = m_rows.at(row)->at(column);
    put_text(*target, text);
    return target;
}

// Shares the const look-up. Out of range the result is the table's one blank cell, so check the
// range before writing through it: a change there would show in every later look-up that misses.
HVMarkupTableCell* HVMarkupTable::header_cell(int column) {
    return const_cast<HVMarkupTableCell*>(static_cast<const HVMarkupTable*>(this)->header_cell(column));
}

HVMarkupTableCell* HVMarkupTable::cell(int column, int row) {
    return const_cast<HVMarkupTableCell*>(static_cast<const HVMarkupTable*>(this)->cell(column, row));
}

// An empty slot reads as the blank cell too, so a walk never meets null.
const HVMarkupTableCell* HVMarkupTable::header_cell(int column) const {
    return or_blank(column < 0 || column >= m_title.size() ? nullptr : m_title.at(column));
}

const HVMarkupTableCell* HVMarkupTable::cell(int column, int row) const {
    if (column < 0 || row < 0 || column >= m_title.size() || row >= m_rows.size()) return &m_blankCell;
    const HVPtrArray<HVMarkupTableCell>* cells = m_rows.at(row);
    return or_blank(cells == nullptr || column >= cells->size() ? nullptr : cells->at(column));
}

const HVMarkupTableCell* HVMarkupTable::or_blank(const HVMarkupTableCell* found) const {
    return found == nullptr ? &m_blankCell : found;
}

// Blank header cells made only by growing columns hold no run, so they do not count as a header.
bool HVMarkupTable::has_header() const {
    for (int c = 0; c < m_title.size(); ++c)
        if (header_cell(c)->has_content()) return true;
    return false;
}

void HVMarkupTable::grow_columns(int count) {
    while (m_title.size() < count) m_title.add(new HVMarkupTableCell());
    // Existing rows are filled up as well, which keeps every row as long as the header row.
    for (int r = 0; r < m_rows.size(); ++r) {
        HVPtrArray<HVMarkupTableCell>* row = m_rows.at(r);
        while (row->size() < count) row->add(new HVMarkupTableCell());
    }
}

void HVMarkupTable::grow_rows(int count) {
    while (m_rows.size() < count) {
        auto* row = new HVPtrArray<HVMarkupTableCell>(true);
        for (int c = 0; c < m_title.size(); ++c) row->add(new HVMarkupTableCell());
        m_rows.add(row);
    }
}

// The cell keeps the runs it holds; the new text comes after them.
void HVMarkupTable::put_text(HVMarkupTableCell& cell, const std::string& text) {
    // A temporary paragraph supplies the current base style and zero levels, so these replace
    // whatever the cell's paragraph had, its link included.
    const HVMarkupParagraph source(text, 0, 0);
    HVMarkupParagraph& target = cell.m_paragraph;
    target.copy_style(source);
    target.m_headerLevel = source.m_headerLevel;
    target.m_indentLevel = source.m_indentLevel;
    // The temporary owns its run and goes away at the end of this method, so the cell needs a
    // clone. Setting "a" and then "b" leaves two runs that read "ab".
    target.add_element(source.element(0)->clone());
}
