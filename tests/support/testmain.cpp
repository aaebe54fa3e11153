// Test entry: a Qt application object, the C numeric locale and a private home.
#include "tests/support/hometestsupport.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <clocale>
#include <gtest/gtest.h>

// Qt Script keeps two small blocks of its first engine's set-up until the process
// ends; the leak check of the sanitizer build is told to pass over them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt5Script.so\n";
}

int main(int argc, char** argv) {
    hvtest::use_temp_home_and_c_locale();
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
