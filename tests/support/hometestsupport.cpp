// The temporary home and pinned locale of every test run, and the tests' file helpers.
#include "tests/support/hometestsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hvtest {

namespace {
QTemporaryDir& home_dir() {
    static QTemporaryDir dir;
    return dir;
}
}  // namespace

const std::string& temp_home() {
    static const std::string path = home_dir().path().toStdString();
    return path;
}

void use_temp_home_and_c_locale() {
    const std::string xdg[][2] = {
        {"HOME", ""}, {"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"},
        {"XDG_CACHE_HOME", "/cache"}, {"XDG_RUNTIME_DIR", "/runtime"}};
    for (const auto& entry : xdg) setenv(entry[0].c_str(), (temp_home() + entry[1]).c_str(), 1);
    // A child run of a test may ask for another locale, as a user's start has.
    const char* wanted = std::getenv(kTestLocaleVariable);
    const char* locale = wanted != nullptr && *wanted != '\0' ? wanted : "C.UTF-8";
    setenv("LC_ALL", locale, 1);
    setenv("LANG", locale, 1);
}

std::string fresh_dir(const std::string& name) {
    QDir dir(QString::fromStdString(temp_home() + "/" + name));
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path().toStdString();
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

std::string data_path(const char* data_dir, const std::string& name) {
    return std::string(data_dir) + "/" + name;
}

}  // namespace hvtest
