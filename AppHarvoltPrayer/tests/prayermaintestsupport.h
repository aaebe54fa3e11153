#ifndef PRAYERMAINTESTSUPPORT_H
#define PRAYERMAINTESTSUPPORT_H

#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "AppHarvoltPrayer/qt/prayermainqt.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"

#include <string>
#include <vector>

namespace prayertest {

// What the main window handed to the praying screen and the prayer list.
struct Handed {
    std::string what;
    std::vector<int> ids;
    int index;
    int max;
};

// The main window with the windows it opens replaced by a log.
class TestMain : public PrayerMainQt {
public:
    explicit TestMain(PrayerDB* database) : PrayerMainQt(database) {}
    std::vector<Handed> handed;

protected:
    int pray_types(const std::vector<int>& typeIds, int max) override {
        handed.push_back({"pray", typeIds, -1, max});
        return 0;
    }
    int pray_prayers(const HVIdList& ids, int index, bool immediate, int max) override {
        handed.push_back({immediate ? "prayNow" : "prayIds", ids.ids(), index, max});
        return 0;
    }
    int list_prayers(const std::vector<int>& typeIds, bool review) override {
        handed.push_back({review ? "review" : "list", typeIds, -1, -1});
        return 0;
    }
    int view_entries(const HVIdList& ids, int index) override {
        handed.push_back({"view", ids.ids(), index, -1});
        return 0;
    }
};

// A prayer database file of its own, with helpers to fill it.
struct PrayerStore {
    vzqt::VezazDB store{new PrayerDB()};
    PrayerDB* db() const { return static_cast<PrayerDB*>(store.db()); }
    HVPrayerMgr& prayers() const { return *db()->prayer_mgr(); }

    HVDPrayerType* add_type(const std::string& name) {
        HVDPrayerType* type = store.add_prayer_type();
        if (type != nullptr) type->set_name(name);
        return type;
    }
    // A prayer chosen to be prayed today.
    HVDPrayer* add_prayer(HVDPrayerType* type, const std::string& summary, int personId) {
        HVDPrayer* prayer = nullptr;
        prayers().new_prayer(prayer, type->id());
        if (prayer == nullptr) return nullptr;
        prayer->set_summary(summary);
        prayer->set_person_id(personId);
        prayers().set_prayer_selection(1, prayer);
        return prayer;
    }
};

}  // namespace prayertest

#endif
