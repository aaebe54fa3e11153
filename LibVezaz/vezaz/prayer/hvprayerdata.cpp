// The prayer domain's settings holder: defaults, copying and its stored fields.
#include "LibVezaz/vezaz/prayer/hvprayerdata.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <ostream>

namespace {

// Each class under its older name first, so that an object takes the class
// name's id and blocks under either name are read.
const HVObjectRegistrar kPrayerOld("Prayer", &HVDPrayer::create);
// Namespace-scope objects in one source file are initialised in the order they are written, so
// this registration runs after the one for the older name. Both names lead to the same create
// function, and each pair below depends on the same order.
const HVObjectRegistrar kPrayer("HVDPrayer", &HVDPrayer::create);
const HVObjectRegistrar kScheduleOld("PrayerSchedule", &HVDPrayerSchedule::create);
const HVObjectRegistrar kSchedule("HVDPrayerSchedule", &HVDPrayerSchedule::create);
const HVObjectRegistrar kShortcutOld("PrayerShortcut", &HVDPrayerShortcut::create);
const HVObjectRegistrar kShortcut("HVDPrayerShortcut", &HVDPrayerShortcut::create);
const HVObjectRegistrar kTypeOld("PrayerType", &HVDPrayerType::create);
const HVObjectRegistrar kType("HVDPrayerType", &HVDPrayerType::create);

// Serves both directions: the adapter wraps a pointer to the field, so a read lands directly in
// the setting and a write takes its current value.
template <class V>
int serialise_setting(HVObject* owner, std::istream* in, std::ostream* out, const std::string& prefix,
                      const char* key, V& field) {
    HVSrlValue<V> adapter(&field, -1);
    return owner->serialise_value(in, out, prefix, key, adapter);
}

}  // namespace

// These defaults match those of reset_settings, except that the default type starts at 0 because
// no type is loaded yet. Change both places together.
HVPrayerData::HVPrayerData()
    : m_prayers(HVVezazTag_Prayer),
      m_prayerTypes(HVVezazTag_PrayerType),
      m_shortcuts(HVVezazTag_Shortcut),
      m_delay(0),
      m_defaultType(0),
      m_focusDays(1),
      m_showPrayer(false),
      m_combineFocus(false),
      m_eventContact(true),
      m_initialUpdate(false) {}

HVPrayerData::~HVPrayerData() = default;

// Assigns the fields directly, so unlike the setters of HVPrayerMgr it does not mark the vezaz
// modified.
void HVPrayerData::reset_settings() {
    HVDPrayerType* first = m_prayerTypes.at(0);
    m_delay = 0;
    // With types 12 and 15 in that container order this gives 12, and with no types 0.
    // HVPrayerMgr::new_prayer looks this id up when it is called with a negative type id.
    m_defaultType = first != nullptr ? first->id() : 0;
    m_focusDays = 1;
    m_showPrayer = false;
    m_combineFocus = false;
    m_eventContact = true;
    m_initialUpdate = false;
}

// Copies m_initialUpdate too, which HVPrayerMgr::merge_settings leaves alone. The default type is
// copied as a bare id, so it has meaning only where both sides number their types alike.
HVPrayerData& HVPrayerData::assign_settings(const HVPrayerData& other) {
    if (&other == this) return *this;
    m_delay = other.m_delay;
    m_defaultType = other.m_defaultType;
    m_focusDays = other.m_focusDays;
    m_showPrayer = other.m_showPrayer;
    m_combineFocus = other.m_combineFocus;
    m_eventContact = other.m_eventContact;
    m_initialUpdate = other.m_initialUpdate;
    return *this;
}

// Writes the settings only; the three containers are left out.
std::ostream& HVPrayerData::dump(std::ostream& out, int indent) const {
    HVDump d("HVPrayerData", &out, indent);
    d.add("m_delay", dump_text(m_delay));
    d.add("m_defaultType", dump_text(m_defaultType));
    d.add("m_focusDays", dump_text(m_focusDays));
    d.add("m_showPrayer", dump_text(m_showPrayer));
    d.add("m_combineFocus", dump_text(m_combineFocus));
    d.add("m_eventContact", dump_text(m_eventContact));
    d.add("m_initialUpdate", dump_text(m_initialUpdate));
    return out;
}

// The keys are the same in every format version.
int HVPrayerData::serialise(HVObject* owner, std::istream* in, std::ostream* out, const std::string& prefix,
                            int /*version*/) {
    try {
        // The chain stops at the first error and nothing is rolled back: if reading "focusDays"
        // fails, the delay and default type already read stay, and the later settings keep their
        // old values. The keys are part of the stored format, so renaming one would cut it off
        // from existing files.
        if (is_error(serialise_setting(owner, in, out, prefix, "delay", m_delay)) ||
            is_error(serialise_setting(owner, in, out, prefix, "default", m_defaultType)) ||
            is_error(serialise_setting(owner, in, out, prefix, "focusDays", m_focusDays)) ||
            is_error(serialise_setting(owner, in, out, prefix, "showPrayer", m_showPrayer)) ||
            is_error(serialise_setting(owner, in, out, prefix, "combineFocus", m_combineFocus)) ||
            is_error(serialise_setting(owner, in, out, prefix, "eventContact", m_eventContact)) ||
            is_error(serialise_setting(owner, in, out, prefix, "initialUpdate", m_initialUpdate)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}
