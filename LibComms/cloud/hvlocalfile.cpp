#include "LibComms/cloud/hvlocalfile.h"

#include "LibComms/cloud/hvlocalservice.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <ostream>

HVLocalFile::HVLocalFile(const std::string& path) {
    set_name(path);
}

HVLocalFile::~HVLocalFile() = default;

bool HVLocalFile::changed_elsewhere() const {
    return HVLocalService::instance()->changed_elsewhere(file_name());
}

std::string HVLocalFile::take_remote_text() {
    std::string text;
    HVLocalService::instance()->take_remote_text(file_name(), text);
    return text;
}

int HVLocalFile::push(const std::string& text) {
    if (is_error(HVLocalService::instance()->write_file(file_name(), text))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::string HVLocalFile::location_text() const {
    return "File: " + file_name();
}

std::string HVLocalFile::status_text() const {
    return HVLocalService::instance()->status_text();
}

std::ostream& HVLocalFile::dump(std::ostream& out, int indent) const {
    {
        HVDump dump("HVLocalFile", &out, indent);
        dump.write_line("Base Class");
    }
    return HVCloudFile::dump(out, indent + 1);
}
