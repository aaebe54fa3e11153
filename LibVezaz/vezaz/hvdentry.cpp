// The entry record every dated thing derives from: construction, the class registry, the
// stored form, the dump, id repair, its state and the setters.
#include "LibVezaz/vezaz/hvdentry.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvfieldtexts.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <atomic>
#include <ostream>

namespace {

// Keeps the common data of an entry and moves it between memory, the stored form and the dump.
// Values used less often sit in a separate part, m_seldom, which is made on the first write; reads
// go through seldom(), which supplies default values while the entry has no part of its own.
// Paired values hold a stored orig and a working calc: the file and the setters deal with orig,
// while clearing, copying and id repair treat both. Reading walks the record's fields once against
// a table, and writing puts out the same tags in the same order. The setters compare first and
// mark the record changed only on a real difference.
const HVObjectRegistrar kRegistrar("HVDEntry", &HVDEntry::create);

// The first format version with entry fields, and the first with all of them.
const int kEntryTextsVersion = 10;
const int kEntryFieldsVersion = 11;

// The value of an entry without a time: both ends lie at the end of time. Construction, clearing,
// reading and writing share it, so they agree on what an unset slot is.
HVDateSlot open_slot() {
    HVDateSlot slot;
    slot.m_start = HVDate::end_of_time();
    slot.m_end = HVDate::end_of_time();
    return slot;
}

template <class T>
void dump_pair(HVDump& dump, const std::string& label, const HVCalcPair<T>& pair) {
    // The label gets a line of its own and the pair follows one level deeper.
    dump.write_line(label);
    pair.dump(*dump.stream(), dump.indent() + 1);
}

// Each id is written under the same label with its position as the index; an empty list writes
// nothing.
void dump_ids(HVDump& dump, const std::string& label, const std::vector<int>& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        dump.add(label, dump_text(ids[i]), static_cast<int>(i));
}

}  // namespace

// Every member made as clear sets it: a file's records are made by the thousand.
HVDEntry::HVDEntry()
    : m_time(open_slot()), m_person(kPersonUnset), m_start(HVDate::end_of_time()), m_due(HVDate::end_of_time()),
      m_bookmark(false), m_preserve(false) {
    register_class();
}

// The record part is copied by the base, with the entries no field took.
HVDEntry::HVDEntry(const HVDEntry& source)
    : HVDBObject(source), HVRepeatConfig(), m_bookmark(false), m_preserve(false) {
    // False leaves the record part alone, which the base constructor has just copied; a full clear
    // would reset it. The repeat configuration starts out empty and is not taken from the source.
    clear(false);
    copy_fields(source);
}

HVDEntry::~HVDEntry() = default;

int HVDEntry::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDEntry>(out, source, "HVDEntry");
}

void HVDEntry::register_class() {
    // Every entry made registers: the class id is looked up once.
    static std::atomic<int> classId{-1};
    // The static id is shared by all calls and starts at -1. As this runs in the constructor, the
    // virtual call reaches this version even while a derived entry is being made.
    HVObject::register_class(classId, "HVDEntry", &HVDEntry::create);
}

void HVDEntry::assign(const HVDEntry& source) {
    // Assigning an entry to itself ends here, before the base or the fields are touched.
    if (&source == this) return;
    HVDBObject::copy_from(source);
    copy_fields(source);
}

int HVDEntry::copy_fields(const HVDEntry& source) {
    m_summary = source.m_summary;
    m_text = source.m_text;
    m_time = source.m_time;
    // A source without a seldom part stands for the default values. If this entry has a part, it
    // is overwritten with those defaults, since keeping it would leave old values behind; if it
    // has none either, nothing is allocated.
    if (source.m_seldom)
        seldom_to_change().copy_fields(*source.m_seldom);
    else if (m_seldom)
        m_seldom->copy_fields(HVDEntrySeldom::made());
    m_start = source.m_start;
    m_due = source.m_due;
    m_person = source.m_person;
    m_bookmark = source.m_bookmark;
    m_preserve = source.m_preserve;
    return HVErrC_ok;
}

// With all false only the entry's own fields are reset and the record part stays. An existing
// seldom part is cleared but kept, so later writes reuse it.
void HVDEntry::clear(bool all) {
    if (all) HVDBObject::reset();
    register_class();
    m_summary.clear();
    m_text.clear();
    m_time.set_both(open_slot());
    m_start.set_both(HVDate::end_of_time());
    m_due.set_both(HVDate::end_of_time());
    if (m_seldom) m_seldom->clear();
    m_person.set_both(kPersonUnset);
    m_bookmark = false;
    m_preserve = false;
}

// ---------------------------------------------------------------------------
// Stored form

int HVDEntry::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                        int version) {
    try {
        // A version 9 file has no entry fields, so the whole record is the base part under the
        // caller's own prefix. From version 10 the entry fields come first under that prefix and
        // the base part follows under "d"; reading and writing both depend on this order.
        if (version < kEntryTextsVersion) {
            const int status = HVDBObject::serialise(in, out, prefix, version);
            return is_error(status) ? trace_error(HV_LOCATION) : status;
        }
        if (is_error(serialise_fields(in, out, prefix, version))) return trace_error(HV_LOCATION);
        if (is_error(HVDBObject::serialise(in, out, "d", version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

namespace {

using Take = HVObject::FieldTake;

// The entry's fields in stored order; files of the first version with entry
// fields hold the texts and the flags only.
enum EntryField {
    // Each value is the position of its tag in kEntryFields, so a new field needs the same place
    // in both. kPreserve must also stay directly after kBookmark, because the reader of version 10
    // files reaches both flags by adding to kBookmark.
    kSummary, kText, kTime, kStart, kDue, kPriority, kDuration, kPerson, kTimeType, kAck, kBookmark, kPreserve
};
const HVFieldTexts kEntryFields{
    {Take::Value, "s"}, {Take::Value, "t"}, {Take::Value, "T"}, {Take::Value, "S"},
    {Take::Value, "D"}, {Take::Value, "p"}, {Take::Value, "d"}, {Take::Value, "P"},
    {Take::Value, "Y"}, {Take::Value, "K"}, {Take::Value, "bm"}, {Take::Value, "ps"},
};
const HVFieldTexts kEntryTextFields{
    {Take::Value, "s"}, {Take::Value, "t"}, {Take::Value, "bm"}, {Take::Value, "ps"},
};

}  // namespace

// The fields as the keyed operations with their typed values read them, in
// one walk over the entries; only a slot or a progress that is there goes
// through an adapter.
int HVDEntry::read_fields(const std::string& prefix, int version) {
    // The walk calls back only for fields it finds, so the defaults are set beforehand and a
    // missing field keeps its default. Texts and flags are reset for both layouts, the other
    // fields only from version 11 on.
    m_summary.clear();
    m_text.clear();
    m_bookmark = false;
    m_preserve = false;
    // Takes one field by its position in kEntryFields. Paired values are read into orig alone;
    // calc is not touched here.
    const auto read = [this](int field, std::string_view text) {
        switch (field) {
        case kSummary: assign_text(m_summary, text); break;
        case kText: assign_text(m_text, text); break;
        case kStart: read_date_text(text, m_start.orig); break;
        case kDue: read_date_text(text, m_due.orig); break;
        case kTime: {
            HVSrlValue<HVDateSlot> time(&m_time.orig, -1);
            return read_typed_text(time, text);
        }
        // Asking for the part to change creates it if needed, so an entry whose record has no
        // priority, duration, time type or acknowledgement field does not gain one by being read.
        case kPriority: read_typed_text(text, seldom_to_change().m_priority.orig); break;
        case kDuration: {
            HVSrlValue<HVProgress> duration(&seldom_to_change().m_duration.orig, -1);
            return read_typed_text(duration, text);
        }
        case kPerson: read_typed_text(text, m_person.orig); break;
        case kTimeType: read_typed_text(text, seldom_to_change().m_timeType.orig); break;
        case kAck: read_date_text(text, seldom_to_change().m_ackTime); break;
        case kBookmark: read_typed_text(text, m_bookmark); break;
        case kPreserve: read_typed_text(text, m_preserve); break;
        default: break;
        }
        return HVErrC_ok;
    };
    int status;
    if (version >= kEntryFieldsVersion) {
        // These are the same defaults that serialise_fields() hands to its adapters when writing.
        // Keep the two in step, or a field missing from a record would be read back as a different
        // value.
        const HVDate end = HVDate::end_of_time();
        m_start.orig = end;
        m_due.orig = end;
        m_time.orig = open_slot();
        m_person.orig = kPersonUnset;
        // Without a part of its own the entry reads these as made already.
        if (m_seldom) {
            m_seldom->m_ackTime = end;
            m_seldom->m_priority.orig = 0.0;
            m_seldom->m_duration.orig = HVProgress();
            m_seldom->m_timeType.orig = -2;
        }
        status = take_fields_texts(prefix, kEntryFields, read);
    } else {
        // The first version's fields are the texts and then the flags.
        status = take_fields_texts(prefix, kEntryTextFields, [&read](int field, std::string_view text) {
            // Turns a position in the short table into an EntryField. The texts 0 and 1 are the
            // same in both; position 2 becomes 2 - 2 + 10 = 10, kBookmark, and position 3 becomes
            // 11, kPreserve.
            return read(field < 2 ? field : field - 2 + kBookmark, text);
        });
    }
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVDEntry::serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix,
                               int version) {
    // Reading takes its own path, so everything below only writes.
    if (in != nullptr) return read_fields(prefix, version);
    // Takes the adapter as an rvalue so that each can be made in place within the conditions
    // below; it lives until its condition has been evaluated.
    auto value = [&](const char* tag, HVSrl&& adapter) {
        return serialise_value(in, out, prefix, tag, adapter);
    };
    // The tags go out in the order of the field tables: all twelve from version 11, and only the
    // two texts and the two flags for version 10. The first failure ends the chain and the
    // remaining fields are not written.
    if (is_error(serialise_string(in, out, prefix, "s", m_summary, true)) ||
        is_error(serialise_string(in, out, prefix, "t", m_text, true)))
        return trace_error(HV_LOCATION);
    if (version >= kEntryFieldsVersion) {
        const HVDate end = HVDate::end_of_time();
        // Only read here: the made part stands in for an entry without its own.
        HVDEntrySeldom& rare = const_cast<HVDEntrySeldom&>(seldom());
        if (is_error(value("T", HVSrlValue<HVDateSlot>(&m_time.orig, -1, open_slot()))) ||
            is_error(value("S", HVSrlValue<HVDate>(&m_start.orig, -1, end))) ||
            is_error(value("D", HVSrlValue<HVDate>(&m_due.orig, -1, end))) ||
            is_error(value("p", HVSrlValue<double>(&rare.m_priority.orig, -1, 0.0))) ||
            is_error(value("d", HVSrlValue<HVProgress>(&rare.m_duration.orig, -1, HVProgress()))) ||
            is_error(value("P", HVSrlValue<int>(&m_person.orig, -1, kPersonUnset))) ||
            is_error(value("Y", HVSrlValue<int>(&rare.m_timeType.orig, -1, -2))) ||
            is_error(value("K", HVSrlValue<HVDate>(&rare.m_ackTime, -1, end))))
            return trace_error(HV_LOCATION);
    }
    if (is_error(value("bm", HVSrlValue<bool>(&m_bookmark, -1, false))) ||
        is_error(value("ps", HVSrlValue<bool>(&m_preserve, -1, false))))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::ostream& HVDEntry::dump(std::ostream& out, int indent) const {
    {
        // The block closes this HVDump before the base class writes its part one level deeper.
        HVDump dump("HVDEntry", &out, indent);
        const HVDEntrySeldom& rare = seldom();
        dump.add("m_summary", m_summary);
        dump.add("m_text", m_text);
        dump_ids(dump, "m_tags", rare.m_tags);
        dump_ids(dump, "m_rTags", rare.m_rTags);
        dump_pair(dump, "m_time", m_time);
        dump_pair(dump, "m_start", m_start);
        dump_pair(dump, "m_due", m_due);
        dump_pair(dump, "m_priority", rare.m_priority);
        dump_pair(dump, "m_duration", rare.m_duration);
        dump_pair(dump, "m_person", m_person);
        dump_pair(dump, "m_timeType", rare.m_timeType);
        std::ostringstream ack;
        HVDate::write_compact(ack, rare.m_ackTime);
        dump.add("m_ackTime", ack.str());
        dump.add("m_bookmark", dump_text(m_bookmark));
        dump.add("m_preserve", dump_text(m_preserve));
        dump.write_line("Base Class");
    }
    return HVDBObject::dump(out, indent + 1);
}

// ---------------------------------------------------------------------------
// Virtual operations

int HVDEntry::replace_id(int oldId, int newId) {
    return remap_id(oldId, newId);
}

int HVDEntry::remap_id(int oldId, int newId) {
    // Looks through seldom() first, so that an entry without its own part gets one only when the
    // id really matches. The default time type is -2, so replacing -2 does create the part.
    const HVCalcPair<int>& type = seldom().m_timeType;
    HVCalcPair<int>* typeToChange =
        type.orig == oldId || type.calc == oldId ? &seldom_to_change().m_timeType : nullptr;
    // The stored and the working value are tested separately: with orig 7 and calc 3, replacing 7
    // by 9 gives 9 and 3.
    for (HVCalcPair<int>* pair : {&m_person, typeToChange}) {
        if (pair == nullptr) continue;
        if (pair->orig == oldId) pair->orig = newId;
        if (pair->calc == oldId) pair->calc = newId;
    }
    // The qualified call goes straight to the base version; an unqualified one would come back
    // through replace_id() to this method without end.
    return HVDBObject::replace_id(oldId, newId);
}

bool HVDEntry::applies_child_specs() const {
    return true;
}

const std::string& HVDEntry::display_name() const {
    return m_summary;
}

char HVDEntry::kind() const {
    return 'O';
}

int HVDEntry::complete(const HVDate&) {
    // The date is not used here. A completion of 100 is the limit that is_complete() tests for.
    seldom_to_change().m_duration.orig.set_completion(100.0);
    return HVErrC_ok;
}

bool HVDEntry::is_acknowledged() const {
    // There is no separate flag: the stored time itself tells, and acknowledge() sets it to the
    // current time.
    return seldom().m_ackTime.is_valid();
}

bool HVDEntry::has_amount() const {
    return false;
}

const HVDateRepeat& HVDEntry::repeat() const {
    return hvvezaz_empty_repeat();
}

// A plain entry has no rule to change: each caller gets a fresh empty one, so
// nothing written through it reaches another entry.
HVDateRepeat& HVDEntry::repeat() {
    // One object serves all plain entries, and the next call on any of them empties it again. A
    // rule written through the reference therefore lasts only until then and is never part of the
    // entry.
    static HVDateRepeat rule;
    rule = hvvezaz_empty_repeat();
    return rule;
}

bool HVDEntry::offers_sequence_option() const {
    return false;
}

void HVDEntry::time_changed() {}

// ---------------------------------------------------------------------------
// Access and changes

bool HVDEntry::is_complete() const {
    return seldom().m_duration.orig.completion() >= 100.0;
}

// Meant for writing only: it allocates the part on first use, which a mere read through seldom()
// avoids.
HVDEntrySeldom& HVDEntry::seldom_to_change() {
    if (!m_seldom) m_seldom = std::make_unique<HVDEntrySeldom>();
    return *m_seldom;
}

// The location comes from the calling setter, so the mark names the place of the change and not
// this helper.
void HVDEntry::mark_changed(const std::string& location) {
    mark_modified(location, true);
}

// An equal text does not mark the record as changed. The skip flag is cleared on both paths, and
// only after the marking, so a request made before the call does not outlast it. The text, person
// and time setters follow the same pattern.
void HVDEntry::set_summary(const std::string& text) {
    if (text != m_summary) {
        m_summary = text;
        mark_changed(HV_LOCATION);
    }
    set_skip_next_mark(false);
}

void HVDEntry::set_text(const std::string& text) {
    if (text != m_text) {
        m_text = text;
        mark_changed(HV_LOCATION);
    }
    set_skip_next_mark(false);
}

void HVDEntry::set_person_id(int id) {
    if (id != m_person.orig) {
        m_person.orig = id;
        mark_changed(HV_LOCATION);
    }
    set_skip_next_mark(false);
}

// Filling in a person where none was set does not mark the record changed; replacing one does. An
// unset entry given 12 holds 12 unmarked, an entry with 5 given 12 is marked, and one with 5 given
// 5 stays as it was.
void HVDEntry::take_person_from_above(int id) {
    if (m_person.orig != kPersonUnset) {
        set_person_id(id);
        return;
    }
    m_person.orig = id;
    set_skip_next_mark(false);
}

void HVDEntry::set_time(const HVDateSlot& slot) {
    if (slot != m_time.orig) {
        // Only the stored slot moves; the working slot in calc keeps its value.
        m_time.orig = slot;
        mark_changed(HV_LOCATION);
    }
    set_skip_next_mark(false);
}

void HVDEntry::set_bookmark(bool flag) {
    // An equal flag returns before any marking. Unlike the setters above, the two flag setters do
    // not call set_skip_next_mark().
    if (flag == m_bookmark) return;
    m_bookmark = flag;
    mark_changed(HV_LOCATION);
}

void HVDEntry::set_preserve(bool flag) {
    if (flag == m_preserve) return;
    m_preserve = flag;
    mark_changed(HV_LOCATION);
}

void HVDEntry::acknowledge() {
    // Goes through seldom_to_change(), so the first acknowledgement may create the entry's seldom
    // part.
    seldom_to_change().m_ackTime = HVDate::now();
}
