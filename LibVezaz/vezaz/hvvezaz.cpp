// The vezaz database: its parts, copies, header block, dump and registration.
#include "LibVezaz/vezaz/hvvezaz.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/hveventdata.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournaldata.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersondata.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/prayer/hvprayerdata.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <initializer_list>
#include <ostream>

namespace {
// Enters the create function under the class name while the program's static objects are set up.
// It passes only a literal and a function address, so it needs no other static object to exist
// yet.
const HVObjectRegistrar s_registrar("HVVezaz", &HVVezaz::create);

// The version from which the engine's header fields carry the key "D".
const int kShortHeaderVersion = 12;
const std::string kHeaderKey = "D";
const int kFileVersion = 15;
// The state of a deleted record, which stays in the table until it is old.
const char kDeletedState = 'D';
}  // namespace

// HVDBObject is a virtual base, so this class has to initialise it itself, and a subclass must do
// the same in its own constructors. The parts must exist before reset_parts fills them.
HVVezaz::HVVezaz(const std::string& appType) : HVDBObject(), HVDatabase(appType) {
    create_parts();
    reset_parts();
}

// The copy gets holders and managers of its own, since the managers keep pointers to their vezaz
// and its data. The settings are copied last, because reset_parts would overwrite them with the
// defaults.
HVVezaz::HVVezaz(const HVVezaz& other) : HVDBObject(other), HVDatabase(other) {
    create_parts();
    reset_parts();
    copy_settings(other);
}

HVVezaz::~HVVezaz() {
    // The managers go first because they hold plain pointers to the data holders deleted below.
    for (HVVezazMgr* manager : std::initializer_list<HVVezazMgr*>{m_personMgr, m_prayerMgr, m_financeMgr,
                                                                  m_calMgr, m_eventMgr, m_journalMgr})
        delete manager;
    delete m_personData;
    delete m_journalData;
    delete m_eventData;
    delete m_prayerData;
    delete m_financeData;
    delete m_calData;
}

// The parts already exist and stay in place, with their containers still registered, so only the
// base and the settings are assigned.
HVVezaz& HVVezaz::operator=(const HVVezaz& other) {
    if (this == &other) return *this;
    HVDatabase::operator=(other);
    copy_settings(other);
    return *this;
}

// The six holders come first because each manager receives pointers to them. The person and prayer
// managers share two holders: deleting a person needs the prayers, and the prayer manager is given
// the people. A manager receives a vezaz still under construction here, so its constructor must
// not rely on managers made after it.
void HVVezaz::create_parts() {
    m_personData = new HVPersonData;
    m_journalData = new HVJournalData;
    m_eventData = new HVEventData;
    m_prayerData = new HVPrayerData;
    m_financeData = new HVFinanceData;
    m_calData = new HVCalData;
    m_personMgr = new HVPersonMgr(this, m_personData, m_prayerData);
    m_journalMgr = new HVJournalMgr(this, m_journalData);
    m_eventMgr = new HVEventMgr(this, m_eventData);
    m_prayerMgr = new HVPrayerMgr(this, m_personData, m_prayerData);
    m_financeMgr = new HVFinanceMgr(this, m_financeData);
    m_calMgr = new HVCalMgr(this, m_calData);
}

// Runs from the constructors only, so the containers are registered once per object. The call to
// register_class resolves to this class's version even when a subclass is being built.
void HVVezaz::reset_parts() {
    register_class();
    m_personData->clear();
    m_prayerData->reset_settings();
    m_financeData->load_defaults(1);
    m_calData->load_defaults(0);
    register_containers();
}

void HVVezaz::register_containers() {
    // Look-ups by member tag ask the containers in this order.
    for (HVDBContainerBase* container : std::initializer_list<HVDBContainerBase*>{
             &m_personData->m_people, &m_personData->m_groups, &m_prayerData->m_prayers,
             &m_prayerData->m_prayerTypes, &m_prayerData->m_shortcuts, &m_journalData->m_journals,
             &m_journalData->m_allJournals, &m_eventData->m_events, &m_eventData->m_allEvents,
             &m_financeData->m_accountContainer, &m_financeData->m_budgetContainer,
             &m_financeData->m_transactionContainer, &m_calData->m_targets, &m_calData->m_meals,
             &m_calData->m_inputs, &m_calData->m_records, &m_calData->m_measurements})
        add_container(container);
}

// Takes over settings only. The journal and event holders are not touched here.
void HVVezaz::copy_settings(const HVVezaz& other) {
    *m_personData = *other.m_personData;
    m_prayerData->assign_settings(*other.m_prayerData);
    m_financeData->assign_settings(*other.m_financeData);
    m_calData->assign_settings(*other.m_calData);
}

// Without a source it makes an empty vezaz, otherwise a copy. The caller receives the new object
// through out, which is left unchanged when the source is not a vezaz.
int HVVezaz::create(HVObject** out, const HVObject* source) {
    if (source == nullptr) {
        *out = static_cast<HVDBObject*>(new HVVezaz(std::string()));
        return HVErrC_ok;
    }
    const HVVezaz* typed = dynamic_cast<const HVVezaz*>(source);
    if (typed == nullptr)
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Dynamic cast to %s failed.", "HVVezaz");
    *out = static_cast<HVDBObject*>(new HVVezaz(*typed));
    return HVErrC_ok;
}

void HVVezaz::register_class() { HVObject::register_class("HVVezaz", &HVVezaz::create); }

bool HVVezaz::applies_child_specs() const { return true; }

int HVVezaz::file_version() const { return kFileVersion; }

// The requested type is not used: an empty copy always carries the vezaz's own application type.
// The caller receives a new object.
HVDatabase* HVVezaz::create_empty(const std::string&) const { return new HVVezaz(HVVezaz_AppType); }

std::ostream& HVVezaz::dump(std::ostream& out, int indent) const {
    HVDump d("HVVezaz", &out, indent);
    // The lambda is generic, so a holder needs only a dump method and no common base class. Each
    // holder is written one level deeper than its row.
    const auto holder = [&d, &out, indent](const char* row, const auto& data) {
        d.write_line(row);
        data.dump(out, indent + 1);
    };
    holder("( *m_personData )", *m_personData);
    holder("( *m_journalData )", *m_journalData);
    holder("( *m_eventData )", *m_eventData);
    holder("( *m_prayerData )", *m_prayerData);
    holder("( *m_financeData )", *m_financeData);
    holder("( *m_calData )", *m_calData);
    d.write_line("Base Class");
    return HVDatabase::dump(out, indent + 1);
}

int HVVezaz::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    // A file of version 11 uses the caller's prefix, one of version 12 the short key. Both choices
    // are lasting strings, so the reference stays valid without a copy.
    const std::string& key = version >= kShortHeaderVersion ? kHeaderKey : prefix;
    const std::string none;
    // Reading and writing run through this same sequence, which keeps the parts in one order in
    // both directions. A new holder has to take a fixed place in it. After the first failure the
    // remaining steps are skipped and that status is returned.
    int status = m_personData->serialise(this, in, out, none, version);
    if (!is_error(status)) status = m_journalData->serialise(this, in, out, none, version);
    if (!is_error(status)) status = m_eventData->serialise(this, in, out, none, version);
    if (!is_error(status)) status = m_prayerData->serialise(this, in, out, none, version);
    if (!is_error(status)) status = m_financeData->serialise(this, in, out, none, version);
    if (!is_error(status)) status = m_calData->serialise(this, in, out, none, version);
    // The engine's own part comes last and is the only one given the header key.
    if (!is_error(status)) status = HVDatabase::serialise(in, out, key, version);
    return is_error(status) ? traced(status, HV_LOCATION) : HVErrC_ok;
}

// Returns the status it was given, so a caller can add its location and pass the original error on
// in one expression.
int HVVezaz::traced(int status, const std::string& location) {
    trace_error(location);
    return status;
}

HVDEntry* HVVezaz::find_entry(int id) const {
    HVDEntry* entry = dynamic_cast<HVDEntry*>(find_object(id));
    // An id that is unknown or belongs to a record that is not an entry gives null from the cast,
    // before the state is looked at.
    return entry != nullptr && entry->state() != kDeletedState ? entry : nullptr;
}
