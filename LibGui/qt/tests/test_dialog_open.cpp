// Opening a dialog: geometry, the first drawing, the focus, the opening
// signals; the keys it takes; finding the dialog of a widget; its dump.
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <algorithm>
#include <sstream>

using hvguitest::DialogTest;
using hvguitest::ModalAnswerer;
using hvguitest::RecordingDialog;
using Log = std::vector<std::string>;

namespace {

typedef DialogTest DialogOpen;

// A dialog with a label-like disabled field first, then a line edit and a
// default button.
struct FormDialog : RecordingDialog {
    // The disabled field comes first in the layout, so a focus that simply went to the first field
    // would land on it. The widgets are children of the dialog, which deletes them.
    FormDialog() {
        auto* layout = new QVBoxLayout(this);
        disabled = new QLineEdit(this);
        disabled->setEnabled(false);
        edit = new QLineEdit(this);
        button = new QPushButton("Ok", this);
        // Makes Return press this button, which the key cases below recognise by the "button"
        // entry.
        button->setDefault(true);
        layout->addWidget(disabled);
        layout->addWidget(edit);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { log.push_back("button"); });
    }
    QLineEdit* disabled;
    QLineEdit* edit;
    QPushButton* button;
};

// Closed by its own late signal, so the answer does not wait inside the run.
TEST_F(DialogOpen, ARunDrawsOpensFocusesAndRefreshesAgainAfterOpening) {
    FormDialog dialog;
    dialog.set_delete_on_close(false);
    bool focused = false;
    bool modal = false;
    // Modality and focus are noted while the dialog is open, since neither can be read once it has
    // closed. The close at the end is what ends the run.
    QObject::connect(&dialog, &HVDialogQt::finish_opening100, [&] {
        modal = QApplication::activeModalWidget() == &dialog;
        focused = dialog.focusWidget() == dialog.edit;
        dialog.close_dialog(HVErrC_ok, false);
    });
    // A way out if finish_opening100 never comes: after 5000 ms the run ends with -1 and the
    // comparison with HVErrC_ok fails instead of the test hanging. With the dialog as context, the
    // timer does nothing after it is destroyed.
    QTimer::singleShot(5000, &dialog, [&] { dialog.close_dialog(-1, false); });
    EXPECT_EQ(HVDialogQt::run_dialog(&dialog), HVErrC_ok);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(focused);
    // No main window is registered: the full refresh redraws the dialog itself.
    EXPECT_EQ(dialog.log, (Log{"display", "finish_opening", "display", "finish_opening100", "done 0", "closed_dialog",
                               "finished_closing 0"}));
    // A top-level close doesn't pass through the animation states, so the state is still open,
    // whereas an embedded one goes to StateClosing.
    EXPECT_EQ(dialog.state(), HVAnimatedQt::StateOpen);
}

// The opening shows the dialog before exec() runs: the modality must be set
// before, or the dialog runs modeless.
TEST_F(DialogOpen, ExecDialogRunsModalWithoutRunDialog) {
    RecordingDialog dialog;
    dialog.set_delete_on_close(false);
    int result = -1;
    ModalAnswerer answers;
    answers.then([](QWidget* modal) { static_cast<HVDialogQt*>(modal)->close_dialog(HVErrC_okCancel, false); });
    // Ends a modeless run, which no answer reaches.
    QTimer::singleShot(5000, &dialog, [&] { dialog.close_dialog(-1, false); });
    // The 1 shows that the answer found a modal dialog. In a modeless run the count would be 0 and
    // the result the -1 of the timer.
    EXPECT_EQ(answers.run([&] { result = dialog.exec_dialog(); }), 1);
    EXPECT_EQ(result, HVErrC_okCancel);
}

TEST_F(DialogOpen, TheSavedGeometryIsRestoredUnlessSwitchedOff) {
    // The keys are built from the prefix "recordingDialog" and the values are text. They have to
    // be stored before the dialog opens and reads them.
    m_settings.set("recordingDialog.x", "120");
    m_settings.set("recordingDialog.y", "90");
    m_settings.set("recordingDialog.width", "500");
    m_settings.set("recordingDialog.height", "300");
    RecordingDialog kept;
    kept.show_dialog();
    EXPECT_EQ(kept.size(), QSize(500, 300));
    kept.close_dialog(HVErrC_ok, false);
    RecordingDialog wizard;
    // The saved 500 by 300 is still in the settings, so keeping 200 by 100 shows that the flag
    // stops the restoring.
    wizard.set_restore_geometry(false);
    wizard.resize(200, 100);
    wizard.show_dialog();
    EXPECT_EQ(wizard.size(), QSize(200, 100));
    wizard.close_dialog(HVErrC_ok, false);
}

TEST_F(DialogOpen, AFailingFirstDrawingShowsNothing) {
    hvtest::QuietErrors quiet;
    RecordingDialog dialog;
    dialog.set_delete_on_close(false);
    // displayStatus is a plain value, so the warning is reported on this line. The first drawing
    // later just returns the stored status.
    dialog.displayStatus = report_warning(HVErrC_Assert, HV_LOCATION, "Cannot draw");
    // Has no answer queued, because the run is expected to return before a dialog appears.
    ModalAnswerer none;
    int result = 0;
    none.run([&] { result = HVDialogQt::run_dialog(&dialog); });
    EXPECT_TRUE(is_error(result));
    EXPECT_FALSE(dialog.isVisible());
    // The run stops after the failed drawing: there is no "finish_opening", and no "done" either,
    // as nothing was opened that could close.
    EXPECT_EQ(dialog.log, (Log{"display"}));
}

TEST_F(DialogOpen, HideDialogKeepsTheGeometryAndHides) {
    RecordingDialog dialog;
    dialog.set_restore_geometry(false);
    dialog.show_dialog();
    // Resized after the opening, so the stored 420 by 260 can only come from hide_dialog() reading
    // the current size. Switching off the restoring doesn't switch off the keeping.
    dialog.resize(420, 260);
    EXPECT_EQ(dialog.hide_dialog(), HVErrC_ok);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(m_settings.value("recordingDialog.width"), "420");
    EXPECT_EQ(m_settings.value("recordingDialog.height"), "260");
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Log log;
};

class DialogKeys : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeys, ControlEnterAcceptsAndOtherEnterKeysGoToTheDialog) {
    FormDialog dialog;
    dialog.set_delete_on_close(false);
    dialog.show_dialog();
    dialog.log.clear();
    // The event goes straight to the dialog and not to the field with the focus, so it is the
    // dialog's own key handling that is tested. sendEvent() returns after the event is handled, so
    // no waiting is needed.
    QKeyEvent press(QEvent::KeyPress, GetParam().key, GetParam().modifiers);
    QApplication::sendEvent(&dialog, &press);
    EXPECT_EQ(dialog.log, GetParam().log);
}

// Return and Enter are different keys in Qt, so both are tried with Control. Adding Shift makes
// the same key do nothing, which shows that Control must be the sole modifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogKeys,
    ::testing::Values(KeyCase{"CtrlReturn", Qt::Key_Return, Qt::ControlModifier, {"accept_dialog"}},
                      KeyCase{"CtrlEnter", Qt::Key_Enter, Qt::ControlModifier, {"accept_dialog"}},
                      // Qt's dialog presses the default button only without modifiers.
                      KeyCase{"CtrlShiftReturn", Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, {}},
                      KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, {"button"}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(DialogOpen, FindDialogLooksAtTheWidgetAndItsParents) {
    FormDialog dialog;
    // Two levels below the dialog, so the search has to climb past the line edit. It is declared
    // after the dialog and so destroyed first, which takes it off its parent before the dialog
    // deletes its children.
    QWidget inner(dialog.edit);
    QWidget loose;
    EXPECT_EQ(HVDialogQt::find_dialog(&dialog), &dialog);
    EXPECT_EQ(HVDialogQt::find_dialog(&inner), &dialog);
    EXPECT_EQ(HVDialogQt::find_dialog(&loose), nullptr);
    EXPECT_EQ(HVDialogQt::find_dialog(nullptr), nullptr);
}

TEST_F(DialogOpen, DeleteOnCloseIsAppliedFromTheFlag) {
    RecordingDialog dialog;
    // Nothing has set the flag yet, so this also shows that a new dialog starts with it on.
    dialog.apply_delete_on_close();
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_DeleteOnClose));
    dialog.set_delete_on_close(false);
    dialog.apply_delete_on_close();
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(DialogOpen, TheDumpHoldsTheThreeParts) {
    RecordingDialog dialog;
    std::ostringstream out;
    dialog.dump(out, 0);
    const std::vector<std::string> lines = hvtest::lines_of(out.str());
    // One line for the class and two for each of the three bases make 7. The assertion also keeps
    // the indexes below in range.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "HVDialogQt");
    EXPECT_EQ(lines[1], " Base Class");
    EXPECT_EQ(lines[2], "    HVWindowQt");
    EXPECT_EQ(lines[3], " Base Class");
    EXPECT_EQ(lines[4], "    HVGestureHandlerQt");
    // The third base is searched for and not indexed, because the bases before it may write
    // further lines.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    HVAnimatedQt"), lines.end());
}

}  // namespace
