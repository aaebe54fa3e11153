// Installing a test's own configuration file as the settings store.
#include "tests/support/settingstestsupport.h"

#include "LibCore/param/hvparam.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamvalue.h"
#include "LibCore/param/hvparamvaluegroup.h"

#include <sstream>

namespace hvtest {

// Builds a parameter store with a single "file" value, makes it the process-wide one and then
// parses. The same group goes to the command line and to the configuration file, so both know the
// value. The group must be complete before it is added, and both holders must be set before the
// parse.
bool OwnSettings::install(const std::string& configPath, std::string& error) {
    HVParam* store = new HVParam(1, m_argv, "prog", "1.0", "A program", "Maker", "Someone", "2-Dec-2023",
                                 "prog-1.0", "prog-1-0-3");
    HVParam::replace_instance(store);
    HVParamCmdLine cmdLine;
    cmdLine.add_help_modes();
    HVParamFile file(configPath, true);
    HVParamValueGroup mode("", "Open a file", "");
    mode.add_value(HVParamValue("file", "The file.", &m_fileValue, false));
    cmdLine.add_group(mode);
    file.add_group(mode);
    store->set_cmd_line(cmdLine);
    store->add_config_file(file);
    std::ostringstream out;
    // The argument list holds the program name alone, so no option is given on the command line.
    if (store->parse(&out) == 0) return true;
    error = out.str();
    return false;
}

}  // namespace hvtest
