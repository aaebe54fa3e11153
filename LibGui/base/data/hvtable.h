#ifndef HVTABLE_H
#define HVTABLE_H

#include "LibGui/base/data/hvtableentry.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class HVDataHandler;

// A grid of text cells with a row of column headers and a column of row
// headers, counted from 0. Each column and each row has a data handler that
// sees every cell stored into it. The table always keeps at least one column
// and one row, except that removing columns may leave none.
class HVTable {
public:
    HVTable();
    HVTable(const HVTable& other);
    virtual ~HVTable();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    // Negative indexes do nothing; the table grows to hold the cell, which is
    // then handed to its column's handler and then to its row's.
    virtual void set_cell(const HVTableEntry& entry, int column, int row);

    // Headers, handlers and cells are copied; every handler slot gets a plain
    // handler.
    HVTable& operator=(const HVTable& other);

    int column_count() const { return static_cast<int>(m_columnHeader.size()); }
    int row_count() const { return static_cast<int>(m_rowHeader.size()); }
    // Outside the table: the cell (0, 0), or the first header.
    HVTableEntry& cell(int column, int row);
    HVTableEntry& column_header(int column);
    HVTableEntry& row_header(int row);
    HVDataHandler* row_handler(int row);
    bool use_row_headers() const { return m_useRowHeaders; }
    void set_use_row_headers(bool use) { m_useRowHeaders = use; }

    // Grow the table when needed; a negative index does nothing.
    void set_column_header(const HVTableEntry& entry, int column);
    void set_row_header(const HVTableEntry& entry, int row);
    // The table takes the handler (deleting it at once for a negative row)
    // and deletes the one it replaces; a null handler stands for a plain one.
    void set_row_handler(HVDataHandler* handler, int row);
    // Outside the table does nothing.
    void remove_column(int column);
    // Ascending by the byte order of the column's texts (-1: the row
    // headers'); equal texts keep their order. Handlers stay with their rows'
    // places.
    void sort_rows(int column);
    // Cells and row headers change places; the handlers stay.
    void swap_rows(int a, int b);
    // Counts below 1 are taken as 1; new places get blank entries.
    void resize(int columns, int rows);
    // Back to one blank column and row; clear also turns both header flags on.
    void clear_contents();
    void clear();

    // The table as comma-separated lines: the column headers first when used,
    // each line's row header first when used; every field quoted and followed
    // by a comma.
    int write_csv(const std::string& path) const;

private:
    // A place whose handler is the plain one holds none: the plain handler
    // does nothing, and one object answers for every such place.
    using HandlerLine = std::vector<std::unique_ptr<HVDataHandler>>;

    std::vector<HVTableEntry> m_columnHeader;
    HandlerLine m_columnHandler;
    bool m_useColumnHeaders;
    std::vector<HVTableEntry> m_rowHeader;
    HandlerLine m_rowHandler;
    bool m_useRowHeaders;
    // Row after row, each of column_count() entries: a row added costs no
    // line of its own.
    std::vector<HVTableEntry> m_cell;

    size_t place(int column, int row) const {
        return static_cast<size_t>(row) * m_columnHeader.size() + static_cast<size_t>(column);
    }
};

#endif
