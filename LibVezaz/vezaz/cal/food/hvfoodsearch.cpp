// The search of the food and exercise lists by wildcard text, by category in one walk.
#include "LibVezaz/vezaz/cal/food/hvfoodsearch.h"

#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"

#include <QString>

#include <unordered_map>
#include <vector>

namespace {

// Ratings are bits of the mask's low byte; its top bit matches none.
const int kHighestMatchingRating = 6;

// Rating 2 tests the bit of value 4, so a mask of 5 lets ratings 0 and 2 through. The range is
// checked first because shifting by a negative number is undefined.
bool rating_in_mask(int rating, int ratingMask) {
    return rating >= 0 && rating <= kHighestMatchingRating && (ratingMask & 0xff & (1 << rating)) != 0;
}

bool matches(const QRegularExpression& pattern, const std::string& text) {
    return pattern.match(QString::fromStdString(text)).hasMatch();
}

}  // namespace

// Turns "*" into any run of characters and "?" into exactly one; the rest is matched as typed.
// "a*b?" becomes "a.*b." before the ends are added.
QRegularExpression food_search_pattern(const std::string& text) {
    const QString typed = QString::fromStdString(text);
    QString expression;
    QString literal;
    for (const QChar c : typed) {
        if (c != '*' && c != '?') {
            // Plain characters are gathered and escaped as one piece, so a typed "." or "(" has no
            // special meaning in the expression.
            literal += c;
            continue;
        }
        expression += QRegularExpression::escape(literal) + (c == '*' ? ".*" : ".");
        literal.clear();
    }
    // Adds what follows the last wildcard, or the whole text when there is none.
    expression += QRegularExpression::escape(literal);
    // The ".*" at both ends makes this a search within the text despite the anchors: "egg" finds
    // "Fried Eggs". An empty text matches everything.
    return QRegularExpression(QRegularExpression::anchoredPattern(".*" + expression + ".*"),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption |
                                  QRegularExpression::UseUnicodePropertiesOption);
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
    // An empty text turns the search off, so the rating alone decides and no pattern is run.
    InputBuckets(const std::string& text, int ratingMask)
        : m_pattern(food_search_pattern(text)), m_search(!text.empty()), m_ratingMask(ratingMask) {}

    // The category's bucket, made when it has none.
    size_t open(const std::string& category) {
        // A new category gets the index of the bucket pushed next: the third one gets 2. For a
        // known category emplace changes nothing and gives back its old index. Indexes stay valid
        // when the vector grows, while pointers to buckets would not.
        const auto made = m_bucketOf.emplace(category, m_buckets.size());
        if (made.second) m_buckets.push_back({HVPtrArray<HVDInput>(false), m_search && matches(m_pattern, category)});
        return made.first->second;
    }
    // Files the input when its rating is in the mask and the search finds it.
    void offer(size_t bucket, HVDInput* input) {
        Bucket& into = m_buckets[bucket];
        if (!rating_in_mask(input->target_rating(-1), m_ratingMask)) return;
        // The name is tried only when the category did not match: a search for "fruit" keeps
        // "Apple" in the category "Fruit". The rating is checked before this, so a category match
        // does not save an input of the wrong rating.
        if (m_search && !into.categoryMatches && !matches(m_pattern, input->name())) return;
        into.inputs.add(input);
    }
    void sort_by_name() {
        for (Bucket& bucket : m_buckets) bucket.inputs.sort(&HVDInput::compare_names, 0, -1);
    }
    const std::unordered_map<std::string, size_t>& categories() const { return m_bucketOf; }
    // Throws for a category that was not opened; both searches below ask only for opened ones.
    const HVPtrArray<HVDInput>& inputs_of(const std::string& category) const {
        return m_buckets[m_bucketOf.at(category)].inputs;
    }

private:
    const QRegularExpression m_pattern;
    const bool m_search;
    const int m_ratingMask;
    // Maps a category to its index in m_buckets; open adds to both together, so the two stay in
    // step.
    std::unordered_map<std::string, size_t> m_bucketOf;
    std::vector<Bucket> m_buckets;
};

}  // namespace

// The result has one list per asked category, in the same order, so callers can pair them by
// index. A category without finds gets an empty list, and one asked for twice gets the same list
// twice.
std::vector<HVPtrArray<HVDInput>> find_inputs_by_category(const HVCalMgr& manager,
                                                          const std::vector<std::string>& categories, bool food,
                                                          const std::string& text, int ratingMask) {
    InputBuckets buckets(text, ratingMask);
    // Opening the buckets first fixes which categories count; the walk then drops an input whose
    // category is not among them.
    for (const std::string& category : categories) buckets.open(category);
    each_live(manager.cal_data()->m_inputs, [&](HVDInput* input) {
        if (input->is_food() != food) return;
        const auto found = buckets.categories().find(input->category());
        if (found != buckets.categories().end()) buckets.offer(found->second, input);
    });
    // Sorted once after the walk, before the lists are copied out.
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
        // The bucket is opened before the input is tested, so a category whose inputs are all
        // turned down still appears, with an empty list.
        if (input->is_food() == food) buckets.offer(buckets.open(input->category()), input);
    });
    buckets.sort_by_name();
    // The ordered map gives the categories sorted by name, which the unordered one used for the
    // walk does not.
    std::map<std::string, HVPtrArray<HVDInput>> lists;
    for (const auto& category : buckets.categories())
        lists.emplace(category.first, buckets.inputs_of(category.first));
    return lists;
}
