// The foods or exercises proposed for a target, by rating and recency.
#include "LibVezaz/vezaz/cal/hvcalsuggestions.h"

#include "LibCore/debug/hvdump.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const int kBestRating = 3;
const double kBase = 1000000;
const double kFavouriteBase = 2000000;
const double kRepeatWeight = 0.1;

// Recently used inputs rank above the rest, favourites above those; the rest
// rank by their amount for the target.
double suggestion_score(const HVDInput& input, int targetId) {
    // The bases set up score bands that hold while recency and amounts stay well below a million.
    // With recent 40, a best-rated input scores 1000040, or 2000040 as a favourite; one that
    // merely repeats scores 1000004 or 2000004.
    const double base = input.is_favourite() ? kFavouriteBase : kBase;
    if (input.target_rating(targetId) == kBestRating) return input.recent() + base;
    if (input.recent_repeat()) return input.recent() * kRepeatWeight + base;
    // A favourite that is neither rated best nor repeated gets no base, so it competes by amount
    // alone.
    return input.target_amount(targetId);
}

}  // namespace

HVCalSuggestions::HVCalSuggestions(const HVCalData& data) : m_data(data) {}

std::ostream& HVCalSuggestions::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalSuggestions", &out, indent);
    return *d.stream();
}

HVPtrArray<HVDInput> HVCalSuggestions::suggested_inputs(const HVDCalTarget* target) const {
    HVPtrArray<HVDInput> list(false);
    if (target == nullptr) return list;
    std::vector<std::pair<double, HVDInput*>> scored;
    each_live(m_data.m_inputs, [&](HVDInput* input) {
        if (input->id() == m_data.m_dailyInput || input->id() == m_data.m_dayInput) return;
        if (!target->applies_to(input->is_food(), !input->is_food(), std::string())) return;
        // A rating below 1 hides the input, whether it is the one under id -1 or the one for this
        // target.
        if (input->target_rating(-1) < 1 || input->target_rating(target->id()) < 1) return;
        scored.emplace_back(suggestion_score(*input, target->id()), input);
    });
    // Equal scores keep the inputs' order.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const std::pair<double, HVDInput*>& a, const std::pair<double, HVDInput*>& b) {
                         // The comparison must stay strict: with >= equal scores would each
                         // precede the other, which std::stable_sort does not allow.
                         return a.first > b.first;
                     });
    // A negative count is raised to 0 before the cast, as it would otherwise turn into a huge
    // size_t and keep everything.
    const size_t kept = std::min(scored.size(), static_cast<size_t>(std::max(0, m_data.m_suggestCount)));
    for (size_t i = 0; i < kept; ++i) list.add(scored[i].second);
    return list;
}
