// The calorie manager's lists for the calorie windows' choices, and record texts.
#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvfoodsearch.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// The serving units every food can choose from.
const char* const kStandardUnits[] = {"serve", "cups", "g", "oz", "kg", "lb", "l", "ml"};
// Ratings are bits of the mask's low byte; its top bit matches none.
const int kHighestMatchingRating = 6;

bool rating_in_mask(int rating, int ratingMask) {
    return rating >= 0 && rating <= kHighestMatchingRating && (ratingMask & 0xff & (1 << rating)) != 0;
}

void add_once(std::vector<std::string>& list, const std::string& text) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

bool matches(const QRegularExpression& pattern, const std::string& text) {
    return pattern.match(QString::fromStdString(text)).hasMatch();
}

}  // namespace

HVPtrArray<HVDMeal> HVCalMgr::meals(bool food, bool exercise, bool special, bool measurement) const {
    HVPtrArray<HVDMeal> list(false);
    each_live(m_calData->m_meals, [&](HVDMeal* meal) {
        const bool isSpecial = meal->id() == m_calData->m_dailyMeal || meal->id() == m_calData->m_dayMeal;
        if ((food && meal->is_food_meal()) || (exercise && meal->is_exercise())) {
            if (special || !isSpecial) list.add(meal);
        } else if (measurement && meal->measurement() >= 0) {
            list.add(meal);
        }
    });
    list.sort(&HVDMeal::time_after, 0, -1);
    return list;
}

HVPtrArray<HVDCalTarget> HVCalMgr::targets_in_order() {
    HVPtrArray<HVDCalTarget> list(false);
    const HVDBContainer<HVDCalTarget>& targets = m_calData->m_targets;
    for (int i = 0; i < targets.size(); ++i) {
        HVDCalTarget* target = targets.at(i);
        if (target == nullptr) {
            report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: nentry != nullptr");
            continue;
        }
        if (!cal_is_live(target)) continue;
        target->order();
        list.add(target);
    }
    list.sort(&HVDCalTarget::compare_target_order, 0, -1);
    return list;
}

std::vector<int> HVCalMgr::applying_target_ids(bool food, bool exercise, const std::string& category) const {
    std::vector<int> ids;
    each_live(m_calData->m_targets, [&](const HVDCalTarget* target) {
        if (target->applies_to(food, exercise, category)) ids.push_back(target->id());
    });
    return ids;
}

std::vector<int> HVCalMgr::related_target_ids(int targetId) const {
    std::vector<int> ids{targetId};
    const HVDCalTarget* target = find_target(targetId);
    if (target != nullptr && target->related() > 0) ids.push_back(target->related());
    each_live(m_calData->m_targets, [&](const HVDCalTarget* other) {
        if (other->id() != targetId && other->related() == targetId) ids.push_back(other->id());
    });
    return ids;
}

std::vector<std::string> HVCalMgr::input_categories(bool food) const {
    // Hashed, since a table holds many inputs of each category.
    std::unordered_set<std::string> seen;
    each_live(m_calData->m_inputs, [&](const HVDInput* input) {
        if (input->is_food() == food) seen.insert(input->category());
    });
    std::vector<std::string> categories(seen.begin(), seen.end());
    std::sort(categories.begin(), categories.end());
    return categories;
}

QRegularExpression food_search_pattern(const std::string& text) {
    const QString typed = QString::fromStdString(text);
    QString expression;
    QString literal;
    for (const QChar c : typed) {
        if (c != '*' && c != '?') {
            literal += c;
            continue;
        }
        expression += QRegularExpression::escape(literal) + (c == '*' ? ".*" : ".");
        literal.clear();
    }
    expression += QRegularExpression::escape(literal);
    return QRegularExpression(QRegularExpression::anchoredPattern(".*" + expression + ".*"),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption |
                                  QRegularExpression::UseUnicodePropertiesOption);
}

HVPtrArray<HVDInput> HVCalMgr::find_inputs(const std::string& category, bool food, const std::string& text,
                                          int ratingMask) const {
    return find_inputs_by_category(*this, {category}, food, text, ratingMask).front();
}

std::vector<HVPtrArray<HVDInput>> find_inputs_by_category(const HVCalMgr& manager,
                                                          const std::vector<std::string>& categories, bool food,
                                                          const std::string& text, int ratingMask) {
    struct Bucket {
        HVPtrArray<HVDInput> inputs;
        // Every input of the bucket has its category: one match tells for all of them.
        bool categoryMatches;
    };
    const QRegularExpression pattern = food_search_pattern(text);
    std::unordered_map<std::string, size_t> bucketOf;
    std::vector<Bucket> buckets;
    for (const std::string& category : categories)
        if (bucketOf.emplace(category, buckets.size()).second)
            buckets.push_back({HVPtrArray<HVDInput>(false), !text.empty() && matches(pattern, category)});
    each_live(manager.cal_data()->m_inputs, [&](HVDInput* input) {
        if (input->is_food() != food) return;
        const auto found = bucketOf.find(input->category());
        if (found == bucketOf.end()) return;
        Bucket& bucket = buckets[found->second];
        if (!rating_in_mask(input->target_rating(-1), ratingMask)) return;
        if (!text.empty() && !bucket.categoryMatches && !matches(pattern, input->name())) return;
        bucket.inputs.add(input);
    });
    for (Bucket& bucket : buckets) bucket.inputs.sort(&HVDInput::compare_names, 0, -1);
    std::vector<HVPtrArray<HVDInput>> lists;
    lists.reserve(categories.size());
    for (const std::string& category : categories) lists.push_back(buckets[bucketOf[category]].inputs);
    return lists;
}

std::vector<std::string> HVCalMgr::serving_unit_names() const {
    std::vector<std::string> names(std::begin(kStandardUnits), std::end(kStandardUnits));
    each_live(m_calData->m_inputs, [&](const HVDInput* input) { add_once(names, input->serving_units()); });
    std::sort(names.begin(), names.end());
    return names;
}

std::string HVCalMgr::record_text(const HVDRecord* record, bool details) const {
    if (record == nullptr) return std::string();
    std::string text;
    const HVDInput* input = find_input(record->input_id());
    if (input == nullptr) input = record->one_off_input();
    if (input != nullptr) {
        text = input->name();
        if (details && !input->serving_name().empty()) text += " (" + input->serving_name() + ")";
    }
    const HVDateSlot& time = record->time();
    if (!time.is_valid()) return text;
    // Without its meal there is no usual time to leave out: the time is shown.
    const HVDMeal* meal = find_meal(record->meal_id());
    const HVDuration timeOfDay = time.m_start.duration_since(time.m_start.start_of_day());
    if (meal == nullptr || timeOfDay != meal->time()) text += time.to_text(" %i");
    return text;
}

int HVCalMgr::apply_rankings(int targetId) {
    apply_achievements();
    return target_rank_order(targetId);
}
