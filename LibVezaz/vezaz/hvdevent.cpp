// An event record: its repeat rule in the stored form, completing it, whether it is past, and
// the order by time.
#include "LibVezaz/vezaz/hvdevent.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvduration.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <atomic>
#include <ostream>

namespace {

const HVObjectRegistrar kRegistrar("HVDEvent", &HVDEvent::create);

const long long kSecondsPerDay = 86400;
const long long kSecondsPerHour = 3600;

// Counts back exact seconds, not calendar days; is_acknowledged takes start_of_day of the result
// where it needs a day boundary.
HVDate seconds_before(const HVDate& date, long long seconds) {
    return date - HVDuration::from_seconds(seconds);
}

}  // namespace

HVDEvent::HVDEvent() {
    register_class();
    m_repeat.reset();
    m_repeat.configure(this);
}

// The rule is copied from one set up for the source event, so it is configured again with this
// one.
HVDEvent::HVDEvent(const HVDEvent& source) : HVDEntry(source), m_repeat(source.m_repeat) {
    register_class();
    m_repeat.configure(this);
}

HVDEvent::~HVDEvent() = default;

int HVDEvent::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDEvent>(out, source, "HVDEvent");
}

void HVDEvent::register_class() {
    // Every event made registers: the class id is looked up once.
    static std::atomic<int> classId{-1};
    HVObject::register_class(classId, "HVDEvent", &HVDEvent::create);
}

std::ostream& HVDEvent::dump(std::ostream& out, int indent) const {
    {
        // The block ends d before the base class starts its own dump on the same stream.
        HVDump d("HVDEvent", &out, indent);
        d.write_line("m_repeat");
        m_repeat.dump(out, indent + 1);
        d.write_line("Base Class");
    }
    return HVDEntry::dump(out, indent + 1);
}

// A non-null in selects reading; the rule is handled before the entry part, which goes under the
// prefix "E". A severe rule error returns at once and leaves the entry part unprocessed.
int HVDEvent::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        int status = in != nullptr ? read_rule(prefix) : write_rule(out, prefix);
        if (is_severe_error(status)) return status;
        // A rule that reads with a lesser fault leaves the event readable.
        if (is_error(status)) trace_error(HV_LOCATION);
        status = HVDEntry::serialise(in, out, "E", version);
        if (is_error(status)) return trace_error(HV_LOCATION);
        // read_rule put a fresh rule in place of the one configured in the constructor, so it has
        // to be configured with this event again.
        if (in != nullptr) {
            status = m_repeat.configure(this);
            if (is_error(status)) return trace_error(HV_LOCATION);
        }
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// As the keyed operation with the rule's typed value reads it.
int HVDEvent::read_rule(const std::string& prefix) {
    // Starting from a fresh rule keeps a record without an "rp" entry from inheriting the rule the
    // event had before.
    m_repeat = HVDateRepeat();
    return take_field_texts(FieldTake::Value, prefix, "rp", [this](std::string_view text) {
        m_repeat.read_text(rule_text_of(text));
        return HVErrC_ok;
    });
}

int HVDEvent::write_rule(std::ostream* out, const std::string& prefix) {
    HVSrlValue<HVDateRepeat> rule(&m_repeat, -1, HVDateRepeat::s_default, HVSrlValue<HVDateRepeat>::Lasting());
    return serialise_value(nullptr, out, prefix, "rp", rule);
}

char HVDEvent::kind() const {
    return 'A';
}

int HVDEvent::default_capabilities() const {
    return HVDateRepeat::make_capabilities(2, 0);
}

HVDateRepeat& HVDEvent::repeat() {
    return m_repeat;
}

const HVDateRepeat& HVDEvent::repeat() const {
    return m_repeat;
}

// The base completion runs first for repeating and single events alike; if it fails, the rule is
// not moved on.
int HVDEvent::complete(const HVDate& when) {
    if (is_error(HVDEntry::complete(when))) return trace_error(HV_LOCATION);
    if (!m_repeat.is_repeating()) return HVErrC_ok;
    const HVDate previousEnd = time().m_end;
    m_repeat.clear_slots();
    const HVDate next = m_repeat.next_after(when, this);
    // A rule with no further occurrence leaves the event completed, and that counts as success.
    if (!next.is_valid()) return HVErrC_ok;
    set_time(m_repeat.occurrence_slot(when, next, previousEnd, this));
    // seldom_to_change gives this event a part of its own to write to; the part it may still be
    // reading is shared by other entries.
    seldom_to_change().m_duration.orig.set_completion(0);
    return HVErrC_ok;
}

// For a start on 10 March at 15:00 the thresholds are 9 March 00:00, 10 March 00:00, 14:00 and
// 15:00. Acknowledged on 10 March at 09:30, the event is quiet at 12:00 and due again from 14:00.
// An acknowledgement exactly on a threshold covers it.
bool HVDEvent::is_acknowledged() const {
    const HVDate& start = time().m_start;
    const HVDate& end = time().m_end;
    if (!start.is_valid()) return true;
    const HVDate now = HVDate::now();
    const HVDate& ack = ack_time();
    // Each threshold passed since the last acknowledgement makes the event due again.
    const HVDate thresholds[] = {seconds_before(start, kSecondsPerDay).start_of_day(), start.start_of_day(),
                                 seconds_before(start, kSecondsPerHour), start};
    for (const HVDate& threshold : thresholds)
        if (now >= threshold && (!ack.is_valid() || ack < threshold)) return false;
    // An event that has ended needs completing, whatever was acknowledged.
    if (end.is_valid() && now >= end) return false;
    // Here the start itself has been acknowledged. An event still running towards a valid end
    // stays quiet, while one without an end stays due.
    if (now > start) return end.is_valid();
    return true;
}

bool HVDEvent::is_past() const {
    const HVDate now = HVDate::now();
    // The end decides when there is one, then the start; an event with neither counts as past.
    if (time().m_end.is_valid()) return now > time().m_end;
    if (time().m_start.is_valid()) return now > time().m_start;
    return true;
}

// Equal slots give 0 whichever way round they are passed.
int HVDEvent::by_time(const HVDEntry* a, const HVDEntry* b) {
    return a->time() < b->time() ? 1 : 0;
}
