// The framework's icons: each name the windows use is a resource of the gui
// library at its size, registered when the library loads, and drawn on a
// transparent ground.
#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Loads the images through their resource paths and checks that each is present, has the expected
// size and, for the framework's icons, is drawn on a clear ground. A table of size and name pairs
// is turned into paths, and a separate list covers the prayer windows. The last test goes the
// other way: it walks the resource folders and compares the number of files with the table's
// length. QPixmap needs a QGuiApplication, so one must exist before these tests run.
struct IconCase {
    int size;
    const char* name;
};

// An image added to or removed from the folders needs the same change here, because the number of
// rows must equal the number of files. A duplicate row would upset that count too.
const IconCase kIcons[] = {
    {16, "Close"}, {16, "Email"}, {16, "Graph"}, {16, "Menu"}, {16, "Tick"}, {16, "Web"},
    {32, "Add"}, {32, "Appointment"}, {32, "Back"}, {32, "Bookmark"}, {32, "CheckOff"},
    {32, "CheckOn"}, {32, "Clock"}, {32, "Close"}, {32, "Cloud"}, {32, "CloudDown"},
    {32, "CloudInit"}, {32, "CloudOK"}, {32, "CloudOff"}, {32, "CloudPush"}, {32, "CloudUp"},
    {32, "Collapse"}, {32, "Copy"}, {32, "DB"}, {32, "Delete"}, {32, "Down"}, {32, "Edit"}, {32, "Email"},
    {32, "Expand"}, {32, "Export"}, {32, "Find"}, {32, "Forward"}, {32, "Group"}, {32, "Grow"},
    {32, "Heart"}, {32, "HeartFilled"}, {32, "Help"}, {32, "Home"}, {32, "Import"}, {32, "Jot"},
    {32, "Menu"}, {32, "Merge"}, {32, "MultiSelect"}, {32, "Next"}, {32, "Person"},
    {32, "Previous"}, {32, "Refresh"}, {32, "Repeat"}, {32, "SelectAll"}, {32, "SelectCancel"},
    {32, "SelectMid"}, {32, "SelectNone"}, {32, "SelectOff"}, {32, "SelectOn"}, {32, "SendURL"},
    {32, "Settings"}, {32, "Tick"}, {32, "Today"}, {32, "Up"}, {32, "Warning"}, {32, "Web"},
    {64, "Add"}, {64, "Expand"}, {64, "Harvolt"}, {64, "Web"},
    {128, "Harvolt"}, {128, "Web"},
};

// The row {32, "Add"} gives ":/LibGui/images/32/Add.png".
QString path_of(const IconCase& icon) {
    return QString(":/LibGui/images/%1/%2.png").arg(icon.size).arg(QString::fromUtf8(icon.name));
}

// A drawn icon: a clear corner and some fully opaque pixel.
::testing::AssertionResult is_drawn_on_clear_ground(const QImage& image) {
    // Comes first because qAlpha reads 255 for each pixel of an image without alpha, and the
    // corner check would then report the wrong cause. A null image also ends here, before a pixel
    // is read.
    if (!image.hasAlphaChannel())
        return ::testing::AssertionFailure() << "no alpha channel";
    if (qAlpha(image.pixel(0, 0)) != 0)
        return ::testing::AssertionFailure() << "the top-left corner is not transparent";
    // Stops at the first pixel with alpha 255. An image that is faint throughout, with alpha 254
    // at most, is scanned to the end and fails.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no opaque pixel";
}

TEST(ImageResources, EveryNamedIconLoadsAtItsSize) {
    for (const IconCase& icon : kIcons) {
        const QString path = path_of(icon);
        SCOPED_TRACE(path.toStdString());
        const QPixmap pixmap(path);
        // Ends the whole test at the first icon that does not load, since the checks below need
        // pixels; a wrong size lets the loop go on.
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSize(icon.size, icon.size));
        EXPECT_FALSE(QIcon(path).isNull());
        EXPECT_TRUE(is_drawn_on_clear_ground(pixmap.toImage()));
    }
}

// The prayer windows' images, by the paths the windows name them with.
TEST(ImageResources, ThePrayerWindowsImagesLoadAtTheirSizes) {
    // The side stands beside the path because a folder such as "original" has no number to take it
    // from.
    const struct {
        const char* path;
        int side;
    } images[] = {{":/HVVezazImages/images/32/Pray.png", 32},          {":/HVVezazImages/images/32/Review.png", 32},
                  {":/HVVezazImages/images/32/Contact.png", 32},       {":/HVVezazImages/images/32/DoFocus.png", 32},
                  {":/HVVezazImages/images/32/DoPray.png", 32},        {":/HVVezazImages/images/32/DoPrayAll.png", 32},
                  {":/HVVezazImages/images/32/DoReview.png", 32},      {":/HVVezazImages/images/32/DoReviewAll.png", 32},
                  {":/HVVezazImages/images/32/SkipReview.png", 32},    {":/HVVezazImages/images/32/HarvoltPrayer.png", 32},
                  {":/HVVezazImages/images/64/HarvoltPrayer.png", 64}, {":/HVVezazImages/images/256/HarvoltPrayer.png", 256},
                  {":/HVVezazImages/images/original/Clouds.png", 256}};
    for (const auto& image : images) {
        SCOPED_TRACE(image.path);
        const QPixmap pixmap(image.path);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSize(image.side, image.side));
    }
}

TEST(ImageResources, AddIconIsAvailableAsTheWindowsAskForIt) {
    const QIcon icon(":/LibGui/images/32/Add.png");
    ASSERT_FALSE(icon.isNull());
    // Asks for 24 x 24 from a 32-pixel image, so QIcon has to scale it down.
    EXPECT_FALSE(icon.pixmap(QSize(24, 24)).isNull());
}

TEST(ImageResources, AnAbsentNameGivesANullIcon) {
    // Two ways to miss: an unknown name in a real folder, then a known name under a size that has
    // no folder.
    EXPECT_TRUE(QPixmap(":/LibGui/images/32/NoSuchIcon.png").isNull());
    EXPECT_TRUE(QPixmap(":/LibGui/images/48/Add.png").isNull());
}

// Every image in the folders, also one added later, is square at its folder's size.
TEST(ImageResources, EveryImageMatchesItsFolderSize) {
    const QDir root(":/LibGui/images");
    const QStringList sizes = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // QDir sorts the names as text, not as numbers, so "128" comes before "16". A new size folder
    // has to be added here in that order.
    EXPECT_EQ(sizes, QStringList({"128", "16", "32", "64"}));
    int count = 0;
    for (const QString& folder : sizes) {
        // A folder name that is not a number would give 0, a side no loaded image can match.
        const int side = folder.toInt();
        QDirIterator it(root.filePath(folder), {"*.png"}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            SCOPED_TRACE(path.toStdString());
            const QImage image(path);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), QSize(side, side));
            ++count;
        }
    }
    // Together with the test that loads each row, equal totals mean that no image is left out of
    // the table, as long as no row is repeated.
    EXPECT_EQ(count, int(std::size(kIcons)));
}

}  // namespace
