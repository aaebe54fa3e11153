// Every image a window names by its resource path is built into the program:
// a missing one leaves a blank button or a window without its icon.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The program's sources beside the tests' data folder.
QString source_root() { return QDir::cleanPath(QString(HV_TEST_DATA_DIR) + "/../../../.."); }

// The literal ":/....png" paths the program's own code names (tests name
// missing ones on purpose; a path with "%" is made up at run time).
std::set<std::string> named_images() {
    std::set<std::string> paths;
    const QRegularExpression literal(QStringLiteral("\":(/[^\"%]*\\.png)\""));
    for (const char* folder : {"LibCore", "LibGui", "LibDate", "LibDatabase", "LibVezaz", "AppHarvoltPrayer"}) {
        QDirIterator files(source_root() + "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            if (file.contains("/tests/")) continue;
            QFile source(file);
            if (!source.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(source.readAll());
            for (auto match = literal.globalMatch(text); match.hasNext();)
                paths.insert(":" + match.next().captured(1).toStdString());
        }
    }
    return paths;
}

TEST(BuiltInImages, EveryImageTheWindowsNameIsThere) {
    const std::set<std::string> paths = named_images();
    ASSERT_GT(paths.size(), 50u) << "the sources were not found under " << source_root().toStdString();
    for (const std::string& path : paths)
        EXPECT_FALSE(QPixmap(QString::fromStdString(path)).isNull()) << path;
}

}  // namespace
