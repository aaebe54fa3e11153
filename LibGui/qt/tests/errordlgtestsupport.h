#ifndef ERRORDLGTESTSUPPORT_H
#define ERRORDLGTESTSUPPORT_H

#include "LibComms/tests/mailtestsupport.h"
#include "LibCore/error/hverrdetails.h"
#include "LibGui/qt/dialog/hverrorqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace hvguitest {

// The program's application object, with user settings in which the dialog
// keeps its geometry, and the desktop's URL opening recorded.
class ErrorDialogTest : public ::testing::Test {
protected:
    ErrorDialogTest() : settings("errordlg") {}
    TestAppQt app;
    WindowSettings settings;
    mailtest::RecordingUrlOpener opener;
};

inline HVErrDetails detail_of(int severity, const std::string& user = "Could not save.",
                              const std::string& technical = "Disk full", const std::string& location = "a.cpp:1, b.cpp:2") {
    HVErrDetails detail;
    detail.set_code(7);
    detail.set_severity(severity);
    detail.set_message(technical, 0);
    detail.set_message(user, 1);
    detail.set_location(location);
    return detail;
}

inline QPushButton* dialog_button(QWidget* dialog, const char* name) { return dialog->findChild<QPushButton*>(name); }

inline void click(QWidget* dialog, const char* name) { QTest::mouseClick(dialog_button(dialog, name), Qt::LeftButton); }

// Shows the detail in the error dialog and lets the answer drive it; the
// number of dialogs met.
inline int show_and_answer(const HVErrDetails& detail, int quitSeverity, const ModalAnswerer::Answer& answer) {
    ModalAnswerer answerer;
    answerer.then(answer);
    const int used = answerer.run([&] { EXPECT_EQ(0, HVErrorQt::show_error(detail, quitSeverity, nullptr)); });
    // The quit connection is queued: it runs once the dialog's handling is over.
    QCoreApplication::processEvents();
    return used;
}

// Shows what goes to the error dialog in the program's own dialog while it
// exists; the code run through run() meets one, answered OK as the user does
// (a second is a failure), after the dialogs answered before it. The texts
// shown, in order.
class AnsweredErrorDialog {
public:
    explicit AnsweredErrorDialog(const std::vector<ModalAnswerer::Answer>& before = {})
        : m_former(set_error_presenter(&HVErrorQt::present_error)) {
        for (const ModalAnswerer::Answer& answer : before) m_answerer.then(answer);
        m_answerer.then([this](QWidget* dialog) {
            texts.push_back(dialog->findChild<QLabel*>("errorField")->text().toStdString());
            click(dialog, "okButton");
        });
    }
    ~AnsweredErrorDialog() { set_error_presenter(m_former); }
    void run(const std::function<void()>& call) { m_answerer.run(call); }
    // For code that runs its own answerer.
    ModalAnswerer& answerer() { return m_answerer; }

    std::vector<std::string> texts;

    AnsweredErrorDialog(const AnsweredErrorDialog&) = delete;
    AnsweredErrorDialog& operator=(const AnsweredErrorDialog&) = delete;

private:
    HVErrorPresenter m_former;
    ModalAnswerer m_answerer;
};

// Runs the step inside the program's event loop, as the program runs, and
// ends the loop after it unless the step ended the program; the loop's exit
// code (the severity of the program's exit status).
inline int run_in_program(TestAppQt& app, const std::function<void()>& step) {
    QTimer::singleShot(0, [&] {
        step();
        if (app.exit_status() == 0) QCoreApplication::exit(0);
    });
    return QCoreApplication::exec();
}

}  // namespace hvguitest

#endif
