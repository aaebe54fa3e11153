#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibGui/qt/hvqtapp.h"
#include "LibGui/qt/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"

#include <QCoreApplication>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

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

}  // namespace
