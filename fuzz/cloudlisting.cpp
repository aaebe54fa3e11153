// Fuzz target: the reader of the cloud drive's listing replies, which come
// from the network. Whatever it is given, what it keeps are live items with a
// plain file name, an id and a valid date, one per title after the merge.
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/web/hvdrivelisting.h"
#include "fuzz/fuzzsupport.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Qt 5.15's JSON reader itself leaks parts of a document it refuses (keys
// given twice before a syntax error); the leak check passes over Qt's reader.
// Qt has no frame pointers, so only the slow unwinder finds that reader on
// the stack of an allocation.
extern "C" const char* __lsan_default_suppressions() { return "leak:QJsonDocument::fromJson\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet_errors();
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    std::vector<HVDriveItem> items;
    std::string nextPage;
    HVDriveListing::parse_page(body, items, nextPage);
    for (const HVDriveItem& item : items) {
        if (!HVCloudService::is_plain_name(item.title) || item.id.empty() || !item.modified.is_valid())
            __builtin_trap();
    }
    std::set<std::string> titles;
    for (const HVDriveItem& item : HVDriveListing::newest_per_title(items)) {
        if (!titles.insert(item.title).second) __builtin_trap();
    }
    return 0;
}
