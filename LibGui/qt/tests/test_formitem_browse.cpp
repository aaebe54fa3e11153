// A file form item's chooser: cancelled, chosen, an empty name, a picked text and a folder.
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/formitemtestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using hvguitest::FormItemTest;
using hvguitest::ModalAnswerer;

namespace {

// Drives the browse button of a file item and checks what the choice does to the field, the value
// and the signals. The fixture makes a folder with notes.txt and sub to choose from. Tests build
// the item, then listen, so that building is not counted, and then call browse, which clicks the
// button while a queued answer works the chooser. Two tests skip the chooser and call the item's
// handlers directly.
class FormItemFile : public FormItemTest {
protected:
    FormItemFile() : m_folder(m_dir.path().toStdString()) {
        QFile file(m_dir.filePath("notes.txt"));
        file.open(QIODevice::WriteOnly);
        QDir(m_dir.path()).mkdir("sub");
    }
    // Presses the browse button with the answer for the chooser.
    void browse(HVFormItemQt& item, ModalAnswerer::Answer answer) {
        ModalAnswerer answerer;
        answerer.then(std::move(answer));
        EXPECT_EQ(answerer.run([&] { item.browse_button()->click(); }), 1);
        ASSERT_EQ(answerer.titles().size(), 1u);
        // The chooser is titled with the label as given, underscore and all, so items passed to
        // browse must be labelled Notes_File.
        EXPECT_EQ(answerer.titles()[0], QString("Notes_File"));
    }
    QTemporaryDir m_dir;
    std::string m_folder;
};

// Makes an answer that types the name over what the field holds and presses Enter. If the dialog
// is still open after that it is rejected, so that the button click can return.
ModalAnswerer::Answer choose(const char* name) {
    return [name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
        if (dialog->isVisible()) dialog->reject();
    };
}

}  // namespace

TEST_F(FormItemFile, ACancelledChooserSendsNothing) {
    HVFormItemQt item("Notes_File", "", true, "*.txt", m_folder);
    ASSERT_EQ(build(item), HVErrC_ok);
    listen(item);
    browse(item, hvguitest::close_it());
    EXPECT_EQ(m_values->count(), 0);
    EXPECT_EQ(item.value(), "");
}

TEST_F(FormItemFile, AChosenFileIsSignalledTwice) {
    HVFormItemQt item("Notes_File", "", true, "*.txt", m_folder);
    item.set_id(4);
    ASSERT_EQ(build(item), HVErrC_ok);
    listen(item);
    browse(item, choose("notes.txt"));
    const QString path = QString::fromStdString(m_folder + "/notes.txt");
    // One choice reaches listeners twice with the same label and path, so a slot connected here
    // must cope with the repeat.
    ASSERT_EQ(m_values->count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m_values->at(i).at(0).toString(), QString("Notes_File"));
        EXPECT_EQ(m_values->at(i).at(1).toString(), path);
    }
    ASSERT_EQ(m_ids->count(), 2);
    EXPECT_EQ(m_ids->at(1).at(0).toInt(), 4);
    EXPECT_EQ(item.line_edit()->text(), path);
    EXPECT_EQ(item.value(), path.toStdString());
}

TEST_F(FormItemFile, AnEmptyConfirmedNameChangesNothing) {
    HVFormItemQt item("Notes_File", "old", true, "", "");
    ASSERT_EQ(build(item), HVErrC_ok);
    listen(item);
    // Called directly, without a chooser: an empty name keeps the old value and sends nothing.
    item.confirm_filename("");
    EXPECT_EQ(m_values->count(), 0);
    EXPECT_EQ(item.value(), "old");
}

TEST_F(FormItemFile, APickedTextGoesIntoTheField) {
    HVFormItemQt item;
    item.set_date("When", "");
    ASSERT_EQ(build(item), HVErrC_ok);
    listen(item);
    item.browse_finished("Now +6Hours");
    EXPECT_EQ(item.line_edit()->text(), QString("Now +6Hours"));
    EXPECT_EQ(item.value(), "Now +6Hours");
    // A picked text is signalled once, unlike a chosen file.
    EXPECT_EQ(m_values->count(), 1);
}

TEST_F(FormItemFile, AFolderItemChoosesAFolder) {
    // The false makes this a folder item; the file tests pass true in the same place.
    HVFormItemQt item("Notes_File", "", false, "", m_folder);
    ASSERT_EQ(build(item), HVErrC_ok);
    listen(item);
    browse(item, [](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::DirectoryOnly);
        // choose returns an answer, which is run at once on the same dialog after its mode has
        // been checked.
        choose("sub")(modal);
    });
    EXPECT_EQ(item.value(), m_folder + "/sub");
    EXPECT_EQ(m_values->count(), 2);
}
