// The standard folders of the program, as the rest of the system finds them.
#include "LibCore/application/hvapplication.h"

#include <QStandardPaths>

namespace {
std::string location(QStandardPaths::StandardLocation kind) {
    return QStandardPaths::writableLocation(kind).toStdString();
}
}  // namespace

std::string HVApplication::cache_dir() { return location(QStandardPaths::CacheLocation); }

std::string HVApplication::config_dir() { return location(QStandardPaths::AppConfigLocation); }

std::string HVApplication::app_data_dir() { return location(QStandardPaths::AppDataLocation); }

std::string HVApplication::documents_dir() { return location(QStandardPaths::DocumentsLocation); }

std::string HVApplication::scratch_dir() { return app_data_dir() + "/scratch"; }
