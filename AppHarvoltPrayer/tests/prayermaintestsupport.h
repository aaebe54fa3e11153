#ifndef PRAYERMAINTESTSUPPORT_H
#define PRAYERMAINTESTSUPPORT_H

#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "AppHarvoltPrayer/qt/prayermainqt.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QTest>

#include <sstream>
#include <string>
#include <vector>

namespace prayertest {

// Noon of Tuesday 10 March 2026 (UTC), in seconds since 1970.
constexpr long long kTodayNoon = 1773144000;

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

// A prayer file in the folder, not open anywhere: one type "Family" with the
// prayer "Healing" chosen for today. Its path, or "" when it was not written.
inline std::string write_prayer_file(const std::string& folder) {
    const std::string path = folder + "/Named.hvprayer";
    PrayerDB source;
    if (is_error(source.create(std::string(), false))) return std::string();
    HVPrayerMgr& prayers = *source.prayer_mgr();
    HVDPrayerType* type = nullptr;
    HVDPrayer* prayer = nullptr;
    if (is_error(prayers.new_prayer_type(type)) || type == nullptr) return std::string();
    type->set_name("Family");
    if (is_error(prayers.new_prayer(prayer, type->id())) || prayer == nullptr) return std::string();
    prayer->set_summary("Healing");
    prayers.set_prayer_selection(1, prayer);
    std::ostringstream text;
    if (is_error(source.file_format()->write_file(text, 0, false, std::string())) || !hvtest::write_file(path, text.str()))
        return std::string();
    return path;
}

// Starts the program with the answerer taking its modal windows; true once
// its main window has the database loaded.
inline bool start_and_load(AppHarvoltPrayer& app, hvguitest::ModalAnswerer& answerer) {
    bool loaded = false;
    answerer.run([&app, &loaded] {
        ASSERT_EQ(app.start(), HVErrC_ok);
        PrayerMainQt* started = app.main_window();
        ASSERT_NE(started, nullptr);
        loaded = QTest::qWaitFor([started] { return started->database()->is_loaded(); }, 20000);
    });
    return loaded;
}

// The same for a file the program knows (a recent one) and is given to open.
inline bool start_on_known_file(AppHarvoltPrayer& app, const std::string& path, hvguitest::ModalAnswerer& answerer) {
    return app.add_recent_file(path, 0) == HVErrC_ok && app.open_file(path) == HVErrC_ok &&
           start_and_load(app, answerer);
}

}  // namespace prayertest

#endif
