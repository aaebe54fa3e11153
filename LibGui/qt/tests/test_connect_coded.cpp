// The coded signal and slot texts that the program's windows hand to named
// connections, connected to and from the framework's own classes and the Qt
// widgets they name: a text that does not match its class is only a warning at
// run time, so each is connected here once.
#include "LibGui/qt/tests/test_connect_coded.h"
#include "LibGui/qt/tests/test_connect_string.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"

#include "LibGui/qt/dialog/hvdetailseditqt.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/help/hvpageintroqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using hvguitest::CountingWindow;
using hvguitest::RecordingDialog;
using hvguitest::TestAppQt;
using hvguitest::UrlWindow;

namespace {

// The senders and receivers of one test, alive together.
struct Objects {
    // The window gets a bare pointer to the database, so the database must be made first. The
    // order of the member declarations decides this, not the order written here.
    Objects() : database(hvguitest::loaded_database()), dbWindow(database.get()) {
        // Filling an empty combo box makes entry 0 current and emits a signal. It happens before
        // anything is connected, so the receiver does not record that change.
        combo.addItems({"a", "b"});
        // The dialog is a member of this struct and not made with new, so a delete on close would
        // free memory that belongs to Objects.
        dialog.set_delete_on_close(false);
    }
    // Declared first so that the application object is built before the windows and widgets below
    // and destroyed after them.
    TestAppQt app;
    // A dialog keeps its geometry when it closes.
    hvguitest::WindowSettings settings{"coded"};
    std::unique_ptr<HVDatabase> database;
    UrlWindow dbWindow;
    CountingWindow mainWindow;
    RecordingDialog dialog;
    CodedReceiver receiver;
    StringLoader loader;
    QPushButton button;
    QAction action{nullptr};
    HVLineEditQt edit{nullptr};
    QComboBox combo;
    QWidget tourTarget;
    HVPageIntroQt tour{nullptr, &tourTarget};
    HVDetailsEditQt details{"", "", nullptr};
    HVTextEditQt textEdit{nullptr};
    QTemporaryDir folder;
    // Reads the path of the temporary folder while being built, so it has to stay declared after
    // it.
    HVFileSelectQt chooser{false, "Open", folder.path().toStdString(), "", "", false, nullptr};
};

// One connection to try. The table is built before any test runs, when no sender or receiver
// exists yet, so each case holds functions that pick its objects out of the Objects made later by
// the test.
struct CodedCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    std::function<QObject*(Objects&)> sender;
    // A leading 2 marks a signal and a leading 1 a slot, the same codes that Qt's SIGNAL and SLOT
    // macros put in front of a signature.
    const char* signal;
    std::function<QObject*(Objects&)> receiver;
    const char* slot;
    // Makes the sender emit its signal.
    std::function<void(Objects&)> fire;
    // What shows that the receiver got it.
    std::function<bool(Objects&)> delivered;
};

// GoogleTest finds this by its name and argument types and prints the case's name in messages;
// without it the parameter would appear as raw bytes.
void PrintTo(const CodedCase& c, std::ostream* out) { *out << c.name; }

QObject* receiver_of(Objects& o) { return &o.receiver; }
// Compares the whole list of calls, so a signal delivered twice fails just as one not delivered at
// all.
bool received(Objects& o, const char* call) { return o.receiver.calls == std::vector<std::string>{call}; }

// Some cases set off the signal by a real action, such as a click, a key or a new index, and
// others emit it directly. In ComboChoice, the index goes from 0 to 1, the slot number gets 1 and
// the receiver holds "(1)", which is what the last function looks for. Where the receiver is a
// window, dialog or field, its own counter or text gives the proof instead.
const CodedCase kCases[] = {
    {"DialogClosing", [](Objects& o) -> QObject* { return &o.dialog; }, "2finished_closing( int )", receiver_of,
     "1number( int )", [](Objects& o) { o.dialog.close_dialog(HVErrC_okCancel, true); },
     [](Objects& o) { return received(o, "(7)"); }},
    {"DialogRefresh", [](Objects& o) -> QObject* { return &o.button; }, "2clicked( )",
     [](Objects& o) -> QObject* { return &o.dialog; }, "1do_update( )", [](Objects& o) { o.button.click(); },
     [](Objects& o) { return o.dialog.count("display") == 1; }},
    {"MainWindowRefresh", [](Objects& o) -> QObject* { return &o.action; }, "2triggered( )",
     [](Objects& o) -> QObject* { return &o.mainWindow; }, "1do_update_display( )",
     [](Objects& o) { o.action.trigger(); }, [](Objects& o) { return o.mainWindow.display == 1; }},
    {"DatabaseLoaded", [](Objects& o) -> QObject* { return &o.loader; }, "2load_complete( string )",
     [](Objects& o) -> QObject* { return &o.dbWindow; }, "1db_loaded( string )",
     [](Objects& o) {
         std::string launchedBy = "harvoltprayer://pray/4";
         // The address is handed to the application before the signal is emitted. The check then
         // expects one recorded call in the window whose rest is "4", the end of that address, so
         // it shows that db_loaded ran and went on to use it.
         o.app.take_url_argument(launchedBy);
         emit o.loader.load_complete("prayers.hvprayer");
     },
     [](Objects& o) { return o.dbWindow.calls.size() == 1 && o.dbWindow.calls[0].rest == "4"; }},
    {"TextChanged", [](Objects& o) -> QObject* { return &o.edit; }, "2textChanged( const QString& )", receiver_of,
     "1qt_text( const QString& )", [](Objects& o) { o.edit.setText("Ann"); },
     [](Objects& o) { return received(o, "(Ann)"); }},
    {"ReturnPressed", [](Objects& o) -> QObject* { return &o.edit; }, "2returnPressed( )", receiver_of,
     "1no_arguments( )", [](Objects& o) { QTest::keyClick(&o.edit, Qt::Key_Return); },
     [](Objects& o) { return received(o, "()"); }},
    {"CompleterChosen", [](Objects& o) -> QObject* { return &o.loader; }, "2load_complete( string )",
     [](Objects& o) -> QObject* { return &o.edit; }, "1completer_chosen( const string& )",
     [](Objects& o) { emit o.loader.load_complete("Anna"); }, [](Objects& o) { return o.edit.text() == "Anna"; }},
    {"TourUndone", [](Objects& o) -> QObject* { return &o.tour; }, "2do_parent_update( )",
     [](Objects& o) -> QObject* { return &o.dialog; }, "1do_update( )",
     [](Objects& o) { emit o.tour.do_parent_update(); }, [](Objects& o) { return o.dialog.count("display") == 1; }},
    {"DetailsFinished", [](Objects& o) -> QObject* { return &o.details; }, "2details_finished( string )",
     [](Objects& o) -> QObject* { return &o.textEdit; }, "1details_finished( string )",
     [](Objects& o) { emit o.details.details_finished("Amen"); },
     [](Objects& o) { return o.textEdit.get_text() == "Amen"; }},
    {"FileSelected", [](Objects& o) -> QObject* { return &o.chooser; }, "2file_selected( string )", receiver_of,
     "1file_chosen( string )", [](Objects& o) { emit o.chooser.file_selected("/tmp/a.hvprayer"); },
     [](Objects& o) { return received(o, "(/tmp/a.hvprayer)"); }},
    {"ComboChoice", [](Objects& o) -> QObject* { return &o.combo; }, "2currentIndexChanged( int )", receiver_of,
     "1number( int )", [](Objects& o) { o.combo.setCurrentIndex(1); }, [](Objects& o) { return received(o, "(1)"); }},
};

class CodedTexts : public ::testing::TestWithParam<CodedCase> {};

TEST_P(CodedTexts, ConnectWithoutWarningAndDeliver) {
    hvtest::QuietErrors quiet;
    Objects objects;
    const CodedCase& c = GetParam();
    // The slot holds just the receiver and its coded text; the sender and the signal come in with
    // connect, and nothing may fire before that.
    HVSlotQt slot(c.receiver(objects), c.slot);
    EXPECT_EQ(slot.connect(c.sender(objects), c.signal, Qt::AutoConnection), HVErrC_ok);
    // A refused connection leaves a warning in the error object, so a null detail shows that Qt
    // accepted both texts.
    EXPECT_EQ(HVError::instance()->current_detail(), nullptr);
    c.fire(objects);
    // Connecting without a warning is not enough: the slot could still be the wrong one, so its
    // effect is checked as well.
    EXPECT_TRUE(c.delivered(objects));
}

INSTANTIATE_TEST_SUITE_P(Pieces, CodedTexts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CodedCase>& info) { return info.param.name; });

}  // namespace
