// Path texts taken apart and cleaned, and files and folders on disk: existence,
// making, deleting, copying, moving.
#include "LibCore/fileutils/fileutils.h"

#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/hviosseam.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateconvert.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cerrno>
#include <sys/stat.h>

namespace {

const char* const kSeparators = "/\\";
const char kSeparator = '/';
// The mode handed to mkdir for each folder made. The process's umask can only take bits away from
// it.
const mode_t kUserOnlyFolder = 0700;

size_t last_separator(const std::string& path) {
    return path.find_last_of(kSeparators);
}

// Position of the extension's dot, npos when the last part has none.
size_t extension_dot(const std::string& path) {
    // With "a.tar.gz" the last dot is at 5, so the extension is ".gz". A leading dot counts too:
    // ".profile" has its dot at 0 and is all extension.
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return dot;
    const size_t separator = last_separator(path);
    // A dot before the last separator belongs to a folder's name: in "dir.d/file" the dot is at 3
    // and the separator at 5, so the file has no extension.
    if (separator != std::string::npos && dot < separator) return std::string::npos;
    return dot;
}

// The path as the system calls take it: a Windows separator becomes '/'.
std::string platform_path(const std::string& path) {
    std::string result = path;
    for (char& c : result)
        if (c == '\\') c = kSeparator;
    return result;
}

// Qt's text for a path, keeping its bytes as the file system has them.
QString qt_path(const std::string& path) {
    // Separators are changed before decoding because Qt on this platform treats a backslash as an
    // ordinary character of a name.
    return QFile::decodeName(QByteArray::fromStdString(platform_path(path)));
}

// stat follows links, so a link to a regular file counts, while a dangling link, a folder or a
// device does not. The path is used as it stands: callers pass it through platform_path first.
bool is_regular_file(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

int ensure_target_folder(const std::string& target, bool makeFolder) {
    // Never empty: a bare file name gives "./", so a target in the working folder passes the test
    // below.
    const std::string folder = directory_part(target);
    if (directory_exists(folder)) return HVErrC_ok;
    if (!makeFolder)
        return report_warning(HVErrC_FileNotExist, HV_LOCATION, "The directory %s does not exist.",
                              folder.c_str());
    try {
        // Existing folders are allowed here, so another process making the folder after the test
        // above causes no failure.
        if (is_error(make_directory(folder, true))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Either report_warning or report_error: copy_file and move_file share their checks but differ in
// how severe a failure is.
typedef int (*Reporter)(int code, const std::string& location, const char* format, ...);

// The checks shared by copying and moving, before anything on disk changes
// but the target's missing folders; existing is the folder they went in.
int check_transfer(const std::string& source, const std::string& target, bool overwrite, bool makeFolder,
                   Reporter report, std::string& existing) {
    if (!file_exists(source))
        return report(HVErrC_FileNotExist, HV_LOCATION, "The file %s does not exist.", source.c_str());
    // Must come before ensure_target_folder. For "a/b/c.txt" with only "a" on disk it gives "a";
    // once "b" is made, nothing would tell the caller which folders are new and still need
    // syncing.
    existing = existing_folder_of(platform_path(target));
    const int status = ensure_target_folder(target, makeFolder);
    if (is_error(status)) return status;
    // An early answer, before any content is copied. A target that appears after this test is
    // still refused, because the later rename is told not to replace.
    if (!overwrite && file_exists(target))
        return report(HVErrC_FileExists, HV_LOCATION, "The file %s already exists.", target.c_str());
    return HVErrC_ok;
}

}  // namespace

std::string directory_part(const std::string& path) {
    const size_t separator = last_separator(path);
    if (separator != std::string::npos) return path.substr(0, separator + 1);
    // These names are folders themselves. Without this case ".." would fall through to "./" and
    // name the wrong folder.
    if (path == "." || path == "..") return path + kSeparator;
    return std::string(".") + kSeparator;
}

std::string file_name_part(const std::string& path) {
    const size_t separator = last_separator(path);
    // A path that ends in a separator gives an empty name, since substr accepts a start equal to
    // the length.
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string file_extension(const std::string& path) {
    const size_t dot = extension_dot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string remove_extension(const std::string& path) {
    // npos as a length takes the whole text, so a path without an extension needs no test. The
    // result followed by file_extension always gives the path back.
    return path.substr(0, extension_dot(path));
}

bool is_absolute_path(const std::string& path) {
    if (path.empty()) return false;
    if (path[0] == '/' || path[0] == '\\') return true;
    // The cast is needed because isalpha is undefined for negative char values, which bytes
    // outside ASCII can be. Only the letter and the colon are looked at, so "C:x" counts as
    // absolute as well.
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

std::string clean_path(const std::string& path, bool /*backSlashes*/) {
    // Works on the text alone and never asks the disk: "link/.." becomes "." even where the link
    // leads to another folder.
    return QFile::encodeName(QDir::cleanPath(qt_path(path))).toStdString();
}

std::string absolute_clean_path(const std::string& path) {
    // An empty path stays empty; joined to the working folder it would come back as that folder's
    // own path.
    if (path.empty()) return path;
    if (is_absolute_path(path)) return clean_path(path, true);
    // The working folder is read at the moment of the call, so a relative name has to be converted
    // before the program changes folder.
    return clean_path(QFile::encodeName(QDir::currentPath()).toStdString() + "/" + path, true);
}

bool file_exists(const std::string& path) {
    return is_regular_file(platform_path(path));
}

bool directory_exists(const std::string& path) {
    // QDir reads an empty path as ".", so an empty text tests the working folder.
    return QDir(qt_path(path)).exists();
}

HVDate file_modified_time(const std::string& path) {
    HVDate modified;
    // A folder also gets the end of time, because file_exists accepts regular files only.
    if (!file_exists(path)) {
        modified.set_end_of_time();
        return modified;
    }
    return hvdate_from_qdatetime(modified, QFileInfo(qt_path(path)).lastModified());
}

int make_directory(const std::string& path, bool existingAllowed) {
    if (directory_exists(path)) {
        if (existingAllowed) return HVErrC_ok;
        return report_warning(HVErrC_FileExists, HV_LOCATION, "%s already exists", path.c_str());
    }
    // The path is cleaned first because make_folders cuts it at each '/' and makes every piece it
    // finds; ".." parts and doubled separators would become pieces too. A regular file at the path
    // passes the folder test above and is refused here with ENOTDIR.
    if (!HVIosSeam::current().make_folders(clean_path(path, true), kUserOnlyFolder))
        return report_refusal(HVErrC_FileCreate, errno, HV_LOCATION, "Could not create %s", path.c_str());
    return HVErrC_ok;
}

int delete_file(const std::string& path, bool mustExist) {
    const std::string file = platform_path(path);
    // Anything but a regular file, a folder included, is left alone and treated as missing.
    if (is_regular_file(file)) {
        // For a link to a regular file the link itself is removed and the file it names stays.
        if (HVIosSeam::current().unlink(file.c_str()) != 0)
            return report_refusal(HVErrC_FileDelete, errno, HV_LOCATION, "Could not delete %s", path.c_str());
    } else if (mustExist) {
        return report_error(HVErrC_FileNotExist, HV_LOCATION, "The file %s does not exist.", path.c_str());
    }
    // Success from unlink is not taken as proof: a seam that skips the call answers 0 and leaves
    // the file where it was.
    if (is_regular_file(file))
        return report_error(HVErrC_FileDelete, HV_LOCATION, "Could not delete %s", path.c_str());
    return HVErrC_ok;
}

int copy_file(const std::string& source, const std::string& target, bool overwrite, bool makeFolder) {
    std::string existing;
    const int status = check_transfer(source, target, overwrite, makeFolder, report_warning, existing);
    if (is_error(status)) return status;
    // HVSaveFile splits paths at '/' only, so both are converted first. Whatever went wrong
    // inside, the caller gets HVErrC_FileWrite.
    if (is_error(HVSaveFile::copy_into_place(platform_path(source), platform_path(target), overwrite)))
        return report_warning(HVErrC_FileWrite, HV_LOCATION, "Could not copy %s to %s", source.c_str(),
                              target.c_str());
    if (!file_exists(target))
        return report_warning(HVErrC_FileCreate, HV_LOCATION, "Could not create %s", target.c_str());
    // The copy's own folder is synced; the folders made for it are not yet.
    if (is_error(sync_made_folders_of(platform_path(target), existing)))
        return report_warning(HVErrC_FileWrite, HV_LOCATION, "Could not write %s to disk", target.c_str());
    return HVErrC_ok;
}

int move_file(const std::string& source, const std::string& target, bool overwrite, bool makeFolder) {
    std::string existing;
    const int status = check_transfer(source, target, overwrite, makeFolder, report_error, existing);
    if (is_error(status)) return status;
    const int moved = HVSaveFile::move_into_place(platform_path(source), platform_path(target), overwrite);
    // An error with the source gone means that the rename happened and a later folder sync failed.
    // That case goes on to the tests below and is reported as a write failure, not as a failed
    // rename.
    if (is_error(moved) && file_exists(source))
        return report_error(HVErrC_FileRename, HV_LOCATION, "Could not rename %s to %s", source.c_str(),
                            target.c_str());
    if (!file_exists(target))
        return report_error(HVErrC_FileCreate, HV_LOCATION, "Could not create %s", target.c_str());
    // Overwriting a file with itself, or with another hard link to it, ends here: the system's
    // rename then succeeds and leaves both names in place.
    if (file_exists(source))
        return report_error(HVErrC_FileDelete, HV_LOCATION, "Could not delete %s", source.c_str());
    // The file has its new name, which only synced folders keep through a
    // power loss: its own and each folder made for it.
    if (is_error(moved) || is_error(sync_made_folders_of(platform_path(target), existing)))
        return report_error(HVErrC_FileWrite, HV_LOCATION, "Could not write %s to disk", target.c_str());
    return HVErrC_ok;
}

int platform_file_register(const std::string& /*key*/, const std::string& /*path*/) {
    return HVErrC_ok;
}

int platform_file_unregister(const std::string& /*key*/) {
    return HVErrC_ok;
}
