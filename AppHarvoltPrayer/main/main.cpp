#include "AppHarvoltPrayer/main/appharvoltprayer.h"

#include <QCoreApplication>
#include <clocale>

int main(int argc, char** argv) {
    QCoreApplication qtApp(argc, argv);
    // Numbers in stored text never follow the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    return run_harvolt_prayer(argc, argv);
}
