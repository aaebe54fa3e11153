// A grid of text cells with headers and row and column hooks: sizing, cells, sorting,
// column removal and the CSV file.
#include "LibGui/base/data/hvtable.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibGui/base/data/csventry.h"
#include "LibGui/base/data/hvdatahandler.h"

#include <algorithm>
#include <iterator>
#include <ostream>

namespace {

// The handler of every place that holds none.
HVDataHandler& plain_handler() {
    static HVDataHandler plain;
    return plain;
}

HVDataHandler& handler_or_plain(const std::unique_ptr<HVDataHandler>& handler) {
    return handler != nullptr ? *handler : plain_handler();
}

// The entries cut from the end, or copies of the blank appended one by one:
// a table grows by a row at a time, and a resize of the vector copies the
// blank twice for each.
void append_or_cut(std::vector<HVTableEntry>& entries, size_t count, const HVTableEntry& blank) {
    if (entries.size() > count) entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(count), entries.end());
    while (entries.size() < count) entries.push_back(blank);
}

// Headers and their handlers grow and shrink together; a new place takes
// the plain handler.
void resize_line(std::vector<HVTableEntry>& headers, std::vector<std::unique_ptr<HVDataHandler>>& handlers, int count,
                 const HVTableEntry& blank) {
    const int handlerCount = static_cast<int>(handlers.size()) + count - static_cast<int>(headers.size());
    append_or_cut(headers, static_cast<size_t>(count), blank);
    handlers.resize(static_cast<size_t>(std::max(handlerCount, 0)));
}

// The plain handler in every slot: a range handler's limits belong to the
// table that was filled with it.
void copy_handlers(std::vector<std::unique_ptr<HVDataHandler>>& to,
                   const std::vector<std::unique_ptr<HVDataHandler>>& from) {
    to.clear();
    to.resize(from.size());
}

// What an index outside the table answers once every column (or row) is
// gone; blanked on each use, so a caller's change does not stick.
HVTableEntry& outside_entry() {
    static HVTableEntry none = HVTableEntry::blank();
    none = HVTableEntry::blank();
    return none;
}

// The entry at the index, the first one outside, the fixed blank when none.
HVTableEntry& entry_or_first(std::vector<HVTableEntry>& entries, int index) {
    if (entries.empty()) return outside_entry();
    if (index < 0 || index >= static_cast<int>(entries.size())) return entries[0];
    return entries[static_cast<size_t>(index)];
}

// One row's place and sort key.
struct RowKey {
    size_t row;
    const std::string* key;
};

// Earlier rows first among equal keys: the later one is placed before the
// earlier only when its key is smaller.
int key_not_smaller(const RowKey* later, const RowKey* earlier) {
    return *later->key >= *earlier->key ? 1 : 0;
}

}  // namespace

HVTable::HVTable() : m_useColumnHeaders(true), m_useRowHeaders(true) {
    clear();
}

HVTable::HVTable(const HVTable& other) : HVTable() {
    *this = other;
}

HVTable::~HVTable() = default;

HVTable& HVTable::operator=(const HVTable& other) {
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
    const int formerColumns = column_count();
    const int formerRows = row_count();
    const HVTableEntry blank = HVTableEntry::blank();
    resize_line(m_columnHeader, m_columnHandler, columns, blank);
    resize_line(m_rowHeader, m_rowHandler, rows, blank);
    // Rows added or dropped at the end leave the rows before them in place.
    if (columns == formerColumns) {
        append_or_cut(m_cell, static_cast<size_t>(rows) * static_cast<size_t>(columns), blank);
        return;
    }
    std::vector<HVTableEntry> cells;
    cells.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    const int kept = std::min(columns, formerColumns);
    for (int row = 0; row < std::min(rows, formerRows); ++row) {
        const auto from = m_cell.begin() + static_cast<std::ptrdiff_t>(row) * formerColumns;
        cells.insert(cells.end(), std::make_move_iterator(from), std::make_move_iterator(from + kept));
        cells.resize(cells.size() + static_cast<size_t>(columns - kept), blank);
    }
    cells.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns), blank);
    m_cell.swap(cells);
}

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
    if (column < 0 || column >= column_count() || row < 0 || row >= row_count()) {
        if (column_count() == 0 || row_count() == 0) return outside_entry();
        return m_cell[0];
    }
    return m_cell[place(column, row)];
}

HVTableEntry& HVTable::column_header(int column) {
    return entry_or_first(m_columnHeader, column);
}

HVTableEntry& HVTable::row_header(int row) {
    return entry_or_first(m_rowHeader, row);
}

HVDataHandler* HVTable::row_handler(int row) {
    if (m_rowHandler.empty()) return &plain_handler();
    if (row < 0 || row >= static_cast<int>(m_rowHandler.size())) row = 0;
    return &handler_or_plain(m_rowHandler[static_cast<size_t>(row)]);
}

void HVTable::set_cell(const HVTableEntry& entry, int column, int row) {
    if (column < 0 || row < 0) return;
    if (column >= column_count()) resize(column + 1, row_count());
    if (row >= row_count()) resize(column_count(), row + 1);
    HVTableEntry& stored = m_cell[place(column, row)];
    stored = entry;
    // The plain handler does nothing: only the places holding one are asked.
    if (HVDataHandler* handler = m_columnHandler[static_cast<size_t>(column)].get()) handler->handle_entry(stored);
    if (HVDataHandler* handler = m_rowHandler[static_cast<size_t>(row)].get()) handler->handle_entry(stored);
}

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

void HVTable::set_row_handler(HVDataHandler* handler, int row) {
    // The handler is the table's from the call on, placed or not.
    if (row < 0) {
        delete handler;
        return;
    }
    if (row >= row_count()) resize(column_count(), row + 1);
    // Putting a handler back in its own place must not delete it.
    std::unique_ptr<HVDataHandler>& slot = m_rowHandler[static_cast<size_t>(row)];
    if (slot.get() != handler) slot.reset(handler);
}

void HVTable::swap_rows(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= row_count() || b >= row_count()) return;
    const auto first = m_cell.begin() + static_cast<std::ptrdiff_t>(place(0, a));
    std::swap_ranges(first, first + column_count(), m_cell.begin() + static_cast<std::ptrdiff_t>(place(0, b)));
    std::swap(m_rowHeader[static_cast<size_t>(a)], m_rowHeader[static_cast<size_t>(b)]);
}

void HVTable::sort_rows(int column) {
    if (column < -1 || column >= column_count() || row_count() < 2) return;
    const size_t rows = m_rowHeader.size();
    std::vector<RowKey> keys(rows);
    HVPtrArray<RowKey> order(false);
    order.reserve(static_cast<int>(rows));
    for (size_t row = 0; row < rows; ++row) {
        keys[row].row = row;
        keys[row].key = column < 0 ? &m_rowHeader[row].m_text : &m_cell[place(column, static_cast<int>(row))].m_text;
        order.add(&keys[row]);
    }
    // A stable sort gives the order that adjacent swaps of smaller keys would.
    order.sort(key_not_smaller, 0, -1);
    std::vector<HVTableEntry> cells;
    std::vector<HVTableEntry> headers;
    cells.reserve(m_cell.size());
    headers.reserve(rows);
    for (int i = 0; i < order.size(); ++i) {
        const size_t from = order.at(i)->row;
        const auto line = m_cell.begin() + static_cast<std::ptrdiff_t>(place(0, static_cast<int>(from)));
        cells.insert(cells.end(), std::make_move_iterator(line), std::make_move_iterator(line + column_count()));
        headers.push_back(std::move(m_rowHeader[from]));
    }
    m_cell.swap(cells);
    m_rowHeader.swap(headers);
}

void HVTable::remove_column(int column) {
    if (column < 0 || column >= column_count()) return;
    // Every row's other cells close up, in one pass.
    const size_t columns = m_columnHeader.size();
    size_t to = 0;
    for (size_t from = 0; from < m_cell.size(); ++from) {
        if (from % columns == static_cast<size_t>(column)) continue;
        // An entry moved onto itself would lose its text.
        if (to != from) m_cell[to] = std::move(m_cell[from]);
        ++to;
    }
    m_cell.erase(m_cell.begin() + static_cast<std::ptrdiff_t>(to), m_cell.end());
    m_columnHeader.erase(m_columnHeader.begin() + column);
    if (column < static_cast<int>(m_columnHandler.size())) m_columnHandler.erase(m_columnHandler.begin() + column);
}

int HVTable::write_csv(const std::string& path) const {
    std::string text;
    if (m_useColumnHeaders) {
        if (m_useRowHeaders) text += ',';
        for (const HVTableEntry& header : m_columnHeader) write_csv_entry(text, header.m_text);
        text += '\n';
    }
    for (int row = 0; row < row_count(); ++row) {
        if (m_useRowHeaders) write_csv_entry(text, m_rowHeader[static_cast<size_t>(row)].m_text);
        for (int column = 0; column < column_count(); ++column)
            write_csv_entry(text, m_cell[place(column, row)].m_text);
        text += '\n';
    }
    // The new file takes the old one's place only once it is whole on disk;
    // the save file's own report beneath names the system's reason.
    HVSaveFile file(path);
    if (is_error(file.open()))
        return report_user_error(HVErrC_FileCreate, HV_LOCATION, "Could not create the file %s", path.c_str());
    file.write(text);
    if (is_error(file.commit()))
        return report_user_error(HVErrC_FileWrite, HV_LOCATION, "Could not write the file %s", path.c_str());
    return HVErrC_ok;
}

std::ostream& HVTable::dump(std::ostream& out, int indent) const {
    HVDump dump("HVTable", &out, indent);
    for (size_t i = 0; i < m_columnHeader.size(); ++i)
        dump.add("m_columnHeader", dump_of(m_columnHeader[i]), static_cast<int>(i));
    for (size_t i = 0; i < m_columnHandler.size(); ++i)
        dump.add("m_columnHandler", dump_of(handler_or_plain(m_columnHandler[i])), static_cast<int>(i));
    dump.add("m_useColumnHeaders", dump_text(m_useColumnHeaders));
    for (size_t i = 0; i < m_rowHeader.size(); ++i)
        dump.add("m_rowHeader", dump_of(m_rowHeader[i]), static_cast<int>(i));
    for (size_t i = 0; i < m_rowHandler.size(); ++i)
        dump.add("m_rowHandler", dump_of(handler_or_plain(m_rowHandler[i])), static_cast<int>(i));
    dump.add("m_useRowHeaders", dump_text(m_useRowHeaders));
    for (size_t i = 0; i < m_cell.size(); ++i)
        dump.add("row", dump_of(m_cell[i]), static_cast<int>(i % m_columnHeader.size()));
    return out;
}
