// The about box: the about data shown, the logo's size, the links and the
// acknowledgements.
#include "LibGui/qt/dialog/hvaboutboxqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdetailsqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/tests/apppagetestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/textbrowsertestsupport.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace hvguitest;

namespace {

// Builds an about box and checks what its labels, buttons and links show and do. Most tests use
// the fixture's box, which exists before the test body starts; a test that needs an attribution
// sets it first and then builds a box of its own. Where an action brings up a modal dialog, the
// answer is queued with then before run starts the action, because the dialog has to be closed
// from inside its own loop. Addresses the box opens are gathered by a RecordingUrlOpener, which is
// created before the first click.
class AboutBox : public AboutTest {
protected:
    // The attribution is held by m_app and not by the box, so it is emptied here. This body runs
    // before m_box and the AboutTest base are destroyed, so m_app is still there to be cleared.
    ~AboutBox() override { m_app.attribution().clear(); }
    // Finds the label by object name anywhere below the box and gives null when there is none, so
    // the names used in the tests have to match the box's own object names.
    QLabel* label(const char* name) { return m_box.findChild<QLabel*>(name); }
    HVAboutBoxQt m_box{nullptr};
};

TEST_F(AboutBox, ShowsTheAboutData) {
    // The texts below are compared only after an update that returned ok.
    ASSERT_EQ(m_box.update_display(), HVErrC_ok);
    EXPECT_EQ(m_box.windowTitle(), "HarvoltPrayer");
    EXPECT_EQ(label("applicationLabel")->text(), "HarvoltPrayer-2.8.00");
    EXPECT_EQ(label("descriptionLabel")->text(), "Prayer notes kept safe");
    EXPECT_EQ(label("buildField")->text(), "HarvoltPrayer-2-8-00-7");
    EXPECT_EQ(label("dateField")->text(), "2026-12-15");
    EXPECT_EQ(label("copyrightField")->text(), "(c) Harvolt");
    EXPECT_FALSE(m_box.windowIcon().isNull());
    EXPECT_EQ(m_box.objectName(), "HVAboutBoxQt");
}

TEST_F(AboutBox, WithoutAttributionThereIsNoAcknowledgementsButton) {
    for (QPushButton* b : m_box.findChildren<QPushButton*>()) EXPECT_NE(b->text(), "Acknowledgements");
}

TEST_F(AboutBox, AnAttributionIsShownInTheDetailsViewer) {
    m_app.attribution() = "Icons by someone else.";
    // The fixture's m_box was constructed before the attribution was set, so a second box is
    // needed here.
    HVAboutBoxQt box(nullptr);
    QPushButton* button = button_named(&box, "Acknowledgements");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->toolTip().startsWith("Display acknowledgements for other shared IP used by this app."));
    ModalAnswerer answers;
    answers.then([](QWidget* modal) {
        // The cast gives null for another kind of dialog, so the text is read only from a real
        // details viewer.
        auto* details = qobject_cast<HVDetailsQt*>(modal);
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->text_field()->toPlainText(), "Icons by someone else.");
        modal->close();
    });
    box.show();
    answers.run([&] { QTest::mouseClick(button, Qt::LeftButton); });
    EXPECT_EQ(answers.titles(), std::vector<QString>{"Acknowledgements"});
}

// The logo is a square whose side is the smaller side of its label, held between 10 and 256. A 4
// by 6 label gives 4, raised to 10; 120 by 80 gives 80; 700 by 600 gives 600, cut to 256.
TEST_F(AboutBox, TheLogoStaysBetweenTenAndTwoHundredFiftySixPixels) {
    QLabel* icon = label("appIcon");
    m_box.show();
    struct Case {
        QSize label;
        int side;
    };
    for (const Case& c : {Case{QSize(4, 6), 10}, Case{QSize(120, 80), 80}, Case{QSize(700, 600), 256}}) {
        // Equal minimum and maximum sizes pin the label, so the layout cannot choose another size
        // for it.
        icon->setMinimumSize(c.label);
        icon->setMaximumSize(c.label);
        // Growing the box by one pixel makes sure it is resized in each round, and processEvents
        // lets the layout settle before the pixmap is read.
        m_box.resize(m_box.width() + 1, m_box.height() + 1);
        QApplication::processEvents();
        ASSERT_EQ(icon->size(), c.label);
        const QPixmap shown = icon->pixmap(Qt::ReturnByValue);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.size(), QSize(c.side, c.side)) << c.label.width();
    }
}

TEST_F(AboutBox, TheEmailButtonAndLinkOpenTheSupportAddressWithSubjectQuery) {
    RecordingUrlOpener urls;
    QTest::mouseClick(m_box.findChild<QPushButton*>("emailButton"), Qt::LeftButton);
    // The link carries a different address from the one expected: the box opens its own support
    // address and ignores what the signal hands it.
    emit label("emailLabel")->linkActivated("mailto:someone@else.example");
    const QUrl expected("mailto:help@harvolt.example?subject=Query");
    EXPECT_EQ(urls.opened, (std::vector<QUrl>{expected, expected}));
}

TEST_F(AboutBox, TheWebButtonAndLinkOpenTheWebAddress) {
    RecordingUrlOpener urls;
    QTest::mouseClick(m_box.findChild<QPushButton*>("webButton"), Qt::LeftButton);
    emit label("webLabel")->linkActivated("https://elsewhere.example");
    const QUrl expected("https://www.harvolt.example/prayer");
    EXPECT_EQ(urls.opened, (std::vector<QUrl>{expected, expected}));
}

TEST_F(AboutBox, TheQtLinkShowsQtsAboutBoxInsteadOfAWebPage) {
    RecordingUrlOpener urls;
    m_box.show();
    ModalAnswerer answers;
    answers.then([](QWidget* modal) {
        EXPECT_NE(qobject_cast<QMessageBox*>(modal), nullptr);
        modal->close();
    });
    // The link is activated inside run so that the queued answer can close the modal box it brings
    // up.
    answers.run([&] { emit label("qtLabel")->linkActivated("https://www.qt.io"); });
    EXPECT_EQ(answers.titles().size(), 1u);
    EXPECT_TRUE(urls.opened.empty());
}

TEST_F(AboutBox, OpenRunsItModallyAndCloseEndsIt) {
    QWidget parent;
    parent.show();
    ModalAnswerer answers;
    answers.then([&](QWidget* modal) {
        EXPECT_EQ(modal->parentWidget(), &parent);
        QPushButton* close = button_named(modal, "Close");
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->toolTip().startsWith("Close the about box."));
        QTest::mouseClick(close, Qt::LeftButton);
    });
    int status = -1;
    // open comes back only once the answer has pressed Close, so status is checked after run.
    answers.run([&] { status = HVAboutBoxQt::open(&parent); });
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_EQ(answers.titles(), std::vector<QString>{"HarvoltPrayer"});
}

}  // namespace
