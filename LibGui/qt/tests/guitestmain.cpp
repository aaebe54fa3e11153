// Entry of the GUI tests: the program's Qt application object on the offscreen
// platform, the C numeric locale and a private home, as the other tests have.
#include "LibCore/error/hverrorhooks.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibGui/qt/tests/openingtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    hvtest::use_temp_home_and_c_locale();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    HVQtApp app(argc, argv);
    hvguitest::OpeningMarker openingMarker;
    app.installEventFilter(&openingMarker);
    // A test that shows an error keeps a recording presenter; one that does not
    // must never be left waiting on the modal error dialog.
    set_error_presenter(nullptr);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
