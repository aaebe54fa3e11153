// The calorie manager's lists for the calorie windows' choices, and record texts.
#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvfoodsearch.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

// The serving units every food can choose from.
const char* const kStandardUnits[] = {"serve", "cups", "g", "oz", "kg", "lb", "l", "ml"};
// Ratings are bits of the mask's low byte; its top bit matches none.
const int kHighestMatchingRating = 6;

// Bit n of the mask stands for rating n, so a mask of 0x05 lets through ratings 0 and 2 and
// nothing else. The range test stands before the shift because shifting by a negative rating would
// be undefined.
bool rating_in_mask(int rating, int ratingMask) {
    return rating >= 0 && rating <= kHighestMatchingRating && (ratingMask & 0xff & (1 << rating)) != 0;
}

// A linear scan that keeps the first occurrence and the order of the list, so the list need not be
// sorted. The comparison is exact: "G" and "g" are two entries.
void add_once(std::vector<std::string>& list, const std::string& text) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

// Asks for a match anywhere in the text. That the whole text must fit comes from the anchors
// food_search_pattern puts into the pattern.
bool matches(const QRegularExpression& pattern, const std::string& text) {
    return pattern.match(QString::fromStdString(text)).hasMatch();
}

}  // namespace

// A meal is listed once at most, since the two branches exclude each other. A food or exercise
// meal that was asked for is settled in the first branch: if it is the daily or day meal and
// special is false, it is left out even when it also has a measurement. The measurement branch
// does not look at special.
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

// Walks the container by index instead of through each_live, so that an empty entry is reported
// and skipped while the other targets are still returned.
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
        // The result is dropped, so the call counts only for what it does to the target. Keep it
        // ahead of the sort below.
        target->order();
        list.add(target);
    }
    list.sort(&HVDCalTarget::compare_target_order, 0, -1);
    return list;
}

// The ids come in container order, not in the sorted order targets_in_order gives.
std::vector<int> HVCalMgr::applying_target_ids(bool food, bool exercise, const std::string& category) const {
    std::vector<int> ids;
    each_live(m_calData->m_targets, [&](const HVDCalTarget* target) {
        if (target->applies_to(food, exercise, category)) ids.push_back(target->id());
    });
    return ids;
}

// The asked id comes first, even when no such target is found. Then follow the target it points to
// and those that point to it. Links are followed one step only: if 1 relates to 2 and 2 to 3,
// asking for 1 gives 1 and 2.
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
    // The hashed set has no order of its own, so the sort is what makes the result the same from
    // call to call.
    std::sort(categories.begin(), categories.end());
    return categories;
}

// Turns typed text into a pattern in which * is any run of characters and ? exactly one, while all
// else matches literally. For a*b.c the expression becomes a.*b\.c, and the dot typed by the user
// matches only a dot.
QRegularExpression food_search_pattern(const std::string& text) {
    const QString typed = QString::fromStdString(text);
    QString expression;
    QString literal;
    for (const QChar c : typed) {
        if (c != '*' && c != '?') {
            // Literal characters are gathered and escaped as a run, which keeps the two halves of
            // a surrogate pair together.
            literal += c;
            continue;
        }
        expression += QRegularExpression::escape(literal) + (c == '*' ? ".*" : ".");
        literal.clear();
    }
    // Adds what follows the last wildcard. For text without wildcards this is the whole
    // expression, and without it such a search would match everything.
    expression += QRegularExpression::escape(literal);
    // The .* on both sides make the anchored pattern a search for the text anywhere in a name.
    // Dots also match line breaks, so a name of several lines is still found.
    return QRegularExpression(QRegularExpression::anchoredPattern(".*" + expression + ".*"),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption |
                                  QRegularExpression::UseUnicodePropertiesOption);
}

HVPtrArray<HVDInput> HVCalMgr::find_inputs(const std::string& category, bool food, const std::string& text,
                                          int ratingMask) const {
    // The result holds one list for each category asked for, so with one category front() exists
    // even when nothing is found.
    return find_inputs_by_category(*this, {category}, food, text, ratingMask).front();
}

namespace {

// The inputs the search finds, by category. Every input of a bucket has its
// category: one match of the category tells for all of them.
class InputBuckets {
    struct Bucket {
        HVPtrArray<HVDInput> inputs;
        bool categoryMatches;
    };

public:
    // Empty text turns the search off: no pattern is run then, and the rating alone decides.
    InputBuckets(const std::string& text, int ratingMask)
        : m_pattern(food_search_pattern(text)), m_search(!text.empty()), m_ratingMask(ratingMask) {}

    // The category's bucket, made when it has none.
    size_t open(const std::string& category) {
        // The map takes the current bucket count as the index, which is the place push_back then
        // fills. For a known category emplace changes nothing and hands back the old index.
        // Callers hold indexes, not references, because the vector may move its buckets as it
        // grows.
        const auto made = m_bucketOf.emplace(category, m_buckets.size());
        if (made.second) m_buckets.push_back({HVPtrArray<HVDInput>(false), m_search && matches(m_pattern, category)});
        return made.first->second;
    }
    // Files the input when its rating is in the mask and the search finds it.
    void offer(size_t bucket, HVDInput* input) {
        Bucket& into = m_buckets[bucket];
        // The rating is tested first since it costs less than running the pattern.
        if (!rating_in_mask(input->target_rating(-1), m_ratingMask)) return;
        // A match of either the category or the name is enough, so searching for a category's name
        // brings all its inputs that pass the rating.
        if (m_search && !into.categoryMatches && !matches(m_pattern, input->name())) return;
        into.inputs.add(input);
    }
    void sort_by_name() {
        for (Bucket& bucket : m_buckets) bucket.inputs.sort(&HVDInput::compare_names, 0, -1);
    }
    const std::unordered_map<std::string, size_t>& categories() const { return m_bucketOf; }
    // at() throws for a category that was not opened, so ask only for those given to open() or
    // listed by categories().
    const HVPtrArray<HVDInput>& inputs_of(const std::string& category) const {
        return m_buckets[m_bucketOf.at(category)].inputs;
    }

private:
    const QRegularExpression m_pattern;
    const bool m_search;
    const int m_ratingMask;
    // Holds indexes into m_buckets. The two grow together in open(), and no bucket is removed or
    // moved to another index.
    std::unordered_map<std::string, size_t> m_bucketOf;
    std::vector<Bucket> m_buckets;
};

}  // namespace

// The lists match the categories one for one, in the same order. A category without finds gets an
// empty list, and one named twice gets its list twice from a single bucket.
std::vector<HVPtrArray<HVDInput>> find_inputs_by_category(const HVCalMgr& manager,
                                                          const std::vector<std::string>& categories, bool food,
                                                          const std::string& text, int ratingMask) {
    InputBuckets buckets(text, ratingMask);
    // Opening the buckets before the walk lets the walk drop inputs of other categories with one
    // lookup, before rating or pattern is tried.
    for (const std::string& category : categories) buckets.open(category);
    each_live(manager.cal_data()->m_inputs, [&](HVDInput* input) {
        if (input->is_food() != food) return;
        const auto found = buckets.categories().find(input->category());
        if (found != buckets.categories().end()) buckets.offer(found->second, input);
    });
    buckets.sort_by_name();
    std::vector<HVPtrArray<HVDInput>> lists;
    lists.reserve(categories.size());
    for (const std::string& category : categories) lists.push_back(buckets.inputs_of(category));
    return lists;
}

std::map<std::string, HVPtrArray<HVDInput>> find_inputs_of_kind(const HVCalMgr& manager, bool food,
                                                                const std::string& text, int ratingMask) {
    InputBuckets buckets(text, ratingMask);
    each_live(manager.cal_data()->m_inputs, [&](HVDInput* input) {
        // The bucket is opened before the input is tested, so a category whose inputs all fail
        // still appears in the result with an empty list.
        if (input->is_food() == food) buckets.offer(buckets.open(input->category()), input);
    });
    buckets.sort_by_name();
    std::map<std::string, HVPtrArray<HVDInput>> lists;
    for (const auto& category : buckets.categories())
        lists.emplace(category.first, buckets.inputs_of(category.first));
    return lists;
}

std::vector<std::string> HVCalMgr::serving_unit_names() const {
    std::vector<std::string> names(std::begin(kStandardUnits), std::end(kStandardUnits));
    each_live(m_calData->m_inputs, [&](const HVDInput* input) { add_once(names, input->serving_units()); });
    // Plain string order: capitals sort before small letters, and the standard units end up among
    // the foods' own.
    std::sort(names.begin(), names.end());
    return names;
}

// Builds the input's name, the serving name in brackets if details are wanted, and the time if it
// differs from the meal's. With no input found the text can still hold the time.
std::string HVCalMgr::record_text(const HVDRecord* record, bool details) const {
    if (record == nullptr) return std::string();
    std::string text;
    const HVDInput* input = find_input(record->input_id());
    // The stored input has precedence; the record's own copy supplies the name only when the
    // stored one is not found.
    if (input == nullptr) input = record->one_off_input();
    if (input != nullptr) {
        text = input->name();
        if (details && !input->serving_name().empty()) text += " (" + input->serving_name() + ")";
    }
    const HVDateSlot& time = record->time();
    if (!time.is_valid()) return text;
    // Without its meal there is no usual time to leave out: the time is shown.
    const HVDMeal* meal = find_meal(record->meal_id());
    // The meal's time is counted from midnight, so the record's start is reduced to the same form.
    // A record at 08:00 in an 08:00 meal shows no time, one at 08:30 does.
    const HVDuration timeOfDay = time.m_start.duration_since(time.m_start.start_of_day());
    if (meal == nullptr || timeOfDay != meal->time()) text += time.to_text(" %i");
    return text;
}

int HVCalMgr::apply_rankings(int targetId) {
    // Must come before the rank is read, so that the returned order follows the achievements just
    // applied.
    apply_achievements();
    return target_rank_order(targetId);
}
