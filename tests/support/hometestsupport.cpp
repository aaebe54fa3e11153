#include "tests/support/hometestsupport.h"

#include <QDir>
#include <QTemporaryDir>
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
