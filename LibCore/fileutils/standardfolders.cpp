// The user's standard folders for this program as Qt names them.
#include "LibCore/fileutils/standardfolders.h"

#include <QStandardPaths>

namespace {
// Asks Qt for the writable folder of each kind and hands it on as a std::string; the scratch
// folder is the exception, derived from the application-data folder so that it moves with it.
std::string location(QStandardPaths::StandardLocation kind) {
    return QStandardPaths::writableLocation(kind).toStdString();
}
}  // namespace

std::string standard_cache_dir() { return location(QStandardPaths::CacheLocation); }

std::string standard_config_dir() { return location(QStandardPaths::AppConfigLocation); }

std::string standard_app_data_dir() { return location(QStandardPaths::AppDataLocation); }

std::string standard_documents_dir() { return location(QStandardPaths::DocumentsLocation); }

std::string standard_scratch_dir() { return standard_app_data_dir() + "/scratch"; }
