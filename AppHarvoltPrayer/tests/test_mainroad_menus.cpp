// Every window the main window's menus, buttons and keys open, as a screen
// reader meets it: each control has a name of its own.
#include "AppHarvoltPrayer/tests/mainroadtestsupport.h"
#include "LibGui/qt/tests/accessibletestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"

#include <QAction>
#include <QApplication>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class MenuNames : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<QString> modals;
        ASSERT_TRUE(program.start_on(roadtest::make_prayer_file(hvtest::fresh_dir("menunamesfile"), {"Healing"}), modals));
        window = program.window();
    }

    // The faults of every window the program shows, and of a box that runs
    // modal while it is read, the step named in front of each.
    std::vector<std::string> faults_of_shown(const char* step) const {
        std::vector<std::string> faults;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            for (const std::string& fault : hvguitest::control_faults(top)) faults.push_back(step + (": " + fault));
        }
        return faults;
    }
    // What one step opened: the window's top page, or a window of its own.
    bool something_opened(const QSet<QWidget*>& before) const {
        if (mainroad::top_dialog(window) != nullptr) return true;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !before.contains(top)) return true;
        return false;
    }
    // Opens by the step's own act, reads every shown window (a modal box while
    // it runs), and closes what it opened.
    std::vector<std::string> faults_of_step(const char* step, const std::function<void()>& open) {
        QSet<QWidget*> before;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) before.insert(top);
        std::vector<std::string> modal;
        bool modalSeen = false;
        // The step's own timer: it never outlives the step.
        QTimer reader;
        reader.setSingleShot(true);
        QObject::connect(&reader, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr) return;
            modalSeen = true;
            modal = faults_of_shown(step);
            box->close();
        });
        reader.start(0);
        open();
        const bool opened = modalSeen || QTest::qWaitFor([&] { return something_opened(before); }, mainroad::kWaitMs);
        std::vector<std::string> faults = modalSeen ? modal : faults_of_shown(step);
        if (!opened) faults.push_back(std::string(step) + ": nothing opened");
        window->ui().centralwidget->close_all();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !before.contains(top)) top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return faults;
    }

    hvguitest::WindowSettings settings{"menunames"};
    roadtest::Program program;
    PrayerMainQt* window = nullptr;
};

// Each window the menus, buttons and keys of the main window open, as the
// user opens it.
TEST_F(MenuNames, EveryWindowTheMainWindowOpensHasItsOwnNames) {
    const PrayerMainUi& ui = window->ui();
    const auto keys = [this](Qt::Key first, Qt::Key second) {
        return [this, first, second] {
            QTest::keyClick(window, first, Qt::ShiftModifier);
            QTest::keyClick(window, second);
        };
    };
    const struct {
        const char* step;
        std::function<void()> open;
    } steps[] = {
        {"praying screen by a link", [this] { program.app().url_scheme(QUrl("harvoltprayer://PrayAll/")); }},

        {"people", keys(Qt::Key_V, Qt::Key_P)},
        {"groups", keys(Qt::Key_V, Qt::Key_G)},
        {"prayer types", [&ui] { ui.actionPrayerTypes->trigger(); }},
        {"preferences", [&ui] { ui.actionPreferences->trigger(); }},
        {"database schema", [&ui] { ui.actionSchema->trigger(); }},
        {"about", [&ui] { ui.actionAbout->trigger(); }},
        {"user manual", [&ui] { ui.actionUserManual->trigger(); }},
    };
    for (const auto& step : steps) EXPECT_EQ(faults_of_step(step.step, step.open), std::vector<std::string>{});
}


}  // namespace
