// The prayer manager's changes to one prayer: selection, contact, marking it prayed,
// urgency, and applying a shortcut.
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include "LibCore/textstr/formattext.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/hvdate.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

namespace {

// Makes the changes asked for on a single prayer. The selection and contact setters hand the
// change to the prayer and then go through update_contact, which may ask the prayer's person for
// contact. apply_shortcut chains these steps in an order that matters, because later steps read
// what earlier ones set. shortcut_description puts the same shortcut into words and changes
// nothing.
const char* const kFocusEndExpression = "Now +6 Hours +%d Days 23:59";

}  // namespace

// The day count fills the %d, so 2 gives the parser "Now +6 Hours +2 Days 23:59".
HVDate HVPrayerMgr::focus_end_after(int extraDays) {
    std::string expression;
    return HVDate::parse_expression(format_text(expression, kFocusEndExpression, extraDays));
}

// The prayer's own flag is enough; an event soon counts only while event_contact() is on.
bool HVPrayerMgr::contact_wanted(const HVDPrayer& prayer) const {
    return prayer.has_contact_flag() || (prayer.has_event_soon() && event_contact());
}

void HVPrayerMgr::set_prayer_selection(int state, HVDPrayer* prayer) {
    const HVDPrayerType* type = find_prayer_type(prayer->type_id());
    // The type supplies the per-day count and focus for the selection, so without one the prayer
    // stays as it was.
    if (type == nullptr) return;
    // The same state is skipped only within the current prayer group; a prayer from another group
    // has it set afresh.
    if (state == prayer->manual_selection() && prayer->prayer_group() == HVDPrayer::current_prayer_group()) return;
    prayer->set_manual_selection(state, type->pray_per_day(), type->focus());
    // Runs after the new selection is in place, as update_contact tests whether the prayer is to
    // be prayed now.
    update_contact(prayer, false);
}

void HVPrayerMgr::set_contact_flag(bool flag, HVDPrayer* prayer) {
    // An unchanged flag ends here, so setting it twice does not ask the person twice.
    if (flag == prayer->has_contact_flag()) return;
    prayer->set_contact_flag(flag);
    update_contact(prayer, flag);
}

// Forced, the person is asked even when contacted today.
void HVPrayerMgr::update_contact(HVDPrayer* prayer, bool force) {
    // Force skips the to_pray_now test, but contact must still be wanted.
    if (!contact_wanted(*prayer) || !(force || prayer->to_pray_now(true, true))) return;
    HVDPerson* person = m_vezaz->person_mgr()->find_person(prayer->person_id());
    if (person != nullptr && (force || !person->contacted_today())) person->request_contact();
}

void HVPrayerMgr::mark_prayed(double ceiling, HVDPrayer* prayer) {
    prayer->mark_prayed(ceiling);
}

// A repeating schedule steps its interval by whole units; an urgency stays at
// 1 or more.
void HVPrayerMgr::change_urgency(HVDPrayer* prayer, double delta) const {
    HVDPrayerSchedule& schedule = prayer->edit_schedule();
    if (prayer->schedule_repeats()) {
        // The cast drops the fraction, so 1.9 steps by 1 and -0.5 by 0.
        schedule.repeat().step_interval(static_cast<int>(delta));
        return;
    }
    const double urgency = schedule.urgency() + delta;
    // From 1.5, a delta of -1 gives 0.5, which is stored as 1.
    schedule.set_urgency(urgency < 1.0 ? 1.0 : urgency);
}

int HVPrayerMgr::apply_shortcut(HVDPrayer* prayer, HVDPrayerShortcut* shortcut) {
    // A negative new type means keep the present one, and so does an id that finds no type.
    const HVDPrayerType* type = shortcut->new_type() >= 0 ? find_prayer_type(shortcut->new_type()) : nullptr;
    // Must come before the selection below, which looks the type up again through the prayer's
    // type id.
    if (type != nullptr) prayer->set_type(*type);
    const double amount = shortcut->schedule().urgency();
    switch (shortcut->mod_function()) {
    case HVDPrayerShortcut::SetUrgency:
        // Replaces the whole schedule, with any repeat it holds, and not just the urgency number.
        prayer->edit_schedule() = shortcut->schedule();
        break;
    case HVDPrayerShortcut::AddUrgency:
        change_urgency(prayer, amount);
        break;
    case HVDPrayerShortcut::SubtractUrgency:
        // On a repeating prayer the negated amount shortens the interval step: 2 becomes -2.
        change_urgency(prayer, -amount);
        break;
    default:
        break;
    }
    if (shortcut->manual_prayer() != HVDPrayerShortcut::LeaveAutomatic)
        set_prayer_selection(shortcut->manual_prayer(), prayer);
    // A count of zero leaves the remaining count alone.
    if (shortcut->prayer_count() > 0) prayer->set_remaining_count(shortcut->prayer_count());
    if (shortcut->focus()) prayer->set_focus(focus_end_after(shortcut->focus_expression_days()), false);
    if (shortcut->contact()) {
        set_contact_flag(true, prayer);
    } else if (shortcut->contact_once()) {
        // The person is asked once; the prayer keeps no contact flag.
        set_contact_flag(true, prayer);
        set_contact_flag(false, prayer);
    }
    return HVErrC_ok;
}

// The lines follow the fields apply_shortcut acts on, and add three it does not carry out itself:
// editing the details, adding an update and going to the next prayer.
std::string HVPrayerMgr::shortcut_description(const HVDPrayerShortcut* shortcut) const {
    std::string text = shortcut->name() + " will:\n";
    std::string line;
    const HVDPrayerSchedule& schedule = shortcut->schedule();
    if (shortcut->new_type() >= 0) text += "- Set prayer type to " + type_name(shortcut->new_type()) + ".\n";
    switch (shortcut->mod_function()) {
    case HVDPrayerShortcut::AddUrgency:
        // %g drops needless zeros, so 2.0 reads "2" and 1.5 reads "1.5".
        text += format_text(line, "- Add %g to urgency.\n", schedule.urgency());
        break;
    case HVDPrayerShortcut::SubtractUrgency:
        text += format_text(line, "- Subtract %g from urgency.\n", schedule.urgency());
        break;
    case HVDPrayerShortcut::SetUrgency:
        text += format_text(line, schedule.repeat().is_repeating() ? "- Set schedule to %s.\n" : "- Set urgency to %s.\n",
                            schedule.urgency_text().c_str());
        break;
    default:
        break;
    }
    if (shortcut->manual_prayer() != HVDPrayerShortcut::LeaveAutomatic)
        text += "- " + HVDPrayerShortcut::manual_prayer_choices().name_of(HVId(shortcut->manual_prayer(), -1, -1)) + ".\n";
    if (shortcut->edit_details()) text += "- Edit the prayer details.\n";
    if (shortcut->add_update()) text += "- Add an update to the prayer.\n";
    if (shortcut->go_next()) text += "- Go to the next prayer.\n";
    if (shortcut->prayer_count() > 0) text += format_text(line, "- Set the prayer count to %d.\n", shortcut->prayer_count());
    if (shortcut->focus())
        text += format_text(line, "- Set as a focus prayer for %d days.\n", shortcut->focus_days());
    // Ongoing contact wins over contact once, as it does in apply_shortcut.
    if (shortcut->contact())
        text += "- Mark the prayer to contact the person ongoing.\n";
    else if (shortcut->contact_once())
        text += "- Mark the prayer to contact the person once.\n";
    if (!shortcut->description().empty()) text += "\"" + shortcut->description() + "\"\n";
    return text;
}
