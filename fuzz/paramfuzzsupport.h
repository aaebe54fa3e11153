#ifndef PARAMFUZZSUPPORT_H
#define PARAMFUZZSUPPORT_H

// Set-up shared by the fuzz targets of the parameter store.
#include "LibCore/param/hvparamoption.h"
#include "LibCore/param/hvparamoptiongroup.h"
#include "LibCore/param/hvparamvalue.h"
#include "LibCore/param/hvparamvaluegroup.h"
#include "LibCore/fileutils/hviosseam.h"
#include "fuzz/fuzzsupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

namespace paramfuzz {

// Saves made while fuzzing need not reach the disk: skipping the syncs leaves
// the same files and lets each run cover more inputs.
class NoSyncSeam : public HVIosSeam {
public:
    int intercept(Call call, const char* /*path*/) override {
        return call == Sync || call == SyncFolder ? kSkip : 0;
    }
};

// Once per process: the home and XDG folders point into a temporary folder (the
// user's real files are never touched), a Qt application object exists for the
// standard folders, and failures are neither printed nor presented. Answers
// the temporary folder.
inline const std::string& set_up_once() {
    static QTemporaryDir home;
    static const std::string folder = [] {
        const std::string path = home.path().toStdString();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            setenv(name, path.c_str(), 1);
        }
        static int argc = 1;
        static char name[] = "fuzz_param";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        fuzzsupport::quiet_errors();
        static NoSyncSeam noSync;
        HVIosSeam::install(&noSync);
        return path;
    }();
    return folder;
}

// The program's mode: an optional value "prayer", a flag option, an option
// with a value and one with several values. A strict mode also requires the
// option's value and a second, mandatory value.
inline HVParamValueGroup program_mode(std::string& file, bool& flag, bool strict) {
    HVParamOptionGroup group("DB", "Database options.");
    group.add_option(HVParamOption("q", "Quiet.", &flag, "quiet"));
    group.add_option(HVParamOption("opt", "One value.", false, true, strict, ""));
    group.add_option(HVParamOption("multi", "Several values.", true, true, false, ""));
    HVParamValueGroup mode("", "Open a file", "");
    mode.add_option_group(group);
    mode.add_value(HVParamValue("prayer", "The file.", &file, false));
    if (strict) mode.add_value(HVParamValue("other", "Another file.", &file, true));
    return mode;
}

}  // namespace paramfuzz

#endif
