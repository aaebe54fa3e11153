// The engine's hooks, handed on to the domain managers in their fixed orders.
#include "LibVezaz/vezaz/hvvezaz.h"

#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersondata.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/prayer/hvprayerdata.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <algorithm>
#include <memory>
#include <vector>

// Passes each event in the database's life to the domain managers and joins their answers to the
// engine's own. Most hooks run the engine's step first and then walk the managers through
// each_manager, which stops at the first failure; upgrading does it the other way round. The
// manager list is built anew for each call from the member pointers, so a manager put in place by
// a subclass is picked up. Reminders are gathered from all managers into one array, and sequence
// requests go to a single manager chosen by the kind of entry.
std::vector<HVVezazMgr*> HVVezaz::managers(bool prayerFirst) const {
    std::vector<HVVezazMgr*> list{m_personMgr, m_journalMgr, m_eventMgr, m_prayerMgr, m_financeMgr, m_calMgr};
    // The prayer manager is put in front and also keeps its usual place, so the list has seven
    // entries and its hook runs twice. Its recalculate and after_resolve must therefore bear a
    // second call in the same pass.
    if (prayerFirst) list.insert(list.begin(), m_prayerMgr);
    return list;
}

template <class Hook>
int HVVezaz::each_manager(Hook hook, bool prayerFirst) {
    for (HVVezazMgr* manager : managers(prayerFirst)) {
        const int status = hook(manager);
        // Managers later in the list are not called after a failure, and the work of the earlier
        // ones is not undone here.
        if (is_error(status)) return traced(status, HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVVezaz::upgrade() {
    // The managers see the file's own version: the engine's step records the new one.
    const int status = each_manager([](HVVezazMgr* manager) { return manager->upgrade(); }, false);
    if (is_error(status)) return traced(status, HV_LOCATION);
    const int engine = HVDatabase::upgrade();
    return is_error(engine) ? traced(engine, HV_LOCATION) : HVErrC_ok;
}

int HVVezaz::update_feature_count(int featureCount) {
    int level = featureCount;
    // Every manager is asked with the original count, not with the level raised so far, so the
    // order does not matter. With a count of 10 and managers needing 12 and 11, the result is 12;
    // it never falls below the count passed in.
    for (HVVezazMgr* manager : managers(false)) level = std::max(level, manager->required_version(featureCount));
    return level;
}

// The managers run only after the engine has finished loading without error. The keepGoing flag
// goes to the engine alone.
int HVVezaz::after_load(bool keepGoing) {
    const int engine = HVDatabase::after_load(keepGoing);
    if (is_error(engine)) return traced(engine, HV_LOCATION);
    return each_manager([](HVVezazMgr* manager) { return manager->after_load(); }, false);
}

bool HVVezaz::has_content() const {
    // People are counted here directly because the person manager does not override has_content.
    // This also answers the common case without building the manager list.
    if (m_prayerData->m_prayers.size() > 0 || m_personData->m_people.size() > 0) return true;
    for (HVVezazMgr* manager : managers(false))
        if (manager->has_content()) return true;
    return false;
}

int HVVezaz::close_session() {
    const int engine = HVDatabase::close_session();
    if (is_error(engine)) return traced(engine, HV_LOCATION);
    return each_manager([](HVVezazMgr* manager) { return manager->after_sync(); }, false);
}

// The engine's step comes first, and a failure there means no settings are merged.
int HVVezaz::raise_unique_id(const HVDatabase& other) {
    const int engine = HVDatabase::raise_unique_id(other);
    if (is_error(engine)) return traced(engine, HV_LOCATION);
    // The other copy is only read: the managers take settings from it.
    HVVezaz* copy = const_cast<HVVezaz*>(dynamic_cast<const HVVezaz*>(&other));
    // A database of another class has no vezaz settings to offer, so the engine's step was all
    // there was to do.
    if (copy == nullptr) return HVErrC_ok;
    return each_manager([copy](HVVezazMgr* manager) { return manager->merge_settings(copy); }, false);
}

int HVVezaz::update(int kind) {
    const int engine = HVDatabase::update(kind);
    if (is_error(engine)) return traced(engine, HV_LOCATION);
    return each_manager([kind](HVVezazMgr* manager) { return manager->recalculate(kind); }, true);
}

int HVVezaz::after_resolve() {
    const int engine = HVDatabase::after_resolve();
    if (is_error(engine)) return traced(engine, HV_LOCATION);
    return each_manager([](HVVezazMgr* manager) { return manager->after_resolve(); }, true);
}

// The managers remap ids they hold outside the records. Their calls report no status, so the
// result is that of the base class alone.
int HVVezaz::replace_id(int oldId, int newId) {
    const int status = HVDBObject::replace_id(oldId, newId);
    for (HVVezazMgr* manager : managers(false)) manager->remap_id(oldId, newId);
    return status;
}

HVPtrArray<HVNotifyItem>* HVVezaz::notifications() {
    HVPtrArray<HVNotifyItem>* all = new HVPtrArray<HVNotifyItem>(true);
    for (HVVezazMgr* manager : managers(false)) {
        // The pointer frees the manager's array on each pass, also when it is empty. A manager
        // without reminders may return null, but the collected array returned to the caller is
        // never null.
        std::unique_ptr<HVPtrArray<HVNotifyItem>> items(manager->notifications());
        if (!items) continue;
        // The items move to the collected array, which deletes them alone: each
        // is taken out of the manager's array, from its end, before that goes.
        std::vector<HVNotifyItem*> taken;
        // Taking from the end leaves the remaining indexes valid. Items a, b, c are taken as c, b,
        // a, and the reverse loop below adds them as a, b, c again.
        for (int i = items->size() - 1; i >= 0; --i) taken.push_back(items->take_at(i));
        for (auto item = taken.rbegin(); item != taken.rend(); ++item) all->add(*item);
    }
    return all;
}

// The vezaz itself offers no resources; a subclass can override this to supply some.
HVIdString HVVezaz::resource_list(const HVDEntry&) const { return HVIdString(); }

int HVVezaz::make_sequence(HVDEntry* entry, int count, bool first, bool, bool third) {
    // The kind letter picks the domain and the cast confirms the class, so both must agree. The
    // parameter for the second flag is unnamed because neither manager receives it.
    HVDTransaction* transaction = entry != nullptr && entry->kind() == 'N' ? dynamic_cast<HVDTransaction*>(entry) : nullptr;
    if (transaction != nullptr) {
        const int status = m_financeMgr->make_sequence(transaction, count, first, third);
        return is_error(status) ? traced(status, HV_LOCATION) : status;
    }
    HVDEvent* event = entry != nullptr && entry->kind() == 'A' ? dynamic_cast<HVDEvent*>(entry) : nullptr;
    // A null entry or one of any other kind is no error: nothing is made and the call succeeds.
    if (event == nullptr) return HVErrC_ok;
    const int status = m_eventMgr->make_sequence(event, count, first, third);
    return is_error(status) ? traced(status, HV_LOCATION) : status;
}
