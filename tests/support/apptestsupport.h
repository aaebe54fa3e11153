#ifndef APPTESTSUPPORT_H
#define APPTESTSUPPORT_H

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamvalue.h"
#include "LibCore/param/hvparamvaluegroup.h"

#include <string>

namespace hvtest {

// A program's one way of calling it: the default mode with an optional file,
// so that its parameter step runs on an empty command line.
class DefaultModeApp : public HVApplication {
public:
    using HVApplication::HVApplication;
    int declare_options(HVParam& /*store*/, HVParamCmdLine& cmdLine, HVParamFile& cfgFile) override {
        HVParamValueGroup mode("", "Open a file", "");
        mode.add_value(HVParamValue("file", "The file.", &file, false));
        cmdLine.add_group(mode);
        cfgFile.add_group(mode);
        return HVErrC_ok;
    }
    std::string file;
};

}  // namespace hvtest

#endif
