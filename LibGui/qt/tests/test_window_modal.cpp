// The helper that answers modal dialogs in the GUI tests.
#include "LibGui/qt/tests/guitestsupport.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The answers are queued before run() starts, because each exec() inside it blocks until its
// dialog is closed. They are used in the order given: the first clicks No in the message box, the
// second closes the plain dialog, which counts as rejected.
TEST(ModalAnswerer, AnswersEachModalDialogInTurn) {
    // Neither dialog returns -1, so a result that was never set fails the comparison.
    int first = -1;
    int second = -1;
    hvguitest::ModalAnswerer answerer;
    answerer
        .then([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        })
        .then(hvguitest::close_it());
    const int used = answerer.run([&] {
        QMessageBox box(QMessageBox::Question, "Delete prayer", "Delete it?", QMessageBox::Yes | QMessageBox::No);
        first = box.exec();
        QDialog dialog;
        dialog.setWindowTitle("Details");
        second = dialog.exec();
    });
    EXPECT_EQ(used, 2);
    EXPECT_EQ(first, QMessageBox::No);
    EXPECT_EQ(second, QDialog::Rejected);
    ASSERT_EQ(answerer.titles().size(), 2u);
    EXPECT_EQ(answerer.titles()[1].toStdString(), "Details");
}

}  // namespace
