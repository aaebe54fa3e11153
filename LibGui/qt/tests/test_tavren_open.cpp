// Whether a first start needs the wizard at all, and that a caller asking for
// a shared place always gets it.
#include "LibGui/qt/tests/tavrentestsupport.h"

#include <QDialog>
#include <QFile>

using hvguitest::ModalAnswerer;
using tavrentest::TavrenTest;

namespace {

class TavrenOpen : public TavrenTest {
protected:
    // open's status; the window titles of the modal dialogs met in titles.
    int open(int mode, std::vector<ModalAnswerer::Answer> answers = {}) {
        ModalAnswerer answerer;
        // Answers are used in the order given, one for each modal dialog. With none given, the
        // test expects no dialog to appear.
        for (auto& answer : answers) answerer.then(std::move(answer));
        int status = -1;
        // The call blocks while a modal dialog is up, so it runs inside the answerer, which deals
        // with the dialogs from within.
        answerer.run([&] { status = HVTavrenLoadQt::open(window.get(), "Prayer", mode, window.get()); });
        // Replaced on every call, so titles describes the latest open only.
        titles = answerer.titles();
        return status;
    }
    std::string default_file() const { return window->default_file(); }
    void make_default_file() {
        // Opening for writing creates an empty file, and the QFile closes it on return. The empty
        // file is enough for open to accept it as the default.
        QFile file(QString::fromStdString(default_file()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::vector<std::string>& recent() const { return HVApplication::instance()->recent_files(); }

    std::vector<QString> titles;
};

// The page the wizard shows when the answer comes, and a close.
ModalAnswerer::Answer note_page_and_close(QString* page) {
    // The lambda keeps the pointer, so the caller's QString must live until open returns. The cast
    // gives null for any other kind of dialog, which the assertion catches before the page is
    // read.
    return [page](QWidget* modal) {
        auto* wizard = qobject_cast<HVTavrenLoadQt*>(modal);
        ASSERT_NE(wizard, nullptr);
        *page = wizard->stacked_widget()->currentWidget()->objectName();
        modal->close();
    };
}

}  // namespace

TEST_F(TavrenOpen, ARecentFileInModeZeroShowsNothing) {
    // The entry names a file other than the default, and the test never creates it. An entry in
    // the list is enough to skip the wizard, and open leaves the list as it was.
    ASSERT_EQ(HVApplication::instance()->add_recent_file("/data/Other.hvprayer", 0), HVErrC_ok);
    EXPECT_EQ(open(0), HVErrC_ok);
    EXPECT_TRUE(titles.empty());
    EXPECT_EQ(recent(), std::vector<std::string>{"/data/Other.hvprayer"});
}

TEST_F(TavrenOpen, TheDefaultFileGoesFirstInTheRecentListWithoutAWizard) {
    make_default_file();
    EXPECT_EQ(open(0), HVErrC_ok);
    EXPECT_TRUE(titles.empty());
    EXPECT_EQ(recent(), std::vector<std::string>{default_file()});
}

TEST_F(TavrenOpen, AFirstStartShowsTheWizard) {
    QString page;
    // Closing the wizard makes the wizard itself report okCancel, yet open returns ok and adds
    // nothing to the recent list.
    EXPECT_EQ(open(0, {note_page_and_close(&page)}), HVErrC_ok);
    EXPECT_EQ(titles, std::vector<QString>{"Database Load"});
    EXPECT_EQ(page, "introPage");
    EXPECT_TRUE(recent().empty());
}

TEST_F(TavrenOpen, ANonZeroModeShowsTheWizardEvenWithFiles) {
    // Both conditions that spare the user the wizard in mode zero hold here, the default file and
    // a recent entry, so only the mode can bring it up.
    make_default_file();
    ASSERT_EQ(HVApplication::instance()->add_recent_file(default_file(), 0), HVErrC_ok);
    QString page;
    EXPECT_EQ(open(1, {note_page_and_close(&page)}), HVErrC_ok);
    EXPECT_EQ(titles, std::vector<QString>{"Database Load"});
    EXPECT_EQ(page, "introPage");
}

TEST_F(TavrenOpen, TheWizardOpensAtItsBuiltSize) {
    QSize size;
    // The size is read before the close, while the dialog is showing. Capturing by reference works
    // because open returns only after the dialog is done.
    open(1, {[&size](QWidget* modal) {
             size = modal->size();
             modal->close();
         }});
    EXPECT_EQ(size, QSize(434, 499));
}
