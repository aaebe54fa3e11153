// Fuzz target: the share-folder index as another computer writes it. The
// input is put into a share folder on disk as the index file and read the way
// the program reads it: a refresh of the share-folder service (the capped
// reading of the file, the merging, the refusal of names that are not bare),
// then a write of this computer's copy, which writes the merged index back. A
// fresh service (the next run of the program) then reads what was written;
// neither may hold a record whose names are not bare.
#include "LibComms/cloud/hvcfile.h"
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibCore/application/hvapplication.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/paramfuzzsupport.h"
#include "tests/support/apptestsupport.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string this_host() { return "HostA"; }

// Once per process: the program's application object with its settings in
// the temporary home, and a share folder there.
const std::string& share_folder() {
    static const std::string folder = [] {
        const std::string home = paramfuzz::set_up_once();
        static char arg0[] = "fuzz_cloudshare";
        static char* argv[] = {arg0, nullptr};
        static hvtest::DefaultModeApp app(1, argv, "FuzzShare", "Fuzz Share", ".fzs", "1.0", "FuzzShare-1-0",
                                          "01-Jan-2026", "Fuzzing", "Harvolt", "harvolt.example", "", "Fuzzer", "",
                                          "", "", "");
        fuzzsupport::status_of([] { return app.init_params(); });
        HVApplication::set_host_name_source(this_host);
        const std::string share = home + "/share";
        QDir().mkpath(QString::fromStdString(share));
        HVLocalService::set_share_folder(share);
        HVError::instance()->clear_details();
        return share;
    }();
    return folder;
}

void check_bare(const std::vector<HVCFile>& records) {
    for (const HVCFile& record : records)
        if (!HVCloudService::is_bare_record(record)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& share = share_folder();
    {
        std::ofstream index(share + "/FuzzShare-Local-index.txt", std::ios::binary | std::ios::trunc);
        index.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    HVLocalService here;
    fuzzsupport::status_of([&] { return here.refresh(); });
    fuzzsupport::status_of([&] { return here.write_file("Prayer.hvprayer", "text of A\n"); });
    here.file_names();
    here.status_text();
    check_bare(here.records());
    HVLocalService next;
    fuzzsupport::status_of([&] { return next.refresh(); });
    check_bare(next.records());
    HVError::instance()->clear_details();
    return 0;
}
