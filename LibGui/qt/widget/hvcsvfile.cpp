// Writing an exported table file in one piece, with the user told when it fails.
#include "LibGui/qt/widget/hvcsvfile.h"

#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibCore/fileutils/hvsavefile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The save file's own reports are replaced by the one message the user sees.
int save_text(const std::string& path, const std::string& text) {
    HVErrorSilence silence;
    HVSaveFile file(path);
    if (is_error(file.open())) return HVErrC_FileCreate;
    file.write(text);
    if (is_error(file.commit())) return HVErrC_FileWrite;
    return HVErrC_ok;
}

}  // namespace

int save_csv_file(const std::string& fileName, const std::string& text) {
    const std::string location = HV_LOCATION;
    // The save file would make a missing folder; an export does not.
    const int code = QFileInfo(QString::fromStdString(fileName)).dir().exists() ? save_text(fileName, text)
                                                                                : HVErrC_FileCreate;
    if (code == HVErrC_ok) return HVErrC_ok;
    return report_user_error(code, location, "Could not write to %s", fileName.c_str());
}
