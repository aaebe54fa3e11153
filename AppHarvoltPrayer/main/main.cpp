// The program's entry: a Qt application when there is a display, else only the
// informational options.
#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "LibGui/qt/window/hvqtapp.h"

#include <QCoreApplication>
#include <clocale>

int main(int argc, char** argv) {
    if (!has_display()) {
        // The informational options still work without a display.
        QCoreApplication coreApp(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        return run_harvolt_prayer(argc, argv, nullptr);
    }
    HVQtApp qtApp(argc, argv);
    // Numbers in stored text never follow the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    return run_harvolt_prayer(argc, argv, &qtApp);
}
