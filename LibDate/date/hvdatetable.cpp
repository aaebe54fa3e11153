// A grid of numbers by date range and integer key, filled by the time of each value.
#include "LibDate/date/hvdatetable.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/formattext.h"
#include "LibDate/date/hvduration.h"

#include <cmath>
#include <ostream>

namespace {
// Stores or adds up values in a grid where a time picks the column and an index or key picks the
// row. set_layout() has to come first, since a new table has no columns or rows to file under. The
// time-based setters go through column_for_update() to column_of(), which searches the ascending
// ranges, and a miss travels on as -1 until a range check drops it. row_of_key() finds rows in a
// similar way and remembers its last hit.
const char* const kDumpPattern = "%d/%b/%Y %H:%M:%S";
}

HVDateTable::HVDateTable() : m_lastKey(0), m_lastRow(-1) {}

HVDateTable::~HVDateTable() = default;

void HVDateTable::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDateTable", &out, indent);
    for (int c = 0; c < column_count(); ++c)
        dump.add("m_header", m_header[c].m_start.format(kDumpPattern) + " " + m_header[c].m_end.format(kDumpPattern), c);
    for (int r = 0; r < row_count(); ++r) dump.add("m_id", std::to_string(m_id[r]), r);
    for (int r = 0; r < row_count(); ++r) {
        std::string values;
        for (size_t c = 0; c < m_row[r].size(); ++c) {
            std::string value;
            values += (c ? ", " : "") + format_text(value, "%g", m_row[r][c]);
        }
        dump.add("m_row", values, r);
    }
}

int HVDateTable::set_layout(const std::vector<HVDateSlot>& columns, const std::vector<int>& keys) {
    m_header = columns;
    m_id = keys;
    m_row.assign(keys.size(), std::vector<double>(columns.size(), 0.0));
    // The remembered row belongs to the old keys, so it is forgotten and the next lookup searches
    // afresh.
    m_lastRow = -1;
    return HVErrC_ok;
}

// Interpolates the column from the times of the candidates' ends instead of
// walking them; each round narrows the candidates.
int HVDateTable::column_of(const HVDate& time) const {
    if (m_header.empty()) return -1;
    // Checks just the first start and the last end, which is enough only while the columns ascend.
    if (time < m_header.front().m_start || time > m_header.back().m_end) return -1;
    int lo = 0;
    int hi = column_count() - 1;
    while (lo <= hi) {
        const HVDate& first = m_header[lo].m_start;
        const double total = m_header[hi].m_end.duration_since(first).to_days();
        const double offset = time.duration_since(first).to_days();
        int guess = lo;
        if (total > 0) {
            // Four equal columns spanning 40 days and an offset of 25 give 25 / 40 * 4 = 2.5, so
            // column 2. An offset of the full 40 gives 4, one past the last, and is pulled back to
            // 3.
            double place = lo + std::trunc(offset / total * (hi - lo + 1));
            guess = place < lo ? lo : place > hi ? hi : static_cast<int>(place);
        }
        const HVDateSlot& column = m_header[guess];
        if (column.m_start <= time && time <= column.m_end) return guess;
        // The guessed column is dropped too, so the loop must end; a time in a gap between columns
        // leaves lo above hi and gives -1.
        if (time < column.m_start)
            hi = guess - 1;
        else
            lo = guess + 1;
    }
    return -1;
}

HVDateSlot HVDateTable::column_slot(int column) const {
    if (column < 0 || column >= column_count()) return HVDateSlot();
    return m_header[column];
}

int HVDateTable::row_id(int row) const {
    return row >= 0 && row < row_count() ? m_id[row] : -1;
}

bool HVDateTable::in_range(int column, int row) const {
    return column >= 0 && column < column_count() && row >= 0 && row < row_count();
}

double HVDateTable::cell(int column, int row) const {
    return in_range(column, row) ? m_row[row][column] : 0.0;
}

void HVDateTable::set_cell(int column, int row, double value) {
    if (in_range(column, row)) m_row[row][column] = value;
}

int HVDateTable::column_for_update(const HVDate& time) const {
    return time.is_valid() ? column_of(time) : -1;
}

void HVDateTable::set(const HVDate& time, int row, double value) {
    set_cell(column_for_update(time), row, value);
}

void HVDateTable::add(const HVDate& time, int row, double x) {
    const int column = column_for_update(time);
    // A time outside the columns arrives here as -1 and fails this check.
    if (in_range(column, row)) m_row[row][column] += x;
}

// Rows beyond the values given are left alone.
int HVDateTable::add_to_column(const HVDate& time, const std::vector<double>& values) {
    add_column_values(column_for_update(time), values);
    return HVErrC_ok;
}

void HVDateTable::add_column_values(int column, const std::vector<double>& values) {
    if (column < 0 || column >= column_count()) return;
    for (int row = 0; row < row_count() && row < static_cast<int>(values.size()); ++row)
        m_row[row][column] += values[row];
}

int HVDateTable::row_of_key(int key) const {
    if (m_lastRow >= 0 && m_lastRow < row_count() && m_lastKey == key && m_id[m_lastRow] == key)
        return m_lastRow;
    // When rows share a key the first one is found. A miss leaves the remembered row as it was.
    for (int row = 0; row < row_count(); ++row) {
        if (m_id[row] != key) continue;
        m_lastKey = key;
        m_lastRow = row;
        return row;
    }
    return -1;
}

void HVDateTable::set_by_id(const HVDate& time, int key, double value) {
    const int column = column_for_update(time);
    if (column < 0) return;
    // An unknown key gives row -1, which set_cell() ignores.
    set_cell(column, row_of_key(key), value);
}
