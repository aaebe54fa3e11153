// Fuzz target: the cloud index file reader. Every record read is checked for
// a plain host and file name as the services do, sorted into index order and
// written back, then the written text is read again.
#include "LibComms/cloud/hvcfile.h"
#include "LibComms/cloud/hvcloudservice.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

std::string written_index(HVPtrArray<HVCFile>& records) {
    std::ostringstream out;
    try {
        if (records.size() > 1) records.sort(&HVCFile::greater, 0, -1);
        for (int i = 0; i < records.size(); ++i) {
            const HVCFile* record = records.at(i);
            HVCloudService::is_plain_name(record->host());
            HVCloudService::is_plain_name(record->host_file());
            record->write(out, 0);
        }
    } catch (const HVErrDetails&) {
    }
    HVError::instance()->clear_details();
    return out.str();
}

void read_index(const std::string& text, HVPtrArray<HVCFile>& records) {
    std::istringstream in(text);
    HVCloudService::read_records(in, records);
    HVError::instance()->clear_details();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    HVPtrArray<HVCFile> records;
    read_index(std::string(reinterpret_cast<const char*>(data), size), records);
    HVPtrArray<HVCFile> again;
    read_index(written_index(records), again);
    if (again.size() != records.size()) __builtin_trap();
    return 0;
}
