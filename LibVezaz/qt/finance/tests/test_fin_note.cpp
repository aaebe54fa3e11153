// The quick finance note: a note cut into words with the amount and date
// guessed, words moved into the fields with the add and up buttons, and the
// four commands filling the shared note transaction for the opener, which
// alone deletes the note.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibVezaz/qt/finance/hvdfinnoteqt.h"
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace fintrans;
using calrecord::press;

namespace {

typedef std::vector<std::string> Texts;

// The opener's side: what the shared note transaction held each time the
// dialog said a transaction was wanted.
class NoteReceiver : public QObject {
    Q_OBJECT
public:
    // Holds copies, because s_transaction is one static object that the next command fills again.
    // An entry taken for the first command must still be readable after the second.
    struct Made {
        int type;
        std::string summary, organisation;
        HVDateSlot time;
        double amount;
        int noteId;
    };
    // One entry for each signal, oldest first, so a size of 1 proves that a command signalled once
    // and an empty vector that it did not signal. Tests that run several commands either clear it
    // between them or count on this order.
    std::vector<Made> made;
public slots:
    // Connected by the text "1note_transaction( )" in the tests, not by a pointer, so a new name
    // or parameter here still compiles and the connection fails only at run time.
    void note_transaction() {
        const HVDTransaction& t = HVDFinNoteQt::s_transaction;
        // The braces fill Made by position, so the values must stay in the order of its fields.
        // The note id does not come from the transaction but from finished_note_id(), which is -1
        // when the note is to be kept.
        made.push_back({t.trans_type(), t.summary(), t.organisation(), t.time(), t.amount(),
                        HVDFinNoteQt::finished_note_id()});
    }
};

// The dialog as the user sees it: the words in the list, the selected one
// and the four fields.
struct Shown {
    // In the order of the rows, top to bottom, so comparing it also checks where a word that was
    // put back lands.
    Texts list;
    // The selected part of list, in the same order; empty when no row is selected.
    Texts selected;
    std::string details, organisation, date, amount;
};

// Every test here adds its notes to the test database and, but for the unknown-note one, goes
// through open_note(), which hands its steps to run() and comes back once the dialog has closed.
// The steps copy what they see into Shown or plain variables, so the expectations after
// open_note() need no dialog. What a command made arrives in receiver, while s_transaction and
// finished_note_id() are static in the dialog's class and carry over from one opening to the next.
class FinNote : public TransTest {
protected:
    typedef std::function<void(HVDFinNoteQt*)> NoteSteps;

    // Takes the id from the last position of the store, so it holds only while add_note() of the
    // store puts a new note at the end. The id is what the dialog is opened with and what
    // finished_note_id() is compared to.
    int add_note(const std::string& text) {
        EXPECT_EQ(world.vezaz().queries_and_notes()->add_note(text), HVErrC_ok);
        return world.vezaz().queries_and_notes()->note_at(world.vezaz().queries_and_notes()->note_count() - 1)->id();
    }
    // Tests compare the result with nullptr to tell a deleted note from one still there.
    HVDBNote* note(int id) { return world.vezaz().queries_and_notes()->find_note(id); }
    // The id must belong to an existing note, since the result of note() is used unchecked. "%C"
    // gives the text the date field is expected to show when the note names no date.
    std::string created(int id) { return note(id)->create_time().format("%C"); }

    // Opens the note as the finance window does and runs the steps in the
    // dialog, which they must close.
    int open_note(int noteId, const NoteSteps& steps) {
        // Returns the status of HVDFinNoteQt::open(). The slot that run() offers is left unused,
        // because the signal has to reach receiver for its values to be recorded.
        return run([&](const HVSlotQt&) {
            return HVDFinNoteQt::open(&world.vezaz(), noteId, HVSlotQt(&receiver, "1note_transaction( )"), &caller);
        }, {[steps](QWidget* modal) {
            // run() hands over a plain QWidget, and the cast gives nullptr when the modal window
            // is something else, such as a message box. The assertion then leaves just this
            // lambda, before the steps touch a wrong window.
            auto* dialog = qobject_cast<HVDFinNoteQt*>(modal);
            ASSERT_NE(dialog, nullptr);
            steps(dialog);
        }});
    }
    // What the dialog shows of the note, read before it is closed.
    Shown shown_for(const std::string& text) {
        Shown seen;
        // An EXPECT and not an ASSERT, since the ASSERT macros return without a value and this
        // method must return a Shown. If opening fails, the caller gets an empty one.
        EXPECT_EQ(open_note(add_note(text), [&](HVDFinNoteQt* dialog) {
                      seen = shown(dialog);
                      press(dialog, "Close");
                  }),
                  HVErrC_ok);
        return seen;
    }

    // Finds the list by its object name, as the other helpers do for the fields and buttons.
    // Renaming a widget in the form therefore breaks these tests at run time and not when they are
    // built.
    static HVTreeWidgetQt* words(QWidget* dialog) { return dialog->findChild<HVTreeWidgetQt*>("wordList"); }
    static std::string text_of(QWidget* dialog, const char* name) { return field(dialog, name)->get_text(); }
    static Shown shown(QWidget* dialog) {
        Shown seen;
        HVTreeWidgetQt* list = words(dialog);
        // The words are top-level rows with their text in column 0.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            seen.list.push_back(list->topLevelItem(i)->text(0).toStdString());
            // The text was pushed just before, so back() is this row's word and selected keeps the
            // order of the list.
            if (list->topLevelItem(i)->isSelected()) seen.selected.push_back(seen.list.back());
        }
        seen.details = text_of(dialog, "detailsField");
        seen.organisation = text_of(dialog, "orgField");
        seen.date = text_of(dialog, "dateField");
        seen.amount = text_of(dialog, "amountField");
        return seen;
    }
    // For the add and up buttons, which the tests know by object name; press() serves the
    // commands, which are known by their tip. It returns void so that ASSERT_NE can leave it.
    static void click(QWidget* dialog, const char* name) {
        auto* pressed = dialog->findChild<QPushButton*>(name);
        ASSERT_NE(pressed, nullptr) << name;
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
    // A click on the word's row in the list; with Ctrl on the selected row it selects nothing.
    static void click_word(QWidget* dialog, const std::string& word, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        HVTreeWidgetQt* list = words(dialog);
        // The whole text has to match, and exactly one row may do so. A note with the same word
        // twice would fail at the assertion below instead of clicking whichever row came first.
        const QList<QTreeWidgetItem*> rows = list->findItems(QString::fromStdString(word), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << word;
        // visualItemRect() answers in the coordinates of the viewport, so the click has to be sent
        // to the viewport and not to the list around it.
        const QPoint point = list->visualItemRect(rows.first()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, point);
    }

    // A member, so it outlives each dialog the test opens. The test framework builds a fresh
    // fixture for each test, so made starts empty.
    NoteReceiver receiver;
};

// ---------------------------------------------------------------- the words

TEST_F(FinNote, CoffeeFourFiftyCornerCafeGuessesTheAmountAndShowsTheNoteTimeAsTheDate) {
    const int id = add_note("Coffee 4.50 Corner Cafe");
    Shown seen;
    ASSERT_EQ(open_note(id, [&](HVDFinNoteQt* dialog) {
                  seen = shown(dialog);
                  press(dialog, "Close");
              }),
              HVErrC_ok);
    // "4.50" is gone from the list: a guessed word moves into its field and is not shown in both
    // places. The other three keep the order of the note.
    EXPECT_EQ(seen.list, (Texts{"Coffee", "Corner", "Cafe"}));
    EXPECT_EQ(seen.selected, Texts{"Coffee"});
    // The field has the word as it was written, with its last zero, and not a number formatted
    // again as 4.5.
    EXPECT_EQ(seen.amount, "4.50");
    EXPECT_EQ(seen.details, "");
    EXPECT_EQ(seen.organisation, "");
    // Without this an empty creation text would match an empty date field, and the next line would
    // prove nothing.
    EXPECT_FALSE(created(id).empty());
    EXPECT_EQ(seen.date, created(id));
}

// One note and what the dialog must show of it. The selection has no column, because it follows
// from list: the first word, or none.
struct ParseCase {
    const char* note;
    Texts list;
    const char* details;
    const char* organisation;
    const char* date;  // nullptr: the note's creation time
    const char* amount;
};

TEST_F(FinNote, KeyedLinesFillTheirFieldsAndOtherLinesAreWords) {
    // The second case shows that a keyed field turns its guess off: with Amount 20 and Time
    // Tomorrow given, "5" and "Monday" stay in the list although each could be guessed. Compare
    // "$<Amount>=" with nothing after it, where the 3 of "Tea 3" is taken and only "Tea" is left.
    const ParseCase cases[] = {
        // Every value keyed: nothing is left to guess.
        {"$<Time>=Tomorrow\n$<Amount>=20\n$<Details>=Lunch with Sam\n$<Organisation>=Cafe", {}, "Lunch with Sam",
         "Cafe", "Tomorrow", "20"},
        {"$<Amount>=20\n$<Time>=Tomorrow\nTea 5 Monday", {"Tea", "5", "Monday"}, "", "", "Tomorrow", "20"},
        // A key not in the list and a line without "=" are ordinary text.
        {"$<Colour>=red\n$<Time>", {"$<Colour>=red", "$<Time>"}, "", "", nullptr, ""},
        {"$<>=x", {"$<>=x"}, "", "", nullptr, ""},
        {"$<Details", {"$<Details"}, "", "", nullptr, ""},
        // An empty value is used up but counts as none: the guesses run.
        {"$<Amount>=\nTea 3", {"Tea"}, "", "", nullptr, "3"},
        {"$<Time>=\nMonday Tea", {"Tea"}, "", "", "Monday", ""},
        // A later line of the same key wins; case counts in keys.
        {"$<Details>=Tea\n$<Details>=Lunch\n$<details>=x", {"$<details>=x"}, "Lunch", "", nullptr, ""},
        // The value is kept as written, spaces and all.
        {"$<Organisation>= Corner Cafe ", {}, "", " Corner Cafe ", nullptr, ""},
        // Lines from a Windows computer.
        {"$<Amount>=20\r\nTea\r\n", {"Tea"}, "", "", nullptr, "20"},
        // Tabs, runs of spaces and empty lines make no words.
        {"Tea\t \n\n  Shop", {"Tea", "Shop"}, "", "", nullptr, ""},
        {"", {}, "", "", nullptr, ""},
    };
    for (const ParseCase& c : cases) {
        // A note of its own for each case, as the expected date may be the creation time of
        // exactly this note.
        const int id = add_note(c.note);
        Shown seen;
        ASSERT_EQ(open_note(id, [&](HVDFinNoteQt* dialog) {
                      seen = shown(dialog);
                      press(dialog, "Close");
                  }),
                  HVErrC_ok);
        // The note's text is added to each message, because the line number is the same for all
        // the cases.
        EXPECT_EQ(seen.list, c.list) << c.note;
        EXPECT_EQ(seen.details, c.details) << c.note;
        EXPECT_EQ(seen.organisation, c.organisation) << c.note;
        // A null date must be tested before the std::string is built from it, which is why the
        // choice is made here and not in the table.
        EXPECT_EQ(seen.date, c.date ? std::string(c.date) : created(id)) << c.note;
        EXPECT_EQ(seen.amount, c.amount) << c.note;
        // front() may not be called on an empty vector, so a case without words is answered first
        // with an empty selection.
        EXPECT_EQ(seen.selected, c.list.empty() ? Texts{} : Texts{c.list.front()}) << c.note;
    }
}

TEST_F(FinNote, TwoCoffeesNineTakesTheFirstNonZeroNumberAsTheAmount) {
    const Shown seen = shown_for("2 coffees 9.00");
    EXPECT_EQ(seen.amount, "2");
    // Asks the parser itself whether "9.00" is a date, so the test holds with either answer. If it
    // is, the word leaves the list for the date field; if not, it stays, since the amount is
    // already taken by the 2.
    const bool nineIsADate = HVDate::parse_expression("9.00").is_valid();
    EXPECT_EQ(seen.list, nineIsADate ? Texts{"coffees"} : (Texts{"coffees", "9.00"}));
    if (nineIsADate) {
        EXPECT_EQ(seen.date, "9.00");
    }
    // "0" and "0.00" are both passed over as zero, and the 7 behind them becomes the amount.
    const Shown zero = shown_for("0 Tea 0.00 7");
    EXPECT_EQ(zero.amount, "7");
}

TEST_F(FinNote, EveryWordThatIsADateJoinsTheDateInOrder) {
    const Shown seen = shown_for("Lunch Monday Tomorrow Sam");
    // Two date words are joined with one space in the order of the note, and neither stays in the
    // list.
    EXPECT_EQ(seen.date, "Monday Tomorrow");
    EXPECT_EQ(seen.list, (Texts{"Lunch", "Sam"}));
}

// ---------------------------------------------------------------- add and up

TEST_F(FinNote, AddWithNothingSelectedAssignsNothingAndSelectsTheFirstWordAgain) {
    const int id = add_note("Coffee 4.50 Corner Cafe");
    Shown before, deselected, after;
    ASSERT_EQ(open_note(id, [&](HVDFinNoteQt* dialog) {
                  before = shown(dialog);
                  // The dialog opens with "Coffee" selected, so a click with Ctrl takes that
                  // selection away and leaves none.
                  click_word(dialog, "Coffee", Qt::ControlModifier);
                  deselected = shown(dialog);
                  click(dialog, "detailsAddButton");
                  after = shown(dialog);
                  press(dialog, "Close");
              }),
              HVErrC_ok);
    // Proves that the click did clear the selection. Otherwise Add would have had a word to move
    // and the test would be about something else.
    EXPECT_TRUE(deselected.selected.empty());
    EXPECT_EQ(after.list, before.list);
    EXPECT_EQ(after.selected, Texts{"Coffee"});
    EXPECT_EQ(after.details, "");
}

// The dialog draws itself again a moment after it opens and when it is
// refreshed: the word the user selected stays selected, and Add gives it.
TEST_F(FinNote, ARedrawKeepsTheSelectedWordForAdd) {
    const int id = add_note("Coffee 4.50 Corner Cafe");
    Shown redrawn, added;
    ASSERT_EQ(open_note(id, [&](HVDFinNoteQt* dialog) {
                  // Picks the last word on purpose: a redraw that fell back to the first word
                  // would show "Coffee" here.
                  click_word(dialog, "Cafe");
                  EXPECT_EQ(dialog->update_display_all(true), HVErrC_ok);
                  redrawn = shown(dialog);
                  click(dialog, "detailsAddButton");
                  added = shown(dialog);
                  press(dialog, "Close");
              }),
              HVErrC_ok);
    EXPECT_EQ(redrawn.selected, Texts{"Cafe"});
    EXPECT_EQ(added.details, "Cafe");
    EXPECT_EQ(added.list, (Texts{"Coffee", "Corner"}));
    // The selected word has left the list, so the selection returns to the first of those that
    // remain.
    EXPECT_EQ(added.selected, Texts{"Coffee"});
}

TEST_F(FinNote, TwoWordsJoinWithASpaceAndTheUpButtonPutsThemBack) {
    const int id = add_note("Coffee 4.50 Corner Cafe");
    Shown one, two, chosen, back, amountBack;
    ASSERT_EQ(open_note(id, [&](HVDFinNoteQt* dialog) {
                  // "Coffee" is selected from the start and goes first. "Cafe" is then chosen by a
                  // click, and "Corner", the last one left, is selected without a click when the
                  // organisation's button is pressed.
                  click(dialog, "detailsAddButton");
                  one = shown(dialog);
                  click_word(dialog, "Cafe");
                  click(dialog, "detailsAddButton");
                  two = shown(dialog);
                  click(dialog, "orgAddButton");
                  chosen = shown(dialog);
                  // The typed text differs from the words that were added. Up is expected to put
                  // back the words it was given, "Coffee" and "Cafe", so "typed" must not appear
                  // in the list.
                  type_into(field(dialog, "detailsField"), "Coffee Cafe typed");
                  click(dialog, "detailsUpButton");
                  back = shown(dialog);
                  click(dialog, "amountUpButton");
                  amountBack = shown(dialog);
                  press(dialog, "Close");
              }),
              HVErrC_ok);
    EXPECT_EQ(one.details, "Coffee");
    EXPECT_EQ(one.list, (Texts{"Corner", "Cafe"}));
    EXPECT_EQ(one.selected, Texts{"Corner"});
    EXPECT_EQ(two.details, "Coffee Cafe");
    EXPECT_EQ(two.list, Texts{"Corner"});
    EXPECT_EQ(chosen.organisation, "Corner");
    EXPECT_TRUE(chosen.list.empty());
    EXPECT_EQ(back.details, "");
    EXPECT_EQ(back.organisation, "Corner");
    EXPECT_EQ(back.list, (Texts{"Coffee", "Cafe"}));
    EXPECT_EQ(back.selected, Texts{"Coffee"});
    // A guessed amount can be put back as well, and it returns to its place in the note, after
    // "Coffee" and before "Cafe", not to the end. "Corner" is missing because the organisation
    // still holds it.
    EXPECT_EQ(amountBack.list, (Texts{"Coffee", "4.50", "Cafe"}));
    EXPECT_EQ(amountBack.amount, "");
}

TEST_F(FinNote, AddWithAnEmptyListAssignsNothing) {
    Shown after;
    // The only line is keyed, so no word is left to select when the button is pressed.
    ASSERT_EQ(open_note(add_note("$<Details>=Lunch"), [&](HVDFinNoteQt* dialog) {
                  click(dialog, "orgAddButton");
                  after = shown(dialog);
                  press(dialog, "Close");
              }),
              HVErrC_ok);
    EXPECT_TRUE(after.list.empty());
    EXPECT_EQ(after.details, "Lunch");
    EXPECT_EQ(after.organisation, "");
}

TEST_F(FinNote, AddAndUpFromAnyOtherSenderDoNothing) {
    Shown before, after;
    ASSERT_EQ(open_note(add_note("Coffee 4.50 Corner Cafe"), [&](HVDFinNoteQt* dialog) {
                  before = shown(dialog);
                  // Calls the slots by name, with no button as the sender. They tell the field
                  // from the sender, so without a known one they must leave the list and all four
                  // fields alone.
                  QMetaObject::invokeMethod(dialog, "add_pressed");
                  QMetaObject::invokeMethod(dialog, "remove_pressed");
                  after = shown(dialog);
                  press(dialog, "Close");
              }),
              HVErrC_ok);
    EXPECT_EQ(after.list, before.list);
    EXPECT_EQ(after.details, "");
    // Still the guessed amount: had remove_pressed picked a field anyway, "4.50" could have gone
    // back to the list.
    EXPECT_EQ(after.amount, "4.50");
}

// ---------------------------------------------------------------- the commands

// A command by what the user presses (its button's tip or its key) and the type it makes.
struct Command {
    // Text that press() looks up for a button, or the letter typed at the list in the test of the
    // keys.
    const char* pressed;
    // A letter such as 'I', held as an int to compare with trans_type().
    int type;
};

TEST_F(FinNote, EachCommandFillsTheNoteTransactionClosesAndSignalsOnce) {
    const Command commands[] = {{"Add an income transaction.", 'I'},
                                {"Add an expense transaction.", 'E'},
                                {"Add an account to account transfer.", 'A'},
                                {"Add a budget to budget transfer.", 'B'}};
    for (const Command& command : commands) {
        // Each turn expects exactly one entry, so those of the turn before must go first.
        receiver.made.clear();
        // What an earlier command left is cleared away.
        HVDFinNoteQt::s_transaction.set_from_account(77);
        // Checked below by the empty text, as account 77 is by the -1: a command that only wrote
        // its own fields would leave both standing.
        HVDFinNoteQt::s_transaction.set_text("left over");
        const int id = add_note("Coffee 4.50 Corner Cafe");
        ASSERT_EQ(open_note(id, [&](HVDFinNoteQt* dialog) {
                      // After each click the first remaining word is selected, so the three clicks
                      // give "Coffee" to the details and then "Corner" and "Cafe" to the
                      // organisation.
                      click(dialog, "detailsAddButton");
                      click(dialog, "orgAddButton");
                      click(dialog, "orgAddButton");
                      type_into(field(dialog, "dateField"), "Yesterday");
                      press(dialog, command.pressed);
                  }),
                  HVErrC_ok);
        ASSERT_EQ(receiver.made.size(), 1u) << command.pressed;
        const NoteReceiver::Made& made = receiver.made.front();
        EXPECT_EQ(made.type, command.type);
        EXPECT_EQ(made.summary, "Coffee");
        EXPECT_EQ(made.organisation, "Corner Cafe");
        // Built with the same parser and the same conversion as the expected value, so the test
        // does not depend on the day it runs.
        EXPECT_EQ(made.time, HVDateSlot::from_date(HVDate::parse_expression("Yesterday")));
        EXPECT_DOUBLE_EQ(made.amount, 4.5);
        EXPECT_EQ(made.noteId, id);
        const HVDTransaction& t = HVDFinNoteQt::s_transaction;
        EXPECT_EQ(t.from_account(), -1);
        EXPECT_EQ(t.text(), "");
        EXPECT_TRUE(t.is_paid());
        // The dialog deletes nothing: the opener does, after the transaction's Ok.
        ASSERT_NE(note(id), nullptr);
        EXPECT_EQ(note(id)->text(), "Coffee 4.50 Corner Cafe");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(FinNote, RetainNoteRecordsNoNoteToDelete) {
    // This first run leaves a real id in the static finished_note_id(), so the -1 after the second
    // run shows that ticking the box resets it and that it was not simply never set.
    const int first = add_note("Tea 3");
    ASSERT_EQ(open_note(first, [&](HVDFinNoteQt* dialog) { press(dialog, "Add an expense transaction."); }),
              HVErrC_ok);
    EXPECT_EQ(HVDFinNoteQt::finished_note_id(), first);
    const int kept = add_note("Cake 5");
    bool unticked = false;
    ASSERT_EQ(open_note(kept, [&](HVDFinNoteQt* dialog) {
                  auto* retain = dialog->findChild<QCheckBox*>("retainCheck");
                  // Read before the click, since the test also needs the box to start without a
                  // tick.
                  unticked = !retain->isChecked();
                  // Clicks near the left edge, on the box itself. A check box reacts only over its
                  // box and label, and the middle of a wide one can lie beside both.
                  QTest::mouseClick(retain, Qt::LeftButton, Qt::NoModifier, QPoint(8, retain->height() / 2));
                  press(dialog, "Add an expense transaction.");
              }),
              HVErrC_ok);
    EXPECT_TRUE(unticked);
    ASSERT_EQ(receiver.made.size(), 2u);
    EXPECT_EQ(receiver.made.back().noteId, -1);
    EXPECT_EQ(HVDFinNoteQt::finished_note_id(), -1);
    // Neither choice deletes anything in the dialog; they differ only in the id that is recorded
    // for the opener.
    EXPECT_NE(note(first), nullptr);
    EXPECT_NE(note(kept), nullptr);
}

TEST_F(FinNote, EmptyFieldsLeaveTimeAndAmountUnsetAndTextsThatDoNotParseGiveNothing) {
    // An untouched transaction gives the value that an unset time must have, so no default is
    // written into the test.
    const HVDTransaction fresh;
    ASSERT_EQ(open_note(add_note("Coffee 4.50"), [&](HVDFinNoteQt* dialog) {
                  // Up takes the creation time out of the date field, and on the next line the
                  // guess out of the amount, so both are empty when the command runs. "Coffee" was
                  // never added, hence the empty summary.
                  click(dialog, "dateUpButton");
                  click(dialog, "amountUpButton");
                  press(dialog, "Add an income transaction.");
              }),
              HVErrC_ok);
    ASSERT_EQ(receiver.made.size(), 1u);
    EXPECT_EQ(receiver.made[0].time, fresh.time());
    EXPECT_EQ(receiver.made[0].amount, 0);
    EXPECT_EQ(receiver.made[0].summary, "");
    ASSERT_EQ(open_note(add_note("Coffee"), [&](HVDFinNoteQt* dialog) {
                  type_into(field(dialog, "dateField"), "no such day");
                  type_into(field(dialog, "amountField"), "lots");
                  press(dialog, "Add an income transaction.");
              }),
              HVErrC_ok);
    ASSERT_EQ(receiver.made.size(), 2u);
    // Unlike an empty field, text that does not parse does set the time, to a slot made from the
    // invalid date. That is why the start is checked to be invalid instead of comparing with a
    // fresh transaction.
    EXPECT_EQ(receiver.made[1].time, HVDateSlot::from_date(HVDate::parse_expression("no such day")));
    EXPECT_FALSE(receiver.made[1].time.m_start.is_valid());
    EXPECT_EQ(receiver.made[1].amount, 0);
}

TEST_F(FinNote, TheCommandsHaveTheirLetterKeys) {
    const Command keys[] = {{"I", 'I'}, {"E", 'E'}, {"A", 'A'}, {"B", 'B'}};
    for (const Command& key : keys) {
        receiver.made.clear();
        ASSERT_EQ(open_note(add_note("Tea 3"), [&](HVDFinNoteQt* dialog) {
                      // Keyboard shortcuts need an active window, and a test run does not make the
                      // dialog active by itself.
                      QApplication::setActiveWindow(dialog);
                      words(dialog)->setFocus();
                      // The letter is typed at the list, which as an item view would otherwise
                      // search its rows for it. The command has to win over that.
                      QTest::keyClicks(words(dialog), key.pressed);
                  }),
                  HVErrC_ok);
        ASSERT_EQ(receiver.made.size(), 1u) << key.pressed;
        EXPECT_EQ(receiver.made[0].type, key.type);
    }
}

TEST_F(FinNote, CloseAndEscapeLeaveTheNoteAndSignalNothing) {
    const int id = add_note("Coffee 4.50");
    // The same note is opened twice, so the second opening also shows that Close left it usable.
    ASSERT_EQ(open_note(id, [&](HVDFinNoteQt* dialog) { press(dialog, "Close"); }), HVErrC_ok);
    ASSERT_EQ(open_note(id, [&](HVDFinNoteQt* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }), HVErrC_ok);
    EXPECT_TRUE(receiver.made.empty());
    ASSERT_NE(note(id), nullptr);
    EXPECT_EQ(note(id)->text(), "Coffee 4.50");
}

TEST_F(FinNote, AnUnknownNoteOpensNothing) {
    // The error object is shared by the whole program, so older details are removed to make sure
    // that the message read below comes from this call.
    HVError::instance()->clear_details();
    // No steps are given, because no dialog may appear: open() has to fail before it shows one.
    const int status = run([&](const HVSlotQt&) {
        return HVDFinNoteQt::open(&world.vezaz(), 987654, HVSlotQt(&receiver, "1note_transaction( )"), &caller);
    }, {});
    EXPECT_EQ(status_severity(status), 2);
    ASSERT_TRUE(HVError::instance()->has_detail());
    EXPECT_EQ(HVError::instance()->current_detail()->message(0), "Assertion Failed: note != nullptr");
    // Cleared again so that the expected failure is not left behind in the shared object.
    HVError::instance()->clear_details();
    EXPECT_TRUE(receiver.made.empty());
}

// ---------------------------------------------------------------- the form

TEST_F(FinNote, TheFormNamesItsFieldsAndCommands) {
    std::string title, header, dump, retainText;
    Texts labels, tips, tabbed;
    // Starts with the opposite of the expected value, so a step that was never reached cannot pass
    // for an unticked box.
    bool retained = true;
    ASSERT_EQ(open_note(add_note("Tea"), [&](HVDFinNoteQt* dialog) {
                  title = dialog->windowTitle().toStdString();
                  header = words(dialog)->headerItem()->text(0).toStdString();
                  for (const char* name : {"detailsLabel", "orgLabel", "dateLabel", "amountLabel"})
                      labels.push_back(dialog->findChild<QLabel*>(name)->text().toStdString());
                  // A button that is not found is left out, and the count of five below notices
                  // it. Of each tip only the first line is kept.
                  for (const char* tip : {"Close", "Add a budget to budget transfer.",
                                          "Add an account to account transfer.", "Add an expense transaction.",
                                          "Add an income transaction."})
                      if (QPushButton* found = button(dialog, tip))
                          tips.push_back(found->toolTip().split('\n').first().toStdString());
                  retained = dialog->findChild<QCheckBox*>("retainCheck")->isChecked();
                  retainText = dialog->findChild<QCheckBox*>("retainCheck")->text().toStdString();
                  QApplication::setActiveWindow(dialog);
                  words(dialog)->setFocus();
                  // Thirteen steps for the four fields, four add buttons, four up buttons and the
                  // check box. Each Tab goes to the widget that has the focus at that moment, so
                  // the list of names is the true path of the keyboard.
                  for (int i = 0; i < 13; ++i) {
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                      tabbed.push_back(QApplication::focusWidget()->objectName().toStdString());
                  }
                  std::ostringstream out;
                  dialog->dump(out, 0);
                  dump = out.str();
                  press(dialog, "Close");
              }),
              HVErrC_ok);
    EXPECT_EQ(title, "Finance Note");
    EXPECT_EQ(header, "Add to the transaction details...");
    EXPECT_EQ(labels, (Texts{"Details", "Organisation", "Date", "Amount"}));
    EXPECT_EQ(tips.front(), "Close this window");
    EXPECT_EQ(tips.size(), 5u);
    EXPECT_FALSE(retained);
    EXPECT_EQ(retainText, "Retain note");
    EXPECT_EQ(tabbed, (Texts{"detailsField", "orgField", "dateField", "amountField", "detailsAddButton",
                             "orgAddButton", "dateAddButton", "amountAddButton", "detailsUpButton", "orgUpButton",
                             "dateUpButton", "amountUpButton", "retainCheck"}));
    // rfind() with position 0 can only match at the start, so this asks whether the dump begins
    // with the heading.
    EXPECT_EQ(dump.rfind("FinanceNoteQt", 0), 0u) << dump;
    EXPECT_NE(dump.find("Base Class"), std::string::npos);
}

}  // namespace

#include "test_fin_note.moc"
