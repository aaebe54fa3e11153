// A prayer shortcut record: its defaults, setters, choice lists, id repair and stored form.
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvid.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobject.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedulefields.h"

#include <atomic>
#include <ostream>
#include <type_traits>

namespace {

// The older name first: the name registered last is the one written.
const HVObjectRegistrar kOldRegistrar("PrayerShortcut", &HVDPrayerShortcut::create);
// Objects with static storage in one source file are initialised in the order they are defined, so
// this registration runs after the one above. Swapping the two lines would change which name is
// written.
const HVObjectRegistrar kRegistrar("HVDPrayerShortcut", &HVDPrayerShortcut::create);

// A focus lasts at most this many days after the first.
const int kMaxFocusExtraDays = 364;

// Fills a choice list on the first call that finds it empty.
const HVIdString& filled_choices(HVIdString& choices, const int* codes, const char* const* texts,
                                 int count) {
    // The size is the only sign that a list was filled: later calls skip the loop, so a list
    // shared between calls never gains duplicates. Codes and texts are parallel arrays, each
    // needing at least count entries.
    if (choices.size() == 0) {
        for (int i = 0; i < count; ++i) choices.add(HVId(codes[i], -1, -1), texts[i]);
    }
    return choices;
}

}  // namespace

// Registration comes first, then each field gets its value from set_defaults. The members are not
// initialised here, so a new plain field must be given its value there.
HVDPrayerShortcut::HVDPrayerShortcut() {
    register_class();
    set_defaults();
}

// Delegating to the default constructor registers the class and fills in the defaults before
// anything is copied. The base part goes through copy_from and the fields follow one by one, so a
// field added to the class but not listed here would keep its default in every copy.
HVDPrayerShortcut::HVDPrayerShortcut(const HVDPrayerShortcut& other) : HVDPrayerShortcut() {
    if (this == &other) return;
    copy_from(other);
    m_name = other.m_name;
    m_newType = other.m_newType;
    m_modFunction = other.m_modFunction;
    // The schedule's assignment leaves out its next occurrence, so the copy's stays at end of
    // time, as the defaults set it, until update_next_repeat is called.
    m_schedule = other.m_schedule;
    m_manualPrayer = other.m_manualPrayer;
    m_editDetails = other.m_editDetails;
    m_addUpdate = other.m_addUpdate;
    m_goNext = other.m_goNext;
    m_prayerCount = other.m_prayerCount;
    m_focus = other.m_focus;
    m_focusDays = other.m_focusDays;
    m_contact = other.m_contact;
    m_contactOnce = other.m_contactOnce;
    m_description = other.m_description;
}

HVDPrayerShortcut::~HVDPrayerShortcut() = default;

// Registered under both the older and the current name, so either name leads to an object of this
// class.
int HVDPrayerShortcut::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDPrayerShortcut>(out, source, "HVDPrayerShortcut");
}

void HVDPrayerShortcut::register_class() {
    // Every shortcut made registers: both ids are looked up once.
    static std::atomic<int> oldNameId{-1};
    static std::atomic<int> classId{-1};
    HVObject::register_class(oldNameId, "PrayerShortcut", &HVDPrayerShortcut::create);
    HVObject::register_class(classId, "HVDPrayerShortcut", &HVDPrayerShortcut::create);
}

// Assigns the members directly, without the marking the setters do. The values match the defaults
// passed in serialise; if they differed, a new shortcut and one read from an entry with missing
// fields would not agree.
void HVDPrayerShortcut::set_defaults() {
    m_name.clear();
    m_newType = -1;
    m_modFunction = NoChange;
    // Passing true also drops entries left over from an earlier read of the schedule, which a
    // plain reset would keep.
    m_schedule.clear(true);
    m_manualPrayer = LeaveAutomatic;
    m_editDetails = false;
    m_addUpdate = false;
    m_goNext = false;
    m_prayerCount = 0;
    m_focus = false;
    m_focusDays = 1;
    m_contact = false;
    m_contactOnce = false;
    m_description.clear();
}

// The setters go through assign_marked: only a different value is stored and marks the record,
// while the skip flag is cleared either way. Setting a prayer count of 0 on a new shortcut
// therefore marks nothing.
void HVDPrayerShortcut::set_name(const std::string& name) { assign_marked(*this, m_name, name, HV_LOCATION); }
void HVDPrayerShortcut::set_new_type(int typeId) { assign_marked(*this, m_newType, typeId, HV_LOCATION); }
void HVDPrayerShortcut::set_mod_function(int function) { assign_marked(*this, m_modFunction, function, HV_LOCATION); }
void HVDPrayerShortcut::set_manual_prayer(int manual) { assign_marked(*this, m_manualPrayer, manual, HV_LOCATION); }
void HVDPrayerShortcut::set_edit_details(bool flag) { assign_marked(*this, m_editDetails, flag, HV_LOCATION); }
void HVDPrayerShortcut::set_add_update(bool flag) { assign_marked(*this, m_addUpdate, flag, HV_LOCATION); }
void HVDPrayerShortcut::set_go_next(bool flag) { assign_marked(*this, m_goNext, flag, HV_LOCATION); }
void HVDPrayerShortcut::set_prayer_count(int count) { assign_marked(*this, m_prayerCount, count, HV_LOCATION); }
void HVDPrayerShortcut::set_focus(bool flag) { assign_marked(*this, m_focus, flag, HV_LOCATION); }
void HVDPrayerShortcut::set_focus_days(int days) { assign_marked(*this, m_focusDays, days, HV_LOCATION); }
void HVDPrayerShortcut::set_contact(bool flag) { assign_marked(*this, m_contact, flag, HV_LOCATION); }
void HVDPrayerShortcut::set_contact_once(bool flag) { assign_marked(*this, m_contactOnce, flag, HV_LOCATION); }

void HVDPrayerShortcut::set_description(const std::string& description) {
    assign_marked(*this, m_description, description, HV_LOCATION);
}

// The schedule's own setters only assign, so the record is marked here, before the caller gets the
// reference, even if nothing is then changed. Changes made later through a kept reference do not
// mark it again; call this for each edit.
HVDPrayerSchedule& HVDPrayerShortcut::edit_schedule() {
    mark_modified(HV_LOCATION, true);
    return m_schedule;
}

// Turns a count that includes the first day into the days after it, held within 0 to 364. A count
// of 1 gives 0, 7 gives 6, and 365 gives 364; 366 and above also give 364.
int HVDPrayerShortcut::focus_expression_days() const {
    if (m_focusDays <= 0) return 0;
    return m_focusDays < kMaxFocusExtraDays + 2 ? m_focusDays - 1 : kMaxFocusExtraDays;
}

// The list is built on the first call and shared by later ones, so the returned reference outlives
// any shortcut. Each text stands at the position of its code.
const HVIdString& HVDPrayerShortcut::function_choices() {
    static HVIdString choices;
    static const int codes[] = {NoChange, AddUrgency, SubtractUrgency, SetUrgency};
    static const char* const texts[] = {"No change", "Add urgency", "Subtract urgency",
                                        "Set urgency"};
    // The count must match both arrays: a choice added to them without raising it would not be
    // listed.
    return filled_choices(choices, codes, texts, 4);
}

const HVIdString& HVDPrayerShortcut::manual_prayer_choices() {
    static HVIdString choices;
    static const int codes[] = {LeaveAutomatic, PrayToday, DontPrayToday};
    static const char* const texts[] = {"Leave Automatic", "Pray Today", "Don't Pray Today"};
    return filled_choices(choices, codes, texts, 3);
}

// The base class goes first, and if it fails the type id is left as it was. With oldId 12 and
// newId 40, a new type of 12 becomes 40 and any other value stays.
int HVDPrayerShortcut::replace_id(int oldId, int newId) {
    if (is_error(HVDBObject::replace_id(oldId, newId))) return trace_error(HV_LOCATION);
    if (m_newType == oldId) m_newType = newId;
    return HVErrC_ok;
}

// The inner block ends the life of the HVDump object before the base class writes to the same
// stream. The schedule and the base part are dumped one indent deeper.
std::ostream& HVDPrayerShortcut::dump(std::ostream& out, int indent) const {
    {
        HVDump dump("PrayerShortcut", &out, indent);
        dump.add("m_name", m_name);
        dump.add("m_newType", dump_text(m_newType));
        dump.add("m_modFunction", dump_text(m_modFunction));
        dump.write_line("m_schedule");
        m_schedule.dump(out, indent + 1);
        dump.add("m_manualPrayer", dump_text(m_manualPrayer));
        dump.add("m_editDetails", dump_text(m_editDetails));
        dump.add("m_addUpdate", dump_text(m_addUpdate));
        dump.add("m_goNext", dump_text(m_goNext));
        dump.add("m_prayerCount", dump_text(m_prayerCount));
        dump.add("m_focus", dump_text(m_focus));
        dump.add("m_focusDays", dump_text(m_focusDays));
        dump.add("m_contact", dump_text(m_contact));
        dump.add("m_contactOnce", dump_text(m_contactOnce));
        dump.add("m_description", m_description);
        dump.write_line("Base Class");
    }
    return HVDBObject::dump(out, indent + 1);
}

// One sequence of calls serves both reading and writing. The first failure ends it, so a read that
// fails part way leaves the fields already read changed.
int HVDPrayerShortcut::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                                 int version) {
    try {
        // Binds the version, so each field below names just its two keys: version 9 picks "name",
        // version 10 picks "n".
        const auto key = [version](const char* shortKey, const char* oldKey) {
            return prayer_field_key(version, shortKey, oldKey);
        };
        // The default is cast to the member's own type because serialise_prayer_field deduces one
        // type from both arguments; a constant of another type would not compile.
        const auto field = [&](const char* tag, auto& member, auto defaultValue) {
            return serialise_prayer_field(*this, in, out, prefix, tag, member,
                                          static_cast<std::decay_t<decltype(member)>>(defaultValue));
        };
        if (is_error(serialise_string(in, out, prefix, key("n", "name"), m_name, false)))
            return trace_error(HV_LOCATION);
        if (is_error(field(key("t", "newType"), m_newType, -1)) ||
            is_error(field(key("f", "function"), m_modFunction, NoChange)))
            return trace_error(HV_LOCATION);
        // Wraps the member itself, not a copy, and is given the version because the schedule's
        // keys depend on it too.
        HVSrlObject<HVDPrayerSchedule> schedule(&m_schedule, version);
        if (is_error(serialise_objects(in, out, prefix, key("s", "schedule"), schedule)))
            return trace_error(HV_LOCATION);
        // Older files have no prayer count: it keeps its value (a new shortcut's 0).
        if (is_error(field(key("mp", "manualPrayer"), m_manualPrayer, LeaveAutomatic)) ||
            is_error(field(key("ed", "editDetails"), m_editDetails, false)) ||
            is_error(field(key("au", "addUpdate"), m_addUpdate, false)) ||
            is_error(field(key("gn", "goNext"), m_goNext, false)) ||
            is_error(field(key("pc", nullptr), m_prayerCount, 0)) ||
            is_error(field(key("fo", "focus"), m_focus, false)) ||
            is_error(field(key("fd", "focusDays"), m_focusDays, 1)) ||
            is_error(field(key("c", "contact"), m_contact, false)) ||
            is_error(field(key("co", "contactOnce"), m_contactOnce, false)))
            return trace_error(HV_LOCATION);
        if (is_error(serialise_string(in, out, prefix, key("d", "description"), m_description, false)))
            return trace_error(HV_LOCATION);
        // The base part of older shortcuts was stored under "HVObject".
        if (is_error(HVDBObject::serialise(in, out, key("D", "HVObject"), version)))
            return trace_error(HV_LOCATION);
        // Shortcuts of older files were filed under "S".
        if (version < kPrayerShortKeysVersion && in != nullptr &&
            is_error(rename_container_tag("S", "s")))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        // Failures reported as a status return through trace_error above; a thrown one is passed
        // on to the caller from here.
        rethrow_traced_error(HV_LOCATION);
    }
}
