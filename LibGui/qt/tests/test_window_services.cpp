// The services every window uses: unavailable actions, id combo boxes,
// backgrounds, finding the main window, the help page and the dumps.
#include "LibGui/qt/tests/windowtestsupport.h"

#include "LibCore/textstr/hvidstring.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/window/hvscreenqt.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <sstream>

using hvguitest::CountingWindow;

namespace {

// Checks window services by what they leave on real Qt widgets: tips, combo rows, style sheet
// text, parent lookups, dump output and widths in millimetres. Each test builds its own widgets on
// the stack, so no widget passes from one to the next. Most style sheet tests compare the whole
// string, with dark_text supplying the text-colour rule, so even a changed line break in a
// generated sheet fails them. The screen tests run once against a fixed screen and once against
// the real one.
TEST(Actions, DisablingKeepsTheFirstReasonAndEnablingRestoresTheTips) {
    QAction action("Pray");
    action.setToolTip("Pray for the selected people");
    action.setStatusTip("Prayer time");
    HVWindowQt::disable_action(&action, "No one is selected");
    HVWindowQt::disable_action(&action, "The list is closed");
    EXPECT_FALSE(action.isEnabled());
    EXPECT_EQ(action.toolTip().toStdString(), "Pray for the selected people - Unavailable: No one is selected");
    EXPECT_EQ(action.statusTip().toStdString(), "Prayer time - Unavailable: No one is selected");
    HVWindowQt::enable_action(&action);
    EXPECT_TRUE(action.isEnabled());
    EXPECT_EQ(action.toolTip().toStdString(), "Pray for the selected people");
    EXPECT_EQ(action.statusTip().toStdString(), "Prayer time");
}

TEST(Actions, SetActionSetsStateAndBothTips) {
    QAction action("Pray");
    // The text replaces both tips outright; unlike disable_action, nothing is joined to it with
    // "Unavailable", even though the action ends up disabled.
    HVWindowQt::set_action(&action, false, "Not now");
    EXPECT_FALSE(action.isEnabled());
    EXPECT_EQ(action.toolTip().toStdString(), "Not now");
    EXPECT_EQ(action.statusTip().toStdString(), "Not now");
}

TEST(IdCombo, FillsNamesWithIdsTheLastMatchCurrentAndNoSignals) {
    HVIdString names;
    names.add(HVId(4, -1, -1), "Family");
    names.add(HVId(7, -1, -1), "Church");
    // This id differs from the row before only in its second number. The combo keeps the first
    // number alone as item data, so both rows answer to 7 and the later one, index 2, becomes
    // current.
    names.add(HVId(7, 2, -1), "Church (old)");
    QComboBox box;
    // A row left from an earlier fill must go: three names give a count of 3, not 4.
    box.addItem("stale");
    // The spy is made after the stale row is added, because a first row moves the current index
    // from -1 to 0 and would be counted as a change.
    QSignalSpy changes(&box, SIGNAL(currentIndexChanged(int)));
    EXPECT_EQ(HVWindowQt::fill_id_combo(&box, names, 7), HVErrC_ok);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(1).toStdString(), "Church");
    EXPECT_EQ(box.itemData(0).toInt(), 4);
    EXPECT_EQ(box.itemData(2).toInt(), 7);
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(changes.count(), 0);
    // Signals must flow again after the fill, or the window would miss the user's next choice.
    EXPECT_FALSE(box.signalsBlocked());
    // No row holds 99, so the first row becomes current instead of none.
    HVWindowQt::fill_id_combo(&box, names, 99);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(HVWindowQt::fill_id_combo(nullptr, names, 4), HVErrC_ok);
}

// The words drawn straight on a light background are dark, whatever the
// desktop's scheme.
std::string dark_text(const std::string& id) {
    // For "#page" the selector covers the page itself and its labels, check boxes, radio buttons
    // and group boxes.
    return id + ", " + id + " QLabel, " + id + " QCheckBox, " + id + " QRadioButton, " + id +
           " QGroupBox\n{\ncolor: black;\n}\n";
}

TEST(Backgrounds, ColourAndImageStyleSheetsByTheImageSize) {
    QWidget top;
    top.resize(400, 300);
    auto* page = new QWidget(&top);
    page->setObjectName("page");
    HVWindowQt::set_background_colour(page, "#ffeedd");
    EXPECT_EQ(page->styleSheet().toStdString(),
              "#page\n{\nbackground-color: #ffeedd;\n}\n"
              "#page, #page QLabel, #page QCheckBox, #page QRadioButton, #page QGroupBox\n{\ncolor: black;\n}\n");
    const std::string image = HV_TEST_DATA("window/tile32.png");
    HVWindowQt::set_background_image(page, image);
    EXPECT_EQ(page->styleSheet().toStdString(),
              "#page\n{\nborder-image: url(\"" + image + "\") 0 0 0 0 stretch stretch;\n}\n" +
                  dark_text("#page"));
    // Only the top widget shrinks; no layout passes the new size on to the page. The rule still
    // changes from a stretched border-image at 400 x 300 to a plain background-image at 20 x 20,
    // so the choice follows the top widget's size.
    top.resize(20, 20);
    HVWindowQt::set_background_image(page, image);
    EXPECT_EQ(page->styleSheet().toStdString(),
              "#page\n{\nbackground-image: url(\"" + image + "\");\n}\n" + dark_text("#page"));
}

// A square image with every pixel set (a new QImage holds whatever memory had).
QImage white_image(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(Backgrounds, AnImagesSizeIsReadOncePerPath) {
    QWidget top;
    top.resize(400, 300);
    // Sizes are remembered by path, so the image needs a directory of this test's own.
    const std::string image = hvtest::fresh_dir("background") + "/theme.png";
    ASSERT_TRUE(white_image(32).save(QString::fromStdString(image)));
    HVWindowQt::set_background_image(&top, image);
    // A larger image under the same path keeps the size read first.
    ASSERT_TRUE(white_image(1000).save(QString::fromStdString(image)));
    HVWindowQt::set_background_image(&top, image);
    // Were the 1000 x 1000 picture measured, it would exceed the 400 x 300 widget and get the
    // plain background-image rule; the stretched rule shows that 32 x 32 still counts.
    EXPECT_NE(top.styleSheet().toStdString().find("border-image"), std::string::npos);
}

TEST(Backgrounds, ApplyStylesTreesButtonBoxesTextEditsAndScrolledPagesOnly) {
    QWidget root;
    root.setObjectName("root");
    auto* layout = new QVBoxLayout(&root);
    auto* tree = new QTreeWidget;
    tree->setObjectName("tree");
    auto* edit = new QTextEdit;
    edit->setObjectName("edit");
    auto* buttons = new HVButtonBoxQt;
    buttons->setObjectName("buttons");
    auto* area = new QScrollArea;
    auto* inner = new QWidget;
    inner->setObjectName("inner");
    area->setWidget(inner);
    auto* plain = new QWidget;
    plain->setObjectName("plain");
    // The layout makes root the parent of these widgets, which is why none of them is deleted
    // here.
    for (QWidget* w : std::initializer_list<QWidget*>{tree, edit, buttons, area, plain}) layout->addWidget(w);
    HVWindowQt::apply_background(&root, "/no/such/image.png", "white");
    EXPECT_EQ(tree->styleSheet().toStdString(), "#tree\n{\nbackground-color: white;\n}\n" + dark_text("#tree"));
    EXPECT_EQ(edit->styleSheet().toStdString(), "#edit\n{\nbackground-color: white;\n}\n" + dark_text("#edit"));
    // The button box gave itself a white frame sheet when it was made. Exact equality shows that
    // the new sheet replaces that one and is not appended to it.
    EXPECT_EQ(buttons->styleSheet().toStdString(),
              "#buttons\n{\nbackground-color: white;\n}\n" + dark_text("#buttons"));
    // The page inside the scroll area gets the image while the other styled widgets get the
    // colour. The path goes into the sheet even though no such file can be loaded.
    EXPECT_NE(inner->styleSheet().toStdString().find("url(\"/no/such/image.png\")"), std::string::npos);
    EXPECT_EQ(plain->styleSheet().toStdString(), "");
    EXPECT_EQ(root.styleSheet().toStdString(), "");
}

TEST(FindMainWindow, IsTheWidgetOrItsNearestMainWindowParent) {
    CountingWindow window;
    auto* child = new QWidget(&window);
    auto* grandChild = new QWidget(child);
    QWidget loose;
    EXPECT_EQ(HVMainWindowQt::find_main_window(grandChild), &window);
    EXPECT_EQ(HVMainWindowQt::find_main_window(&window), &window);
    // A widget with no main window above it gives null, which callers have to expect.
    EXPECT_EQ(HVMainWindowQt::find_main_window(&loose), nullptr);
}

TEST(Help, TheHelpPageAndTourHeadingAreKept) {
    CountingWindow window;
    window.set_help("Prayer_lists", "Your lists");
    EXPECT_EQ(window.manual(), "Prayer_lists");
    EXPECT_EQ(window.help_text(), "Your lists");
    // The heading handed in is the one the window already holds, so only the page changes.
    window.set_help("Other", window.help_text());
    EXPECT_EQ(window.help_text(), "Your lists");
    std::ostringstream out;
    // The qualified call bypasses the virtual dump and writes the HVWindow part alone; the heading
    // is not in the expected text, only the manual page.
    window.HVWindow::dump(out, 0);
    EXPECT_EQ(out.str(), "HVWindow\n manual: Other\n");
}

TEST(Dump, TheWindowPartsWriteTheirHeadings) {
    CountingWindow window;
    std::ostringstream mainOut;
    window.dump(mainOut, 0);
    EXPECT_EQ(mainOut.str(), "HVMainWindowQt\n");
    std::ostringstream partOut;
    window.HVWindowQt::dump(partOut, 0);
    EXPECT_EQ(partOut.str(), "HVWindowQt\n");
}

}  // namespace

namespace {

TEST(Screen, AWindowsWidthInMillimetresFollowsItsScreen) {
    hvguitest::FixedScreen screen(QSizeF(480, 270));
    QWidget window;
    window.resize(1200, 400);
    // The screen is 480 mm across 1920 pixels, or 0.25 mm a pixel: 1200 pixels give 300 mm and 600
    // give 150 mm.
    EXPECT_DOUBLE_EQ(HVScreenQt::width_mm(&window), 300.0);
    window.resize(600, 400);
    EXPECT_DOUBLE_EQ(HVScreenQt::width_mm(&window), 150.0);
    EXPECT_EQ(HVScreenQt::current().primary_geometry(), QRect(0, 0, 1920, 1080));
}

TEST(Screen, WithoutADoubleTheRealScreenAnswers) {
    QWidget window;
    window.resize(400, 300);
    const QRect real = HVScreenQt::current().primary_geometry();
    EXPECT_GT(real.width(), 0);
    const QSizeF size = HVScreenQt::current().physical_size_of(&window);
    // The real screen's figures vary by machine, so the expected width is worked out from them
    // with the same proportion.
    EXPECT_DOUBLE_EQ(HVScreenQt::width_mm(&window), 400 * size.width() / real.width());
}

}  // namespace
