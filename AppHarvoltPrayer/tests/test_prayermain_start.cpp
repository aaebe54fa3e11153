// The main window at the start: a named file on a fresh home, and the lists it shows.
#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QCoreApplication>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A home without recent files or a default file, and a file named as the
// command line names it: that file opens, with no first-run question.
TEST(PrayerMainStart, NamedFileOpensOnAFreshHome) {
    hvguitest::WindowSettings settings("prayermainstart");
    const std::string path = prayertest::write_prayer_file(hvtest::fresh_dir("prayermainstartfile"));
    ASSERT_FALSE(path.empty());
    std::string program = "harvoltprayer";
    char* argv[] = {&program[0], nullptr};
    AppHarvoltPrayer app(1, argv, static_cast<HVQtApp*>(QCoreApplication::instance()));
    ASSERT_TRUE(app.recent_files().empty());
    // The value of "prayer" lands where a file-open request puts it.
    ASSERT_EQ(app.open_file(path), HVErrC_ok);
    hvguitest::ModalAnswerer answerer;
    answerer.then(hvguitest::close_it());
    bool loaded = false;
    answerer.run([&app, &loaded] {
        ASSERT_EQ(app.start(), HVErrC_ok);
        PrayerMainQt* started = app.main_window();
        ASSERT_NE(started, nullptr);
        ASSERT_FALSE(file_exists(started->default_file()));
        loaded = QTest::qWaitFor([started] { return started->database()->is_loaded(); }, 20000);
    });
    for (const QString& title : answerer.titles()) ADD_FAILURE() << "asked: " << title.toStdString();
    ASSERT_TRUE(loaded);
    PrayerMainQt* window = app.main_window();
    EXPECT_EQ(window->database()->file_name(), path);
    ASSERT_EQ(window->update_display(), HVErrC_ok);
    ASSERT_EQ(window->ui().prayList->topLevelItemCount(), 1);
    EXPECT_EQ(window->ui().prayList->topLevelItem(0)->text(0).toStdString(), "Family");
    app.close_all();
}

// A file of two types with prayers for today, one to review and one for a
// person, listed one row per prayer when showPrayers; its path.
std::string write_day_file(const std::string& folder, bool showPrayers) {
    const std::string path = folder + "/Day.hvprayer";
    PrayerDB source;
    if (is_error(source.create(std::string(), false))) return std::string();
    HVPrayerMgr& prayers = *source.prayer_mgr();
    prayers.set_show_prayer(showPrayers);
    HVDPerson* person = nullptr;
    if (is_error(source.person_mgr()->new_person(person, "Ann Lee")) || person == nullptr) return std::string();
    const struct {
        const char* type;
        const char* summary;
        bool forPerson;
        bool review;
    } rows[] = {{"Family", "Healing", false, false},
                {"Family", "Work", true, true},
                {"Friends", "Travel", true, false},
                {"Friends", "Rest", false, false}};
    std::vector<HVDPrayerType*> types;
    for (const auto& row : rows) {
        HVDPrayerType* type = nullptr;
        for (HVDPrayerType* made : types)
            if (made->name() == row.type) type = made;
        if (type == nullptr) {
            if (is_error(prayers.new_prayer_type(type)) || type == nullptr) return std::string();
            type->set_name(row.type);
            types.push_back(type);
        }
        HVDPrayer* prayer = nullptr;
        if (is_error(prayers.new_prayer(prayer, type->id())) || prayer == nullptr) return std::string();
        prayer->set_summary(row.summary);
        if (row.forPerson) prayer->set_person_id(person->id());
        prayers.set_prayer_selection(1, prayer);
        if (row.review) prayer->request_review();
    }
    std::ostringstream text;
    if (is_error(source.file_format()->write_file(text, 0, false, std::string())) || !hvtest::write_file(path, text.str()))
        return std::string();
    return path;
}

// Every list of the main page as the user sees it: shown or not, and each
// row's text, whether it has an icon and whether it is selected.
std::vector<std::string> shown_lists(const PrayerMainQt& window) {
    const auto& ui = window.ui();
    std::vector<std::string> out;
    for (const HVTreeWidgetQt* list : {ui.reviewList, ui.prayList, ui.focusList, ui.todayList, ui.tomorrowList,
                                       ui.contactList, ui.prayersList}) {
        out.push_back(list->objectName().toStdString() + (list->isHidden() ? " hidden " : " shown ") +
                      std::to_string(list->topLevelItemCount()));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            out.push_back("  " + row->text(0).toStdString() + (row->icon(0).isNull() ? "" : " [icon]") +
                          (row->isSelected() ? " [selected]" : ""));
        }
    }
    return out;
}

// The window the start leaves is the one a plain redraw of the loaded file
// draws: the start draws its lists once, after its first pass.
TEST(PrayerMainStart, TheStartShowsTheListsAPlainRedrawShows) {
    for (const bool showPrayers : {false, true}) {
        const std::string name = showPrayers ? "prayermainstartrows" : "prayermainstarttypes";
        hvguitest::WindowSettings settings(name);
        const std::string path = write_day_file(hvtest::fresh_dir(name), showPrayers);
        ASSERT_FALSE(path.empty());
        std::string program = "harvoltprayer";
        char* argv[] = {&program[0], nullptr};
        AppHarvoltPrayer app(1, argv, static_cast<HVQtApp*>(QCoreApplication::instance()));
        hvguitest::ModalAnswerer answerer;
        answerer.then(hvguitest::close_it());
        ASSERT_TRUE(prayertest::start_on_known_file(app, path, answerer));
        for (const QString& title : answerer.titles()) ADD_FAILURE() << "asked: " << title.toStdString();
        PrayerMainQt* window = app.main_window();
        const std::vector<std::string> atStart = shown_lists(*window);
        ASSERT_EQ(window->update_display(), HVErrC_ok);
        EXPECT_EQ(atStart, shown_lists(*window)) << "show prayers " << showPrayers;
        EXPECT_GT(window->ui().prayList->topLevelItemCount(), 0);
        app.close_all();
    }
}

}  // namespace
