#ifndef STANDARDFOLDERS_H
#define STANDARDFOLDERS_H

#include <string>

// The user's standard folders for this program and maker, from the names the
// application object gives to Qt; none of these makes a folder. The
// application object offers them under its own names; the layers below it
// (settings, logs, the error log) ask here.
std::string standard_cache_dir();
std::string standard_config_dir();
std::string standard_app_data_dir();
std::string standard_documents_dir();
// Temporary files: "scratch" below the application-data folder.
std::string standard_scratch_dir();

#endif
