// The chooser's tree: foods or exercises by category with their target
// columns and rating colours, and the likeliest one pre-selected.
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvrecentset.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/textconvert.h"
#include "LibCore/textstr/whitespace.h"
#include "LibGui/qt/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/hvdinput.h"
#include "LibVezaz/vezaz/cal/hvdrecord.h"
#include "LibVezaz/vezaz/cal/hvfoodsearch.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QBrush>
#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <map>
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

std::vector<std::string> list_categories(HVCalMgr* manager, const std::string& filter, bool food) {
    std::vector<std::string> categories = filter.empty() ? manager->input_categories(food) : split_text(filter, ',');
    for (std::string& category : categories) {
        std::string tidy;
        category = normalise_whitespace(tidy, category, true, true, true, true);
    }
    return categories;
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

// The texts of one fill that many rows share.
struct FillTexts {
    NumberTexts totals;
    NumberTexts sizes;
};

const QString& total_text(FillTexts& texts, const HVDInput* input, const HVDCalTarget* target) {
    return texts.totals.text(input->target_total(target->id()), target->units(),
                             [&] { return input->total_text(target->id(), target->units()); });
}

const QString& size_text(FillTexts& texts, const HVDInput* input) {
    return texts.sizes.text(input->serving_size(), 0, [&] {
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

void add_input_row(HVTreeWidgetQt* tree, QTreeWidgetItem* category, const HVDInput* input,
                   const std::vector<const HVDCalTarget*>& targets, FillTexts& texts) {
    QTreeWidgetItem* row = tree->add_child_item(category, HVId(input->id(), -1, -1), input->name(),
                                                input->serving_name(), std::string(), input->serving_units());
    row->setText(2, size_text(texts, input));
    if (input->is_favourite()) row->setIcon(0, favourite_icon());
    for (size_t t = 0; t < targets.size(); ++t) {
        const int column = kFixedColumns + static_cast<int>(t);
        row->setText(column, total_text(texts, input, targets[t]));
        paint_rating(row, column, input->target_rating(targets[t]->id()));
    }
    paint_rating(row, 0, input->target_rating(-1));
}

// The pre-selection once the rows are in: the kept choice, else the first id
// chosen before the refill when it is listed (a food to update), else the
// best-ranked one.
void select_likeliest(HVTreeWidgetQt* tree, HVIdList& selection, const HVIdList& kept, bool keepSelection,
                      const std::vector<int>& ranked, int scroll) {
    if (keepSelection) {
        selection = kept;
        if (QTreeWidgetItem* row = selection.size() > 0 ? tree->find_item(selection.first()) : nullptr)
            tree->scrollToItem(row);
        return;
    }
    if (ranked.empty()) {
        tree->verticalScrollBar()->setValue(scroll);
        return;
    }
    QTreeWidgetItem* row = kept.size() > 0 ? tree->find_item(kept.first()) : nullptr;
    const HVId chosen = row ? kept.first() : HVId(ranked.front(), -1, -1);
    if (row == nullptr) row = tree->find_item(chosen);
    selection.add_unique(chosen);
    if (row == nullptr) return;
    tree->setCurrentItem(row);
    tree->scrollToItem(row);
}

int fill_tree(const ListKind& kind, HVTreeWidgetQt* tree, HVVezaz* db, const std::string& searchText,
              const std::string& categoryFilter, HVIdList& selection, int ratingMask, bool keepSelection,
              const HVDInputSelectQt::Uses* uses) {
    if (tree == nullptr || db == nullptr)
        return report_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
    HVCalMgr* manager = db->cal_mgr();
    const int scroll = tree->verticalScrollBar()->value();
    const HVIdList kept = selection;
    tree->begin_fill();
    const std::vector<const HVDCalTarget*> targets = column_targets(manager, kind.food);
    set_headers(tree, kind, targets);
    HVRecentSet<int> ranking(true);
    FillTexts texts;
    const std::vector<std::string> categories = list_categories(manager, categoryFilter, kind.food);
    const std::vector<HVPtrArray<HVDInput>> found =
        find_inputs_by_category(*manager, categories, kind.food, searchText, ratingMask);
    for (size_t c = 0; c < categories.size(); ++c) {
        const HVPtrArray<HVDInput>& inputs = found[c];
        if (inputs.size() == 0) continue;
        QTreeWidgetItem* row = tree->new_branch(HVId(-1, -1, -1), categories[c]);
        for (int i = 0; i < inputs.size(); ++i) {
            if (!keepSelection) ranking.add_entry(inputs.at(i)->id());
            add_input_row(tree, row, inputs.at(i), targets, texts);
        }
        tree->add_branch(row);
        row->setExpanded(true);
    }
    if (is_error(tree->end_fill())) return trace_error(HV_LOCATION);
    for (int column = tree->columnCount() - 1; column >= 0; --column) tree->resizeColumnToContents(column);
    const bool blocked = tree->blockSignals(true);
    // A kept selection never reads the ranking: the records' uses are not walked.
    if (keepSelection) {
        select_likeliest(tree, selection, kept, true, std::vector<int>(), scroll);
    } else {
        const HVDInputSelectQt::Uses own = uses ? HVDInputSelectQt::Uses() : HVDInputSelectQt::collect_uses(db);
        for (const auto& use : uses ? *uses : own) ranking.add(use.first, use.second);
        select_likeliest(tree, selection, kept, false, ranking.ranked(kRankWeight, kRankPower), scroll);
    }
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
