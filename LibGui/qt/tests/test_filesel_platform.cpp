// The platform's dialogs (Qt's own, so they are driven here as a user does):
// a cancel calls nothing; an answer reaches the callback as a path.
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using hvguitest::ModalAnswerer;

namespace {

// Drives the platform's file chooser through HVFileSelectQt and checks what comes back through a
// slot callback. The fixture makes a temporary folder with old.csv and sub in it. open_file and
// save_file hand their call and one answer to run, which queues the answer before making the call,
// and a chosen path ends up in the receiver's list. The tests then compare the returned status and
// the collected paths.
class PlatformReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> paths;
public slots:
    void path_chosen(string path) { paths.push_back(path); }
};

class PlatformChooser : public hvguitest::DialogTest {
protected:
    PlatformChooser() : m_folder(m_dir.path().toStdString()) {
        QFile file(m_dir.filePath("old.csv"));
        file.open(QIODevice::WriteOnly);
        QDir(m_dir.path()).mkdir("sub");
    }
    // The leading 1 is what Qt's SLOT macro puts before a slot's signature, so this text must
    // change together with path_chosen.
    HVSlotQt callback() { return HVSlotQt(&m_receiver, "1path_chosen( string )"); }

    int run(const std::function<int()>& entry, ModalAnswerer::Answer answer) {
        // Remains -1 if the entry is not reached, so a call that did not happen shows in the
        // returned status.
        int status = -1;
        ModalAnswerer answerer;
        answerer.then(std::move(answer));
        EXPECT_EQ(answerer.run([&] { status = entry(); }), 1);
        return status;
    }
    int open_file(bool folder, ModalAnswerer::Answer answer) {
        return run([&] { return HVFileSelectQt::select_file_to_open("Open", m_folder, "*.csv", folder, false,
                                                                   callback(), nullptr); },
                   std::move(answer));
    }
    int save_file(ModalAnswerer::Answer answer) {
        return run([&] { return HVFileSelectQt::select_file_to_save("Export", m_folder, "*.csv", false,
                                                                   callback(), nullptr); },
                   std::move(answer));
    }

    // Must stay declared before m_folder, whose initialiser reads its path; members are
    // initialised in order of declaration.
    QTemporaryDir m_dir;
    std::string m_folder;
    PlatformReceiver m_receiver;
};

// Types the name into the dialog's name field and presses Enter.
ModalAnswerer::Answer type_and_enter(const char* name, std::string* title = nullptr) {
    return [name, title](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (title) *title = dialog->windowTitle().toStdString();
        // This is the object name inside Qt's own widget dialog; a native dialog would have no
        // such child.
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
        // If Enter did not close the dialog, for instance on a name it refuses, rejecting it lets
        // the modal call return instead of waiting on.
        if (dialog->isVisible()) dialog->reject();
    };
}

}  // namespace

TEST_F(PlatformChooser, ACancelCallsNothingAndSucceeds) {
    EXPECT_EQ(open_file(false, hvguitest::close_it()), HVErrC_ok);
    EXPECT_EQ(open_file(true, hvguitest::close_it()), HVErrC_ok);
    EXPECT_EQ(save_file(hvguitest::close_it()), HVErrC_ok);
    // The status is the same for a cancel as for a choice, so the missing callback is what tells
    // them apart.
    EXPECT_TRUE(m_receiver.paths.empty());
}

TEST_F(PlatformChooser, AnOpenedFileReachesTheCallback) {
    std::string title;
    EXPECT_EQ(open_file(false, type_and_enter("old.csv", &title)), HVErrC_ok);
    EXPECT_EQ(title, "Open");
    EXPECT_EQ(m_receiver.paths, std::vector<std::string>{m_folder + "/old.csv"});
}

TEST_F(PlatformChooser, AFolderIsDeliveredWithTheFolderFlag) {
    EXPECT_EQ(open_file(true, type_and_enter("sub")), HVErrC_ok);
    EXPECT_EQ(m_receiver.paths, std::vector<std::string>{m_folder + "/sub"});
}

TEST_F(PlatformChooser, ASavedNameReachesTheCallback) {
    // new.csv is not in the folder, so the dialog has no existing file to ask about overwriting.
    EXPECT_EQ(save_file(type_and_enter("new.csv")), HVErrC_ok);
    EXPECT_EQ(m_receiver.paths, std::vector<std::string>{m_folder + "/new.csv"});
}

#include "test_filesel_platform.moc"
