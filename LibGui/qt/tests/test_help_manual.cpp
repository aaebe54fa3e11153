// The program's own manual: every page has a title, the home page links every
// page and every link resolves, and every page the sources open exists.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

QString source_root() { return QDir::cleanPath(QString(HV_TEST_DATA_DIR) + "/../../../.."); }

QString manual_dir() { return source_root() + "/AppHarvoltPrayer/Doc"; }

QString read_text(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

// The local targets of the page's links, without their anchors.
QStringList local_links(const QString& html) {
    QStringList links;
    QRegularExpressionMatchIterator it = QRegularExpression("href=\"([^\"]*)\"").globalMatch(html);
    while (it.hasNext()) {
        const QUrl url(it.next().captured(1));
        if (url.scheme().isEmpty()) links << url.path();
    }
    return links;
}

QStringList manual_pages() { return QDir(manual_dir()).entryList({"*.html"}, QDir::Files, QDir::Name); }

TEST(Manual, HasTheHomePageAndTheReleaseNotes) {
    EXPECT_TRUE(QFileInfo(manual_dir() + "/HarvoltPrayer.html").isFile()) << manual_dir().toStdString();
    EXPECT_FALSE(read_text(manual_dir() + "/LatestChanges.txt").trimmed().isEmpty());
}

TEST(Manual, EveryPageHasATitle) {
    ASSERT_GT(manual_pages().size(), 1);
    for (const QString& page : manual_pages()) {
        QTextDocument document;
        document.setHtml(read_text(manual_dir() + "/" + page));
        EXPECT_FALSE(document.metaInformation(QTextDocument::DocumentTitle).trimmed().isEmpty())
            << page.toStdString();
    }
}

TEST(Manual, EveryLinkResolvesAndTheHomePageLinksEveryPage) {
    const QStringList homeLinks = local_links(read_text(manual_dir() + "/HarvoltPrayer.html"));
    for (const QString& page : manual_pages()) {
        for (const QString& link : local_links(read_text(manual_dir() + "/" + page)))
            EXPECT_TRUE(QFileInfo(manual_dir() + "/" + link).isFile()) << page.toStdString() << ": " << link.toStdString();
        if (page != "HarvoltPrayer.html") {
            EXPECT_TRUE(homeLinks.contains(page)) << page.toStdString();
        }
    }
}

// The calorie and finance windows' pages stand beside their sources: the
// prayer program's manual holds its own pages only.
QString manual_of(const QString& source) {
    for (const QString& domain : {QString("/LibVezaz/qt/cal/"), QString("/LibVezaz/qt/finance/")})
        if (source.contains(domain)) return source_root() + domain + "Doc";
    return manual_dir();
}

// Every page name the sources (tests aside) open, with the source that opens
// it. Page names are written as quoted file names ("prayer_main.html").
QList<QPair<QString, QString>> pages_the_sources_open() {
    const QRegularExpression pageName("\"([A-Za-z0-9_]+\\.html)\"");
    QList<QPair<QString, QString>> opened;
    for (const QString& folder : QDir(source_root()).entryList({"Lib*", "App*"}, QDir::Dirs)) {
        QDirIterator it(source_root() + "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains("/tests/")) continue;
            QRegularExpressionMatchIterator names = pageName.globalMatch(read_text(path));
            while (names.hasNext()) opened.append({path, names.next().captured(1)});
        }
    }
    return opened;
}

TEST(Manual, EveryPageTheSourcesOpenExists) {
    const QList<QPair<QString, QString>> opened = pages_the_sources_open();
    EXPECT_GT(opened.size(), 50) << "the sources were found";
    for (const auto& page : opened)
        EXPECT_TRUE(QFileInfo(manual_of(page.first) + "/" + page.second).isFile())
            << page.first.toStdString() << " opens " << page.second.toStdString();
}

TEST(Manual, HoldsNoPageOfTheCalorieOrFinanceWindows) {
    const QStringList own = manual_pages();
    for (const auto& page : pages_the_sources_open())
        if (manual_of(page.first) != manual_dir()) EXPECT_FALSE(own.contains(page.second)) << page.second.toStdString();
}

}  // namespace
