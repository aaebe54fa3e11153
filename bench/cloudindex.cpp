// A share index of many plain records read and merged by the share-folder
// service (HVLocalService::refresh) against the limit of a plain line scan of
// the same bytes, in the same loop. The caps are raised for the run: the
// program stops reading such an index long before.
#include "LibComms/cloud/hvcfile.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamvalue.h"
#include "LibCore/param/hvparamvaluegroup.h"
#include "bench/benchmain.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Registers a single option, the file to open, and leaves everything else to the base class, whose
// constructors it inherits. The constructor call in make_application therefore goes straight to
// HVApplication.
class BenchApp : public HVApplication {
public:
    using HVApplication::HVApplication;
    int declare_options(HVParam&, HVParamCmdLine& cmdLine, HVParamFile& cfgFile) override {
        HVParamValueGroup mode("", "Open a file", "");
        // The value is tied to m_file by address, and the one group goes to both the command line
        // and the configuration file, so either source can fill the same string.
        mode.add_value(HVParamValue("file", "The file.", &m_file, false));
        cmdLine.add_group(mode);
        cfgFile.add_group(mode);
        return HVErrC_ok;
    }

private:
    std::string m_file;
};

std::string bench_host() { return "HostA"; }

// The program's application object in a home of its own, made once.
void make_application(const std::string& home) {
    // Only the first call does any work. The benchmark runs once per size and passes a new home
    // each time, but later calls return here, so the environment keeps the first home. The share
    // folder is set separately on every run.
    static std::unique_ptr<BenchApp> app;
    if (app) return;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QByteArray::fromStdString(home));
    // Static, because the application object outlives this call and may go on using the argument
    // array.
    static char arg0[] = "bench_cloudindex";
    static char* argv[] = {arg0, nullptr};
    app.reset(new BenchApp(1, argv, "BenchCloud", "Bench Cloud", ".bcl", "1.0", "BenchCloud-1-0", "01-Jan-2026",
                           "Bench", "Harvolt", "harvolt.example", "", "Bench", "", "", "", ""));
    app->init_params();
    HVApplication::set_host_name_source(bench_host);
}

// Computers that wrote the same three files over the days: the records a real
// index holds, many times over.
std::string index_of(int count) {
    std::string text;
    const char* files[] = {"Prayer.hvprayer", "Journal.hvprayer", "Family.hvprayer"};
    // Three neighbouring records share a host and differ in file: i = 7 gives Journal.hvprayer (7
    // % 3 = 1) on Host2 (7 / 3). No file and host pair repeats, so a full merge must keep exactly
    // count records. Each record is six lines, which the check in BM_MergeIndex relies on.
    for (int i = 0; i < count; ++i)
        text += std::string("{HVCFile\n!f!") + files[i % 3] + "\n!h!Host" + std::to_string(i / 3) +
                "\n!w!20301209T120000Z\n!e!20301216T120000Z\n}\n";
    return text;
}

double seconds_of(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t line_scan(const std::string& text) {
    size_t lines = 0;
    // Each pass resumes one past the newline found. After a final newline the remaining length is
    // 0, so memchr returns null and the loop ends; "a\nb\n" gives 2.
    for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(at, '\n', text.data() + text.size() - at)));
         ++at)
        ++lines;
    return lines;
}

void BM_MergeIndex(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir home;
    make_application(home.path().toStdString());
    HVParam::instance()->set_system_value("CloudIndexMaxBytes", "1000000000");
    HVParam::instance()->set_system_value("CloudIndexMaxRecords", "10000000");
    const std::string share = home.path().toStdString() + "/share";
    QDir().mkpath(QString::fromStdString(share));
    HVLocalService::set_share_folder(share);
    const std::string text = index_of(count);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before refresh can read it.
    std::ofstream(share + "/BenchCloud-Local-index.txt", std::ios::binary) << text;
    for (auto _ : state) {
        // A new service for each iteration, built outside the timed step.
        HVLocalService service;
        const double ours = seconds_of([&] {
            if (is_error(service.refresh())) throw std::runtime_error("the index was not read");
        });
        size_t lines = 0;
        const double limit = seconds_of([&] { lines = line_scan(text); });
        // For 50000 records this expects 50000 merged and 300000 lines, so a partial read cannot
        // pass as a fast one.
        if (service.records().size() != static_cast<size_t>(count) || lines != static_cast<size_t>(count) * 6)
            throw std::runtime_error("not every record was merged");
        // Only the refresh counts as the benchmark's time; the scan appears in the counters alone.
        state.SetIterationTime(ours);
        state.counters["ours_ms"] = ours * 1000;
        state.counters["line_scan_ms"] = limit * 1000;
        state.counters["ratio"] = ours / limit;
    }
}

BENCHMARK(BM_MergeIndex)->Arg(50000)->Arg(500000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return run_qt_benchmarks(argc, argv);
}
