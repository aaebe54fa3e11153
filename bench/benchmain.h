#ifndef BENCHMAIN_H
#define BENCHMAIN_H

// The entry of the benchmarks that need Qt's application object: numbers in
// stored text never depend on the locale, as in the program.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <string>

// The companion files a database keeps (its session, backups, settings) go
// into the benchmark's folder, never into the user's own folders.
inline void keep_companions_in(const std::string& folder) {
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        setenv(variable, (folder + "/" + variable).c_str(), 1);
}

// App is QCoreApplication, or QApplication for the widget benchmarks.
template <class App = QCoreApplication>
int run_qt_benchmarks(int argc, char** argv) {
    App app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#endif
