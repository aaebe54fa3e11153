// The standard folders under the names the rest of the system uses.
#include "LibCore/application/hvapplication.h"

#include "LibCore/fileutils/standardfolders.h"

std::string HVApplication::cache_dir() { return standard_cache_dir(); }

std::string HVApplication::config_dir() { return standard_config_dir(); }

std::string HVApplication::app_data_dir() { return standard_app_data_dir(); }

std::string HVApplication::documents_dir() { return standard_documents_dir(); }

std::string HVApplication::scratch_dir() { return standard_scratch_dir(); }
