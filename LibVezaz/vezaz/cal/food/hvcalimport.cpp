// The calorie manager's import of foods or exercises from a CSV file.
#include "LibVezaz/vezaz/cal/food/hvcalimport.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/csvtext.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/hvnumberformat.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/food/hvservingkeyset.h"

#include <fstream>
#include <utility>

namespace {

// Category, name, serving name, serving size and serving units come first.
const int kFixedColumns = 5;

using ServingKey = HVServingKeySet::Key;

// The order must follow the fields of the key, and import_csv fills its key in the same order;
// swapping two texts would still compile but find no duplicates.
ServingKey key_of(const HVDInput& input) {
    return {input.name(), input.category(), input.serving_name(), input.serving_units(), input.serving_size()};
}

// Works on a copy because tidy_whitespace changes its argument in place.
std::string tidied(const std::string& text) {
    std::string result = text;
    tidy_whitespace(result, true, true, true, true);
    return result;
}

// Ignores case and gives the first match in list order, or null when no value has the name.
const HVDCalValue* value_named(const HVCalData& data, const std::string& name) {
    for (int v = 0; v < data.m_value.size(); ++v) {
        const HVDCalValue* entry = data.m_value.at(v);
        if (entry != nullptr && equal_ignore_case(entry->name(), name)) return entry;
    }
    return nullptr;
}

}  // namespace

// The data is taken by reference here, so the manager must already have it, and both must outlive
// this object.
HVCalImport::HVCalImport(HVCalMgr& manager) : m_manager(manager), m_data(*manager.cal_data()) {}

std::ostream& HVCalImport::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalImport", &out, indent);
    return *d.stream();
}

// Adds exactly one entry on success, even for a column that is not used. import_csv relies on
// this, as it finds the cell of an entry by its position.
int HVCalImport::read_target_column(const std::string& heading, std::vector<TargetColumn>& targets) const {
    // "Protein, g" gives the value "Protein" and the unit "g"; "Protein" alone leaves the unit
    // empty. Pieces after the second are ignored.
    const std::vector<std::string> pieces = split_text(heading, ',');
    const std::string valueName = pieces.empty() ? std::string() : tidied(pieces[0]);
    const std::string unitName = pieces.size() > 1 ? tidied(pieces[1]) : std::string();
    // A cell left empty (after a trailing ",") keeps the columns aligned.
    if (valueName.empty()) {
        targets.push_back({-1, HVUnits::to_base_conversion(-1)});
        return HVErrC_ok;
    }
    const HVDCalValue* value = value_named(m_data, valueName);
    if (value == nullptr)
        return report_user_error(HVErrC_InvalidValue, HV_LOCATION, "Unknown target value \"%s\"", valueName.c_str());
    // A known value may have no target. That is no error: the column gets -1 and its cells are
    // passed over.
    const HVDCalTarget* target = m_manager.target_for_value(value->id());
    // The target's own unit is the default, and a unit named in the heading takes its place.
    int unit = target != nullptr ? target->units() : -1;
    if (!unitName.empty()) {
        unit = HVUnits::unit_from_name(unitName);
        if (unit < 0)
            return report_user_error(HVErrC_InvalidValue, HV_LOCATION, "Unknown unit value %s", unitName.c_str());
    }
    // Adding inputs changes no target: whether it is held is asked once.
    const bool held = target != nullptr && m_manager.find_target(target->id()) != nullptr;
    targets.push_back({held ? target->id() : -1, HVUnits::to_base_conversion(unit)});
    return HVErrC_ok;
}

int HVCalImport::import_csv(const std::string& fileName, bool food, const HVNumberFormat& format) {
    // Binary mode turns off the translation of line ends, so the CSV reader gets the bytes as they
    // are in the file.
    std::ifstream in(fileName, std::ios::binary);
    if (!in.is_open())
        return report_user_error(HVErrC_FileOpen, HV_LOCATION, "Could not open the file %s", fileName.c_str());
    std::vector<std::string> header;
    read_csv_record(header, in);
    if (header.empty())
        return report_user_error(HVErrC_InvalidValue, HV_LOCATION,
                                 "The first line of %s should contain the target names.", fileName.c_str());
    const int columns = static_cast<int>(header.size());
    // Six columns are the least that passes: the five fixed ones and one target.
    if (columns <= kFixedColumns)
        return report_user_error(HVErrC_InvalidValue, HV_LOCATION,
                                 "The CSV file has %d columns - Should have at least 5 (Category, Food Name, Serve "
                                 "Name, Serve Size, Serve Units, and one or more Targets)\n",
                                 columns);

    std::vector<TargetColumn> targets;
    // All headings are resolved before the first row is read, so an unknown value or unit ends the
    // import with nothing added.
    for (int i = kFixedColumns; i < columns; ++i) {
        const int status = read_target_column(header[i], targets);
        if (is_error(status)) return status;
    }

    // Starts with the inputs already there and grows with each new row, so a row repeated within
    // the file is passed over as well. The key does not tell food from exercise.
    HVServingKeySet known;
    each_live(m_data.m_inputs, [&known](HVDInput* input) { known.insert(key_of(*input)); });
    std::vector<std::string> row;
    std::vector<std::pair<int, double>> amounts;
    while (!read_csv_record(row, in).empty()) {
        // Also guards the indexing below: with the header's number of cells, the five fixed cells
        // and each target cell exist.
        if (static_cast<int>(row.size()) != columns)
            return report_user_error(HVErrC_InvalidValue, HV_LOCATION,
                                     "The CSV file has %d columns - Should have %d (Category, Name, Serve Name, "
                                     "Serve Size, Serve Units + %d targets)\n",
                                     static_cast<int>(row.size()), columns, columns - kFixedColumns);
        // The key is made once, in the set: the new input's texts come from it.
        const auto placed = known.insert(ServingKey{row[1], row[0], row[2], row[4], format.parse_real(row[3])});
        if (!placed.second) continue;
        // Refers to the key inside the set, which is not changed again until the next row.
        const ServingKey& key = *placed.first;
        // The new input is outside the vezaz until it is added, which stamps
        // it: its fields and amounts are filled with the fewest marks.
        HVDInput* input = new HVDInput(food);
        input->assign_name(key.name);
        input->assign_category(key.category);
        input->assign_serving_name(key.servingName);
        input->assign_serving_size(key.servingSize);
        input->assign_serving_units(key.servingUnits);
        amounts.clear();
        // Entry c belongs to cell 5 + c, so the third target is read from row[7]. A column without
        // a target is skipped before its cell is parsed.
        for (int c = 0; c < static_cast<int>(targets.size()); ++c) {
            if (targets[c].targetId < 0) continue;
            // The text is read in the given number format first, then converted from the column's
            // unit, so amounts are stored in base units whatever the heading named.
            const double amount = targets[c].toBase(format.parse_real(row[kFixedColumns + c]));
            amounts.emplace_back(targets[c].targetId, amount);
        }
        input->assign_target_amounts(amounts);
        HVDInput* added = nullptr;
        // The input is handed over here and not touched afterwards.
        if (is_error(m_manager.add_input(input, added))) return trace_error(HV_LOCATION);
    }
    // Runs once after the last row instead of once per input.
    if (is_error(m_manager.update_input_targets())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
