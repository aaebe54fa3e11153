#ifndef PRAYERROADTESTSUPPORT_H
#define PRAYERROADTESTSUPPORT_H

#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "AppHarvoltPrayer/qt/prayermainqt.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/hometestsupport.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace roadtest {

// A prayer file of one type whose prayers are all chosen for today, prayed
// with no delay and listed one by one.
inline std::string make_prayer_file(const std::string& folder, const std::vector<std::string>& summaries) {
    const std::string path = folder + "/Road.hvprayer";
    PrayerDB source;
    if (is_error(source.create(std::string(), false))) return std::string();
    HVPrayerMgr& prayers = *source.prayer_mgr();
    HVDPrayerType* type = nullptr;
    prayers.new_prayer_type(type);
    if (type == nullptr) return std::string();
    type->set_name("Family");
    // Made three days ago: a new prayer counts as prayed when it is made.
    std::vector<HVDPrayer*> made;
    {
        vzqt::FixedNow past(HVDate::now() - HVDuration::from_parts(3, 0, 0));
        for (const std::string& summary : summaries) {
            HVDPrayer* prayer = nullptr;
            prayers.new_prayer(prayer, type->id());
            if (prayer == nullptr) return std::string();
            prayer->set_summary(summary);
            made.push_back(prayer);
        }
    }
    for (HVDPrayer* prayer : made) prayers.set_prayer_selection(1, prayer);
    prayers.set_delay(0);
    prayers.set_show_prayer(true);
    std::ostringstream text;
    if (is_error(source.file_format()->write_file(text, 0, false, std::string())) || !hvtest::write_file(path, text.str()))
        return std::string();
    return path;
}

// The program started as a user starts it (no argument: the recent file),
// its main window shown with its database loaded.
class Program {
public:
    Program() : m_app(1, argv(), static_cast<HVQtApp*>(QCoreApplication::instance())) {}
    ~Program() { m_app.close_all(); }

    AppHarvoltPrayer& app() { return m_app; }
    PrayerMainQt* window() const { return m_app.main_window(); }

    // Starts, closing any modal met; false when the database did not load.
    bool start(std::vector<QString>& modals) {
        hvguitest::ModalAnswerer answerer;
        answerer.then([](QWidget* modal) { modal->close(); });
        bool loaded = false;
        answerer.run([this, &loaded] {
            if (is_error(m_app.start()) || window() == nullptr) return;
            PrayerMainQt* started = window();
            loaded = QTest::qWaitFor([started] { return started->database()->is_loaded(); }, 20000);
        });
        modals = answerer.titles();
        return loaded;
    }

    // Starts on the file as the last one the user had open; false as start.
    bool start_on(const std::string& file, std::vector<QString>& modals) {
        return !file.empty() && m_app.add_recent_file(file, 0) == HVErrC_ok && start(modals);
    }

    HVPrayerMgr& prayers() const { return *window()->database()->prayer_mgr(); }

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

private:
    static char** argv() {
        static std::string program = "harvoltprayer";
        static char* args[] = {&program[0], nullptr};
        return args;
    }
    AppHarvoltPrayer m_app;
};

// The first column's texts of a list's top rows, in order.
inline std::vector<std::string> rows(const HVTreeWidgetQt* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(0).toStdString());
    return out;
}

}  // namespace roadtest

#endif
