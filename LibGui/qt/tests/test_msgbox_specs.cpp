// Button specifications: how each one turns into a button of the box.
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <memory>

using hvguitest::box_button;

namespace {

// Builds message boxes from button specifications and reads back the caption, default mark,
// tooltip, shortcut and visibility of the buttons they produce. A specification is a caption
// followed by parts that each begin with "#". The boxes are made directly and never run as modal
// questions, so properties can be read straight after construction, and a box is shown just where
// the layout matters. The last two tests go the other way and check the text of composed and
// predefined specifications.
std::unique_ptr<HVMessageBoxQt> box_of(const std::string& spec1, const std::string& spec2 = "",
                                       const std::string& spec3 = "", const std::string& spec4 = "") {
    return std::unique_ptr<HVMessageBoxQt>(new HVMessageBoxQt(HVIdList(), "", "Title", "Text", "Details", spec1,
                                                              spec2, spec3, spec4, QIcon(), nullptr));
}

// The fields after shown are compared only when the button is shown.
struct SpecCase {
    std::string spec;
    bool shown;
    QString caption;
    bool isDefault;
    QString toolTip;
    QKeySequence shortcut;
};

}  // namespace

TEST(MsgBoxSpecs, EachSpecificationMakesItsButton) {
    // The text up to the first "#" is the caption, and an empty caption means no button. Marks are
    // case sensitive, so "#default" does not make a default button. A trailing "#" and a
    // "Shortcut:" with nothing behind it are accepted and have no effect.
    const std::vector<SpecCase> cases = {
        {"Ok#Default", true, "Ok", true, "", QKeySequence()},
        {"No#Escape#Shortcut:n", true, "No", false, "", QKeySequence(Qt::Key_N)},
        {"Go#Tooltip:Go there#Shortcut:Ctrl+Return", true, "Go", false, "Go there", QKeySequence("Ctrl+Return")},
        {"Ok#default", true, "Ok", false, "", QKeySequence()},
        {"Save#Default#", true, "Save", true, "", QKeySequence()},
        {"Odd#Shortcut:", true, "Odd", false, "", QKeySequence()},
        {"", false, "", false, "", QKeySequence()},
        {"#x", false, "", false, "", QKeySequence()},
        {"#", false, "", false, "", QKeySequence()},
    };
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(c.spec);
        auto box = box_of(c.spec);
        QPushButton* button = box_button(box.get(), 1);
        QWidget* group = box->findChild<QWidget*>("button1group");
        EXPECT_EQ(c.shown, !group->isHidden());
        if (!c.shown) continue;
        EXPECT_EQ(c.caption, button->text());
        EXPECT_EQ(c.isDefault, button->isDefault());
        EXPECT_EQ(c.toolTip, button->toolTip());
        EXPECT_EQ(c.shortcut, button->shortcut());
    }
}

// The second specification is empty while the third is not: a gap must neither end the row nor
// move the later button to another number.
TEST(MsgBoxSpecs, UnusedButtonsHideTheirGroupsAndTheRestShareTheRow) {
    auto box = box_of("Ok#Default", "", "Cancel#Escape");
    EXPECT_FALSE(box->findChild<QWidget*>("button1group")->isHidden());
    EXPECT_TRUE(box->findChild<QWidget*>("button2group")->isHidden());
    EXPECT_FALSE(box->findChild<QWidget*>("button3group")->isHidden());
    EXPECT_TRUE(box->findChild<QWidget*>("button4group")->isHidden());
    EXPECT_FALSE(box_button(box.get(), 2)->isHidden()) << "the group hides, not the button";
    // The buttons get their places in the row when the box is shown, and the comparison below
    // needs them.
    box->show();
    // button1 is the rightmost.
    EXPECT_GT(box_button(box.get(), 1)->mapTo(box.get(), QPoint()).x(),
              box_button(box.get(), 3)->mapTo(box.get(), QPoint()).x());
}

TEST(MsgBoxSpecs, NoButtonIsDefaultUntilASpecificationSaysSoAndTheLastOneWins) {
    auto plain = box_of("One#Shortcut:o", "All#Shortcut:a");
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(box_button(plain.get(), i)->isDefault());
        // In a dialog Qt makes push buttons autoDefault, so Return would press whichever has the
        // focus. It has to be off for a specification alone to decide the default button.
        EXPECT_FALSE(box_button(plain.get(), i)->autoDefault());
    }
    // Buttons are set up in order and a dialog has one default button, so marking the second takes
    // the mark from the first.
    auto twice = box_of("Ok#Default", "Save#Default#Shortcut:s");
    EXPECT_FALSE(box_button(twice.get(), 1)->isDefault());
    EXPECT_TRUE(box_button(twice.get(), 2)->isDefault());
}

TEST(MsgBoxSpecs, SetupButtonWithoutGroupHidesTheButton) {
    auto box = box_of("Ok#Default");
    QPushButton* button = box_button(box.get(), 1);
    // The caption in "#Default" is empty, so the button is unused. Without a group to hide, the
    // button itself is hidden, the result is 0, and the group it sits in is left alone.
    EXPECT_EQ(0, box->setup_button(button, nullptr, "#Default"));
    EXPECT_TRUE(button->isHidden());
    EXPECT_FALSE(box->findChild<QWidget*>("button1group")->isHidden());
}

TEST(MsgBoxSpecs, TheFormCarriesItsNamesTextsAndIcon) {
    auto box = std::unique_ptr<HVMessageBoxQt>(new HVMessageBoxQt(
        HVIdList(), "", "The title", "<b>Not bold</b>", "Some details", HVMessageBox::ButtonOk, "", "", "",
        HVMessageBoxQt::standard_icon(QStyle::SP_MessageBoxQuestion), nullptr));
    EXPECT_EQ("HVMessageBoxQt", box->objectName());
    EXPECT_EQ("The title", box->windowTitle());
    auto* message = box->findChild<QLabel*>("messageField");
    EXPECT_EQ("<b>Not bold</b>", message->text());
    // Plain text keeps the tags as typed characters. With automatic detection the label would take
    // them for markup and show bold text.
    EXPECT_EQ(Qt::PlainText, message->textFormat());
    auto* details = box->findChild<QTextBrowser*>("detailsField");
    EXPECT_EQ("Some details", details->toPlainText());
    EXPECT_TRUE(details->isHidden());
    auto* icon = box->findChild<QLabel*>("iconLabel");
    // The argument picks the overload that returns a pixmap by value instead of a pointer.
    EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(QSize(60, 60), icon->size());
    EXPECT_EQ("QPushButton\n{\ncolor: darkgreen\n}", box_button(box.get(), 1)->styleSheet());
    // A short message on one line, its box no higher than the line needs.
    EXPECT_GE(box->width(), box->minimumSizeHint().width());
    // The height must be exactly what the layout asks for at this width, with no spare room left
    // below.
    EXPECT_EQ(box->heightForWidth(box->width()), box->height());
}

// The order is fixed as caption, Default, Escape, Tooltip, Shortcut. A piece that is off or empty
// is left out together with its "#", so "Go" alone stays "Go".
TEST(MsgBoxSpecs, MakeButtonSpecPutsThePiecesInOrder) {
    EXPECT_EQ("Go#Default#Escape#Tooltip:tip#Shortcut:g", HVMessageBox::make_button_spec("Go", true, true, "tip", "g"));
    EXPECT_EQ("Go", HVMessageBox::make_button_spec("Go", false, false, "", ""));
    EXPECT_EQ("Dismiss#Shortcut:d", HVMessageBox::make_button_spec("Dismiss", false, false, "", "d"));
    EXPECT_EQ("Go#Escape#Tooltip:tip", HVMessageBox::make_button_spec("Go", false, true, "tip", ""));
}

// These texts are both parsed into buttons and sent back as answers, so changing one changes what
// an asker's slot receives. One, All, Delete and Quit carry neither mark, so Return and Escape do
// not choose them.
TEST(MsgBoxSpecs, StandardSpecifications) {
    EXPECT_EQ("Ok#Default", HVMessageBox::ButtonOk);
    EXPECT_EQ("Cancel#Escape", HVMessageBox::ButtonCancel);
    EXPECT_EQ("Yes#Default#Shortcut:y", HVMessageBox::ButtonYes);
    EXPECT_EQ("No#Escape#Shortcut:n", HVMessageBox::ButtonNo);
    EXPECT_EQ("One#Shortcut:o", HVMessageBox::ButtonOne);
    EXPECT_EQ("All#Shortcut:a", HVMessageBox::ButtonAll);
    EXPECT_EQ("Delete#Shortcut:d", HVMessageBox::ButtonDelete);
    EXPECT_EQ("Save#Default#Shortcut:s", HVMessageBox::ButtonSave);
    EXPECT_EQ("Quit#Shortcut:q", HVMessageBox::ButtonQuit);
    EXPECT_EQ("Details", HVMessageBox::DetailsText);
}
