// Exporting the whole database: the text of a full write, into a file the
// user chose or into a text for a linked copy. The file is replaced whole
// through a save file, never cut in place, so a failed export leaves what
// was there before.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/application/hvappstatussetter.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"

#include <utility>
#include <string>

namespace {

const char* const kExportStatus = "Exporting...";
const int kStatusDelayMicroseconds = 1000000;

// Writes the application type in place of the database's own for its
// lifetime; the own type is back however the write ends.
class AppTypeSwap {
public:
    AppTypeSwap(std::string& appType, const std::string& replacement) : m_appType(appType), m_kept(appType) {
        if (!replacement.empty()) m_appType = replacement;
    }
    ~AppTypeSwap() { m_appType = m_kept; }
    AppTypeSwap(const AppTypeSwap&) = delete;
    AppTypeSwap& operator=(const AppTypeSwap&) = delete;

private:
    std::string& m_appType;
    const std::string m_kept;
};

}  // namespace

int HVDatabase::export_database(const std::string& fileName, std::string* text, bool evaluateFirst,
                                const std::string& appType) {
    if (!impl->m_isLoaded)
        return report_error(HVErrC_DatabaseNotLoaded, HV_LOCATION, "Database file %s not loaded.",
                            impl->m_completeFile.c_str());
    HVAppStatusSetter status(kExportStatus, true, kStatusDelayMicroseconds);
    if (evaluateFirst && is_error(evaluate_all(-1, true))) return trace_error(HV_LOCATION);
    if (fileName.empty() && text == nullptr) return HVErrC_ok;
    std::string out;
    {
        // The text for a linked copy keeps the database's own type.
        const AppTypeSwap swap(impl->m_appType, fileName.empty() ? std::string() : appType);
        if (is_error(write_file_text(out, 0, false, std::string(), 0))) return trace_error(HV_LOCATION);
    }
    if (fileName.empty()) {
        *text = std::move(out);
        return HVErrC_ok;
    }
    HVSaveFile file(fileName);
    // A folder the user chose that is not there is not made for them; the save
    // file's report beneath names the system's reason.
    if (!directory_exists(directory_part(fileName)) || is_error(file.open()))
        return report_user_error(HVErrC_FileCreate, HV_LOCATION, "Could not create the file %s", fileName.c_str());
    file.write(out);
    if (is_error(file.commit()))
        return report_error(HVErrC_FileWrite, HV_LOCATION, "Failed write of %s", fileName.c_str());
    return HVErrC_ok;
}
