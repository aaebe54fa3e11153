// A window's reminder store: the check pass, the new and gone reminders, snoozes,
// the schemes and their saved responses.
#include "LibGui/base/hvnotifylist.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/textstr/textconvert.h"

#include <cmath>

namespace {

// Index of the first item that is the same notification, -1 when none.
int find_same(const HVPtrArray<HVNotifyItem>& items, const HVNotifyItem& item) {
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->same_as(item)) return i;
    return -1;
}

// A snooze covers a reminder by its message and object id alone.
bool covers(const HVNotifyItem& record, const std::string& message, const HVId& objectId) {
    // Priority, scheme and schedule play no part, so a reminder whose priority has changed since
    // it was snoozed is still held back.
    return record.m_message == message && record.m_objectId == objectId;
}

// A reminder joins the list where a sort of the whole list would put it:
// after every reminder of its priority or above. Ranked tells that the list
// is in that order with no undefined priority; where it is not, the list is
// sorted again as a whole (which gives the same for a list that happens to be
// in order) and stays unranked.
void add_by_priority(HVPtrArray<HVNotifyItem>& items, HVNotifyItem* item, bool& ranked) {
    // A NaN priority compares false with everything, so the walk below could not place it. Once
    // ranked is false it stays so until start_check() or reset() empties the list.
    if (std::isnan(item->m_priority) || !ranked) {
        items.add(item);
        items.sort(&HVNotifyItem::priority_not_above, 0, -1);
        ranked = false;
        return;
    }
    // The walk from the end passes lower priorities only and stops at an equal one. With 5, 3, 3,
    // 1 in the list, a new 3 goes to index 3, behind the two older ones.
    int place = items.size();
    while (place > 0 && items.at(place - 1)->m_priority < item->m_priority) --place;
    items.insert_at(place, item);
}

template <class T>
void dump_items(HVDump& dump, const char* name, const HVPtrArray<T>& items) {
    for (int i = 0; i < items.size(); ++i) {
        dump.write_line(name, i);
        items.at(i)->dump(*dump.stream(), dump.indent() + 1);
    }
}

const char* const kUseTrayKey = "UseSystemTray";

}  // namespace

HVNotifyList::HVNotifyList()
    : m_notification(true), m_previous(true), m_new(true), m_removed(true), m_scheduled(true), m_scheme(true),
      m_snooze(true), m_useTray(true), m_ranked(true) {
    reset();
}

HVNotifyList::~HVNotifyList() = default;

void HVNotifyList::reset() {
    m_notification.clear();
    m_ranked = true;
    // The indexes hold plain pointers to listed items, so they are emptied along with the lists;
    // has_same() follows those pointers.
    m_listed.clear();
    m_previousListed.clear();
    m_previous.clear();
    m_new.clear();
    m_removed.clear();
    m_scheduled.clear();
    m_scheme.clear();
    m_snooze.clear();
    m_trayIcon.clear();
    m_useTray = true;
}

// Each reminder current until now moves to m_previous and leaves a copy in m_removed.
// list_current() takes that copy out again when the reminder comes back, so what remains after the
// last add_item() is what has gone.
void HVNotifyList::start_check() {
    m_previousListed.clear();
    m_previous.clear();
    m_removed.clear();
    m_scheduled.clear();
    while (m_notification.size() > 0) {
        HVNotifyItem* former = m_notification.take_at(0);
        m_removed.add(new HVNotifyItem(*former));
        m_previous.add(former);
    }
    // An empty list is in order, so an undefined priority in the last pass does not cost this one
    // its quick insertion.
    m_ranked = true;
    // The items kept their addresses on the way to m_previous, so their index is handed over
    // whole. As m_previousListed was emptied above, the swap also leaves m_listed empty for the
    // new pass.
    m_previousListed.swap(m_listed);
    m_new.clear();
}

// A snoozed reminder, or one due later, never reaches list_current(). If it was listed in the
// previous pass, its copy therefore stays in m_removed and it counts as gone.
void HVNotifyList::add_item(const HVNotifyItem& item) {
    const HVDate now = HVDate::now();
    forget_ended_snoozes(now);
    if (is_snoozed(item)) return;
    // A reminder without a valid schedule counts as due, and so does one scheduled for exactly
    // now.
    if (item.m_schedule.is_valid() && now < item.m_schedule) {
        hold_if_earliest(item);
        return;
    }
    list_current(item);
}

void HVNotifyList::forget_ended_snoozes(const HVDate& now) {
    // Going backwards, a removal shifts only entries already looked at. A snooze that ends exactly
    // now still holds.
    for (int i = m_snooze.size() - 1; i >= 0; --i)
        if (m_snooze.at(i)->m_schedule < now) m_snooze.remove_at(i);
}

bool HVNotifyList::is_snoozed(const HVNotifyItem& item) const {
    for (int i = 0; i < m_snooze.size(); ++i)
        if (covers(*m_snooze.at(i), item.m_message, item.m_objectId)) return true;
    return false;
}

// Only the earliest future reminder of a scheme that pops tray messages is kept.
void HVNotifyList::hold_if_earliest(const HVNotifyItem& item) {
    // On equal times the reminder already held stays: with one held for 10:00, another for 10:00
    // is passed over, while one for 09:00 goes on to the scheme test.
    if (m_scheduled.size() > 0 && !(item.m_schedule < m_scheduled.at(0)->m_schedule)) return;
    const HVNotifyScheme* scheme = find_scheme(item.m_scheme);
    if (scheme == nullptr || !scheme->shows_tray_message()) return;
    m_scheduled.clear();
    m_scheduled.add(new HVNotifyItem(item));
}

// A shared message only narrows the search; same_as() decides within that group.
bool HVNotifyList::has_same(const ByMessage& index, const HVNotifyItem& item) {
    const auto range = index.equal_range(item.m_message);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->same_as(item)) return true;
    return false;
}

// Addresses are compared, not contents, so the entry that goes is the one for this very item. The
// item must still exist, as its message is the key.
void HVNotifyList::forget(ByMessage& index, const HVNotifyItem* item) {
    const auto range = index.equal_range(item->m_message);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == item) {
            index.erase(it);
            return;
        }
}

void HVNotifyList::list_current(const HVNotifyItem& item) {
    // A reminder given twice in one pass counts once, in the list as well as in m_new.
    if (has_same(m_listed, item)) return;
    auto* listed = new HVNotifyItem(item);
    add_by_priority(m_notification, listed, m_ranked);
    // The index points to the list's own copy, since the caller's item need not outlive the call.
    m_listed.emplace(listed->m_message, listed);
    // m_new gets a separate copy, because take_new() gives it away while the listed one stays.
    if (!has_same(m_previousListed, item)) m_new.add(new HVNotifyItem(item));
    const int removed = find_same(m_removed, item);
    if (removed >= 0) m_removed.remove_at(removed);
}

int HVNotifyList::refresh() {
    forget_ended_snoozes(HVDate::now());
    return HVErrC_ok;
}

int HVNotifyList::snooze(const std::string& message, const HVId& objectId, const HVDate& until) {
    try {
        // The record is itself a reminder whose schedule is the end of the snooze. covers() does
        // not look at its 0 and 0.0.
        m_snooze.add(new HVNotifyItem(message, objectId, 0, 0.0, until));
        for (int i = m_notification.size() - 1; i >= 0; --i) {
            if (!covers(*m_notification.at(i), message, objectId)) continue;
            // The index entry goes first, while the item is still the list's; take_removed() may
            // later give the item away. The next pass no longer finds it among the previous ones,
            // so it counts as new when it returns after the snooze.
            forget(m_listed, m_notification.at(i));
            m_removed.add(m_notification.take_at(i));
        }
        const int status = refresh();
        if (is_error(status)) return trace_error(HV_LOCATION);
        return status;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// Calling this until it answers null empties m_new in the order the reminders were added.
HVNotifyItem* HVNotifyList::take_new() {
    return m_new.size() > 0 ? m_new.take_at(0) : nullptr;
}

HVNotifyItem* HVNotifyList::take_removed() {
    return m_removed.size() > 0 ? m_removed.take_at(0) : nullptr;
}

int HVNotifyList::add_scheme(HVNotifyScheme* scheme) {
    if (scheme == nullptr) return report_null_entry(HV_LOCATION);
    // The scheme is added before its setting is read, so the list already owns it should the
    // reading throw.
    m_scheme.add(scheme);
    const std::string stored = HVParam::instance()->system_value(scheme->settings_key(), "");
    // The stored number goes through the scheme's own rules: a saved 80 becomes 40 or 20 where the
    // tray cannot show messages.
    if (!stored.empty()) scheme->set_response(text_to_int(stored, 0));
    return HVErrC_ok;
}

// With two schemes of one id, the one registered first is found.
HVNotifyScheme* HVNotifyList::find_scheme(int id) const {
    for (int i = 0; i < m_scheme.size(); ++i)
        if (m_scheme.at(i)->id() == id) return m_scheme.at(i);
    return nullptr;
}

HVNotifyScheme* HVNotifyList::scheme_at(int index) const {
    return index >= 0 && index < m_scheme.size() ? m_scheme.at(index) : nullptr;
}

int HVNotifyList::scheme_count() const {
    return m_scheme.size();
}

bool HVNotifyList::has_tray_icon() const {
    if (!m_trayIcon.empty()) return true;
    for (int i = 0; i < m_scheme.size(); ++i)
        if (!m_scheme.at(i)->icon().empty()) return true;
    return false;
}

int HVNotifyList::load_settings() {
    try {
        // Only the tray flag is read here; each scheme's response is read when add_scheme()
        // registers it.
        m_useTray = text_to_bool(HVParam::instance()->system_value(kUseTrayKey, ""), true);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// Every setting is written even when one fails; a failure is still answered,
// so that the settings page can tell the user.
int HVNotifyList::save_settings() {
    HVParam* store = HVParam::instance();
    bool failed = false;
    for (int i = 0; i < m_scheme.size(); ++i) {
        const HVNotifyScheme* scheme = m_scheme.at(i);
        // The |= evaluates its right side even when failed is already true. A short-circuiting ||
        // would skip the remaining writes after the first failure.
        failed |= is_error(store->set_system_value(scheme->settings_key(), std::to_string(scheme->response())));
    }
    std::string flag;
    failed |= is_error(store->set_system_value(kUseTrayKey, bool_to_text(flag, m_useTray)));
    return failed ? trace_error(HV_LOCATION) : HVErrC_ok;
}

std::ostream& HVNotifyList::dump(std::ostream& out, int indent) const {
    HVDump dump("HVNotifyList", &out, indent);
    dump_items(dump, "m_notification", m_notification);
    dump_items(dump, "m_previous", m_previous);
    dump_items(dump, "m_new", m_new);
    dump_items(dump, "m_removed", m_removed);
    dump_items(dump, "m_scheduled", m_scheduled);
    dump_items(dump, "m_scheme", m_scheme);
    dump_items(dump, "m_snooze", m_snooze);
    dump.add("m_trayIcon", m_trayIcon);
    dump.add("m_useTray", dump_text(m_useTray));
    return out;
}
