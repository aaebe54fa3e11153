// A prayer's updates and events newest first, and its details archived as an update.
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

namespace {

// The entries' time order for an array of one entry class: true when a's slot
// is earlier, which puts the newest first.
template <class T>
int by_time(const T* a, const T* b) {
    return HVDEvent::by_time(a, b);
}

// A non-owning copy of the container's entries that the filter keeps, newest first.
template <class T, class Keep>
HVPtrArray<T>* newest_first(const HVDBContainer<T>& container, Keep keep) {
    HVPtrArray<T>* list = new HVPtrArray<T>(false);
    for (int i = 0; i < container.size(); ++i)
        if (keep(container.at(i))) list->add(container.at(i));
    list->sort(&by_time<T>, 0, -1);
    return list;
}

}  // namespace

HVPtrArray<HVDJournal>* HVDPrayer::update_list() const {
    return newest_first(updates(), [](const HVDJournal*) { return true; });
}

HVPtrArray<HVDEvent>* HVDPrayer::event_list(bool includeComplete) const {
    HVPtrArray<HVDEvent>* list = newest_first(
        events(), [includeComplete](const HVDEvent* event) { return includeComplete || !event->is_complete(); });
    list->reverse(0, -1);
    return list;
}

int HVDPrayer::archive_details(HVVezaz* vezaz) {
    HVDBObject* made = nullptr;
    if (is_error(vezaz->journal_mgr()->new_journal(this, &made))) return trace_error(HV_LOCATION);
    HVDJournal* update = dynamic_cast<HVDJournal*>(made);
    if (update == nullptr)
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Dynamic cast to %s failed.", "HVDJournal");
    update->set_summary(summary());
    update->set_text(text());
    const HVDate& created = create_time();
    if (last_details().is_valid()) {
        update->set_time(HVDateSlot::from_date(last_details()));
    } else if (created.is_valid()) {
        update->set_time(HVDateSlot::from_date(created));
    } else {
        const HVDate hour = HVDate::now().start_of_hour();
        update->set_time(HVDateSlot::from_range(hour, hour, false));
    }
    // Emptied without a change mark of its own: the caller commits its edit.
    set_skip_next_mark(true);
    set_text(std::string());
    return HVErrC_ok;
}
