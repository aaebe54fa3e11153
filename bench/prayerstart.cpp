// The program's start on a user's prayer file (see prayerfile.h) at 1,000,
// 10,000 and 100,000 prayers (and 1,000,000, see prayer_sizes), up to its main window shown and painted with the
// day's lists, beside a plain Qt + SQLite window of the same prayers (a
// QMainWindow whose QTreeWidget is filled from a SELECT), both offscreen.
// Every start runs in a child process of its own (this program, started again
// with "--start-child"), so that the two share no memory. Ours starts in the
// home of a user who used it the day before, on the file as that day left it
// (the first start of a day); the peer in an empty home. The time
// runs from the start of the child to its first paint of the lists, the
// memory is the child's peak resident size.
//
// The program's first pass of the day leaves the check of every record until
// the window has painted: the time and peak to the painted lists leave it out.
// The time and peak to a settled window take it in: an event of the lowest
// priority, posted when the lists are painted, is handled only after the work
// queued before it, as input the user gives then would be (settled_ms,
// settled_mib). The validating save is in neither: it waits until the user
// has been quiet for the interaction interval (the activation counts as input).
// Both children are this program, so both pay its loading before main:
// premain_ms and premain_mib are that part of the peer's figures. The program's
// load takes its heap on huge pages as far as the system has them free; with
// HV_NO_HUGE_PAGES set both children start as on a system with none free.
#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/qt/prayermainqt.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "bench/benchmain.h"
#include "bench/prayerfile.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace {

using namespace prayerfile;

const char kChildFlag[] = "--start-child";
// The morning after the file was last written: the first start of that day.
const long long kNextMorning = kToday + 86400 + 8 * 3600;

long long monotonic_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long peak_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0) return std::atoll(line.c_str() + 6);
    return 0;
}

// ------------------------------------------------------------------ children

long long g_mainUs = 0;
long long g_mainKib = 0;

// The one line to the parent: the time main began, the peak then, the time
// the lists were painted and the peak then, the time the window settled and
// the peak then (the paint's again for a window that settles as it paints);
// then the child ends at once, since what the program does after is not
// measured. The peak is the process's own: the system's figure for a child
// (wait4's) keeps the parent's from before the exec.
[[noreturn]] void report_start(long long paintedUs, long long paintedKib, long long settledUs, long long settledKib) {
    std::printf("painted %lld %lld %lld %lld %lld %lld\n", g_mainUs, g_mainKib, paintedUs, paintedKib, settledUs,
                settledKib);
    std::fflush(stdout);
    _exit(0);
}

[[noreturn]] void report_painted() {
    const long long now = monotonic_us();
    const long long peak = peak_kib();
    report_start(now, peak, now, peak);
}

PrayerMainQt* main_window() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<PrayerMainQt*>(widget)) return window;
    return nullptr;
}

// Watches the program for the first paint of a day's list with its prayers,
// then for the window to settle.
class OursWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_paintedUs == 0 && event->type() == QEvent::Paint && is_filled_list(watched)) {
            m_paintedUs = monotonic_us();
            m_paintedKib = peak_kib();
            QCoreApplication::postEvent(this, new QEvent(kSettledEvent), Qt::LowEventPriority);
        }
        return false;
    }
    bool event(QEvent* event) override {
        if (event->type() == kSettledEvent) report_start(m_paintedUs, m_paintedKib, monotonic_us(), peak_kib());
        return QObject::event(event);
    }

private:
    static constexpr QEvent::Type kSettledEvent = QEvent::Type(QEvent::User + 1);
    long long m_paintedUs = 0;
    long long m_paintedKib = 0;
    static bool is_filled_list(QObject* watched) {
        if (watched->parent() == nullptr || watched->parent()->objectName() != "prayList") return false;
        PrayerMainQt* window = main_window();
        if (window == nullptr || !window->database()->is_loaded()) return false;
        const HVTreeWidgetQt* list = window->ui().prayList;
        return watched == list->viewport() && list->topLevelItemCount() > 0;
    }
};

int ours_child(const char* program, const char* file) {
    HVFixedClock clock(kNextMorning);
    std::string name = program;
    std::string path = file;
    char* argv[] = {&name[0], &path[0], nullptr};
    int argc = 2;
    HVQtApp qtApp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    OursWatcher watcher;
    qtApp.installEventFilter(&watcher);
    run_harvolt_prayer(argc, argv, &qtApp);
    std::printf("ended\n");
    return 1;
}

// The peer's whole start: the window, the SELECT and its rows, shown.
class PeerWindow : public QMainWindow {
public:
    explicit PeerWindow(const char* file) {
        setWindowTitle("Prayers");
        resize(1000, 700);
        m_list = new QTreeWidget(this);
        m_list->setColumnCount(4);
        m_list->setHeaderLabels({"Title", "Type", "Urgency", "Last prayed"});
        m_list->setUniformRowHeights(true);
        setCentralWidget(m_list);
        fill(file);
        m_list->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_list->viewport() && event->type() == QEvent::Paint && m_list->topLevelItemCount() > 0) {
            report_painted();
        }
        return false;
    }

private:
    void fill(const char* file) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) throw std::runtime_error("open");
        sqlite3_stmt* select = nullptr;
        const char* sql =
            "SELECT prayers.title, types.name, prayers.urgency, prayers.last_prayed FROM prayers "
            "JOIN types ON types.id = prayers.type ORDER BY prayers.urgency DESC, prayers.id";
        if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
        QList<QTreeWidgetItem*> items;
        while (sqlite3_step(select) == SQLITE_ROW) {
            auto* item = new QTreeWidgetItem;
            for (int c = 0; c < 4; ++c)
                item->setText(c, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, c))));
            items.append(item);
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        m_list->addTopLevelItems(items);
    }

    QTreeWidget* m_list;
};

int peer_child(const char* file) {
    int argc = 1;
    std::string name = "peer";
    char* argv[] = {&name[0], nullptr};
    QApplication app(argc, argv);
    PeerWindow window(file);
    window.show();
    app.exec();
    return 1;
}

// -------------------------------------------------------------------- parent

// Every file of the run in one folder, removed at the end.
const std::string& run_folder() {
    static QTemporaryDir dir(QDir::currentPath() + "/bench_prayerstart-XXXXXX");
    static const std::string path = dir.path().toStdString();
    return path;
}

// The prayer file of a size and its SQLite rows, made once per run; every
// start gets a copy of one.
struct StartFiles {
    explicit StartFiles(int prayers)
        : prayerFile(run_folder() + "/start" + std::to_string(prayers) + ".hvprayer"),
          sqliteFile(run_folder() + "/start" + std::to_string(prayers) + ".sqlite") {
        const PrayerRows rows = prayer_rows(prayers);
        write_prayer_file(prayerFile, rows);
        PrayerSqlite(sqliteFile, true).fill(rows);
    }
    std::string prayerFile;
    std::string sqliteFile;
};

const StartFiles& start_files(int prayers) {
    static std::map<int, StartFiles> made;
    auto found = made.find(prayers);
    if (found == made.end()) found = made.emplace(prayers, StartFiles(prayers)).first;
    return found->second;
}

// A child's start: the time from its spawn to main and to the painted
// lists, its peak resident size at main and in all.
struct ChildRun {
    double mainMs = 0;
    double paintedMs = 0;
    double mainMib = 0;
    double peakMib = 0;
    double settledMs = 0;
    double settledMib = 0;
};

std::string self_path() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) throw std::runtime_error("own path");
    return std::string(buffer, static_cast<size_t>(length));
}

// A home of the child's own, so that no setting, recent file or scratch copy
// of an earlier start is found.
std::vector<std::string> child_environment(const std::string& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.compare(0, 4, "XDG_") == 0 || entry.compare(0, 5, "HOME=") == 0 ||
            entry.compare(0, 15, "QT_QPA_PLATFORM") == 0)
            continue;
        env.push_back(entry);
    }
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const std::string folder = home + "/" + name;
        QDir().mkpath(QString::fromStdString(folder));
        QFile::setPermissions(QString::fromStdString(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.push_back(std::string(name) + "=" + folder);
    }
    env.push_back("HOME=" + home);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts) out.push_back(&text[0]);
    out.push_back(nullptr);
    return out;
}

// Starts this program as a child of the kind on the file and reads its marks.
ChildRun run_child(const std::string& kind, const std::string& file, const std::string& home) {
    std::vector<std::string> args = {self_path(), kChildFlag, kind, file};
    std::vector<std::string> env = child_environment(home);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const long long spawnUs = monotonic_us();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("spawn");
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildRun run;
    std::istringstream line(text);
    std::string mark;
    long long mainUs = 0, mainKib = 0, paintedUs = 0, peakKib = 0, settledUs = 0, settledKib = 0;
    if (!(line >> mark >> mainUs >> mainKib >> paintedUs >> peakKib >> settledUs >> settledKib) || mark != "painted")
        throw std::runtime_error(kind + " child did not paint: " + text);
    run.mainMs = static_cast<double>(mainUs - spawnUs) / 1e3;
    run.paintedMs = static_cast<double>(paintedUs - spawnUs) / 1e3;
    run.mainMib = static_cast<double>(mainKib) / 1024.0;
    run.peakMib = static_cast<double>(peakKib) / 1024.0;
    run.settledMs = static_cast<double>(settledUs - spawnUs) / 1e3;
    run.settledMib = static_cast<double>(settledKib) / 1024.0;
    return run;
}

// A fresh home and a fresh copy of the file for one start.
std::string fresh_copy(const std::string& file, const std::string& home) {
    QDir().mkpath(QString::fromStdString(home));
    const std::string copy = home + "/" + file.substr(file.rfind('/') + 1);
    QFile::remove(QString::fromStdString(copy));
    if (!QFile::copy(QString::fromStdString(file), QString::fromStdString(copy))) throw std::runtime_error("copy");
    return copy;
}

// The home of a user who started the program the day before: the settings
// stay (the file is the recent one), everything else the program keeps
// (scratch copies, cache, lock) goes, and the file is as the day left it.
std::string returning_home(const std::string& home, const std::string& file) {
    QDir dir(QString::fromStdString(home));
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == "XDG_CONFIG_HOME") continue;
        if (entry.isDir())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    return fresh_copy(file, home);
}

// Ours in its returning user's home, the first start of that home unmeasured.
ChildRun start_ours(int prayers, const std::string& file) {
    static std::map<int, bool> prepared;
    const std::string home = run_folder() + "/ours" + std::to_string(prayers);
    if (!prepared[prayers]) {
        run_child("ours", returning_home(home, file), home);
        prepared[prayers] = true;
    }
    return run_child("ours", returning_home(home, file), home);
}

void BM_StartToMainWindow(benchmark::State& state) {
    const int prayers = static_cast<int>(state.range(0));
    const StartFiles& made = start_files(prayers);
    double oursMs = 0, oursMib = 0, peerMs = 0, peerMib = 0, premainMs = 0, premainMib = 0, settledMs = 0,
           settledMib = 0;
    for (auto _ : state) {
        const std::string peerHome = run_folder() + "/peer" + std::to_string(prayers);
        const ChildRun ours = start_ours(prayers, made.prayerFile);
        const ChildRun peer = run_child("peer", fresh_copy(made.sqliteFile, peerHome), peerHome);
        QDir(QString::fromStdString(peerHome)).removeRecursively();
        oursMs += ours.paintedMs;
        oursMib += ours.peakMib;
        settledMs += ours.settledMs;
        settledMib += ours.settledMib;
        peerMs += peer.paintedMs;
        peerMib += peer.peakMib;
        premainMs += peer.mainMs;
        premainMib += peer.mainMib;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursMs / runs;
    state.counters["peer_ms"] = peerMs / runs;
    state.counters["ratio"] = oursMs / peerMs;
    state.counters["ours_mib"] = oursMib / runs;
    state.counters["peer_mib"] = peerMib / runs;
    state.counters["mem_ratio"] = oursMib / peerMib;
    state.counters["settled_ms"] = settledMs / runs;
    state.counters["settled_ratio"] = settledMs / peerMs;
    state.counters["settled_mib"] = settledMib / runs;
    state.counters["premain_ms"] = premainMs / runs;
    state.counters["premain_mib"] = premainMib / runs;
}

BENCHMARK(BM_StartToMainWindow)
    ->ArgsProduct({prayerfile::prayer_sizes()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    g_mainUs = monotonic_us();
    g_mainKib = peak_kib();
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0) {
        if (std::strcmp(argv[2], "ours") == 0) return ours_child(argv[0], argv[3]);
        return peer_child(argv[3]);
    }
    // The files this run makes, and the program's folders for them, stay in its folder.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(name, QString::fromStdString(run_folder() + "/" + name).toUtf8());
    // The start as on a system with no huge page free: the children inherit it.
    if (std::getenv("HV_NO_HUGE_PAGES") != nullptr && ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0)
        throw std::runtime_error("huge pages");
    return run_qt_benchmarks(argc, argv);
}
