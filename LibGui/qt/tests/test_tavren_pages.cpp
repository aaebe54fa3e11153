// The wizard's pages as a user walks them, its results and its logo.
#include "LibGui/qt/tests/tavrentestsupport.h"

#include <QFont>
#include <QPixmap>

using tavrentest::TavrenTest;

namespace {

// Adds nothing to TavrenTest but a suite name for the tests below.
class TavrenPages : public TavrenTest {};

}  // namespace

TEST_F(TavrenPages, TheSixPagesStandInOrderWithTheIntroShown) {
    open_wizard(0);
    QStackedWidget* stack = wizard()->stacked_widget();
    const std::vector<QString> expected = {"introPage",    "cloudPage1", "cloudPage2",
                                           "fileListPage", "cloudPage3", "waitListPage"};
    // Fatal on purpose: the loop indexes expected by the stack's count, so a surplus page would
    // read past the end of the vector.
    ASSERT_EQ(stack->count(), static_cast<int>(expected.size()));
    for (int i = 0; i < stack->count(); ++i) EXPECT_EQ(stack->widget(i)->objectName(), expected[i]) << i;
    EXPECT_EQ(page(), "introPage");
    EXPECT_EQ(wizard()->windowTitle(), "Database Load");
    EXPECT_EQ(wizard()->objectName(), "HVTavrenLoadQt");
    EXPECT_EQ(wizard()->styleSheet(), "background: white\n");
}

TEST_F(TavrenPages, TheIntroGreetsWithTheApplicationsName) {
    open_wizard(0);
    auto* welcome = child<QLabel>("welcomeLabel");
    EXPECT_EQ(welcome->text(), "Welcome to HarvoltPrayer");
    EXPECT_EQ(welcome->font().pointSize(), 19);
    EXPECT_TRUE(welcome->font().bold());
    EXPECT_TRUE(welcome->font().italic());
    EXPECT_EQ(child<QLabel>("label")->text(), "How would you like to set up your data?");
    // The four leading spaces are part of the button's text and are compared exactly.
    EXPECT_EQ(child<QPushButton>("initNewButton")->text(), "    Create a new file");
    EXPECT_EQ(child<QPushButton>("initCloudButton")->text(), "    Sync from another device");
    EXPECT_EQ(child<QPushButton>("initNewButton")->iconSize(), QSize(32, 32));
}

TEST_F(TavrenPages, TheAppleCloudAndTheImportAreNotOffered) {
    open_wizard(0);
    // findChild gives null only when no such object exists, so the buttons must not be built at
    // all; hiding them would fail the test.
    EXPECT_EQ(wizard()->findChild<QPushButton*>("initImportButton"), nullptr);
    EXPECT_EQ(wizard()->findChild<QPushButton*>("iCloudButton"), nullptr);
    click("initCloudButton");
    click("cloudNextButton1");
    // isVisible is true only when the parents are shown too, so the wizard has to be taken to the
    // services page first.
    EXPECT_TRUE(child<QPushButton>("googleButton")->isVisible());
    EXPECT_TRUE(child<QPushButton>("cloudShareButton")->isVisible());
}

TEST_F(TavrenPages, BackAndNextWalkTheExplanation) {
    open_wizard(0);
    click("initCloudButton");
    EXPECT_EQ(page(), "cloudPage1");
    click("cloudBackButton1");
    EXPECT_EQ(page(), "introPage");
    click("initCloudButton");
    click("cloudNextButton1");
    EXPECT_EQ(page(), "cloudPage2");
    EXPECT_EQ(child<QLabel>("cloudLabel2")->text(), "Select the cloud service to use...");
    click("cloudBackButton2");
    EXPECT_EQ(page(), "cloudPage1");
    EXPECT_TRUE(results.empty());
}

TEST_F(TavrenPages, TheExplanationEmphasisesTheNamesToChoose) {
    open_wizard(0);
    auto* label = child<QLabel>("cloudLabel1");
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    EXPECT_TRUE(label->wordWrap());
    const QString text = label->text();
    // Compared character for character, including the space after the opening quote. As the tags
    // enclose the whole word, the span for iCloud can't pass for the one for Cloud.
    const QString emphasis = "<span style=\" font-weight:600; color:#fd8008;\">";
    for (const char* word : {"Preferences", "Cloud", "iCloud", "Google Drive", "Next"}) {
        EXPECT_TRUE(text.contains(emphasis + word + "</span>")) << word;
    }
    EXPECT_TRUE(text.contains("<p>If you run this app on another device, you can share data between your devices "
                              "using the cloud.</p>"));
    EXPECT_TRUE(text.contains("Google Drive</span>.  You can also choose to use a Shared Folder for another cloud "
                              "provider.</p>"));
    EXPECT_TRUE(text.contains("<p>Once you are ready, press " + emphasis + "Next</span>...</p>"));
    EXPECT_TRUE(text.endsWith("<p><br /></p><p><br /></p></body></html>"));
}

TEST_F(TavrenPages, CreateAnswersCreate) {
    open_wizard(0);
    click("initNewButton");
    EXPECT_EQ(results, std::vector<int>{HVErrC_okCreate});
    // The button must both report its result and close the wizard.
    EXPECT_FALSE(wizard()->isVisible());
}

TEST_F(TavrenPages, TheWindowsCloseButtonCancels) {
    open_wizard(0);
    click("initCloudButton");
    // Closed from a page beyond the intro, which must still give exactly one cancel.
    wizard()->close();
    EXPECT_EQ(results, std::vector<int>{HVErrC_okCancel});
}

TEST_F(TavrenPages, ModeOneStaysOnTheIntro) {
    open_wizard(1);
    EXPECT_EQ(page(), "introPage");
    // Unlike mode two, mode one doesn't touch the drive on opening.
    EXPECT_TRUE(drive.calls.empty());
    EXPECT_TRUE(results.empty());
}

TEST_F(TavrenPages, TheLogoFillsTheSmallerSideWithinItsLimits) {
    open_wizard(0);
    auto* icon = child<QLabel>("appIcon");
    struct Case {
        QSize label;
        QSize logo;
    };
    // The logo is a square on the label's smaller side, held between 10 and 256. So 5x300 gives 5,
    // raised to 10; 400x300 gives 300, cut to 256; 120x90 gives 90, kept as it is.
    for (const Case& c : {Case{{5, 300}, {10, 10}}, Case{{400, 300}, {256, 256}}, Case{{120, 90}, {90, 90}}}) {
        icon->setFixedSize(c.label);
        wizard()->scale_app_icon();
        ASSERT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
        EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).size(), c.logo) << c.label.width() << "x" << c.label.height();
    }
}

TEST_F(TavrenPages, AResizeScalesTheLogoAgain) {
    open_wizard(0);
    auto* icon = child<QLabel>("appIcon");
    icon->setFixedSize(60, 80);
    // scale_app_icon isn't called here: the resize has to trigger it. The zero wait lets pending
    // events be handled first, and the smaller side of 60x80 then gives a logo of 60x60.
    wizard()->resize(500, 600);
    QTest::qWait(0);
    EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).size(), QSize(60, 60));
}

TEST_F(TavrenPages, TheDumpNamesTheWizardAndItsBase) {
    // The name is passed in so that the dump has one to print, and mode one keeps the wizard on
    // the intro without any drive calls.
    open_wizard(1, "Prayer.hvprayer");
    std::ostringstream out;
    wizard()->dump(out, 0);
    const std::string text = out.str();
    // Searching backwards from position 0 can match only at the start, so the dump must begin with
    // the class name.
    EXPECT_EQ(text.rfind("HVTavrenLoadQt", 0), 0u) << text;
    EXPECT_NE(text.find("filter"), std::string::npos);
    EXPECT_NE(text.find("*.hvprayer"), std::string::npos);
    EXPECT_NE(text.find("Prayer.hvprayer"), std::string::npos);
    EXPECT_NE(text.find("Base Class"), std::string::npos);
}
