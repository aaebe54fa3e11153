#ifndef SAVEFILETESTSUPPORT_H
#define SAVEFILETESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace savetest {

// The status of a warning: these reports never throw.
inline int warning(int code) {
    return 200000 + code;
}

// The status of an error, which is thrown.
inline int error(int code) {
    return 300000 + code;
}

struct Reported {
    int status;
    std::string message;
    // The system's reason that the report keeps as its fact.
    std::string reason;
};

// What an operation returned, the text of its last report and the system's
// reason kept with it ("" when it reported nothing); the detail stack is
// emptied.
template <class Operation>
Reported reported(Operation operation) {
    Reported result{operation(), "", ""};
    if (const HVErrDetails* detail = HVError::instance()->current_detail()) {
        result.message = detail->message(0);
        result.reason = detail->extra(kSystemReasonExtra);
    }
    HVError::instance()->clear_details();
    return result;
}

// Every file below the folder (hidden ones, links and pipes too), relative
// to it and sorted.
inline std::vector<std::string> files_below(const std::string& folder) {
    std::vector<std::string> names;
    QDirIterator entries(QString::fromStdString(folder), QDir::Files | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) names.push_back(entries.next().toStdString().substr(folder.size() + 1));
    std::sort(names.begin(), names.end());
    return names;
}

inline bool has_temporary(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (name.find(".hvtmp.") != std::string::npos) return true;
    return false;
}

// A save's side file is left beside the file: a temporary (ending ".new") or
// a kept previous content (".old"), at whatever random name it took.
inline bool has_side_file(const std::string& file, const char* ending) {
    return !HVSaveFile::left_files(file + ending).empty();
}

// The text with the random part after each "<name>-" shown as "XXXXXX", for
// messages that name a side file.
inline std::string masked(std::string text, const std::string& name) {
    const std::string marked = name + "-";
    for (size_t at = text.find(marked); at != std::string::npos; at = text.find(marked, at + 1))
        if (at + marked.size() + 6 <= text.size()) text.replace(at + marked.size(), 6, "XXXXXX");
    return text;
}

// The text a link holds, "" when the entry is none.
inline std::string link_text(const std::string& path) {
    char text[4096];
    const ssize_t length = ::readlink(path.c_str(), text, sizeof text);
    return length < 0 ? std::string() : std::string(text, static_cast<size_t>(length));
}

// The owner of the entry itself, -1 when there is none.
inline uid_t owner_of(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 ? status.st_uid : static_cast<uid_t>(-1);
}

// Writes the text as a database save does: a temporary named after the
// target, the previous content kept; previous is where it was kept.
inline int save_keeping_previous(const std::string& target, const std::string& text, std::string& previous) {
    HVSaveFile save(target);
    save.set_named_temporary(true);
    save.set_keep_previous(true);
    int status = save.open();
    save.write(text);
    if (!is_error(status)) status = save.commit();
    previous = save.previous_path();
    return status;
}

// A folder other users can write to, and what another user planted there.
namespace sticky {
// Another user: root may give an entry to a uid without an account.
const uid_t kOtherUid = 4711;
const char* const kUsers = "the user's own\n";
const char* const kTheirs = "another user's\n";
// The refusals ({T} the target).
const char* const kForeignLink = "{T} is a link another user made in a folder others can write to; it is not followed.";
const char* const kForeignTarget =
    "{T} is a link in a folder others can write to, and the file it leads to is another user's; it is not followed.";
}  // namespace sticky

// Permission bits, -1 when there is no such entry.
inline int mode_of(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

// The text with each mark ("{T}" ...) replaced by its value.
inline std::string filled(std::string text, const std::map<std::string, std::string>& marks) {
    for (const auto& mark : marks) {
        for (size_t at = text.find(mark.first); at != std::string::npos;
             at = text.find(mark.first, at + mark.second.size()))
            text.replace(at, mark.first.size(), mark.second);
    }
    return text;
}

// Reports stay off the screen; each test works in its own empty folder.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        HVError::instance()->set_stream(nullptr, 5);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_name = std::string(test->test_suite_name()) + "." + test->name();
        empty_dir();
    }
    void TearDown() override {
        HVError::instance()->clear_details();
        HVError::instance()->set_stream(&std::cerr, 5);
    }
    void empty_dir() { m_dir = hvtest::fresh_dir(m_name); }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }

    std::string m_name;
    std::string m_dir;
};

}  // namespace savetest

#endif
