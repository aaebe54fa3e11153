#ifndef SHELLSCRIPTTESTSUPPORT_H
#define SHELLSCRIPTTESTSUPPORT_H

// Real small programs for the tests of what runs external programs: shell
// scripts written into the test's own folder.
#include "tests/support/hometestsupport.h"

#include <QFile>
#include <string>

namespace hvtest {

// Writes an executable shell script of the body; its path.
inline std::string write_script(const std::string& path, const std::string& body) {
    write_file(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

}  // namespace hvtest

#endif
