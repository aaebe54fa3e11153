// The pages of the user manual as a browser reads them.
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/pythonreadertestsupport.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The test folder's data folder need not exist: its path is resolved as text.
QString manual_folder() {
    return QDir::cleanPath(QString::fromStdString(HV_TEST_DATA("../../../AppHarvoltPrayer/Doc")));
}

TEST(MarkupManual, EveryPageReadsWithoutAParseError) {
    const QDir folder(manual_folder());
    std::vector<std::string> paths;
    for (const QString& name : folder.entryList({"*.html"}, QDir::Files, QDir::Name))
        paths.push_back(folder.filePath(name).toStdString());
    ASSERT_FALSE(paths.empty()) << folder.path().toStdString();
    const hvtest::ReaderRun read = hvtest::check_html_files(paths);
    if (read.err == hvtest::kNoHtmlReader) GTEST_SKIP() << read.err;
    ASSERT_TRUE(read.ok) << read.err;
    const std::vector<std::string> lines = hvtest::lines_of(read.out);
    ASSERT_EQ(lines.size(), paths.size()) << read.out;
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(lines[i], paths[i] + ": ok");
}

}  // namespace
