// A data file shared through the share folder: always available, idle.
#include "LibComms/cloud/hvlocalfile.h"

#include "LibComms/cloud/hvlocalservice.h"
#include "LibCore/debug/hvdump.h"

#include <ostream>

HVLocalFile::HVLocalFile(const std::string& path) {
    // The path is handed to the base class as the file's name.
    set_name(path);
}

HVLocalFile::~HVLocalFile() = default;

HVCloudService* HVLocalFile::service() const {
    return HVLocalService::instance();
}

std::string HVLocalFile::location_text() const {
    return "File: " + file_name();
}

std::ostream& HVLocalFile::dump(std::ostream& out, int indent) const {
    {
        // The inner block destroys the HVDump before the base class writes its part, one level
        // deeper: at indent 2 here, the base is dumped at 3.
        HVDump dump("HVLocalFile", &out, indent);
        dump.write_line("Base Class");
    }
    return HVCloudFile::dump(out, indent + 1);
}
