#ifndef HVDATETABLE_H
#define HVDATETABLE_H

#include "LibDate/date/hvdateslot.h"

#include <iosfwd>
#include <vector>

// A grid of numbers: one column per date range (ascending, not overlapping),
// one row per integer key. Values are filed under the column whose range holds
// their time; times, columns and rows out of range are quietly ignored.
class HVDateTable {
public:
    HVDateTable();
    HVDateTable(const HVDateTable& other) = default;
    HVDateTable& operator=(const HVDateTable& other) = default;
    virtual ~HVDateTable();
    virtual void dump(std::ostream& out, int indent = 0) const;

    // Columns and row keys; every cell becomes 0.0. Always HVErrC_ok.
    int set_layout(const std::vector<HVDateSlot>& columns, const std::vector<int>& keys);
    int column_count() const { return static_cast<int>(m_header.size()); }
    int row_count() const { return static_cast<int>(m_id.size()); }

    // Index of the column holding the time, -1 when none does.
    int column_of(const HVDate& time) const;
    // The column's range; both ends not set outside the columns.
    HVDateSlot column_slot(int column) const;
    int row_id(int row) const;
    double cell(int column, int row) const;
    void set_cell(int column, int row, double value);

    void set(const HVDate& time, int row, double value);
    void add(const HVDate& time, int row, double x);
    // Adds values[i] to row i of the time's column. Always HVErrC_ok.
    int add_to_column(const HVDate& time, const std::vector<double>& values);
    // The same by the column's index; a column out of range is ignored.
    void add_column_values(int column, const std::vector<double>& values);
    void set_by_id(const HVDate& time, int key, double value);
    // The column the setters file the time under: -1 for a time not set.
    int column_for_update(const HVDate& time) const;
    // -1 when no row has the key.
    int row_of_key(int key) const;

private:
    bool in_range(int column, int row) const;

    std::vector<HVDateSlot> m_header;
    std::vector<int> m_id;
    std::vector<std::vector<double>> m_row;
    // Row of the last key found by set_by_id; cleared with the layout.
    mutable int m_lastKey;
    mutable int m_lastRow;
};

#endif
