#ifndef DIALOGTESTSUPPORT_H
#define DIALOGTESTSUPPORT_H

#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace hvguitest {

// A dialog that logs its signals, its done() calls and its drawing in order,
// and counts its applies.
class RecordingDialog : public HVDialogQt {
public:
    explicit RecordingDialog(QWidget* parent = nullptr) : HVDialogQt(parent) {
        setObjectName("recordingDialog");
        connect(this, &HVDialogQt::start_closing, [this] { log.push_back("start_closing"); });
        connect(this, &HVDialogQt::closed_dialog, [this] { log.push_back("closed_dialog"); });
        connect(this, &HVDialogQt::finished_closing,
                [this](int result) { log.push_back("finished_closing " + std::to_string(result)); });
        connect(this, &HVDialogQt::reject_dialog, [this] { log.push_back("reject_dialog"); });
        connect(this, &HVDialogQt::accept_dialog, [this] { log.push_back("accept_dialog"); });
        connect(this, &HVDialogQt::finish_opening, [this] { log.push_back("finish_opening"); });
        connect(this, &HVDialogQt::finish_opening100, [this] { log.push_back("finish_opening100"); });
    }
    void done(int result) override {
        log.push_back("done " + std::to_string(result));
        HVDialogQt::done(result);
    }
    int update_display() override {
        log.push_back("display");
        return displayStatus;
    }
    int update_other() override {
        log.push_back("other");
        return HVErrC_ok;
    }
    int apply(bool ok) override {
        log.push_back(ok ? "apply ok" : "apply");
        return applyStatus ? applyStatus() : HVErrC_ok;
    }
    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : log) n += e == entry;
        return n;
    }

    std::vector<std::string> log;
    int displayStatus = HVErrC_ok;
    std::function<int()> applyStatus;
};

// The application object, as in the program: a dialog's refresh levels look
// for its main windows.
class DialogAppTest : public ::testing::Test {
protected:
    TestAppQt m_app;
};

// With the user settings and screen of a window test: the dialogs keep their
// geometry when they hide.
class DialogTest : public DialogAppTest {
protected:
    DialogTest() : m_settings("dialog") {}
    WindowSettings m_settings;
};

// A dialog embedded in a plain host widget, as the widget manager embeds it:
// reparented, so a child and no longer a window of its own.
inline RecordingDialog* embedded_dialog(QWidget* host) {
    auto* dialog = new RecordingDialog();
    dialog->setParent(host);
    dialog->setGeometry(100, 0, 300, 400);
    dialog->show();
    return dialog;
}

}  // namespace hvguitest

#endif
