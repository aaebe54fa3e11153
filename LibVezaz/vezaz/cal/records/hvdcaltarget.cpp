// A calorie target record: its setters, period and scope choices, its order, its period
// figures and its stored form.
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvid.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvzonecode.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"
#include "LibVezaz/vezaz/cal/hvcalnames.h"

#include <algorithm>
#include <ostream>

namespace {

// Holds one goal with limits per day and decides which entries count towards it and over what
// stretch of time. A period code is first mapped to a slot kind, from which day counts, slots and
// start dates follow; the codes are stored as numbers, so existing ones must keep their values.
// The category list and the exclude flag only have meaning together: the list names what counts
// while the flag is off and what does not count while it is on. serialise hands the fields to
// serialise_fields and, after a read, brings the result into the current form.
enum Period { Daily = 0, BalancedWeek = 10, BalancedMonth = 20, BalancedYear = 30, Week = 100, Month = 200, Year = 300 };

const int kEnergyValue = 0;
// From this format version on the keys are short.
const int kShortKeysVersion = 1;
// Older files filed their targets under "T".
const int kTargetTagVersion = 10;
const int kLimitPrecision = 15;

// Which kind of slot a period code is judged over: 0 day, 1 week, 2 month, 3 year.
int balance_kind(int period) {
    switch (period) {
        case BalancedWeek: case Week: return 1;
        case BalancedMonth: case Month: return 2;
        case BalancedYear: case Year: return 3;
        default: return 0;
    }
}

// Balanced codes give 0 here, because their goal is still a daily one: code 10 is kind 1 in
// balance_kind but 0 here, while code 100 is kind 1 in both.
int whole_kind(int period) { return period == Week || period == Month || period == Year ? balance_kind(period) : 0; }

HVDateSlot slot_of(int kind, const HVDate& date) {
    switch (kind) {
        case 1: return HVDateSlot::week_of(date);
        case 2: return HVDateSlot::month_of(date);
        case 3: return HVDateSlot::year_of(date);
        default: return HVDateSlot::day_of(date);
    }
}

HVDate start_of(int kind, const HVDate& date) {
    switch (kind) {
        case 1: return date.start_of_week();
        case 2: return date.start_of_month();
        case 3: return date.start_of_year();
        default: return date.start_of_day();
    }
}

// codes and texts run in parallel and both need at least count entries. The choices are added to
// whatever out already holds.
HVIdString& filled(HVIdString& out, const int* codes, const char* const* texts, int count) {
    for (int i = 0; i < count; ++i) out.add(HVId(codes[i], -1, -1), texts[i]);
    return out;
}

}  // namespace

HVDCalTarget::HVDCalTarget() { reset(false); }

// reset(false) gives the members defined values and leaves the base part, which has just been
// copied, untouched. The public period and week figures are not copied, so the new target starts
// with their initial values until the next recalculation.
HVDCalTarget::HVDCalTarget(const HVDCalTarget& other) : HVDBObject(other) {
    reset(false);
    copy_values(other);
}

HVDCalTarget::~HVDCalTarget() = default;

int HVDCalTarget::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDCalTarget>(out, source, "HVDCalTarget");
}

// The older name first: the name registered last is the one written.
void HVDCalTarget::register_class() {
    HVObject::register_class("Target", &HVDCalTarget::create);
    HVObject::register_class("HVDCalTarget", &HVDCalTarget::create);
}

// Plain assignments, so unlike the setters this does not mark the target as modified; a caller
// that wants the change saved has to see to that. A new stored member needs a line here, or copies
// will lose it.
HVDCalTarget& HVDCalTarget::copy_values(const HVDCalTarget& other) {
    if (this == &other) return *this;
    m_name = other.m_name;
    m_value = other.m_value;
    m_units = other.m_units;
    m_calculated = other.m_calculated;
    m_minimum = other.m_minimum;
    m_maximum = other.m_maximum;
    m_food = other.m_food;
    m_exercise = other.m_exercise;
    m_related = other.m_related;
    m_category = other.m_category;
    m_exclude = other.m_exclude;
    m_period = other.m_period;
    m_order = other.m_order;
    m_showHome = other.m_showHome;
    m_showGraph = other.m_showGraph;
    m_ranking = other.m_ranking;
    m_dismiss = other.m_dismiss;
    return *this;
}

void HVDCalTarget::reset(bool base) {
    if (base) HVDBObject::reset();
    m_name.clear();
    m_value = -1;
    m_units = -1;
    m_calculated = true;
    m_minimum = 0.0;
    m_maximum = 0.0;
    m_food = true;
    m_exercise = false;
    m_related = -1;
    m_category.clear();
    m_exclude = false;
    m_period = Daily;
    m_order = -1;
    m_showHome = false;
    m_showGraph = false;
    m_ranking = 0;
    m_dismiss = HVDate::end_of_time();
    register_class();
}

int HVDCalTarget::order() {
    // A negative order means none has been given yet. A target with id 12 and order -1 takes order
    // 12, and the change is marked so that it gets saved.
    if (m_order < 0) {
        m_order = id();
        mark_modified(HV_LOCATION, true);
    }
    return m_order;
}

void HVDCalTarget::set_name(const std::string& name) { assign_marked(*this, m_name, name, HV_LOCATION); }
void HVDCalTarget::set_value_id(int valueId) { assign_marked(*this, m_value, valueId, HV_LOCATION); }
void HVDCalTarget::set_units(int units) { assign_marked(*this, m_units, units, HV_LOCATION); }
void HVDCalTarget::set_calculated(bool flag) { assign_marked(*this, m_calculated, flag, HV_LOCATION); }
void HVDCalTarget::set_minimum(double perDay) { assign_marked(*this, m_minimum, perDay, HV_LOCATION); }
void HVDCalTarget::set_maximum(double perDay) { assign_marked(*this, m_maximum, perDay, HV_LOCATION); }
void HVDCalTarget::set_food(bool flag) { assign_marked(*this, m_food, flag, HV_LOCATION); }
void HVDCalTarget::set_exercise(bool flag) { assign_marked(*this, m_exercise, flag, HV_LOCATION); }
void HVDCalTarget::set_related(int targetId) { assign_marked(*this, m_related, targetId, HV_LOCATION); }
void HVDCalTarget::set_exclude_mode(bool flag) { assign_marked(*this, m_exclude, flag, HV_LOCATION); }
void HVDCalTarget::set_order(int order) { assign_marked(*this, m_order, order, HV_LOCATION); }
void HVDCalTarget::set_show_home(bool flag) { assign_marked(*this, m_showHome, flag, HV_LOCATION); }
void HVDCalTarget::set_show_graph(bool flag) { assign_marked(*this, m_showGraph, flag, HV_LOCATION); }
void HVDCalTarget::set_ranking(int ranking) { assign_marked(*this, m_ranking, ranking, HV_LOCATION); }
void HVDCalTarget::set_dismiss_date(const HVDate& date) { assign_marked(*this, m_dismiss, date, HV_LOCATION); }

void HVDCalTarget::set_categories(const std::vector<std::string>& categories) {
    assign_marked(*this, m_category, categories, HV_LOCATION);
}

void HVDCalTarget::set_period(int period, bool quiet) {
    if (quiet)
        m_period = period;
    else
        assign_marked(*this, m_period, period, HV_LOCATION);
}

void HVDCalTarget::set_scope(int scope) {
    // Leaving early keeps an unchanged target unmarked. The codes are those of scope_code: 0
    // neither, 1 food, 2 exercise, 3 both.
    if (scope == this->scope()) return;
    mark_modified(HV_LOCATION, true);
    m_exercise = scope > 1;
    m_food = scope % 2 == 1;
}

// A weekly total of 14000 is stored as 2000 per day. Monthly and yearly totals are divided by the
// length of the current month or year, so 62000 entered in a 31-day month is stored as 2000 and
// reads back as 60000 in a 30-day one. A negative limit, meaning none, stays negative.
void HVDCalTarget::set_period_minimum(double total) { set_minimum(total / period_days()); }
void HVDCalTarget::set_period_maximum(double total) { set_maximum(total / period_days()); }

HVIdString& HVDCalTarget::target_scope_choices(HVIdString& out) {
    static const int codes[] = {0, 2, 1, 3};
    static const char* const texts[] = {"Measurement (such as Weight and Height)", "Exercise only.", "Food only.",
                                        "Both food and exercise."};
    return filled(out, codes, texts, 4);
}

HVIdString& HVDCalTarget::target_period_choices(HVIdString& out) {
    // The yearly periods are not among the choices, but a target can still hold them and the slot
    // and text functions handle them. The count passed to filled has to follow the length of both
    // arrays.
    static const int codes[] = {Daily, BalancedWeek, BalancedMonth, Week, Month};
    static const char* const texts[] = {"Daily", "Daily balanced Weekly", "Daily balanced Monthly", "Weekly",
                                        "Monthly"};
    return filled(out, codes, texts, 5);
}

// Answers only 1 or 0, so it is a "b goes first" test and not a three-way comparison: orders 5 and
// 3 give 1, equal orders give 0. It reads m_order directly, so a target still at -1 sorts ahead of
// the numbered ones unless order() was called on it before.
int HVDCalTarget::compare_target_order(const HVDCalTarget* a, const HVDCalTarget* b) {
    return b->m_order < a->m_order ? 1 : 0;
}

std::string HVDCalTarget::period_unit_text() const {
    switch (m_period) {
        case BalancedWeek: return "per day/wk";
        case BalancedMonth: return "per day/mo";
        case BalancedYear: return "per day/yr";
        case Week: return "per week";
        case Month: return "per month";
        case Year: return "per year";
        default: return std::string();
    }
}

bool HVDCalTarget::is_whole_period() const { return whole_kind(m_period) != 0; }

bool HVDCalTarget::is_balanced_period() const {
    return m_period == BalancedWeek || m_period == BalancedMonth || m_period == BalancedYear;
}

// The month and year are those of now, not of the date looked at.
int HVDCalTarget::period_days() const {
    const int kind = balance_kind(m_period);
    // An unknown period code also ends up as kind 0 and is treated as a single day.
    if (kind == 0) return 1;
    if (kind == 1) return 7;
    const HVDateDetails now = HVDateDetails::from_date(HVDate::now(), HVZoneKeep);
    return kind == 2 ? days_in_month(now.m_month, now.m_year) : days_in_year(now.m_year);
}

double HVDCalTarget::period_minimum() const { return m_minimum * period_days(); }
double HVDCalTarget::period_maximum() const { return m_maximum * period_days(); }

HVDateSlot HVDCalTarget::balance_slot(const HVDate& date) const { return slot_of(balance_kind(m_period), date); }

// For a goal balanced over a week this is the single day, where balance_slot gives the week; for a
// whole-week goal both give the week.
HVDateSlot HVDCalTarget::whole_period_slot(const HVDate& date) const {
    return slot_of(whole_kind(m_period), date);
}

// Runs from the start of the whole period to the end of the date's own day, so a weekly goal asked
// about on the third day of its week covers three days. Daily and balanced goals cover just that
// day.
HVDateSlot HVDCalTarget::period_so_far(const HVDate& date) const {
    return HVDateSlot::from_range(start_of(whole_kind(m_period), date), date.end_of_day(), true);
}

bool HVDCalTarget::listed(const std::string& category) const {
    return std::find(m_category.begin(), m_category.end(), category) != m_category.end();
}

// The kind is checked before the category. An entry that is both food and exercise needs both
// flags on the target, and one that is neither matches only a measurement target, whose categories
// are then ignored.
bool HVDCalTarget::applies_to(bool food, bool exercise, const std::string& category) const {
    if (food) {
        if (!m_food || (exercise && !m_exercise)) return false;
    } else if (exercise) {
        if (!m_exercise) return false;
    } else {
        return !m_food && !m_exercise;
    }
    // An empty list counts everything with the flag off and nothing with it on. The category
    // editing below depends on this meaning.
    if (m_category.empty()) return !m_exclude;
    if (category.empty()) return true;
    // With the list {A}, A counts and B does not; turning the exclude flag on reverses both
    // answers.
    return listed(category) != m_exclude;
}

void HVDCalTarget::remove_category(const std::string& category) {
    // Going backwards keeps the indexes still to be visited valid after an erase, and removes
    // repeated entries too.
    for (size_t i = m_category.size(); i-- > 0;)
        if (m_category[i] == category) m_category.erase(m_category.begin() + static_cast<long>(i));
}

void HVDCalTarget::include_category(const std::string& category) {
    // Passing the target's own kinds lets a food or exercise target pass the kind check, so the
    // answer depends on the category alone.
    if (applies_to(m_food, m_exercise, category)) return;
    if (m_exclude && !m_category.empty()) {
        remove_category(category);
        // Including A in an exclude list {A} leaves nothing to exclude, so the flag must go off as
        // well: an empty list with the flag still on would count nothing instead of everything.
        if (m_category.empty()) m_exclude = false;
        return;
    }
    // Reached either with an include list that lacks the category or from the state that counts
    // nothing. In the second case the target now counts this category alone.
    m_exclude = false;
    m_category.push_back(category);
}

void HVDCalTarget::exclude_category(const std::string& category) {
    if (!applies_to(m_food, m_exercise, category)) return;
    if (m_exclude) {
        if (!m_category.empty()) m_category.push_back(category);
    } else if (m_category.empty()) {
        // Everything counted until now, so the target switches to an exclude list holding just
        // this category.
        m_exclude = true;
        m_category.push_back(category);
    } else if (m_category.size() == 1) {
        // Taking the last name off an include list must leave a target that counts nothing.
        // Removing it with the flag left off would make everything count.
        m_exclude = true;
        m_category.clear();
    } else {
        remove_category(category);
    }
}

bool HVDCalTarget::change_category(const std::string& category, bool include) {
    // The state is kept and compared afterwards because the two editing methods do not report
    // whether they did anything. A call without effect leaves the target unmarked.
    const std::vector<std::string> before = m_category;
    const bool excluding = m_exclude;
    if (include)
        include_category(category);
    else
        exclude_category(category);
    if (before == m_category && excluding == m_exclude) return false;
    mark_modified(HV_LOCATION, true);
    return true;
}

bool HVDCalTarget::list_counts(const std::string& category) const {
    // Unlike applies_to, an empty list answers false whatever the flag says. An exclude list that
    // does not name the category answers true.
    return !m_category.empty() && listed(category) != m_exclude;
}

bool HVDCalTarget::list_counts_daily() const { return list_counts(HVCalName_Daily); }
bool HVDCalTarget::list_counts_day_so_far() const { return list_counts(HVCalName_DaySoFar); }

std::ostream& HVDCalTarget::dump(std::ostream& out, int indent) const {
    {
        HVDump d("Target", &out, indent);
        d.add("m_name", m_name);
        d.add("m_value", dump_text(m_value));
        d.add("m_units", dump_text(m_units));
        d.add("m_calculated", dump_text(m_calculated));
        d.add("m_minimum", dump_text(m_minimum));
        d.add("m_maximum", dump_text(m_maximum));
        d.add("m_food", dump_text(m_food));
        d.add("m_exercise", dump_text(m_exercise));
        d.add("m_related", dump_text(m_related));
        for (size_t i = 0; i < m_category.size(); ++i) d.add("m_category", m_category[i], static_cast<int>(i));
        d.add("m_exclude", dump_text(m_exclude));
        d.add("m_period", dump_text(m_period));
        d.add("m_order", dump_text(m_order));
        d.add("m_showHome", dump_text(m_showHome));
        d.add("m_showGraph", dump_text(m_showGraph));
        d.add("m_ranking", dump_text(m_ranking));
        d.add("m_dismiss", dump_text(m_dismiss));
        d.write_line("Base Class");
    }
    return HVDBObject::dump(out, indent + 1);
}

int HVDCalTarget::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        if (is_error(serialise_fields(in, out, prefix, version))) return trace_error(HV_LOCATION);
        // The steps below adapt what was just read, so a write ends here and leaves the target
        // unchanged.
        if (in == nullptr) return HVErrC_ok;
        if (version < kTargetTagVersion && is_error(rename_container_tag("T", "q")))
            return trace_error(HV_LOCATION);
        // An energy target that counts nothing is meant to count all but the
        // automatic daily and day-so-far entries.
        if (m_exclude && m_category.empty() && m_value == kEnergyValue)
            m_category = {HVCalName_Daily, HVCalName_DaySoFar};
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVDCalTarget::serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    const bool shortKeys = version >= kShortKeysVersion;
    // A null long key stands for a field that the older form does not have; field then succeeds at
    // once and the member keeps its value.
    const auto key = [shortKeys](const char* shortKey, const char* longKey) {
        return shortKeys ? shortKey : longKey;
    };
    const auto value = [&](const char* tag, auto& member) {
        return serialise_cal_value(*this, in, out, prefix, tag, member);
    };
    const auto field = [&](const char* tag, auto& member, auto defaultValue) {
        return tag == nullptr ? HVErrC_ok
                              : serialise_cal_field(*this, in, out, prefix, tag, member,
                                                    static_cast<std::decay_t<decltype(member)>>(defaultValue));
    };
    // A calculated target's limits are worked out again on every update pass.
    const bool writeLimits = in != nullptr || !shortKeys || !m_calculated;
    // Limits are skipped only when writing a calculated target with short keys. Reading, and
    // writing with long keys, always goes through them.
    const auto limit = [&](const char* tag, double& member) {
        if (!writeLimits) return HVErrC_ok;
        HVSrlValue<double> adapter(&member, kLimitPrecision);
        return serialise_value(in, out, prefix, tag, adapter);
    };
    // The chain stops at the first failure, so the members after it keep the values they had. A
    // few keys, such as "x" and "sh", are the same in both forms.
    if (is_error(serialise_string(in, out, prefix, key("n", "Name"), m_name, false)) ||
        is_error(value(key("v", "value"), m_value)) || is_error(value(key("u", "units"), m_units)) ||
        is_error(value(key("c", "calculated"), m_calculated)) ||
        is_error(limit(key("min", "Minimum"), m_minimum)) || is_error(limit(key("max", "Maximum"), m_maximum)) ||
        is_error(value(key("f", "food"), m_food)) || is_error(value(key("e", "exercise"), m_exercise)) ||
        is_error(field(key("r", nullptr), m_related, -1)) ||
        is_error(serialise_string_vector(in, out, prefix, key("ca", "category"), m_category)) ||
        is_error(value("x", m_exclude)) || is_error(value(key("p", "period"), m_period)) ||
        is_error(value(key("o", "order"), m_order)) || is_error(field("sh", m_showHome, false)))
        return trace_error(HV_LOCATION);
    // Short files hold the graph flag twice; it reads as set only from a second entry.
    for (int pass = shortKeys ? 2 : 1; pass > 0; --pass)
        if (is_error(field("sg", m_showGraph, false))) return trace_error(HV_LOCATION);
    if (is_error(field(key("rk", nullptr), m_ranking, 0)) ||
        is_error(field(key("di", nullptr), m_dismiss, HVDate::end_of_time())) ||
        is_error(HVDBObject::serialise(in, out, key("D", "HVDBObject"), version)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
