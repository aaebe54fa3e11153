// Test entry: a Qt application object, the C numeric locale and a private home.
#include "tests/support/hometestsupport.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
void point_home_into(const std::string& home) {
    const std::string xdg[][2] = {
        {"HOME", ""}, {"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"},
        {"XDG_CACHE_HOME", "/cache"}, {"XDG_RUNTIME_DIR", "/runtime"}};
    for (const auto& entry : xdg) setenv(entry[0].c_str(), (home + entry[1]).c_str(), 1);
}
}  // namespace

// Qt Script keeps two small blocks of its first engine's set-up until the process
// ends; the leak check of the sanitizer build is told to pass over them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt5Script.so\n";
}

int main(int argc, char** argv) {
    point_home_into(hvtest::temp_home());
    // The system locale feeds date and number defaults: the same on every machine.
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
