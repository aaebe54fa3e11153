#include "LibGui/base/hvtable.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/textstr/csvtext.h"
#include "LibGui/base/hvdatahandler.h"

#include <algorithm>
#include <ostream>

namespace {

// Headers and their handlers grow and shrink together.
void resize_line(std::vector<HVTableEntry>& headers, HVPtrArray<HVDataHandler>& handlers, int count) {
    // The headers alone decide how many steps are made; the size test below allows for a handler
    // list that is already empty.
    while (static_cast<int>(headers.size()) > count) {
        headers.pop_back();
        if (handlers.size() > 0) handlers.remove_at(handlers.size() - 1);
    }
    while (static_cast<int>(headers.size()) < count) {
        headers.push_back(HVTableEntry::blank());
        handlers.add(new HVDataHandler());
    }
}

// A plain handler wherever the source has one.
void copy_handlers(HVPtrArray<HVDataHandler>& to, const HVPtrArray<HVDataHandler>& from) {
    // Nulls are copied as nulls, so that each handler keeps the index of its column or row.
    to.clear();
    for (int i = 0; i < from.size(); ++i) {
        if (from.at(i) != nullptr)
            to.add(new HVDataHandler());
        else
            to.add(nullptr);
    }
}

// What an index outside the table answers once every column is gone.
HVTableEntry& outside_entry() {
    // The caller gets a reference it may write to, so the shared entry is made blank again on each
    // call. A reference kept from an earlier call sees that too.
    static HVTableEntry none = HVTableEntry::blank();
    none = HVTableEntry::blank();
    return none;
}

// The comma follows each field, the last one included, so a line of two fields ends in a comma.
void append_field(std::string& line, const std::string& text) {
    std::string quoted;
    line += csv_quote(quoted, text);
    line += ',';
}

}  // namespace

HVTable::HVTable() : m_columnHandler(true), m_useColumnHeaders(true), m_rowHandler(true), m_useRowHeaders(true) {
    clear();
}

// Delegating first gives the assignment a complete 1 by 1 table to replace.
HVTable::HVTable(const HVTable& other) : HVTable() {
    *this = other;
}

HVTable::~HVTable() = default;

HVTable& HVTable::operator=(const HVTable& other) {
    // Without this test copy_handlers() would clear the very list it is about to read, and the
    // handlers would be lost.
    if (&other == this) return *this;
    m_columnHeader = other.m_columnHeader;
    copy_handlers(m_columnHandler, other.m_columnHandler);
    m_useColumnHeaders = other.m_useColumnHeaders;
    m_rowHeader = other.m_rowHeader;
    copy_handlers(m_rowHandler, other.m_rowHandler);
    m_useRowHeaders = other.m_useRowHeaders;
    m_cell = other.m_cell;
    return *this;
}

void HVTable::resize(int columns, int rows) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // This has to be asked before resize_line() changes the columns.
    const bool columnsChange = columns != column_count();
    resize_line(m_columnHeader, m_columnHandler, columns);
    resize_line(m_rowHeader, m_rowHandler, rows);
    const HVTableEntry blank = HVTableEntry::blank();
    // Rows added one at a time must not cost a pass over the rows before them.
    m_cell.resize(static_cast<size_t>(rows), std::vector<HVTableEntry>(static_cast<size_t>(columns), blank));
    // The resize above gives the full width only to rows it adds; those already there are brought
    // to it here. When only rows are added, this pass is skipped.
    if (columnsChange)
        for (std::vector<HVTableEntry>& line : m_cell) line.resize(static_cast<size_t>(columns), blank);
}

// The two header flags stay as they are; clear() sets them as well. Emptying comes before the
// resize because resize(1, 1) alone would keep the first cell, its headers and their handlers.
void HVTable::clear_contents() {
    m_columnHeader.clear();
    m_columnHandler.clear();
    m_rowHeader.clear();
    m_rowHandler.clear();
    m_cell.clear();
    resize(1, 1);
}

void HVTable::clear() {
    m_useColumnHeaders = true;
    m_useRowHeaders = true;
    clear_contents();
}

HVTableEntry& HVTable::cell(int column, int row) {
    // An index outside answers the first cell itself, not a copy. Only without columns is there no
    // such cell, and the shared blank entry takes its place.
    if (column < 0 || column >= column_count() || row < 0 || row >= row_count()) {
        if (column_count() == 0) return outside_entry();
        return m_cell[0][0];
    }
    return m_cell[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

HVTableEntry& HVTable::column_header(int column) {
    if (column < 0 || column >= column_count()) return column_count() == 0 ? outside_entry() : m_columnHeader[0];
    return m_columnHeader[static_cast<size_t>(column)];
}

HVTableEntry& HVTable::row_header(int row) {
    // No test for an empty list is needed: rows are never removed singly, and resize() keeps at
    // least one.
    if (row < 0 || row >= row_count()) return m_rowHeader[0];
    return m_rowHeader[static_cast<size_t>(row)];
}

void HVTable::set_cell(const HVTableEntry& entry, int column, int row) {
    if (column < 0 || row < 0) return;
    // Growth goes one direction at a time. Column 4, row 2 in a 1 by 1 table gives 5 columns by 1
    // row, then 5 by 3.
    if (column >= column_count()) resize(column + 1, row_count());
    if (row >= row_count()) resize(column_count(), row + 1);
    HVTableEntry& stored = m_cell[static_cast<size_t>(row)][static_cast<size_t>(column)];
    stored = entry;
    // The handlers get the stored entry, not the caller's, the column's before the row's. Either
    // may be null, as copy_handlers() allows.
    if (HVDataHandler* handler = m_columnHandler.at(column)) handler->handle_entry(stored);
    if (HVDataHandler* handler = m_rowHandler.at(row)) handler->handle_entry(stored);
}

// Unlike set_cell(), this passes the entry to no handler.
void HVTable::set_column_header(const HVTableEntry& entry, int column) {
    if (column < 0) return;
    if (column >= column_count()) resize(column + 1, row_count());
    m_columnHeader[static_cast<size_t>(column)] = entry;
}

void HVTable::set_row_header(const HVTableEntry& entry, int row) {
    if (row < 0) return;
    if (row >= row_count()) resize(column_count(), row + 1);
    m_rowHeader[static_cast<size_t>(row)] = entry;
}

// Header, handler and one cell of each row go together, so later columns move down by one: after
// removing column 1, the old column 2 answers to 1.
void HVTable::remove_column(int column) {
    if (column < 0 || column >= column_count()) return;
    m_columnHeader.erase(m_columnHeader.begin() + column);
    if (column < m_columnHandler.size()) m_columnHandler.remove_at(column);
    for (std::vector<HVTableEntry>& line : m_cell) line.erase(line.begin() + column);
}

int HVTable::write_csv(const std::string& path) const {
    std::string text;
    if (m_useColumnHeaders) {
        // An empty corner field keeps the column headers above their cells when each row starts
        // with its own header.
        if (m_useRowHeaders) text += ',';
        for (const HVTableEntry& header : m_columnHeader) append_field(text, header.m_text);
        text += '\n';
    }
    for (size_t row = 0; row < m_cell.size(); ++row) {
        if (m_useRowHeaders) append_field(text, m_rowHeader[row].m_text);
        for (const HVTableEntry& entry : m_cell[row]) append_field(text, entry.m_text);
        text += '\n';
    }
    // The whole text is built before the file is touched, so the file is written in a single call.
    if (is_error(HVSaveFile::write_file(path, text)))
        return report_user_error(HVErrC_FileCreate, HV_LOCATION, "Could not create the file %s", path.c_str());
    return HVErrC_ok;
}

std::ostream& HVTable::dump(std::ostream& out, int indent) const {
    HVDump dump("HVTable", &out, indent);
    for (size_t i = 0; i < m_columnHeader.size(); ++i)
        dump.add("m_columnHeader", dump_of(m_columnHeader[i]), static_cast<int>(i));
    for (int i = 0; i < m_columnHandler.size(); ++i)
        dump.add("m_columnHandler", m_columnHandler.at(i) ? dump_of(*m_columnHandler.at(i)) : "null", i);
    dump.add("m_useColumnHeaders", dump_text(m_useColumnHeaders));
    for (size_t i = 0; i < m_rowHeader.size(); ++i)
        dump.add("m_rowHeader", dump_of(m_rowHeader[i]), static_cast<int>(i));
    for (int i = 0; i < m_rowHandler.size(); ++i)
        dump.add("m_rowHandler", m_rowHandler.at(i) ? dump_of(*m_rowHandler.at(i)) : "null", i);
    dump.add("m_useRowHeaders", dump_text(m_useRowHeaders));
    // Rows carry no number of their own in the output; a new one shows by the column index
    // starting again at 0.
    for (const std::vector<HVTableEntry>& line : m_cell)
        for (size_t column = 0; column < line.size(); ++column)
            dump.add("row", dump_of(line[column]), static_cast<int>(column));
    return out;
}
