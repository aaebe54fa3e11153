// A prayer's stored form, and the upgrade that moves the updates of old files into records.
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibObject/object/hvfieldtexts.h"
#include "LibObject/object/hvsrlobject.h"
#include "LibObject/object/hvsrlobjectarray.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibObject/object/hvsrlvaluevector.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <memory>

namespace {

// Files before this version kept long keys, the entry fields in keys of the
// prayer's own and the updates inside the prayer.
const int kShortKeysVersion = 10;

using Take = HVObject::FieldTake;

// The prayer's value fields of current files, in stored order.
enum PrayerField {
    kType, kPerson, kEmail, kLastDetails, kLastReview, kLastPrayer, kManualReview, kManualSelected, kPrayerCount,
    kFocus, kContact, kGroup
};
const HVFieldTexts kPrayerFields{
    {Take::Value, "t"},  {Take::Value, "p"},  {Take::TypedList, "e"}, {Take::Value, "ld"},
    {Take::Value, "lr"}, {Take::Value, "lp"}, {Take::Value, "mr"},     {Take::Value, "ms"},
    {Take::Value, "pc"}, {Take::Value, "fc"}, {Take::Value, "cn"},     {Take::Value, "g"},
};

}  // namespace

class HVDPrayer::OldUpdatesPlace {
public:
    OldUpdatesPlace(HVPtrArray<HVDJournal>*& held, bool reading) : m_held(held) {
        if (m_held == nullptr && reading) m_held = new HVPtrArray<HVDJournal>(true);
    }
    ~OldUpdatesPlace() {
        if (m_held != nullptr && m_held->size() == 0) {
            delete m_held;
            m_held = nullptr;
        }
    }
    OldUpdatesPlace(const OldUpdatesPlace&) = delete;
    OldUpdatesPlace& operator=(const OldUpdatesPlace&) = delete;

    HVPtrArray<HVDJournal>* array() { return m_held != nullptr ? m_held : &m_none; }

private:
    HVPtrArray<HVDJournal>*& m_held;
    HVPtrArray<HVDJournal> m_none{true};
};

// A current file's prayer as the keyed operations with their typed values read
// it (same defaults, same entries taken), its value fields in one walk over the
// entries without an adapter between.
int HVDPrayer::read_current(std::istream& in, const std::string& prefix, int version) {
    // Only files before short keys kept updates inside the prayer.
    if (m_upd != nullptr || holds_nested_entry(prefix, "u")) {
        OldUpdatesPlace kept(m_upd, true);
        HVSrlObjectArray<HVDJournal> updates(kept.array(), version);
        if (is_error(serialise_objects(&in, nullptr, prefix, "u", updates))) return trace_error(HV_LOCATION);
    }
    if (is_error(read_schedule(in, prefix, "s", version))) return trace_error(HV_LOCATION);
    set_stored_defaults();
    const auto read = [this](int field, std::string_view text) {
        switch (field) {
        case kType: read_typed_text(text, m_type); break;
        case kPerson: read_typed_text(text, m_person); break;
        case kEmail: append_typed_text(text, rare_to_change().m_email); break;
        case kLastDetails: read_date_text(text, rare_to_change().m_lastDetails); break;
        case kLastReview: read_date_text(text, m_lastReview); break;
        case kLastPrayer: read_date_text(text, m_lastPrayer); break;
        case kManualReview: read_typed_text(text, m_manualReview); break;
        case kManualSelected: read_typed_text(text, m_manualSelected); break;
        case kPrayerCount: read_typed_text(text, m_prayerCount); break;
        case kFocus: read_date_text(text, rare_to_change().m_focus); break;
        case kContact: read_typed_text(text, m_contact); break;
        case kGroup: read_typed_text(text, m_prayerGroup); break;
        default: break;
        }
        return HVErrC_ok;
    };
    if (is_error(take_fields_texts(prefix, kPrayerFields, read)) ||
        is_error(HVDEntry::serialise(&in, nullptr, "D", version)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

namespace {

// What the reads of prayers without a schedule of their own read theirs into:
// most stand as a new schedule does then, and this one serves the next read.
std::unique_ptr<HVDPrayerSchedule>& spare_schedule() {
    [[gnu::tls_model("initial-exec")]] static thread_local std::unique_ptr<HVDPrayerSchedule> spare;
    return spare;
}

}  // namespace

int HVDPrayer::read_schedule(std::istream& in, const std::string& prefix, const char* tag, int version) {
    // A schedule of its own reads as it always did (it keeps its next occurrence).
    std::unique_ptr<HVDPrayerSchedule> read;
    if (m_schedule == nullptr) read = std::move(spare_schedule());
    if (m_schedule == nullptr && read == nullptr) read.reset(new HVDPrayerSchedule());
    HVSrlObject<HVDPrayerSchedule> schedule(read != nullptr ? read.get() : m_schedule, version);
    int status;
    try {
        status = serialise_objects(&in, nullptr, prefix, tag, schedule);
    } catch (...) {
        if (read != nullptr) m_schedule = read.release();
        throw;
    }
    // One that stands as a new one does is no different from none.
    if (read != nullptr && !is_error(status) && read->is_as_made())
        spare_schedule() = std::move(read);
    else if (read != nullptr)
        m_schedule = read.release();
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDPrayer::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                         int version) {
    try {
        const bool old = version < kShortKeysVersion;
        if (in != nullptr && !old) return read_current(*in, prefix, version);
        auto key = [old](const char* current, const char* older) { return old ? older : current; };
        auto value = [&](const char* tag, auto& field, auto fallback) {
            HVSrlValue<std::decay_t<decltype(field)>> adapter(&field, -1, fallback);
            return serialise_value(in, out, prefix, tag, adapter);
        };
        auto entryText = [&](const char* tag, const std::string& current,
                             void (HVDEntry::*set)(const std::string&)) {
            std::string field = current;
            const int status = serialise_string(in, out, prefix, tag, field, true);
            if (in != nullptr && !is_error(status)) (this->*set)(field);
            return status;
        };
        HVDate created = HVDate::end_of_time();
        OldUpdatesPlace kept(m_upd, in != nullptr);
        HVSrlObjectArray<HVDJournal> updates(kept.array(), version);
        // Written without one of its own, the prayer writes the default.
        std::unique_ptr<HVDPrayerSchedule> plain;
        HVDPrayerSchedule* stored = m_schedule;
        if (in == nullptr && stored == nullptr) {
            plain.reset(new HVDPrayerSchedule());
            stored = plain.get();
        }
        HVSrlObject<HVDPrayerSchedule> schedule(stored, version);
        // A read fills the rare fields in place; a write takes them as they stand.
        Rare written;
        if (in == nullptr) written = rare();
        Rare& rareFields = in != nullptr ? rare_to_change() : written;
        HVSrlValueVector<int> email(&rareFields.m_email);
        const HVDate never = HVDate::end_of_time();

        // Each step runs as it comes, until one fails: kept as functions in a
        // list, each of them took a block of the heap for every prayer written.
        bool stepFailed = false;
        const auto step = [&stepFailed](auto&& run) {
            if (!stepFailed && is_error(run())) stepFailed = true;
        };
        if (old) {
            step([&] { return entryText("summary", summary(), &HVDEntry::set_summary); });
            step([&] { return entryText("details", HVDEntry::text(), &HVDEntry::set_text); });
        }
        step([&] { return serialise_objects(in, out, prefix, key("u", "update"), updates); });
        step([&] { return value(key("t", "type"), m_type, -1); });
        step([&] { return value(key("p", "person"), m_person, -1); });
        step([&] {
            if (in != nullptr) return read_schedule(*in, prefix, key("s", "schedule"), version);
            return serialise_objects(in, out, prefix, key("s", "schedule"), schedule);
        });
        step([&] { return serialise_value(in, out, prefix, key("e", "email"), email); });
        // Old files kept a creation date of their own; the record part has one.
        if (old) step([&] { return value("created", created, never); });
        step([&] { return value(key("ld", "lastDetails"), rareFields.m_lastDetails, never); });
        step([&] { return value(key("lr", "lastReview"), m_lastReview, never); });
        step([&] { return value(key("lp", "lastPrayer"), m_lastPrayer, never); });
        step([&] { return value(key("mr", "manualReview"), m_manualReview, false); });
        step([&] { return value(key("ms", "manualSelected"), m_manualSelected, 0); });
        if (!old) step([&] { return value("pc", m_prayerCount, 0); });
        step([&] { return value("fc", rareFields.m_focus, never); });
        step([&] { return value("cn", m_contact, false); });
        step([&] { return value(key("g", "prayerGroup"), m_prayerGroup, -1); });
        step([&] {
            return HVDEntry::serialise(in, out, old ? std::string("HVDBObject") : std::string("D"), version);
        });
        // Old files filed prayers under the tag "P".
        if (old && in != nullptr) step([&] { return rename_container_tag("P", "y"); });

        if (stepFailed) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVDPrayer::upgrade(int version, HVDatabase* database) {
    if (version >= kShortKeysVersion) return HVErrC_ok;
    OldUpdatesPlace kept(m_upd, false);
    while (old_updates().size() > 0) {
        HVDJournal* update = m_upd->at(0);
        if (update != nullptr && is_error(move_update(*update, *database))) return trace_error(HV_LOCATION);
        // Only now the database owns it (a null place is just dropped).
        m_upd->take_at(0);
    }
    return HVErrC_ok;
}

int HVDPrayer::move_update(HVDJournal& update, HVDatabase& database) {
    // The old update held its whole text as its summary.
    const std::string oldSummary = update.summary();
    const std::string oldText = update.text();
    auto restore = [&] {
        update.set_summary(oldSummary);
        update.set_text(oldText);
    };
    update.set_text(oldSummary);
    update.set_summary("Update");
    try {
        if (!is_error(database.add_object(&update, this, "j", "j", -1, std::string(), -1))) return HVErrC_ok;
    } catch (...) {
        restore();
        rethrow_traced_error(HV_LOCATION);
    }
    const int status = trace_error(HV_LOCATION);
    restore();
    return status;
}
