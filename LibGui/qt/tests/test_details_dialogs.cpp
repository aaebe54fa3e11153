// The details viewer (Close or Ok and Cancel, copying on Ok) and the details
// editor (placeholder, Ok hands back the edit, Cancel the original).
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdetailseditqt.h"
#include "LibGui/qt/dialog/hvdetailsqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using hvguitest::ModalAnswerer;

namespace {

// Q_OBJECT in a .cpp file needs the matching .moc included at the end of it. The slots append to
// the vectors, so a test can see a missing or doubled callback as well as a wrong value.
class DetailsReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<int> results;
    std::vector<std::string> texts;
public slots:
    void closed(int result) { results.push_back(result); }
    // The type is written as plain string on purpose of the lookup: Qt compares slot signatures as
    // text, and "1edited( string )" below must match this spelling. Changing it to std::string
    // would break that connection at run time, not at compile time.
    void edited(string text) { texts.push_back(text); }
};

typedef hvguitest::DialogTest Details;

// The line break lets the clipboard and display checks cover more than one line.
const std::string kText = "First line of the details\nsecond line";

// Call this while the dialog is on screen: isVisible is false for every child of a window that is
// not shown. The filter also leaves out buttons in a hidden box.
std::vector<QPushButton*> visible_buttons(QWidget* dialog) {
    std::vector<QPushButton*> shown;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isVisible()) shown.push_back(button);
    return shown;
}

ModalAnswerer::Answer press(const char* label) {
    return [label](QWidget* modal) {
        for (QPushButton* button : visible_buttons(modal)) {
            if (button->text() == label) return QTest::mouseClick(button, Qt::LeftButton);
        }
        ADD_FAILURE() << "no visible button " << label;
        // Closes the dialog when the button is missing, so that the modal loop can end and the
        // test goes on to report the failure.
        modal->close();
    };
}

// Opens the viewer modally and answers it; the result its callback got.
std::vector<int> view(bool okCancel, bool copyOnOk, ModalAnswerer::Answer answer) {
    DetailsReceiver receiver;
    ModalAnswerer answerer;
    answerer.then(std::move(answer));
    int status = -1;
    answerer.run([&] {
        // The "1" in front of the slot name is the code that Qt's SLOT() macro puts there; a
        // connection by text needs it.
        status = HVDetailsQt::open("Details", kText, okCancel, copyOnOk, HVSlotQt(&receiver, "1closed( int )"),
                                   false, nullptr);
    });
    EXPECT_EQ(status, HVErrC_ok);
    // No events are processed after run, so the callback must have come by the time the viewer has
    // closed.
    return receiver.results;
}

}  // namespace

TEST_F(Details, CopyOnOkLeavesTheWholeTextOnTheClipboard) {
    struct Case {
        bool okCancel;
        const char* button;
        bool copied;
        int result;
    };
    // With copying on, Close acts like Ok: it copies and reports HVErrC_ok. Cancel leaves the
    // clipboard alone and reports HVErrC_okCancel.
    const Case cases[] = {
        {false, "Close", true, HVErrC_ok},
        {true, "Ok", true, HVErrC_ok},
        {true, "Cancel", false, HVErrC_okCancel},
    };
    for (const Case& c : cases) {
        // Resets the clipboard for each case; otherwise the text copied by the case before would
        // hide a missing copy or look like an unwanted one.
        QApplication::clipboard()->setText("before");
        EXPECT_EQ(view(c.okCancel, true, press(c.button)), std::vector<int>{c.result}) << c.button;
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.copied ? kText : "before") << c.button;
    }
}

TEST_F(Details, WithoutCopyOkLeavesTheClipboardAlone) {
    QApplication::clipboard()->setText("before");
    EXPECT_EQ(view(true, false, press("Ok")), std::vector<int>{HVErrC_ok});
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

TEST_F(Details, ASingleCloseButtonTellsWhatItDoes) {
    std::vector<std::string> labels;
    std::string tip, title, shown;
    // Everything is read inside the answer, while the viewer is open, and kept in locals for the
    // checks after it has closed.
    view(false, false, [&](QWidget* modal) {
        for (QPushButton* button : visible_buttons(modal)) labels.push_back(button->text().toStdString());
        auto* details = qobject_cast<HVDetailsQt*>(modal);
        ASSERT_NE(details, nullptr);
        tip = visible_buttons(modal).front()->toolTip().toStdString();
        title = modal->windowTitle().toStdString();
        shown = details->text_field()->toPlainText().toStdString();
        // press only builds an answer, so it is called here with the modal to click Close and end
        // the loop.
        press("Close")(modal);
    });
    EXPECT_EQ(labels, std::vector<std::string>{"Close"});
    // The bar adds the shortcut on a line of its own.
    EXPECT_EQ(tip.substr(0, tip.find('\n')), "Close the dialog.");
    EXPECT_EQ(title, "Details");
    EXPECT_EQ(shown, kText);
}

// A log line that looks like markup shows and copies as the text it is.
TEST_F(Details, AMarkupLikeTextShowsAsItIs) {
    // Read as rich text, the tags would vanish from toPlainText and from the copy, so equality
    // shows that the text was taken literally.
    const std::string log = "<img src=\"x.png\"><b>failed</b> & stopped";
    HVDetailsQt details("Error Log", log, false, true, nullptr);
    EXPECT_EQ(details.text_field()->toPlainText().toStdString(), log);
    // Calls the Ok handler directly, without showing the viewer. This is enough for the copy,
    // which is switched on by the fourth constructor argument.
    details.ok_pressed();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), log);
}

// Without a widget manager the embedded viewer runs as a dialog of its window.
TEST_F(Details, AnEmbeddedViewerWithoutAManagerRunsModally) {
    QWidget window;
    window.show();
    DetailsReceiver receiver;
    ModalAnswerer answerer;
    answerer.then(press("Close"));
    answerer.run([&] {
        // The sixth argument asks for the embedded form and the last gives the window. The
        // callback still gets its result, as from the plain dialog.
        EXPECT_EQ(HVDetailsQt::open("Details", kText, false, false, HVSlotQt(&receiver, "1closed( int )"), true,
                                    &window),
                  HVErrC_ok);
    });
    EXPECT_EQ(receiver.results, std::vector<int>{HVErrC_ok});
}

// A callback that cannot be connected is a failure: nothing opens.
TEST_F(Details, AnUnconnectableCallbackOpensNothing) {
    hvtest::QuietErrors quiet;
    DetailsReceiver receiver;
    // Starts as a success, so the error check below fails if open is not reached or reports no
    // error.
    int status = HVErrC_ok;
    ModalAnswerer answerer;
    EXPECT_EQ(answerer.run([&] {
        // The receiver has no slot of this name. As the slot is given as text, this compiles and
        // is noticed only when the connection is made.
        status = HVDetailsQt::open("Details", kText, false, false, HVSlotQt(&receiver, "1no_such( int )"), false,
                                   nullptr);
    }), 0);
    EXPECT_TRUE(is_error(status));
    // Carries out pending deleteLater calls, so that a viewer already given up is not counted as
    // still there in the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<HVDetailsQt*>(w), nullptr);
}

TEST_F(Details, TheViewerIsBuiltAsItsFormSays) {
    HVDetailsQt details("T", "x", true, false, nullptr);
    EXPECT_EQ(details.objectName(), "HVDetailsQt");
    EXPECT_EQ(details.size(), QSize(543, 610));
    // Compares pointers: the box that the bar is linked to must be the very object named
    // "mButtonBox", not one that merely looks alike.
    EXPECT_EQ(details.button_box()->linked_box(), details.findChild<HVButtonBoxQt*>("mButtonBox"));
    std::ostringstream out;
    details.dump(out, 0);
    EXPECT_NE(out.str().find("HVDetailsQt"), std::string::npos);
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

namespace {

// Opens the editor by its coded slot text, answers it; the texts handed back.
std::vector<std::string> edit(const std::string& text, ModalAnswerer::Answer answer) {
    DetailsReceiver receiver;
    ModalAnswerer answerer;
    answerer.then(std::move(answer));
    int status = -1;
    answerer.run([&] {
        // The slot text and its receiver go in separately here, while the viewer takes both
        // wrapped in an HVSlotQt.
        status = HVDetailsEditQt::open(text, "Describe it", nullptr, "1edited( string )", &receiver);
    });
    EXPECT_EQ(status, HVErrC_ok);
    // The vector shows how often the callback came as well as what it carried.
    return receiver.texts;
}

// Gives null, with a failure recorded, when the modal is not the editor. The answers below use the
// result directly, so pass them the editor's modal only.
HVTextEditQt* field_of(QWidget* modal) {
    auto* editor = qobject_cast<HVDetailsEditQt*>(modal);
    EXPECT_NE(editor, nullptr);
    return editor ? editor->details_field() : nullptr;
}

// Types at the end; with redraw the editor then draws itself again, as it does
// a moment after it opens and when it is refreshed, and keeps the typed text.
ModalAnswerer::Answer type_then(const char* typed, const char* button, bool redraw = false) {
    return [typed, button, redraw](QWidget* modal) {
        HVTextEditQt* field = field_of(modal);
        field->setFocus();
        // Moves the cursor to the end, so the typed text is appended: " more" after "start" gives
        // "start more".
        field->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, typed);
        if (redraw) {
            const QString before = field->toPlainText();
            // Redraws with the typed text still unsaved. If the display were refilled from the
            // original text, the edit would be lost before the button is pressed.
            EXPECT_EQ(qobject_cast<HVDialogQt*>(modal)->update_display_all(true), HVErrC_ok);
            EXPECT_EQ(field->toPlainText(), before);
        }
        press(button)(modal);
    };
}

}  // namespace

TEST_F(Details, TheEditorShowsThePlaceholderOnlyForAnEmptyText) {
    // Starts both with a marker, because an empty string is an expected result below. An answer
    // that did not run would leave "unset" and fail.
    std::string placeholder = "unset", shown = "unset";
    edit("", [&](QWidget* modal) {
        placeholder = field_of(modal)->placeholderText().toStdString();
        shown = field_of(modal)->toPlainText().toStdString();
        press("Cancel")(modal);
    });
    EXPECT_EQ(placeholder, "Describe it");
    EXPECT_EQ(shown, "");
    edit("kept", [&](QWidget* modal) {
        placeholder = field_of(modal)->placeholderText().toStdString();
        shown = field_of(modal)->toPlainText().toStdString();
        press("Cancel")(modal);
    });
    // With a text to edit, the placeholder itself is left empty, not just covered by the text.
    EXPECT_EQ(placeholder, "");
    EXPECT_EQ(shown, "kept");
}

TEST_F(Details, OkHandsBackTheEditAndCancelTheOriginal) {
    for (const bool redraw : {false, true}) {
        EXPECT_EQ(edit("start", type_then(" more", "Ok", redraw)), std::vector<std::string>{"start more"}) << redraw;
        // Cancel calls the receiver too, with the original text. A receiver therefore gets one
        // text either way and cannot tell Cancel from an Ok without changes.
        EXPECT_EQ(edit("start", type_then(" more", "Cancel", redraw)), std::vector<std::string>{"start"}) << redraw;
    }
}

// A text that looks like markup is edited as the text it is.
TEST_F(Details, AMarkupLikeTextComesBackUnchanged) {
    // Ok is pressed without typing, so a difference could come only from loading the text into the
    // field and reading it back.
    EXPECT_EQ(edit("<b>bold</b> & more", press("Ok")), std::vector<std::string>{"<b>bold</b> & more"});
}

TEST_F(Details, TheEditorsResultsAreOkAndCancel) {
    for (const char* button : {"Ok", "Cancel"}) {
        auto* editor = new HVDetailsEditQt("t", "", nullptr);
        EXPECT_FALSE(editor->details_field()->details_window());
        int result = -1;
        ModalAnswerer answerer;
        answerer.then(press(button));
        // run_dialog returns the result of the dialog itself. open does not show it: its status is
        // HVErrC_ok after Cancel as well.
        answerer.run([&] { result = HVDialogQt::run_dialog(editor); });
        EXPECT_EQ(result, std::string(button) == "Ok" ? HVErrC_ok : HVErrC_okCancel) << button;
    }
}

TEST_F(Details, OpenForWiresAMemberFunction) {
    DetailsReceiver receiver;
    ModalAnswerer answerer;
    answerer.then(type_then("!", "Ok"));
    answerer.run([&] {
        // The member function pointer replaces the slot text, so the compiler checks that it
        // exists. The texts come in the other order than in open: the placeholder is first, here
        // empty, and then the text to edit, "hi", which the typed "!" turns into "hi!".
        EXPECT_EQ(HVDetailsEditQt::open_for(&receiver, &DetailsReceiver::edited, "", "hi", nullptr), HVErrC_ok);
    });
    EXPECT_EQ(receiver.texts, std::vector<std::string>{"hi!"});
}

TEST_F(Details, TheEditorDumpsItsTexts) {
    HVDetailsEditQt editor("before", "", nullptr);
    std::ostringstream out;
    editor.dump(out, 0);
    // Looks for each piece anywhere in the dump, so the layout and order of the rows may change
    // without breaking the test.
    for (const char* row : {"HVDetailsEditQt", "original", "modified", "before", "Base Class"})
        EXPECT_NE(out.str().find(row), std::string::npos) << row;
    EXPECT_EQ(editor.windowTitle(), "Edit Details");
    EXPECT_EQ(editor.size(), QSize(312, 357));
}

#include "test_details_dialogs.moc"
