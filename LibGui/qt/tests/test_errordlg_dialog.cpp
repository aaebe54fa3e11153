// The error dialog: titles, texts, pages, and leaving it with or without
// ending the program.
#include "LibGui/qt/dialog/hverrorqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/tests/errordlgtestsupport.h"

#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorhooks.h"

#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <gtest/gtest.h>

#include <memory>

using namespace hvguitest;

namespace {
// Checks the error dialog from two sides: built directly by shown_dialog to inspect its widgets,
// and run modally through show_and_answer, where a callback clicks the buttons while the dialog is
// open. Whether the program ends is read from the application's exit status and, where the dialog
// runs inside run_in_program, from the exit code as well. The severity of the details is set
// against the quit severity given to the dialog, and the way the dialog is left decides whether
// that comparison matters.
typedef ErrorDialogTest ErrorDialog;

// Returns a dialog that is already visible and filled, without running it modally, so the caller
// can click and inspect it step by step. The caller owns it. Restoring the geometry is switched
// off before show, so that a saved window position has no part in the test.
std::unique_ptr<HVErrorQt> shown_dialog(const HVErrDetails& detail, int quitSeverity = 2) {
    std::unique_ptr<HVErrorQt> dialog(new HVErrorQt(detail, quitSeverity, nullptr));
    dialog->set_restore_geometry(false);
    dialog->show();
    dialog->update_display();
    return dialog;
}
}  // namespace

TEST_F(ErrorDialog, TheTitleAndIconFollowTheSeverity) {
    const std::vector<std::pair<int, QString>> cases = {
        {0, "Warning"}, {1, "Warning"}, {2, "Warning"}, {3, "Error"}, {4, "Fatal Error"}};
    // The quit severity of 5 lies above each severity in the table. Severities 0 to 2 share the
    // warning title and icon; 3 and 4 share the critical icon but differ in their titles.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        auto dialog = shown_dialog(detail_of(c.first), 5);
        EXPECT_EQ(c.second, dialog->windowTitle());
        const QStyle::StandardPixmap kind = c.first >= 3 ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning;
        auto* icon = dialog->findChild<QLabel*>("iconLabel");
        // Pixmaps have no comparison of their own, so both sides are turned into images and
        // compared by content.
        EXPECT_EQ(dialog->style()->standardIcon(kind).pixmap(QSize(60, 60)).toImage(),
                  icon->pixmap(Qt::ReturnByValue).toImage());
    }
}

TEST_F(ErrorDialog, TheTextsAreShownAsPlainText) {
    auto dialog = shown_dialog(detail_of(1, "<b>Not</b> saved", "tech <i>text</i>", "x.cpp:3"));
    auto* error = dialog->findChild<QLabel*>("errorField");
    EXPECT_EQ("<b>Not</b> saved", error->text());
    EXPECT_EQ(Qt::PlainText, error->textFormat());
    auto* details = dialog->findChild<HVTextBrowserQt*>("detailsField");
    // The text begins with two line feeds, and the tags in the technical text come through as
    // typed characters.
    EXPECT_EQ("\n\nDetails: tech <i>text</i>\n\nLocation: x.cpp:3", details->toPlainText());
    EXPECT_EQ("HarvoltPrayer", dialog->findChild<QLabel*>("appLabel")->text());
    EXPECT_EQ("HVErrorQt", dialog->objectName());
}

TEST_F(ErrorDialog, DetailsShowsAndHidesTheDetails) {
    auto dialog = shown_dialog(detail_of(1));
    auto* details = dialog->findChild<HVTextBrowserQt*>("detailsField");
    // A widget counts as visible only when its ancestors are shown too, so these checks rely on
    // shown_dialog having shown the window.
    EXPECT_FALSE(details->isVisible());
    click(dialog.get(), "detailsButton");
    EXPECT_TRUE(details->isVisible());
    click(dialog.get(), "detailsButton");
    EXPECT_FALSE(details->isVisible());
}

TEST_F(ErrorDialog, ReportAndCancelSwitchPagesWithoutSending) {
    auto dialog = shown_dialog(detail_of(1));
    auto* stack = dialog->findChild<QStackedWidget*>("stack");
    EXPECT_EQ("mainPage", stack->currentWidget()->objectName());
    click(dialog.get(), "reportButton");
    EXPECT_EQ("reportPage", stack->currentWidget()->objectName());
    EXPECT_EQ("<html><head/><body><p>Please enter any extra information (such as what you were doing when the error "
              "ocurred), then press Send to send the details as an email.</p></body></html>",
              dialog->findChild<QLabel*>("reportLabel")->text());
    click(dialog.get(), "reportCancelButton");
    EXPECT_EQ("mainPage", stack->currentWidget()->objectName());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ErrorDialog, OkClosesAndTheProgramGoesOnBelowTheQuitSeverity) {
    // A QPointer turns null when its widget is destroyed, which lets the test look at the dialog
    // after it has closed without touching freed memory.
    QPointer<QWidget> met;
    EXPECT_EQ(1, show_and_answer(detail_of(1), 2, [&](QWidget* dialog) {
                  met = dialog;
                  EXPECT_EQ("Warning", dialog->windowTitle());
                  click(dialog, "okButton");
              }));
    EXPECT_EQ(0, app.exit_status());
    // No event loop is running here to carry out a deleteLater, so the pending deletions are
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(met.isNull()) << "the dialog is deleted once it has closed";
}

TEST_F(ErrorDialog, OkAndSendEndTheProgramWithTheDetailsStatusAtTheQuitSeverity) {
    // The plain Ok round comes first, so it must find no recorded link; the Send round then
    // accounts for exactly one.
    for (const char* button : {"okButton", "sendButton"}) {
        SCOPED_TRACE(button);
        // Puts the exit status back to zero, so that the status left by the first round cannot
        // satisfy the check in the second.
        app.exit_with_status(0);
        const HVErrDetails detail = detail_of(2);
        const int exitCode = run_in_program(app, [&] {
            show_and_answer(detail, 2, [button](QWidget* dialog) {
                // Send belongs to the report page, so that page has to be opened before the button
                // can be clicked.
                if (std::string(button) == "sendButton") click(dialog, "reportButton");
                click(dialog, button);
            });
        });
        EXPECT_EQ(2, exitCode);
        EXPECT_EQ(detail.status(), app.exit_status());
        EXPECT_EQ(std::string(button) == "sendButton" ? 1u : 0u, opener.urls.size());
    }
}

TEST_F(ErrorDialog, BelowTheQuitSeverityTheProgramGoesOn) {
    const int exitCode = run_in_program(app, [&] {
        // The same severity 2 as in the test above, now one below the limit of 3, leaves both the
        // exit code and the status at zero.
        show_and_answer(detail_of(2), 3, [](QWidget* dialog) { click(dialog, "okButton"); });
    });
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(0, app.exit_status());
}

TEST_F(ErrorDialog, ClosingTheWindowDoesNotEndTheProgram) {
    // Severity 4 is well above the limit of 2, yet leaving by the window frame instead of a button
    // keeps the exit status at zero.
    show_and_answer(detail_of(4), 2, close_it());
    EXPECT_EQ(0, app.exit_status());
}

TEST_F(ErrorDialog, TheInstalledPresenterShowsDisplayedErrors) {
    // The presenter is shared by the whole process, so the former one is kept and put back once
    // the dialog has been answered.
    HVErrorPresenter former = set_error_presenter(&HVErrorQt::present_error);
    ModalAnswerer answerer;
    answerer.then([](QWidget* dialog) {
        EXPECT_EQ("Could not find it.", dialog->findChild<QLabel*>("errorField")->text().toStdString());
        click(dialog, "okButton");
    });
    answerer.run([] {
        EXPECT_EQ(1, display_error_status(report_user_error(HVErrC_FileNotExist, HV_LOCATION, "Could not find it."), 2));
    });
    set_error_presenter(former);
    // One title in the list means that one dialog was shown for the one reported error.
    EXPECT_EQ(std::vector<QString>{"Warning"}, answerer.titles());
    EXPECT_EQ(0, app.exit_status());
}

TEST_F(ErrorDialog, DumpWritesItsHeadingAndTheDialogBase) {
    HVErrorQt dialog(detail_of(1), 2, nullptr);
    std::ostringstream out;
    dialog.dump(out, 0);
    // The heading must be the very start of the dump, while the base class may follow anywhere
    // after it.
    EXPECT_EQ(0u, out.str().find("HVErrorQt\n")) << out.str();
    EXPECT_NE(std::string::npos, out.str().find("HVDialogQt")) << out.str();
}
