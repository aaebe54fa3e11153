// The release notes: the notes file read line by line into bold and plain
// paragraphs under the release heading.
#include "LibGui/qt/help/hvreleasenoteqt.h"
#include "LibGui/qt/tests/apppagetestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "tests/support/hometestsupport.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace hvguitest;

namespace {

// Covers the release notes in two stages: read_notes turns a text file into paragraphs of a markup
// page, and the dialog draws that page under its heading. ReleaseNotes gives each test a notes
// file in a test folder and reduces the page to these text and bold pairs, which compare by value.
// ReleaseNoteDialog adds the dialog itself, which needs set_up before update_display, and looks at
// the drawn text.
struct Paragraph {
    std::string text;
    bool bold;
    bool operator==(const Paragraph& o) const { return text == o.text && bold == o.bold; }
};

// GoogleTest prints values through this operator, so a failed comparison shows readable paragraphs
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Paragraph& p) {
    return out << (p.bold ? "bold " : "plain ") << '"' << p.text << '"';
}

class ReleaseNotes : public AboutTest {
protected:
    // The folder has to exist before a test writes the file; the file itself is left out, so the
    // missing-file tests need no removal.
    ReleaseNotes() { QDir().mkpath(QString::fromStdString(m_folder + "/Doc")); }
    std::string notes_file() const { return m_folder + "/Doc/LatestChanges.txt"; }
    // Writes the text to the notes file, reads it into a fresh page and turns each body element
    // into a text and bold pair.
    std::vector<Paragraph> read(const std::string& text) {
        EXPECT_TRUE(hvtest::write_file(notes_file(), text));
        HVMarkupPage page(false);
        HVReleaseNoteQt::read_notes(notes_file(), page);
        std::vector<Paragraph> paragraphs;
        for (int i = 0; i < page.m_body.size(); ++i) {
            auto* p = dynamic_cast<HVMarkupParagraph*>(page.element(i));
            // An element of another kind is reported as a failure and then left out, so the loop
            // does not follow a null pointer.
            EXPECT_NE(p, nullptr);
            if (p) paragraphs.push_back({p->text(), p->m_bold});
        }
        return paragraphs;
    }
};

TEST_F(ReleaseNotes, TheNotesFileIsTheHelpFoldersLatestChanges) {
    EXPECT_EQ(HVReleaseNoteQt::notes_path(), notes_file());
}

TEST_F(ReleaseNotes, DashLinesArePlainWithTheirDashEveryOtherLineBold) {
    // The dash has to be the first character: " -x" begins with a space and so is bold. The empty
    // line gives an empty bold paragraph, while the newline at the very end adds none.
    EXPECT_EQ(read("Release 2.8\n- Faster lists\n- New reminders\n\n -x\n"),
              (std::vector<Paragraph>{{"Release 2.8", true},
                                      {"- Faster lists", false},
                                      {"- New reminders", false},
                                      {"", true},
                                      {" -x", true}}));
}

TEST_F(ReleaseNotes, WindowsLineEndsAreDropped) {
    EXPECT_EQ(read("Title\r\n- one\r\n"), (std::vector<Paragraph>{{"Title", true}, {"- one", false}}));
}

TEST_F(ReleaseNotes, AMissingFileAddsNothing) {
    HVMarkupPage page(false);
    // This calls read_notes directly because the fixture's read() would create the file first.
    HVReleaseNoteQt::read_notes(notes_file(), page);
    EXPECT_EQ(page.m_body.size(), 0);
}

class ReleaseNoteDialog : public ReleaseNotes {
protected:
    // The dialog member is already built when this body runs, and the base fixture has made its
    // folder before that.
    ReleaseNoteDialog() { m_dialog.set_up(false); }
    QString heading() { return m_dialog.findChild<QLabel*>("releaseLabel")->text(); }
    QTextBrowser* browser() { return m_dialog.findChild<QTextBrowser*>("textBrowser"); }
    // A null parent leaves the fixture as the owner; a Qt parent would delete this member a second
    // time.
    HVReleaseNoteQt m_dialog{nullptr};
};

TEST_F(ReleaseNoteDialog, ShowsTheReleaseHeadingAndTheNotes) {
    ASSERT_TRUE(hvtest::write_file(notes_file(), "Release 2.8\n- Faster lists\n"));
    ASSERT_EQ(m_dialog.update_display(), HVErrC_ok);
    // The release number does not come from the notes: the same heading appears below when there
    // is no file.
    EXPECT_EQ(heading(), "New Features in HarvoltPrayer 2.8.00.");
    EXPECT_EQ(m_dialog.windowTitle(), "New Features");
    QTextBlock first = browser()->document()->firstBlock();
    EXPECT_EQ(first.text().trimmed(), "Release 2.8");
    // The weight is read from the first piece of text in the block, where the bold flag of the
    // paragraph must arrive as a font weight.
    EXPECT_EQ(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    QTextBlock second = first.next();
    EXPECT_EQ(second.text().trimmed(), "- Faster lists");
    EXPECT_EQ(second.begin().fragment().charFormat().fontWeight(), QFont::Normal);
}

TEST_F(ReleaseNoteDialog, WithoutTheFileTheHeadingStaysAndTheTextIsEmpty) {
    ASSERT_EQ(m_dialog.update_display(), HVErrC_ok);
    EXPECT_EQ(heading(), "New Features in HarvoltPrayer 2.8.00.");
    EXPECT_TRUE(browser()->toPlainText().trimmed().isEmpty());
}

TEST_F(ReleaseNoteDialog, MarkupInTheNotesIsShownAsText) {
    ASSERT_TRUE(hvtest::write_file(notes_file(), "- <b>bold?</b> & <a href=\"x\">link</a>\n"));
    ASSERT_EQ(m_dialog.update_display(), HVErrC_ok);
    // The tags and the ampersand come back as typed, so the note's text must be escaped before it
    // reaches the rich text browser.
    EXPECT_EQ(browser()->toPlainText().trimmed(), "- <b>bold?</b> & <a href=\"x\">link</a>");
}

TEST_F(ReleaseNoteDialog, EachRedrawReadsTheFileAgain) {
    ASSERT_TRUE(hvtest::write_file(notes_file(), "Old\n"));
    ASSERT_EQ(m_dialog.update_display(), HVErrC_ok);
    // The same dialog object is redrawn, so text kept from the first reading would show up as
    // "Old".
    ASSERT_TRUE(hvtest::write_file(notes_file(), "New\n"));
    ASSERT_EQ(m_dialog.update_display(), HVErrC_ok);
    EXPECT_EQ(browser()->toPlainText().trimmed(), "New");
}

TEST_F(ReleaseNoteDialog, OpenRunsItAndCloseEndsItWithOk) {
    QWidget parent;
    parent.show();
    ModalAnswerer answers;
    // open() blocks until its dialog ends, so the answer has to be prepared before the call and
    // runs while the dialog is up.
    answers.then([&](QWidget* modal) {
        EXPECT_EQ(modal->parentWidget(), &parent);
        QPushButton* close = button_named(modal, "Close");
        // Inside a lambda a failed assertion leaves only the lambda, which is enough here to avoid
        // clicking a null button.
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->toolTip().startsWith("Close this dialog."));
        QTest::mouseClick(close, Qt::LeftButton);
    });
    // Starting at -1 shows that the ok status was returned by open().
    int status = -1;
    answers.run([&] { status = HVReleaseNoteQt::open(&parent); });
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_EQ(answers.titles(), std::vector<QString>{"New Features"});
}

}  // namespace
