// A prayer record: construction, the class registry, its child containers, the dump, its
// schedule and the setters.
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

#include <atomic>
#include <initializer_list>
#include <ostream>
#include <sstream>

namespace {

// The older name first: an object keeps the id of the last one, so blocks are
// written under the class name and blocks of older files still read.
const HVObjectRegistrar kOldRegistrar("Prayer", &HVDPrayer::create);
const HVObjectRegistrar kRegistrar("HVDPrayer", &HVDPrayer::create);

// One value for the whole process, not one per vezaz. init_new copies it into a new prayer, so
// changing it later leaves that prayer's group as it was.
int s_currentPrayerGroup = -1;

const char* const kUpdatesTag = "j";
const char* const kEventsTag = "a";

std::string compact_date(const HVDate& date) {
    std::ostringstream text;
    HVDate::write_compact(text, date);
    return text.str();
}

}  // namespace

HVDPrayer::Children::Children() : updates(kUpdatesTag), events(kEventsTag) {}

// The base part has just been constructed, so clear(false) leaves it alone. The pointers are null
// by their initialisers, which makes the deletes in clear harmless here.
HVDPrayer::HVDPrayer() {
    clear(false);
}

// Delegating first gives assign a prayer with set fields and null pointers to work on; the
// destructor also runs should assign throw.
HVDPrayer::HVDPrayer(const HVDPrayer& source) : HVDPrayer() {
    assign(source);
}

HVDPrayer::~HVDPrayer() {
    delete m_upd;
    delete m_schedule;
    delete m_children;
    delete m_rare;
}

// Both registered names lead here, so a block under either one makes the same class.
int HVDPrayer::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDPrayer>(out, source, "HVDPrayer");
}

// Keeps the order of the registrars above: the class name must come last, or objects would take
// the older name's id.
void HVDPrayer::register_class() {
    // Every prayer made registers: both ids are looked up once.
    static std::atomic<int> oldNameId{-1};
    static std::atomic<int> classId{-1};
    HVObject::register_class(oldNameId, "Prayer", &HVDPrayer::create);
    HVObject::register_class(classId, "HVDPrayer", &HVDPrayer::create);
}

char HVDPrayer::kind() const {
    return 'Y';
}

// With all false only the prayer's own fields are reset, as the constructor needs; true resets the
// entry part as well. Old updates and the schedule are freed, while the containers and the rare
// fields keep their memory.
void HVDPrayer::clear(bool all) {
    if (all) HVDEntry::clear(true);
    register_class();
    delete m_upd;
    m_upd = nullptr;
    delete m_schedule;
    m_schedule = nullptr;
    set_stored_defaults();
    // These three flags are not among the stored defaults, so set_stored_defaults alone leaves
    // them as they were.
    m_autoReview = false;
    m_autoSelected = false;
    m_urgent = false;
    // The containers outlive the clear. Only those the index no longer answers with are added
    // again.
    if (m_children != nullptr) add_containers();
}

void HVDPrayer::set_stored_defaults() {
    m_type = -1;
    m_person = -1;
    // Reset in place instead of freed: rare() answers the same defaults either way.
    if (m_rare != nullptr) *m_rare = Rare();
    m_lastReview = HVDate::end_of_time();
    m_lastPrayer = m_lastReview;
    m_manualReview = false;
    m_manualSelected = 0;
    m_prayerCount = 0;
    m_contact = false;
    m_prayerGroup = -1;
}

// To be called only while m_children is null, since an earlier set would be lost. Both containers
// are made even when just one is wanted.
void HVDPrayer::make_containers() {
    m_children = new Children();
    // Made just now, so neither can be in the index yet.
    add_container_list({&m_children->updates, &m_children->events});
}

void HVDPrayer::add_containers() {
    // Compares the container itself, not just its tag, so one already in the index is not added
    // twice. m_children must not be null.
    for (HVDBContainerBase* container :
         std::initializer_list<HVDBContainerBase*>{&m_children->updates, &m_children->events})
        if (find_container(container->tag()) != container) add_container(container);
}

// The first update or event to be filed makes both containers. From then on m_children is set and
// every tag goes through the entry's own lookup.
HVDBContainerBase* HVDPrayer::container_to_file_in(const std::string& tag) {
    // The index holds the containers added last for their tags: those just
    // made are found without a look.
    if (m_children == nullptr && tag == kUpdatesTag) {
        make_containers();
        return &m_children->updates;
    }
    if (m_children == nullptr && tag == kEventsTag) {
        make_containers();
        return &m_children->events;
    }
    return HVDEntry::container_to_file_in(tag);
}

// Readers get a shared empty container while no child was filed, so merely looking at a prayer
// allocates nothing.
const HVDBContainer<HVDJournal>& HVDPrayer::updates() const {
    static const HVDBContainer<HVDJournal> none(kUpdatesTag);
    return m_children != nullptr ? m_children->updates : none;
}

const HVDBContainer<HVDEvent>& HVDPrayer::events() const {
    static const HVDBContainer<HVDEvent> none(kEventsTag);
    return m_children != nullptr ? m_children->events : none;
}

// Null and an empty array look alike to callers. assign relies on this: a size above zero proves
// that m_upd is there.
const HVPtrArray<HVDJournal>& HVDPrayer::old_updates() const {
    static const HVPtrArray<HVDJournal> none(true);
    return m_upd != nullptr ? *m_upd : none;
}

// Copies the prayer's own fields; nothing in this body touches m_children.
void HVDPrayer::assign(const HVDPrayer& source) {
    if (&source == this) return;
    HVDEntry::assign(source);
    // Deep copies of the updates; a null place stays null.
    if (source.old_updates().size() == 0) {
        delete m_upd;
        m_upd = nullptr;
    } else {
        if (m_upd == nullptr) m_upd = new HVPtrArray<HVDJournal>(true);
        *m_upd = *source.m_upd;
    }
    m_type = source.m_type;
    m_person = source.m_person;
    // A source without its own schedule resets ours to the default but keeps the object; when
    // neither has one, none is made. The rare fields below follow the same rule.
    if (source.m_schedule != nullptr)
        own_schedule() = *source.m_schedule;
    else if (m_schedule != nullptr)
        *m_schedule = default_schedule();
    if (source.m_rare != nullptr)
        rare_to_change() = *source.m_rare;
    else if (m_rare != nullptr)
        *m_rare = Rare();
    m_lastReview = source.m_lastReview;
    m_lastPrayer = source.m_lastPrayer;
    m_autoReview = source.m_autoReview;
    m_manualReview = source.m_manualReview;
    m_autoSelected = source.m_autoSelected;
    m_manualSelected = source.m_manualSelected;
    m_prayerCount = source.m_prayerCount;
    m_urgent = source.m_urgent;
    m_contact = source.m_contact;
    m_prayerGroup = source.m_prayerGroup;
}

// The entry part goes first, and if it fails the two ids here stay unchanged. Each is tested
// separately: with type 7 and person 7, a remap of 7 to 12 changes both.
int HVDPrayer::remap_id(int oldId, int newId) {
    if (is_error(HVDEntry::remap_id(oldId, newId))) return trace_error(HV_LOCATION);
    if (m_type == oldId) m_type = newId;
    if (m_person == oldId) m_person = newId;
    return HVErrC_ok;
}

std::ostream& HVDPrayer::dump(std::ostream& out, int indent) const {
    // The record part lists the containers, which every prayer shows alike.
    if (m_children == nullptr) const_cast<HVDPrayer*>(this)->make_containers();
    {
        // The inner block destroys this dump object before the entry part writes to the same
        // stream.
        HVDump dump("Prayer", &out, indent);
        const HVPtrArray<HVDJournal>& kept = old_updates();
        for (int i = 0; i < kept.size(); ++i) {
            dump.write_line("m_upd", i);
            // A null place still gets its numbered line above, so the indices match the array.
            if (kept.at(i) != nullptr) kept.at(i)->dump(out, indent + 1);
        }
        dump.add("m_type", dump_text(m_type));
        dump.add("m_person", dump_text(m_person));
        dump.write_line("m_schedule");
        schedule().dump(out, indent + 1);
        const std::vector<int>& email = email_list();
        for (std::size_t i = 0; i < email.size(); ++i)
            dump.add("m_email", dump_text(email[i]), static_cast<int>(i));
        dump.add("m_lastDetails", compact_date(last_details()));
        dump.write_line("m_lastReview");
        m_lastReview.dump(out, indent + 1);
        dump.write_line("m_lastPrayer");
        m_lastPrayer.dump(out, indent + 1);
        dump.add("m_autoReview", dump_text(m_autoReview));
        dump.add("m_manualReview", dump_text(m_manualReview));
        dump.add("m_autoSelected", dump_text(m_autoSelected));
        dump.add("m_manualSelected", dump_text(m_manualSelected));
        dump.add("m_prayerCount", dump_text(m_prayerCount));
        dump.add("m_focus", compact_date(focus_end()));
        dump.add("m_urgent", dump_text(m_urgent));
        dump.add("m_contact", dump_text(m_contact));
        dump.add("m_prayerGroup", dump_text(m_prayerGroup));
        dump.write_line("Base Class");
    }
    return HVDEntry::dump(out, indent + 1);
}

int HVDPrayer::current_prayer_group() {
    return s_currentPrayerGroup;
}

void HVDPrayer::set_current_prayer_group(int groupId) {
    s_currentPrayerGroup = groupId;
}

bool HVDPrayer::schedule_repeats() const {
    return schedule().repeats();
}

// The reference may be the shared default. One taken before own_schedule makes an object goes on
// showing the default and does not follow later edits.
const HVDPrayerSchedule& HVDPrayer::schedule() const {
    return m_schedule != nullptr ? *m_schedule : default_schedule();
}

const HVDPrayerSchedule& HVDPrayer::default_schedule() {
    static const HVDPrayerSchedule plain;
    return plain;
}

const HVDPrayer::Rare& HVDPrayer::made_rare() {
    static const Rare made;
    return made;
}

// The new object holds the same defaults that rare() showed before, so making it changes no value
// a reader sees.
HVDPrayer::Rare& HVDPrayer::rare_to_change() {
    if (m_rare == nullptr) m_rare = new Rare();
    return *m_rare;
}

HVDPrayerSchedule& HVDPrayer::own_schedule() {
    if (m_schedule == nullptr) m_schedule = new HVDPrayerSchedule();
    return *m_schedule;
}

// Marks the prayer before handing out the writable schedule, so it counts as changed even if the
// caller then alters nothing.
HVDPrayerSchedule& HVDPrayer::edit_schedule() {
    mark_changed(HV_LOCATION);
    return own_schedule();
}

void HVDPrayer::set_type(const HVDPrayerType& type) {
    // Setting the same type again does not fetch its schedule, even if that was edited meanwhile.
    // A different type overwrites the prayer's own schedule.
    if (type.id() == m_type) return;
    m_type = type.id();
    // Equality takes some schedules that dump otherwise (a decrement of -0, a
    // rule that does not repeat but keeps an interval) for the default.
    if (m_schedule != nullptr || !type.schedule().is_as_made()) own_schedule() = type.schedule();
    mark_changed(HV_LOCATION);
}

void HVDPrayer::set_person_id(int personId) {
    if (personId != m_person) {
        m_person = personId;
        mark_changed(HV_LOCATION);
    }
    // Runs for an unchanged id too, so that a skip asked for earlier does not last until some
    // later edit. The next two setters do the same.
    set_skip_next_mark(false);
}

void HVDPrayer::set_remaining_count(int count) {
    if (count != m_prayerCount) {
        m_prayerCount = count;
        mark_changed(HV_LOCATION);
    }
    set_skip_next_mark(false);
}

void HVDPrayer::set_contact_flag(bool flag) {
    if (flag != m_contact) {
        m_contact = flag;
        mark_changed(HV_LOCATION);
    }
    set_skip_next_mark(false);
}

// The list is not compared with the old one, so every call marks a change.
void HVDPrayer::set_email_list(const std::vector<int>& ids) {
    mark_changed(HV_LOCATION);
    rare_to_change().m_email = ids;
}

void HVDPrayer::set_focus(const HVDate& until, bool quiet) {
    // A prayer without rare fields has end_of_time as its focus end, so clearing a focus that was
    // never set stops here, with nothing made or marked.
    if (until == focus_end()) return;
    rare_to_change().m_focus = until;
    mark_modified(HV_LOCATION, !quiet);
}

void HVDPrayer::request_review() {
    m_manualReview = true;
    mark_changed(HV_LOCATION);
}

// Needs the creation time to be set already: both dates start from it in place of end_of_time. The
// single mark at the end covers all the fields.
void HVDPrayer::init_new() {
    m_lastReview = create_time();
    m_lastPrayer = create_time();
    m_manualSelected = 1;
    m_prayerGroup = s_currentPrayerGroup;
    mark_changed(HV_LOCATION);
}
