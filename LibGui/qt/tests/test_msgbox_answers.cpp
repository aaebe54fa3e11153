// Questions: which answer reaches the asker's slot, when, and in which order.
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <memory>

using hvguitest::AnswerRecorder;
using hvguitest::box_button;
using hvguitest::deliver_answers;
using hvguitest::ModalAnswerer;
using hvguitest::type_key;

namespace {

// Asks a yes/no question answered by one key; the answers that arrived.
std::vector<std::string> answers_to_key(const std::string& spec1, const std::string& spec2, Qt::Key key) {
    // The key is scripted before the question is asked, because asking blocks until the box is
    // closed. The log is complete only after deliver_answers, since the slot is not called while
    // the box is open.
    AnswerRecorder asker;
    ModalAnswerer answerer;
    answerer.then(type_key(key));
    answerer.run([&] { HVMessageBoxQt::ask(&asker, &AnswerRecorder::answer_only, "Q", "Sure?", spec1, spec2, nullptr); });
    deliver_answers();
    return asker.log;
}

// Builds a box without asking, with one button in use, and ties all three answer signals to the
// same recorder so that its log shows their order. With these direct connections a click is logged
// at once and no deliver_answers is needed.
std::unique_ptr<HVMessageBoxQt> box_about(const HVIdList& ids, const std::string& spec1, AnswerRecorder& asker) {
    std::unique_ptr<HVMessageBoxQt> box(
        new HVMessageBoxQt(ids, "the key", "Q", "Text", "Details", spec1, "", "", "", QIcon(), nullptr));
    QObject::connect(box.get(), &HVMessageBoxQt::sig_complete_id, &asker, &AnswerRecorder::answer_with_id);
    QObject::connect(box.get(), &HVMessageBoxQt::sig_complete_idlist, &asker, &AnswerRecorder::answer_with_list);
    QObject::connect(box.get(), &HVMessageBoxQt::sig_complete_key, &asker, &AnswerRecorder::answer_with_key);
    return box;
}

// The tests pass distinct ids, so the list's size equals the number given.
HVIdList ids_of(std::vector<HVId> ids) {
    HVIdList list;
    for (const HVId& id : ids) list.add_unique(id);
    return list;
}

}  // namespace

// Return presses the button marked Default, Escape the one marked Escape, and a letter the one
// with that shortcut. What arrives is the whole specification, such as "No#Escape#Shortcut:n", and
// not just the caption "No".
TEST(MsgBoxAnswers, KeysPressTheButtonsTheirSpecificationsName) {
    struct Case {
        Qt::Key key;
        std::vector<std::string> answers;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Return, {"Yes#Default#Shortcut:y"}},
        {Qt::Key_Y, {"Yes#Default#Shortcut:y"}},
        {Qt::Key_N, {"No#Escape#Shortcut:n"}},
        {Qt::Key_Escape, {"No#Escape#Shortcut:n"}},
    };
    for (const Case& c : cases) {
        // Names the key in a failure, as the cases share one expectation.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.answers, answers_to_key(HVMessageBox::ButtonYes, HVMessageBox::ButtonNo, c.key));
    }
}

// Qt reports the keypad's Enter as a key of its own, apart from Return, so it is tried separately.
TEST(MsgBoxAnswers, EnterPressesTheOkButton) {
    EXPECT_EQ(std::vector<std::string>{"Ok#Default"},
              answers_to_key(HVMessageBox::ButtonOk, HVMessageBox::ButtonCancel, Qt::Key_Enter));
}

TEST(MsgBoxAnswers, EscapeWithoutAnEscapeButtonSendsNothing) {
    // Neither "Ok#Default" nor "One#Shortcut:o" carries the Escape mark, so the key has no button
    // to press and no answer may be made up for it.
    EXPECT_TRUE(answers_to_key(HVMessageBox::ButtonOk, HVMessageBox::ButtonOne, Qt::Key_Escape).empty());
}

// Looks at the log at three moments: right after ask returns, after the whole run, and after
// delivery. Only the last may find an answer, so an asker's slot can open another box or delete
// things without the first box still being on the stack.
TEST(MsgBoxAnswers, TheAnswerArrivesAfterTheQuestionHasReturned) {
    AnswerRecorder asker;
    ModalAnswerer answerer;
    answerer.then([](QWidget* box) { box_button(box, 2)->click(); });
    answerer.run([&] {
        HVMessageBoxQt::ask(&asker, &AnswerRecorder::answer_with_id, "Q", "Sure?", HVMessageBox::ButtonYes,
                            HVMessageBox::ButtonNo, nullptr);
        EXPECT_TRUE(asker.log.empty()) << "the slot ran inside the box";
    });
    EXPECT_TRUE(asker.log.empty());
    deliver_answers();
    EXPECT_EQ(std::vector<std::string>{"id No#Escape#Shortcut:n"}, asker.log);
    ASSERT_EQ(1u, asker.ids.size());
    EXPECT_EQ(HVId(-1, -1, -1), asker.ids[0]) << "a question without an id answers with the unset id";
}

// Closing the window is not the same as pressing Escape: although the No button carries the Escape
// mark, its answer is not sent.
TEST(MsgBoxAnswers, ClosingTheBoxSendsNothing) {
    AnswerRecorder asker;
    ModalAnswerer answerer;
    answerer.then(hvguitest::close_it());
    answerer.run([&] {
        HVMessageBoxQt::ask(&asker, &AnswerRecorder::answer_only, "Q", "Sure?", HVMessageBox::ButtonYes,
                            HVMessageBox::ButtonNo, nullptr);
    });
    deliver_answers();
    EXPECT_TRUE(asker.log.empty());
}

TEST(MsgBoxAnswers, AQuestionAboutOneIdSendsAllThreeInOrder) {
    AnswerRecorder asker;
    auto box = box_about(ids_of({HVId(7, 1, 2)}), HVMessageBox::ButtonDelete, asker);
    box_button(box.get(), 1)->click();
    // With exactly one id the single id comes first, then the list, then the key, which the
    // recorder writes behind the answer. An asker connected to several of these signals may rely
    // on this order.
    EXPECT_EQ((std::vector<std::string>{"id Delete#Shortcut:d", "idlist Delete#Shortcut:d",
                                        "key Delete#Shortcut:d the key"}),
              asker.log);
    EXPECT_EQ(HVId(7, 1, 2), asker.ids.at(0));
    EXPECT_EQ(1, asker.lists.at(0).size());
    EXPECT_EQ("Delete#Shortcut:d", box->answer());
    // The answer is kept in the box as text, while the dialog result just says that a button
    // closed it.
    EXPECT_EQ(1, box->QDialog::result()) << "the box closed with done(1)";
}

// The single-id signal needs exactly one id. With none or two it is left out, but the list and key
// answers still go out, even for an empty list.
TEST(MsgBoxAnswers, NoIdOrTwoIdsSendNoSingleIdAnswer) {
    for (const HVIdList& ids : {HVIdList(), ids_of({HVId(1, 1, 1), HVId(2, 2, 2)})}) {
        SCOPED_TRACE(ids.size());
        AnswerRecorder asker;
        auto box = box_about(ids, HVMessageBox::ButtonOk, asker);
        box_button(box.get(), 1)->click();
        EXPECT_EQ((std::vector<std::string>{"idlist Ok#Default", "key Ok#Default the key"}), asker.log);
        EXPECT_EQ(ids.size(), asker.lists.at(0).size());
    }
}

TEST(MsgBoxAnswers, DetailsShowsAndHidesAndSendsNothing) {
    AnswerRecorder asker;
    auto box = box_about(ids_of({HVId(1, 1, 1)}), HVMessageBox::DetailsText, asker);
    // A child of a window that is not shown never counts as visible, so the box must be shown
    // before the checks on the details field mean anything.
    box->show();
    auto* details = box->findChild<QTextBrowser*>("detailsField");
    // This specification makes a toggle of the button: the first click opens the details between
    // 200 and 300 pixels high, the second hides them again. Neither click closes the box or sends
    // an answer.
    box_button(box.get(), 1)->click();
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(200, details->minimumHeight());
    EXPECT_EQ(300, details->maximumHeight());
    box_button(box.get(), 1)->click();
    EXPECT_FALSE(details->isVisible());
    EXPECT_TRUE(box->isVisible()) << "the box stays open";
    EXPECT_TRUE(asker.log.empty());
}

// Two ids bring one answer holding both, not one answer for each id.
TEST(MsgBoxAnswers, AListQuestionAnswersWithTheWholeList) {
    AnswerRecorder asker;
    ModalAnswerer answerer;
    answerer.then([](QWidget* box) { box_button(box, 1)->click(); });
    answerer.run([&] {
        HVMessageBoxQt::ask_id_list(ids_of({HVId(1, 1, 1), HVId(2, 2, 2)}), &asker,
                                    &AnswerRecorder::answer_with_list, "Q", "Both?", HVMessageBox::ButtonYes,
                                    HVMessageBox::ButtonNo, nullptr);
    });
    deliver_answers();
    EXPECT_EQ(std::vector<std::string>{"idlist Yes#Default#Shortcut:y"}, asker.log);
    EXPECT_EQ(2, asker.lists.at(0).size());
}

// Unlike a plain question, which answers with the unset id, this one must carry its id through to
// the slot unchanged.
TEST(MsgBoxAnswers, AnIdQuestionAnswersWithItsId) {
    AnswerRecorder asker;
    ModalAnswerer answerer;
    answerer.then([](QWidget* box) { box_button(box, 1)->click(); });
    answerer.run([&] {
        HVMessageBoxQt::ask_id(HVId(5, 6, 7), &asker, &AnswerRecorder::answer_with_id, "Q", "This?",
                               HVMessageBox::ButtonYes, HVMessageBox::ButtonNo, nullptr);
    });
    deliver_answers();
    ASSERT_EQ(1u, asker.ids.size());
    EXPECT_EQ(HVId(5, 6, 7), asker.ids[0]);
}

TEST(MsgBoxAnswers, AThreeButtonQuestionShowsEveryButton) {
    AnswerRecorder asker;
    ModalAnswerer answerer;
    answerer.then([](QWidget* box) {
        // The buttons are checked inside the step because the box exists only while the question
        // is open.
        EXPECT_EQ("Quit", box_button(box, 3)->text());
        // isHidden tells whether the group itself was hidden, whatever the state of the widgets
        // around it.
        EXPECT_TRUE(box->findChild<QWidget*>("button4group")->isHidden());
        box_button(box, 3)->click();
    });
    answerer.run([&] {
        HVMessageBoxQt::ask(&asker, &AnswerRecorder::answer_only, "Q", "Save?", HVMessageBox::ButtonSave,
                            HVMessageBox::ButtonCancel, HVMessageBox::ButtonQuit, nullptr);
    });
    deliver_answers();
    EXPECT_EQ(std::vector<std::string>{"Quit#Shortcut:q"}, asker.log);
}

TEST(MsgBoxAnswers, ShowMessageHasOneOkButtonAndTheBoxIsReleased) {
    QWidget parent;
    // Turns null when the box is destroyed, so the last check can tell a deleted box from one that
    // is merely hidden.
    QPointer<QWidget> shown;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* box) {
        shown = box;
        EXPECT_EQ("Ok", box_button(box, 1)->text());
        for (int i = 2; i <= 4; ++i)
            EXPECT_TRUE(box->findChild<QWidget*>(QString("button%1group").arg(i))->isHidden());
        EXPECT_EQ("Note", box->windowTitle());
        box_button(box, 1)->click();
    });
    answerer.run([&] { HVMessageBoxQt::show_message("Note", "Read this.", &parent); });
    EXPECT_EQ(1u, answerer.titles().size());
    // A deleteLater waits for the event loop, and none runs at this point, so the pending
    // deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "no hidden box stays behind";
}

TEST(MsgBoxAnswers, AParentDeletedWhileTheBoxIsOpenTakesTheBoxAlong) {
    // On the heap because the step below deletes it while the question is still open.
    auto* parent = new QWidget;
    AnswerRecorder asker;
    ModalAnswerer answerer;
    // Deleting the parent deletes the box as its child, in the middle of the box's own modal loop.
    // When control comes back, the asking code must not touch the box again, and no answer may be
    // sent.
    answerer.then([&](QWidget* /*box*/) { delete parent; });
    answerer.run([&] {
        HVMessageBoxQt::ask(&asker, &AnswerRecorder::answer_only, "Q", "Sure?", HVMessageBox::ButtonYes,
                            HVMessageBox::ButtonNo, parent);
    });
    deliver_answers();
    EXPECT_TRUE(asker.log.empty());
}

// The message keeps clear of the box's right edge as of its left.
TEST(MsgBoxAnswers, TheMessageKeepsAMarginFromTheRightEdge) {
    AnswerRecorder asker;
    std::unique_ptr<HVMessageBoxQt> box = box_about(HVIdList(), "Ok", asker);
    box->show();
    // Lets the layout settle, since the positions are read next.
    QCoreApplication::processEvents();
    auto* message = box->findChild<QWidget*>("messageField");
    ASSERT_NE(message, nullptr);
    // The message's geometry is relative to its parent, so it is moved by the parent's position to
    // get the box's coordinates. QRect::right() is the last pixel inside, hence the extra 1: in a
    // box 300 wide, a right() of 289 leaves 300 - 289 - 1 = 10, the least allowed.
    const int right = box->width() - message->geometry().translated(message->parentWidget()->pos()).right() - 1;
    EXPECT_GE(right, 10);
}

// A long message, as the read-only note after "Open Anyway" on a long path,
// wraps inside a box that fits the screen, and every line of it shows: a
// path without a blank, longer than the screen is wide, too.
TEST(MsgBoxAnswers, ALongMessageWrapsInABoxThatFitsTheScreen) {
    // The first text has blanks to break at; the second begins with a long path that has none, so
    // wrapping at words alone would not keep it inside the box.
    const std::string texts[] = {
        "/home/someone/Documents/Harvolt/Prayer Notes/Family and Friends.hvprayer is open in another copy of the "
        "program (process 4242 of harvoltprayer on a-rather-long-host-name.example.org), so it was opened "
        "read-only: changes made here cannot be saved.",
        "/home/someone/Documents/Harvolt/Prayer_Notes/Family_and_Friends/Church_and_Home_Groups/Every_Week/"
        "Kept_Since_Twenty_Twenty/Shared_With_The_Whole_Family/Family_and_Friends.hvprayer is open in another copy.",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        QWidget parent;
        parent.show();
        ModalAnswerer answerer;
        answerer.then([&](QWidget* box) {
            // Sizes are final only after the pending layout and resize events have run.
            QCoreApplication::processEvents();
            const QRect screen = box->screen()->availableGeometry();
            // The frame geometry includes the title bar and borders, so these have to fit on the
            // screen too.
            EXPECT_TRUE(screen.contains(box->frameGeometry()));
            auto* message = box->findChild<QLabel*>("messageField");
            ASSERT_NE(message, nullptr);
            EXPECT_TRUE(message->wordWrap());
            EXPECT_EQ(message->text().toStdString(), text);
            // heightForWidth is the height that the wrapped text needs at the label's present
            // width. A lower label would cut off its last lines.
            EXPECT_GE(message->height(), message->heightForWidth(message->width()));
            EXPECT_TRUE(box->rect().contains(message->geometry().translated(message->parentWidget()->pos())));
            // The question blocks until its box closes, so the step ends by pressing Ok.
            box_button(box, 1)->click();
        });
        answerer.run([&] { HVMessageBoxQt::show_message("Load File", text, &parent); });
    }
}
