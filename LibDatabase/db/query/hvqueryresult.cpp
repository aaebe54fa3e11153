// The table a query run fills: columns and rows with their records, totals, groups and sorting.
#include "LibDatabase/db/query/hvqueryresult.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryid.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvlocale.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <utility>

namespace {

// Every entry a result makes is opaque white, without a unit.
HVTableEntry result_entry(const std::string& text, int row) {
    // The first part of the entry's id is its row number, the form renumber_rows also writes;
    // headers of columns pass -1.
    return HVTableEntry(text, HVId(row, -1, -1), HVColour(100, 100, 100, 100), -1);
}

std::string format_number(double value, const std::string& numberFormat) {
    return HVLocale::instance()->format_number(value, numberFormat);
}

bool begins_with(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares unequal, and an empty prefix matches every text.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A byte of 128 or more is part of a UTF-8 letter: a prefix never ends inside one.
bool ends_group_prefix(char c) {
    // The cast comes first because isalpha and isdigit are undefined for negative values, which a
    // plain char can hold.
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 128 && !std::isalpha(byte) && !std::isdigit(byte);
}

}  // namespace

HVQueryResult::HVQueryResult() : m_field(true), m_id(true) {}

HVQueryResult::~HVQueryResult() = default;

HVQueryResult& HVQueryResult::copy_from(const HVQueryResult& source) {
    if (&source == this) return *this;
    HVTable::operator=(source);
    m_field = source.m_field;
    m_id = source.m_id;
    m_prompt = source.m_prompt;
    return *this;
}

// Unlike reset, this leaves m_prompt alone, so the prompts outlive the emptied rows and columns.
void HVQueryResult::clear() {
    m_field.clear();
    m_id.clear();
    clear_contents();
}

void HVQueryResult::reset(bool clearTable) {
    // Without clearTable the old cells stay while the field and id lists are emptied, so the lists
    // no longer describe the table until it is filled again.
    if (clearTable) HVTable::clear();
    m_field.clear();
    m_id.clear();
    m_prompt.clear();
}

int HVQueryResult::add_column(const HVQueryField& field) {
    if (!field.has_division()) {
        m_field.add(new HVQueryField(field));
        return HVErrC_ok;
    }
    // A divided field of another type adds no column and is still reported as a success.
    if (field.field_type() != 2) return HVErrC_ok;
    std::vector<HVDateSlot> periods;
    field.range_periods(periods);
    const std::string objects = field.object_text();
    const std::string qualifiers = field.qualifier_text();
    // The field's title serves as a date format applied to the end of each period. A range of
    // three months thus gives three columns, each titled from the last day of its month.
    for (const HVDateSlot& period : periods)
        m_field.add(new HVQueryField(period.m_end.format(field.title()), objects, field.field(), qualifiers, period));
    return HVErrC_ok;
}

void HVQueryResult::add_row_ids(HVQueryId* ids) {
    // The position in m_id is the row number, so lists must be added in the same order as the
    // table's rows.
    m_id.add(ids);
}

void HVQueryResult::finish_layout() {
    // Run this once for each filled table: with row headers in use, each call takes away another
    // field and another column. The field goes together with its column so that m_field and the
    // table keep the same column numbers.
    if (use_row_headers()) {
        if (m_field.size() > 0) m_field.remove_at(0);
        // The first column's cells become the row headers: taken over, as the
        // column goes. Without a column each header is the table's outside entry.
        const bool hasColumn = column_count() > 0;
        for (int row = 0; row < row_count(); ++row) {
            if (hasColumn)
                std::swap(row_header(row), cell(0, row));
            else
                set_row_header(cell(0, row), row);
        }
        remove_column(0);
    }
    // Column headers are set after the removal, when index i of m_field and of the table mean the
    // same column.
    for (int column = 0; column < m_field.size(); ++column)
        set_column_header(result_entry(m_field.at(column)->title(), -1), column);
    renumber_rows();
}

void HVQueryResult::renumber_rows() {
    for (int row = 0; row < row_count(); ++row) {
        row_header(row).set_id(HVId(row, -1, -1));
        for (int column = 0; column < column_count(); ++column) cell(column, row).set_id(HVId(row, -1, -1));
    }
}

HVQueryField* HVQueryResult::column_field(int column) const {
    if (column < 0 || column >= m_field.size()) return nullptr;
    return m_field.at(column);
}

HVQueryId* HVQueryResult::row_ids(int row) const {
    if (row < 0 || row >= m_id.size()) return nullptr;
    return m_id.at(row);
}

double HVQueryResult::cell_value(int column, int row) {
    // Numbers live in the cells as text, so a sum works with what is shown: a value written as
    // 0.33 counts as 0.33, whatever it was before formatting.
    return HVLocale::instance()->parse_real(cell(column, row).m_text);
}

void HVQueryResult::set_result_cell(const std::string& text, int column, int row) {
    set_cell(result_entry(text, row), column, row);
}

int HVQueryResult::add_total_row(const std::vector<std::string>& labels, const std::string& numberFormat,
                                 int noSums, bool add, int rowId) {
    if (!add) return HVErrC_ok;
    const int row = row_count();
    std::vector<std::string> left(labels);
    // With row headers the first label moves into the header and the others shift left: {"Total",
    // "x"} puts "Total" in the header and "x" in column 0.
    if (use_row_headers() && !left.empty()) {
        set_row_header(result_entry(left.front(), row), row);
        left.erase(left.begin());
    }
    for (int column = 0; column < m_field.size(); ++column) {
        std::string text;
        // A label blocks the sum in its column even when the label is empty. Columns past the
        // labels are summed, or left blank if noSums is not 0.
        if (column < static_cast<int>(left.size())) {
            text = left[static_cast<size_t>(column)];
        } else if (noSums == 0) {
            double sum = 0;
            // The new row's ids are added after this loop, so the row does not count itself. Every
            // row already listed is counted, so group rows added before the total would go into it
            // a second time.
            for (int j = 0; j < row_id_count(); ++j) sum += cell_value(column, j);
            text = format_number(sum, numberFormat);
        }
        set_result_cell(text, column, row);
    }
    HVQueryId* ids = new HVQueryId();
    // The id marks the row as a total; sort_rows_keeping_last can recognise it later through
    // first_row_id.
    ids->add(HVId(rowId, -1, -1));
    add_row_ids(ids);
    return HVErrC_ok;
}

int HVQueryResult::summarise(int mode, int firstColumn, const std::string& numberFormat) {
    // Modes other than 0 and 1 change nothing and return success.
    if (mode == 0) {
        cumulate(firstColumn, numberFormat);
    } else if (mode == 1) {
        // The prefixes are collected before the first group row exists, so that group rows do not
        // count as labels themselves.
        std::vector<std::string> groups = group_prefixes();
        // Sorting puts a shorter prefix before the longer ones that begin with it. With labels in
        // the row headers, an earlier group row such as "A-" therefore does not match a later
        // prefix "A-1-" and is not summed again.
        std::sort(groups.begin(), groups.end());
        // The first group gets the id -10, the second -20 and so on, in sorted order.
        for (size_t k = 0; k < groups.size(); ++k)
            add_group_row(groups[k], -10 * static_cast<int>(k + 1), firstColumn, numberFormat);
    }
    return HVErrC_ok;
}

void HVQueryResult::cumulate(int firstColumn, const std::string& numberFormat) {
    // Columns must go from left to right, as the one before already holds its running total: 1, 2,
    // 3 becomes 1, 3, 6. The first column keeps its values.
    for (int column = firstColumn + 1; column < m_field.size(); ++column)
        for (int row = 0; row < row_id_count(); ++row)
            cell(column, row).set_text(format_number(cell_value(column - 1, row) + cell_value(column, row),
                                                     numberFormat));
}

std::string HVQueryResult::row_label(int row) {
    // With row headers the label is found there only after finish_layout has moved the first
    // column over.
    return use_row_headers() ? row_header(row).m_text : cell(0, row).m_text;
}

// A prefix ending at a character other than a letter or digit is a group when
// at least two labels begin with it and, within one label, more or fewer
// labels than at its shorter group prefix do.
std::vector<std::string> HVQueryResult::group_prefixes() {
    std::vector<std::string> labels;
    for (int row = 0; row < row_id_count(); ++row) labels.push_back(row_label(row));
    std::vector<std::string> groups;
    for (const std::string& label : labels) {
        // Starts again for each label, as the comparison is with the shorter prefix of the same
        // label.
        int remembered = 0;
        for (size_t end = 1; end <= label.size(); ++end) {
            if (!ends_group_prefix(label[end - 1])) continue;
            const std::string prefix = label.substr(0, end);
            const int count = static_cast<int>(
                std::count_if(labels.begin(), labels.end(), [&](const std::string& l) { return begins_with(l, prefix); }));
            if (count < 2) continue;
            // Labels "A-1-x", "A-1-y" and "A-2" give "A-" (3 labels) and "A-1-" (2). Without "A-2"
            // both prefixes would count 2, and "A-1-" would be left out because it gathers the
            // same rows.
            if (count != remembered && std::find(groups.begin(), groups.end(), prefix) == groups.end())
                groups.push_back(prefix);
            // Updated also when another label has already supplied the prefix, or the next longer
            // one would be compared with a wrong count.
            remembered = count;
        }
    }
    return groups;
}

void HVQueryResult::add_group_row(const std::string& prefix, int groupId, int firstColumn,
                                  const std::string& numberFormat) {
    const int row = row_count();
    HVQueryId* ids = new HVQueryId();
    ids->add(HVId(groupId, -1, -1));
    // The ids go in before the cells, which is why the sum below stops one short of row_id_count:
    // the last entry is this row.
    add_row_ids(ids);
    set_row_header(result_entry(prefix, -1), row);
    for (int column = 0; column < firstColumn; ++column) set_result_cell(prefix, column, row);
    // A negative firstColumn sums from column 0 on and writes the prefix into no cell, only into
    // the row header.
    for (int column = std::max(firstColumn, 0); column < m_field.size(); ++column) {
        double sum = 0;
        for (int j = 0; j < row_id_count() - 1; ++j)
            if (begins_with(row_label(j), prefix)) sum += cell_value(column, j);
        set_result_cell(format_number(sum, numberFormat), column, row);
    }
}

int HVQueryResult::first_row_id(int row) const {
    const HVQueryId* ids = row_ids(row);
    // A row without ids gives -1, the same as an id that is itself -1.
    return ids != nullptr && ids->count() > 0 ? ids->id_at(0).m_id : -1;
}

void HVQueryResult::sort_rows_keeping_last(int column, int lastId) {
    // Column -1 means the row headers. A column outside the table leaves the order as it is.
    if (column < -1 || column >= column_count()) return;
    // Cells and id lists have to move together, so just the rows present in both take part; rows
    // beyond them stay where they are.
    const int rows = std::min(row_count(), row_id_count());
    std::vector<int> order(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) order[static_cast<size_t>(row)] = row;
    auto key = [&](int row) -> const std::string& { return column < 0 ? row_header(row).m_text : cell(column, row).m_text; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const bool aLast = first_row_id(a) == lastId;
        const bool bLast = first_row_id(b) == lastId;
        // When exactly one of the two is the kept row, a goes first if b is that row. Several rows
        // with lastId gather at the end, sorted among themselves.
        if (aLast != bLast) return bLast;
        // Unsigned bytes, as the table sorts.
        return key(a).compare(key(b)) < 0;
    });
    move_rows(order);
}

// order[i] is the row that goes to place i; table rows and id lists move together.
void HVQueryResult::move_rows(const std::vector<int>& order) {
    // order must hold each number from 0 to its size less one exactly once; a repeated one would
    // put the same id list in two places.
    const size_t rows = order.size();
    std::vector<int> placeOf(rows);
    std::vector<int> rowAt(rows);
    // The two arrays are each other's inverse: placeOf tells where an original row stands now,
    // rowAt which original row stands at a place. Each swap must update both.
    for (size_t i = 0; i < rows; ++i) placeOf[i] = rowAt[i] = static_cast<int>(i);
    std::vector<HVQueryId*> ids;
    // Taking from the front empties that part of m_id without losing the pointers, which wait in
    // ids in their old order.
    for (size_t i = 0; i < rows; ++i) ids.push_back(m_id.take_at(0));
    for (size_t i = 0; i < rows; ++i) {
        // For order {2, 0, 1}, the first pass swaps places 0 and 2, so original row 0 now stands
        // at 2. The second pass finds it there through placeOf and swaps 1 and 2, and the third
        // has nothing to do.
        const int wanted = order[i];
        const int from = placeOf[static_cast<size_t>(wanted)];
        if (from == static_cast<int>(i)) continue;
        swap_rows(static_cast<int>(i), from);
        const int displaced = rowAt[i];
        rowAt[static_cast<size_t>(from)] = displaced;
        placeOf[static_cast<size_t>(displaced)] = from;
        rowAt[i] = wanted;
        placeOf[static_cast<size_t>(wanted)] = static_cast<int>(i);
    }
    // Inserting at 0, 1, 2 and so on puts the lists back in the new order, ahead of any that were
    // not taken out.
    for (size_t i = 0; i < rows; ++i) m_id.insert_at(static_cast<int>(i), ids[static_cast<size_t>(order[i])]);
}

std::ostream& HVQueryResult::dump(std::ostream& out, int indent) const {
    {
        HVDump dump("HVQueryResult", &out, indent);
        // Both lists are checked for null entries, so a result can be dumped even when an entry
        // has no object.
        for (int i = 0; i < m_field.size(); ++i)
            dump.add("m_field", m_field.at(i) ? dump_of(*m_field.at(i)) : "null", i);
        for (int i = 0; i < m_id.size(); ++i) dump.add("m_id", m_id.at(i) ? dump_of(*m_id.at(i)) : "null", i);
        for (size_t i = 0; i < m_prompt.size(); ++i) dump.add("m_prompt", m_prompt[i], static_cast<int>(i));
        dump.write_line("Base Class");
    }
    return HVTable::dump(out, indent + 1);
}
