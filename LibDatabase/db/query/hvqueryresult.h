#ifndef HVQUERYRESULT_H
#define HVQUERYRESULT_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibGui/base/data/hvtable.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVQueryField;
class HVQueryId;

// The table a query run fills: one column per output field (or per period of
// a date-range field), one row per combination of records that passed every
// condition. Beside the cells it keeps each column's field and each row's
// record ids, so that a selection leads back to records. The first number of
// every cell's id is its row, the index into the row ids.
class HVQueryResult : public HVTable {
public:
    HVQueryResult();
    ~HVQueryResult() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    HVQueryResult& copy_from(const HVQueryResult& source);
    // For a new run: fields, ids and cells go, the header flags stay.
    void clear();
    void reset(bool clearTable);

    int add_column(const HVQueryField& field);
    void add_row_ids(HVQueryId* ids);
    // The first field becomes the row labels (with row headers), the fields'
    // titles the column headers, and every entry gets its row as id.
    void finish_layout();
    void renumber_rows();

    HVQueryField* column_field(int column) const;
    int column_field_count() const { return m_field.size(); }
    HVQueryId* row_ids(int row) const;
    int row_id_count() const { return m_id.size(); }

    // A row of labels and, unless noSums, the column sums below the rows.
    int add_total_row(const std::vector<std::string>& labels, const std::string& numberFormat, int noSums,
                      bool add, int rowId);
    // Mode 0: running totals from left to right after firstColumn. Mode 1: a
    // total row for every group of row labels sharing a prefix that ends at a
    // character other than a letter or digit.
    int summarise(int mode, int firstColumn, const std::string& numberFormat);
    // The rows in the table's sort order by the column (-1: the row headers),
    // each keeping its ids; the rows whose first id is lastId (a totals row)
    // follow all others.
    void sort_rows_keeping_last(int column, int lastId);
    // The first record id of the row, -1 when it has none.
    int first_row_id(int row) const;

    HVQueryResult(const HVQueryResult&) = delete;
    HVQueryResult& operator=(const HVQueryResult&) = delete;

private:
    double cell_value(int column, int row);
    std::string row_label(int row);
    std::vector<std::string> group_prefixes();
    void add_group_row(const std::string& prefix, int groupId, int firstColumn, const std::string& numberFormat);
    void cumulate(int firstColumn, const std::string& numberFormat);
    void set_result_cell(const std::string& text, int column, int row);
    void move_rows(const std::vector<int>& order);

    HVPtrArray<HVQueryField> m_field;
    HVPtrArray<HVQueryId> m_id;
    std::vector<std::string> m_prompt;
};

#endif
