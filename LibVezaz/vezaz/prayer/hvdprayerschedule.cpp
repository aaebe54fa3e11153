// A prayer schedule: its defaults and repeat rule, the urgency texts, the plan for an event
// and its stored form.
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvfixedpool.h"
#include "LibCore/textstr/formattext.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvfieldtexts.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedulefields.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <utility>

namespace {

// The older name first: the name registered last is the one written.
const HVObjectRegistrar kOldRegistrar("PrayerSchedule", &HVDPrayerSchedule::create);
const HVObjectRegistrar kRegistrar("HVDPrayerSchedule", &HVDPrayerSchedule::create);

const double kDefaultUrgency = 5.0;
// Decrements closer to 0 than this show no change in the text.
const double kShownChange = 0.0001;

std::string change_suffix(char sign, double change, const char* label) {
    std::string text;
    return format_text(text, " (%c%g %s)", sign, change, label);
}

}  // namespace

HVDPrayerSchedule::HVDPrayerSchedule()
    : m_urgency(kDefaultUrgency), m_decrement(0), m_event(false), m_nextRepeat(HVDate::end_of_time()) {
    register_class();
}

HVDPrayerSchedule::HVDPrayerSchedule(const HVDPrayerSchedule& other) : HVDPrayerSchedule() {
    *this = other;
}

HVDPrayerSchedule::~HVDPrayerSchedule() = default;

void* HVDPrayerSchedule::operator new(std::size_t size) {
    return hv_pool_of<HVDPrayerSchedule>().allocate(size);
}

void HVDPrayerSchedule::operator delete(void* block, std::size_t size) {
    hv_pool_of<HVDPrayerSchedule>().release(block, size);
}

int HVDPrayerSchedule::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDPrayerSchedule>(out, source, "HVDPrayerSchedule");
}

void HVDPrayerSchedule::register_class() {
    // Every schedule made registers: both ids are looked up once.
    static std::atomic<int> oldNameId{-1};
    static std::atomic<int> classId{-1};
    HVObject::register_class(oldNameId, "PrayerSchedule", &HVDPrayerSchedule::create);
    HVObject::register_class(classId, "HVDPrayerSchedule", &HVDPrayerSchedule::create);
}

int HVDPrayerSchedule::default_capabilities() const {
    return HVDateRepeat::make_capabilities(1, 1);
}

void HVDPrayerSchedule::clear(bool all) {
    if (all) clear_read_entries();
    set_defaults();
    register_class();
    configure_repeat();
}

void HVDPrayerSchedule::set_defaults() {
    m_urgency = kDefaultUrgency;
    m_decrement = 0;
    m_event = false;
    // A reset keeps what the rule compiled and its read entries.
    if (m_repeat != nullptr) m_repeat->reset();
    m_nextRepeat.set_end_of_time();
}

int HVDPrayerSchedule::configure_repeat() {
    if (m_repeat != nullptr && is_error(m_repeat->configure(this))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

const HVDateRepeat& HVDPrayerSchedule::made_rule() {
    // Not const: a write hands the rule's adapter a modifiable rule, though it
    // only reads it.
    static HVDateRepeat made = [] {
        HVDateRepeat rule;
        HVDPrayerSchedule configuration;
        rule.configure(&configuration);
        return rule;
    }();
    return made;
}

HVDateRepeat& HVDPrayerSchedule::repeat() {
    if (m_repeat == nullptr) {
        m_repeat.reset(new HVDateRepeat());
        configure_repeat();
    }
    return *m_repeat;
}

HVDPrayerSchedule& HVDPrayerSchedule::operator=(const HVDPrayerSchedule& other) {
    if (this == &other) return *this;
    HVObject::operator=(other);
    m_urgency = other.m_urgency;
    m_decrement = other.m_decrement;
    m_event = other.m_event;
    // A copy of a rule as made is one as made.
    if (other.m_repeat == nullptr)
        m_repeat.reset();
    else
        repeat() = *other.m_repeat;
    return *this;
}

bool HVDPrayerSchedule::operator==(const HVDPrayerSchedule& other) const {
    return HVObject::operator==(other) && m_urgency == other.m_urgency &&
           m_decrement == other.m_decrement && m_event == other.m_event &&
           repeat() == other.repeat();
}

namespace {

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

bool HVDPrayerSchedule::is_as_made() const {
    static const HVDPrayerSchedule made;
    return m_repeat == nullptr && same_bits(m_urgency, made.m_urgency) && same_bits(m_decrement, made.m_decrement) &&
           m_event == made.m_event && m_nextRepeat == made.m_nextRepeat && HVObject::operator==(made);
}

double HVDPrayerSchedule::interval_days(double maxScore) const {
    if (repeats()) {
        // A rule can yield 0 (an interval of 0, more listed days than the period
        // holds); the daily quota divides by this, so such a rule counts as daily.
        const double days = m_repeat->period_days();
        return days > 0 ? days : 1.0;
    }
    if (maxScore - 1 > m_urgency) return maxScore - m_urgency;
    return 1.0;
}

std::string HVDPrayerSchedule::urgency_label() const {
    return repeats() ? "Schedule" : "Urgency";
}

// The sign shown is the change of the urgency or of the interval.
std::string HVDPrayerSchedule::urgency_text() const {
    const double d = m_decrement;
    if (repeats()) {
        const std::string rule = m_repeat->description(const_cast<HVDPrayerSchedule*>(this));
        if (d < -kShownChange) return rule + change_suffix('-', -d, "next");
        if (d > kShownChange) return rule + change_suffix('+', d, "next");
        return rule;
    }
    std::string text;
    format_text(text, "%.1f", m_urgency);
    if (d < -kShownChange) return text + change_suffix('+', -d, m_event ? "next event" : "next");
    if (d > kShownChange) return text + change_suffix('-', d, "next");
    return text;
}

int HVDPrayerSchedule::update_next_repeat(const HVDate& base) {
    if (!repeats()) {
        m_nextRepeat.set_end_of_time();
        return HVErrC_ok;
    }
    const HVDate start = base.is_valid() ? base : HVDate::now() - HVDuration::from_seconds(86400);
    m_nextRepeat = m_repeat->next_after(start, this);
    return HVErrC_ok;
}

namespace {

// Urgency to start from a days before the event with maximum score x: one point
// below x per further stretch of days, each stretch a day longer than the last.
double event_start_urgency(double a, double x) {
    double c = a - 1;
    double k = 1;
    double e = x;
    // Dates end at year 9999, so this runs a few thousand times at most.
    while (c > 0) {
        k += 1;
        e -= 1;
        c -= k;
    }
    return std::max(1.0, e);
}

// 1 + diff + (diff - 1) + (diff - 2) + ..., the terms that are at least 1, in
// closed form: an urgency far below the maximum must not make a long loop.
double event_score_sum(double diff) {
    const double terms = std::floor(diff);
    return 1 + terms * diff - terms * (terms - 1) / 2;
}

}  // namespace

int HVDPrayerSchedule::plan_for_event(const HVDate& eventDate, double maxScore) {
    if (!m_event || repeats()) return HVErrC_ok;
    m_decrement = 0;
    const double x = maxScore;
    if (!eventDate.is_valid() || !(x > 1)) return HVErrC_ok;
    const double a = eventDate.duration_since(HVDate::now()).to_days();
    const double u = m_urgency;
    const double diff = x - u;
    const double f = event_start_urgency(a, x);
    const bool aboveStart = u > f && u > x - 1;
    if (diff >= 1) {
        if (a < 1) {
            m_urgency = x;
        } else if (aboveStart) {
            m_urgency = f;
            m_decrement = -1;
        } else {
            const double g = event_score_sum(diff);
            // One step must never raise the urgency above the maximum.
            m_decrement = std::max(std::ceil(g / a * 10) / -10, -diff);
        }
    } else if (aboveStart) {
        m_urgency = f;
        m_decrement = -1;
    } else {
        m_urgency = x;
    }
    return HVErrC_ok;
}

std::ostream& HVDPrayerSchedule::dump(std::ostream& out, int indent) const {
    {
        HVDump dump("PrayerSchedule", &out, indent);
        dump.add("m_urgency", dump_text(m_urgency));
        dump.add("m_decrement", dump_text(m_decrement));
        dump.add("m_event", dump_text(m_event));
        dump.write_line("m_repeat");
        repeat().dump(out, indent + 1);
        dump.write_line("m_nextRepeat");
        m_nextRepeat.dump(out, indent + 1);
        dump.write_line("Base Class");
    }
    return HVObject::dump(out, indent + 1);
}

namespace {

enum ScheduleField { kUrgency, kDecrement, kRepeat, kEvent };
const HVFieldTexts kScheduleFields{
    {HVObject::FieldTake::Value, "u"},
    {HVObject::FieldTake::Value, "d"},
    {HVObject::FieldTake::Value, "r"},
    {HVObject::FieldTake::Value, "e"},
};
// Files before short keys: no event flag.
const HVFieldTexts kOldScheduleFields{
    {HVObject::FieldTake::Value, "urgency"},
    {HVObject::FieldTake::Value, "decrement"},
    {HVObject::FieldTake::Value, "repeat"},
};

struct PlainLine {
    int field;
    std::string_view text;
};

// The lines of a block of the schedule's class that holds tagged lines of its
// current fields alone, each once and without a backslash: a read takes every
// one of them as it stands, and leaves no entry over. False for any other block.
bool plain_lines(const char* p, const char* end, PlainLine* lines, int& count) {
    static const std::string_view kClassLine("{HVDPrayerSchedule\n");
    if (static_cast<std::size_t>(end - p) < kClassLine.size() ||
        std::memcmp(p, kClassLine.data(), kClassLine.size()) != 0)
        return false;
    p += kClassLine.size();
    std::uint32_t seen = 0;
    count = 0;
    // The lines are a few characters each: one walk over each, without a
    // search call for every mark.
    for (;;) {
        if (p == end) return false;
        if (*p == '}') return std::memchr(p, '\n', static_cast<std::size_t>(end - p)) == end - 1;
        if (*p != '!') return false;
        const char* mark = nullptr;
        const char* feed = p + 1;
        for (; feed != end && *feed != '\n'; ++feed) {
            if (*feed == '\\') return false;
            if (*feed == '!' && mark == nullptr) mark = feed;
        }
        if (feed == end || mark == nullptr) return false;
        const int field = kScheduleFields.find(p + 1, static_cast<std::size_t>(mark - p - 1));
        if (field < 0 || (seen & (std::uint32_t(1) << field)) != 0) return false;
        seen |= std::uint32_t(1) << field;
        lines[count++] = {field, std::string_view(mark + 1, static_cast<std::size_t>(feed - mark - 1))};
        p = feed + 1;
    }
}

}  // namespace

// The urgency has no default: without its entry it stays as it was. Without a
// rule of its own the schedule has the library's default rule configured, which
// is the rule of a new one; a rule read is read from the default rule. Older
// files had no event planning: the flag keeps what it held.
void HVDPrayerSchedule::start_field_read(bool old) {
    m_decrement = 0.0;
    m_repeat.reset();
    if (!old) m_event = false;
}

void HVDPrayerSchedule::read_field(int field, std::string_view text) {
    switch (field) {
    case kUrgency: read_typed_text(text, m_urgency); break;
    case kDecrement: read_typed_text(text, m_decrement); break;
    case kRepeat:
        m_repeat.reset(new HVDateRepeat(HVDateRepeat::s_default));
        m_repeat->read_text(rule_text_of(text));
        break;
    case kEvent: read_typed_text(text, m_event); break;
    default: break;
    }
}

int HVDPrayerSchedule::read_fields(const std::string& prefix, int version) {
    const bool old = version < kPrayerShortKeysVersion;
    start_field_read(old);
    const HVFieldTexts& fields = old ? kOldScheduleFields : kScheduleFields;
    const int status = take_fields_texts(prefix, fields, [&](int field, std::string_view text) {
        read_field(field, text);
        return HVErrC_ok;
    });
    if (is_error(status) || is_error(configure_repeat())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Most prayers' schedules are an urgency alone, some with a rule: read without
// a stream, a block of entries and a walk over them. A rule whose text could
// hold exclusions (their key is "X") is left to that read: configuring one
// prunes them, which could fail. Configuring any other only settles its fields.
bool HVDPrayerSchedule::read_plain_block(const char* begin, const char* end, int version) {
    PlainLine lines[kEvent + 1];
    int count = 0;
    if (version < kPrayerShortKeysVersion || !plain_lines(begin, end, lines, count)) return false;
    for (int i = 0; i < count; ++i)
        if (lines[i].field == kRepeat && lines[i].text.find('X') != std::string_view::npos) return false;
    clear_read_entries();
    start_field_read(false);
    for (int i = 0; i < count; ++i) read_field(lines[i].field, lines[i].text);
    configure_repeat();
    return true;
}

int HVDPrayerSchedule::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                                 int version) {
    try {
        if (in != nullptr) return is_error(read_fields(prefix, version)) ? trace_error(HV_LOCATION) : HVErrC_ok;
        // The rule's adapter only writes the rule.
        HVDateRepeat& rule = const_cast<HVDateRepeat&>(std::as_const(*this).repeat());
        HVSrlValue<HVDateRepeat> ruleField(&rule, -1, HVDateRepeat::s_default, HVSrlValue<HVDateRepeat>::Lasting());
        HVSrlValue<double> urgency(&m_urgency, -1);
        if (is_error(serialise_value(in, out, prefix, prayer_field_key(version, "u", "urgency"),
                                     urgency)))
            return trace_error(HV_LOCATION);
        // Older files had no event planning: the flag keeps its default.
        if (is_error(serialise_prayer_field(*this, in, out, prefix,
                                            prayer_field_key(version, "d", "decrement"),
                                            m_decrement, 0.0)) ||
            is_error(serialise_value(in, out, prefix, prayer_field_key(version, "r", "repeat"), ruleField)) ||
            is_error(serialise_prayer_field(*this, in, out, prefix,
                                            prayer_field_key(version, "e", nullptr), m_event,
                                            false)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}
