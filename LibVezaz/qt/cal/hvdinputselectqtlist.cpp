// The chooser's tree: foods or exercises by category with their target
// columns and rating colours, and the likeliest one pre-selected.
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvrecentset.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/textconvert.h"
#include "LibCore/textstr/whitespace.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdinputtarget.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/cal/food/hvfoodsearch.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QBrush>
#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

const double kRankWeight = 100;
const double kRankPower = 2;
const int kFixedColumns = 4;

// What differs between the food list and the exercise list.
struct ListKind {
    const char* headers[kFixedColumns];
    bool food;
};

const ListKind kFoodList{{"Food", "Serve", "Size", "Units"}, true};
const ListKind kExerciseList{{"Exercise", "Session", "Size", "Units"}, false};

void paint_rating(QTreeWidgetItem* row, int column, int rating) {
    if (const QBrush* brush = HVDInputSelectQt::rating_brush(rating)) row->setBackground(column, *brush);
}

// The targets with a column: those of the kind for every category, with a value.
std::vector<const HVDCalTarget*> column_targets(HVCalMgr* manager, bool food) {
    std::vector<const HVDCalTarget*> targets;
    HVPtrArray<HVDCalTarget> ordered = manager->targets_in_order();
    for (int i = 0; i < ordered.size(); ++i) {
        const HVDCalTarget* target = ordered.at(i);
        if (target && target->applies_to(food, !food, std::string()) && target->value_id() != 0)
            targets.push_back(target);
    }
    return targets;
}

void set_headers(HVTreeWidgetQt* tree, const ListKind& kind, const std::vector<const HVDCalTarget*>& targets) {
    QStringList headers;
    for (const char* header : kind.headers) headers << header;
    for (const HVDCalTarget* target : targets)
        headers << QString::fromStdString(target->name() + ", " + HVUnits::unit_name(target->units()));
    tree->setColumnCount(headers.size());
    tree->setHeaderLabels(headers);
}

std::string tidy_category(const std::string& category) {
    std::string tidy;
    return normalise_whitespace(tidy, category, true, true, true, true);
}

// The categories to list, in their order, each with the inputs the search finds in it.
struct Listed {
    std::vector<std::string> categories;
    std::vector<HVPtrArray<HVDInput>> inputs;
};

Listed find_listed(HVCalMgr* manager, const std::string& filter, bool food, const std::string& searchText,
                   int ratingMask) {
    Listed listed;
    if (!filter.empty()) {
        for (const std::string& category : split_text(filter, ',')) listed.categories.push_back(tidy_category(category));
        listed.inputs = find_inputs_by_category(*manager, listed.categories, food, searchText, ratingMask);
        return listed;
    }
    // Every category: the walk that finds them finds their inputs too. A
    // category is listed under its tidied name, with the inputs of that name.
    const std::map<std::string, HVPtrArray<HVDInput>> all = find_inputs_of_kind(*manager, food, searchText, ratingMask);
    for (const auto& category : all) {
        listed.categories.push_back(tidy_category(category.first));
        const auto found = all.find(listed.categories.back());
        listed.inputs.push_back(found != all.end() ? found->second : HVPtrArray<HVDInput>(false));
    }
    return listed;
}

// Texts formatted from a number, each distinct one once per fill: a food's
// total text depends only on its total and the target's unit, its size text
// only on the size, and a food table holds few distinct ones (zero above
// all). Keyed by the number's bits, so that 0 and -0 stay apart.
class NumberTexts {
public:
    template <class Format>
    const QString& text(double value, int kind, Format format) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        const std::pair<std::uint64_t, int> key(bits, kind);
        auto found = m_texts.find(key);
        if (found == m_texts.end()) found = m_texts.emplace(key, QString::fromStdString(format())).first;
        return found->second;
    }

private:
    std::map<std::pair<std::uint64_t, int>, QString> m_texts;
};

// Texts that many rows share (a serve's name, units), each converted once per fill.
class SharedTexts {
public:
    const QString& text(const std::string& text) {
        auto found = m_texts.find(text);
        if (found == m_texts.end()) found = m_texts.emplace(text, QString::fromStdString(text)).first;
        return found->second;
    }

private:
    std::unordered_map<std::string, QString> m_texts;
};

// What the rows of one fill share: the column targets, where each has its
// column, the texts formatted so far, and the room each row is made in.
struct FillColumns {
    explicit FillColumns(std::vector<const HVDCalTarget*> columnTargets) : targets(std::move(columnTargets)) {
        for (size_t t = 0; t < targets.size(); ++t) columnOf.emplace(targets[t]->id(), t);
    }
    const std::vector<const HVDCalTarget*> targets;
    std::unordered_map<int, size_t> columnOf;
    NumberTexts totals;
    NumberTexts sizes;
    SharedTexts shared;
    std::vector<const HVDInputTarget*> entries;
    std::vector<QString> texts;
};

// The input's entry of each column target into the fill's room (the first
// of its id, as HVDInput::find_target_entry answers, or null), and its
// highest rating (HVDInput::target_rating(-1)), in one walk over its entries.
int column_entries(const HVDInput* input, FillColumns& columns) {
    std::vector<const HVDInputTarget*>& entries = columns.entries;
    entries.assign(columns.targets.size(), nullptr);
    int highest = 0;
    for (int i = 0; i < input->target_entry_count(); ++i) {
        const HVDInputTarget* entry = input->target_entry_at(i);
        if (entry == nullptr) continue;
        highest = std::max(highest, entry->rating());
        const auto column = columns.columnOf.find(entry->target());
        if (column != columns.columnOf.end() && entries[column->second] == nullptr) entries[column->second] = entry;
    }
    return highest;
}

const QString& total_text(FillColumns& columns, const HVDInput* input, const HVDCalTarget* target,
                          const HVDInputTarget* entry) {
    const double total = entry != nullptr ? entry->total() : input->target_total(target->id());
    return columns.totals.text(total, target->units(), [&] { return input->total_text(target->id(), target->units()); });
}

const QString& size_text(FillColumns& columns, const HVDInput* input) {
    return columns.sizes.text(input->serving_size(), 0, [&] {
        std::string size;
        return format_double_unless(size, input->serving_size(), "%.1f", DBL_MAX);
    });
}

// One icon for every favourite: an icon made per row reads its image again,
// and rows whose icons differ cannot be measured as one.
const QIcon& favourite_icon() {
    static const QIcon icon(":/LibGui/images/32/HeartFilled.png");
    return icon;
}

void add_input_row(HVTreeWidgetQt* tree, QTreeWidgetItem* category, const HVDInput* input, FillColumns& columns) {
    std::vector<QString>& texts = columns.texts;
    texts.clear();
    texts.push_back(QString::fromStdString(input->name()));
    texts.push_back(columns.shared.text(input->serving_name()));
    texts.push_back(size_text(columns, input));
    texts.push_back(columns.shared.text(input->serving_units()));
    const int highest = column_entries(input, columns);
    for (size_t t = 0; t < columns.targets.size(); ++t)
        texts.push_back(total_text(columns, input, columns.targets[t], columns.entries[t]));
    QTreeWidgetItem* row = tree->add_child_texts(category, HVId(input->id(), -1, -1), texts);
    if (input->is_favourite()) row->setIcon(0, favourite_icon());
    for (size_t t = 0; t < columns.targets.size(); ++t) {
        const HVDInputTarget* entry = columns.entries[t];
        paint_rating(row, kFixedColumns + static_cast<int>(t), entry != nullptr ? entry->rating() : 0);
    }
    paint_rating(row, 0, highest);
}

// The listed input that ranks first by recent and frequent use. Only listed
// inputs with uses get an entry: every use scores more than 0 and ties keep
// the order first recorded, the list order, so this is the first of an entry
// for every listed input, and without any use the first listed one. Ids of
// inputs are positive; 0 while nothing is listed.
class Likeliest {
public:
    explicit Likeliest(const HVDInputSelectQt::Uses& uses) : m_uses(uses), m_ranking(true), m_first(0) {
        for (const auto& use : uses) m_used.insert(use.first);
    }
    void listed(int id) {
        if (m_first == 0) m_first = id;
        if (m_used.count(id) != 0) m_ranking.add_entry(id);
    }
    int best() {
        for (const auto& use : m_uses) m_ranking.add(use.first, use.second);
        const std::vector<int> ranked = m_ranking.ranked(kRankWeight, kRankPower);
        return ranked.empty() ? m_first : ranked.front();
    }

private:
    const HVDInputSelectQt::Uses& m_uses;
    std::unordered_set<int> m_used;
    HVRecentSet<int> m_ranking;
    int m_first;
};

// The pre-selection once the rows are in: the kept choice, else the first id
// chosen before the refill when it is listed (a food to update), else the
// best-ranked one (0 when nothing is listed).
void select_likeliest(HVTreeWidgetQt* tree, HVIdList& selection, const HVIdList& kept, bool keepSelection,
                      int best, int scroll) {
    if (keepSelection) {
        selection = kept;
        if (QTreeWidgetItem* row = selection.size() > 0 ? tree->find_item(selection.first()) : nullptr)
            tree->scrollToItem(row);
        return;
    }
    if (best == 0) {
        tree->verticalScrollBar()->setValue(scroll);
        return;
    }
    QTreeWidgetItem* row = kept.size() > 0 ? tree->find_item(kept.first()) : nullptr;
    const HVId chosen = row ? kept.first() : HVId(best, -1, -1);
    if (row == nullptr) row = tree->find_item(chosen);
    selection.add_unique(chosen);
    if (row == nullptr) return;
    tree->setCurrentItem(row);
    tree->scrollToItem(row);
}

void add_rows(HVTreeWidgetQt* tree, HVCalMgr* manager, const ListKind& kind, const std::string& searchText,
              const std::string& categoryFilter, int ratingMask, Likeliest* likeliest) {
    FillColumns columns(column_targets(manager, kind.food));
    set_headers(tree, kind, columns.targets);
    const Listed listed = find_listed(manager, categoryFilter, kind.food, searchText, ratingMask);
    for (size_t c = 0; c < listed.categories.size(); ++c) {
        const HVPtrArray<HVDInput>& inputs = listed.inputs[c];
        if (inputs.size() == 0) continue;
        QTreeWidgetItem* row = tree->new_branch(HVId(-1, -1, -1), listed.categories[c]);
        for (int i = 0; i < inputs.size(); ++i) {
            if (likeliest) likeliest->listed(inputs.at(i)->id());
            add_input_row(tree, row, inputs.at(i), columns);
        }
        tree->add_branch(row);
        row->setExpanded(true);
    }
}

int fill_tree(const ListKind& kind, HVTreeWidgetQt* tree, HVVezaz* db, const std::string& searchText,
              const std::string& categoryFilter, HVIdList& selection, int ratingMask, bool keepSelection,
              const HVDInputSelectQt::Uses* uses) {
    if (tree == nullptr || db == nullptr)
        return report_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
    const int scroll = tree->verticalScrollBar()->value();
    const HVIdList kept = selection;
    // A kept selection never reads the ranking: the records' uses are not walked.
    const HVDInputSelectQt::Uses own =
        uses || keepSelection ? HVDInputSelectQt::Uses() : HVDInputSelectQt::collect_uses(db);
    Likeliest likeliest(uses ? *uses : own);
    tree->begin_fill();
    add_rows(tree, db->cal_mgr(), kind, searchText, categoryFilter, ratingMask, keepSelection ? nullptr : &likeliest);
    if (is_error(tree->end_fill())) return trace_error(HV_LOCATION);
    for (int column = tree->columnCount() - 1; column >= 0; --column) tree->resizeColumnToContents(column);
    const bool blocked = tree->blockSignals(true);
    select_likeliest(tree, selection, kept, keepSelection, keepSelection ? 0 : likeliest.best(), scroll);
    tree->blockSignals(blocked);
    return HVErrC_ok;
}

}  // namespace

const QBrush* HVDInputSelectQt::rating_brush(int rating) {
    static const QBrush brushes[] = {QBrush(QColor(200, 255, 200)), QBrush(QColor(255, 200, 200)),
                                     QBrush(QColor(100, 255, 100)), QBrush(QColor(255, 100, 100))};
    return rating >= 1 && rating <= 4 ? &brushes[rating - 1] : nullptr;
}

HVDInputSelectQt::Uses HVDInputSelectQt::collect_uses(HVVezaz* db) {
    Uses uses;
    const HVPtrArray<HVDRecord> records = db->cal_mgr()->records_in(HVDateSlot(), -1);
    uses.reserve(static_cast<size_t>(records.size()));
    for (int i = 0; i < records.size(); ++i)
        if (const HVDRecord* record = records.at(i)) uses.emplace_back(record->used_input_id(), record->time().m_start);
    return uses;
}

int HVDInputSelectQt::fill_food_list(HVTreeWidgetQt* tree, HVVezaz* db, const std::string& searchText,
                                     const std::string& categoryFilter, HVIdList& selection, int ratingMask,
                                     bool keepSelection, const Uses* uses) {
    const int status =
        fill_tree(kFoodList, tree, db, searchText, categoryFilter, selection, ratingMask, keepSelection, uses);
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVDInputSelectQt::fill_exercise_list(HVTreeWidgetQt* tree, HVVezaz* db, const std::string& searchText,
                                         const std::string& categoryFilter, HVIdList& selection, int ratingMask,
                                         bool keepSelection, const Uses* uses) {
    const int status =
        fill_tree(kExerciseList, tree, db, searchText, categoryFilter, selection, ratingMask, keepSelection, uses);
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}
