// The bulk change dialog: the common values it shows, the changes it offers,
// the lock warning, the question, and what a confirmed change reaches.
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibVezaz/qt/finance/hvdfinbulkeditqt.h"
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QPointer>

#include <string>
#include <vector>

using namespace fintrans;

namespace {

// A list of two or more strings needs its own parentheses inside EXPECT_EQ, because the
// preprocessor splits macro arguments at commas within braces.
typedef std::vector<std::string> Texts;

// The count is part of the text, so this fits only a test whose five transactions all take the
// change.
const char kRentQuestion[] = "Are you sure you want to change description to \"Rent\" for 5 transactions?";

// Each test adds transactions, hands their ids to open(), and works the dialog from the steps
// while it is up. The answers given to open() deal with the windows that follow and note what they
// said in questions and buttons, which the test compares once open() has returned. What the dialog
// reported through its callback is then in result.
class BulkEdit : public TransTest {
protected:
    // Members are initialised in the order of their declaration, so the accounts are added as
    // Bank, Card and the budgets as Food, Rent. The initialiser list keeps the same order.
    BulkEdit() : bank(add_account("Bank")), card(add_account("Card")), food(add_budget("Food")), rent(add_budget("Rent")) {}

    // n expenses from Bank and Food with the details; their ids.
    HVIdList expenses(int n, const std::string& details = "Rent", double amount = 12.5) {
        HVIdList ids;
        // The ids come in the order of creation, so index i in t() is the transaction added in
        // pass i.
        for (int i = 0; i < n; ++i) ids.append(add_transaction('E', bank, food, amount, details)->make_id(-1));
        return ids;
    }
    // Looks the transaction up afresh on each call, by the first part of its id. The id must
    // belong to an existing transaction, since the tests use the returned pointer directly.
    HVDTransaction* t(const HVIdList& ids, int index) { return finance().find_transaction(ids.at(index).m_id); }

    // Opens the dialog on the ids; the steps get it, the further answers the
    // windows it opens.
    int open(const HVIdList& ids, const std::function<void(HVDFinBulkEditQt*)>& steps,
             std::vector<Answer> more = {}) {
        // The steps are copied into the answer. If the window is of another class, ASSERT_NE
        // leaves just this lambda, so the steps are not run on a null dialog.
        std::vector<Answer> answers{[steps](QWidget* modal) {
            auto* dialog = qobject_cast<HVDFinBulkEditQt*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            steps(dialog);
        }};
        // The dialog's own answer comes first and the others follow in the order their windows
        // appear: with {answer(2), answer(1)} the first question gets Cancel and the second Ok.
        answers.insert(answers.end(), more.begin(), more.end());
        // Gives back the return value of the static open(), which tells whether opening worked.
        // Whether the user ended with Ok or Cancel is a separate matter and arrives in result.
        return run([&](const HVSlotQt& callback) { return HVDFinBulkEditQt::open(&world.vezaz(), ids, callback, &caller); },
                   answers);
    }

    static HVComboBoxQt* chooser(QWidget* dialog, const char* name) { return dialog->findChild<HVComboBoxQt*>(name); }
    // Drops the ids from the (text, id) pairs and keeps the order of the box, so a test checks
    // both which changes are offered and their sequence.
    static Texts offered(QWidget* dialog) {
        Texts texts;
        for (const auto& item : items_of(chooser(dialog, "changeCombo"))) texts.push_back(item.first);
        return texts;
    }
    static void choose(QWidget* dialog, const std::string& change) {
        HVComboBoxQt* box = chooser(dialog, "changeCombo");
        const int index = box->findText(QString::fromStdString(change));
        // findText gives -1 for a missing item, and setCurrentIndex(-1) would merely clear the
        // selection, so the helper stops here. ASSERT_GE needs a void function and leaves only
        // this helper; the caller's steps go on.
        ASSERT_GE(index, 0) << change;
        box->setCurrentIndex(index);
    }
    static void choose_target(QWidget* dialog, const std::string& name) {
        HVComboBoxQt* box = chooser(dialog, "toCombo");
        const int index = box->findText(QString::fromStdString(name));
        ASSERT_GE(index, 0) << name;
        box->setCurrentIndex(index);
    }
    // isVisibleTo asks whether the widget would be visible if the dialog were, so the answer does
    // not depend on the dialog itself being on screen. A name that finds no widget counts as not
    // shown.
    static bool shown(QWidget* dialog, const char* name) {
        QWidget* widget = dialog->findChild<QWidget*>(name);
        return widget != nullptr && widget->isVisibleTo(dialog);
    }
    // A hidden warning reads as the empty string, so one comparison with "" checks that there is
    // none.
    static std::string warning(QWidget* dialog) {
        return shown(dialog, "warningText") ? dialog->findChild<HVLabelQt*>("warningText")->text().toStdString()
                                            : std::string();
    }
    // Chooses the change, types the value and presses Ok.
    static void ask(QWidget* dialog, const std::string& change, const std::string& value) {
        // The change has to be chosen before typing, because the choice decides whether toField or
        // toCombo is shown.
        choose(dialog, change);
        // With an empty value toField is left as it stands, not cleared.
        if (!value.empty()) type_into(field(dialog, "toField"), value);
        calrecord::press(dialog, "Ok");
        // Ok may bring up a question or a message. Delivering the answers here lets the caller
        // check the outcome, such as is_closing(), straight after ask().
        hvguitest::deliver_answers();
    }
    // Notes the question's text and presses its button (1 Ok, 2 Cancel).
    Answer answer(int buttonNumber) {
        // The lambda writes into the fixture through this, so the texts are still there after the
        // box is gone. They are read before the click, which ends the box.
        return [this, buttonNumber](QWidget* box) {
            questions.push_back(box->findChild<QLabel*>("messageField")->text().toStdString());
            // buttons holds the labels of the latest box only, while questions grows with each box
            // answered.
            buttons.clear();
            for (int i = 1; i <= 2; ++i) buttons.push_back(hvguitest::box_button(box, i)->text().toStdString());
            QTest::mouseClick(hvguitest::box_button(box, buttonNumber), Qt::LeftButton);
        };
    }
    static void cancel_dialog(QWidget* dialog) {
        // A dialog that is already closing is left alone, so a test can call this without knowing
        // whether an earlier step closed it.
        if (!qobject_cast<HVDialogQt*>(dialog)->is_closing()) calrecord::press(dialog, "Cancel");
    }

    // These are ids, not pointers, and can be compared directly with from_account() and
    // to_account(). Their order here is the order in which the constructor creates them.
    int bank, card, food, rent;
    Texts questions;
    Texts buttons;
};

TEST_F(BulkEdit, TheFromFieldShowsACommonDescriptionOnly) {
    struct Case {
        Texts details;
        bool fromShown;
    };
    // Five times "Rent" gives a common value to show. In the second case one "Power" among three
    // is enough to hide both the field and its label.
    const Case cases[] = {{{"Rent", "Rent", "Rent", "Rent", "Rent"}, true}, {{"Rent", "Rent", "Power"}, false}};
    for (const Case& c : cases) {
        HVIdList ids;
        for (const std::string& details : c.details) ids.append(add_transaction('E', bank, food, 5, details)->make_id(-1));
        open(ids, [&](HVDFinBulkEditQt* dialog) {
            // Until a change is chosen the box stands on its first item, with id 0, and neither
            // label is shown.
            EXPECT_EQ(items_of(chooser(dialog, "changeCombo")).front(), (std::pair<std::string, int>("<Please Select>", 0)));
            EXPECT_FALSE(shown(dialog, "fromLabel"));
            EXPECT_FALSE(shown(dialog, "toLabel"));
            choose(dialog, "Description");
            EXPECT_EQ(shown(dialog, "fromField"), c.fromShown) << c.details.size();
            EXPECT_EQ(shown(dialog, "fromLabel"), c.fromShown);
            if (c.fromShown) {
                EXPECT_EQ(field(dialog, "fromField")->get_text(), "Rent");
                EXPECT_TRUE(field(dialog, "fromField")->isReadOnly());
            }
            EXPECT_TRUE(shown(dialog, "toField"));
            EXPECT_FALSE(shown(dialog, "fromCombo"));
            EXPECT_FALSE(shown(dialog, "toCombo"));
            EXPECT_EQ(warning(dialog), "");
            cancel_dialog(dialog);
        });
        // Cancel reaches the caller as a result of its own, distinct from the HVErrC_ok of a
        // confirmed change.
        EXPECT_EQ(result, HVErrC_okCancel);
    }
}

TEST_F(BulkEdit, AllClearedOffersNoDateOrAmountAndChangesEveryDescription) {
    const HVIdList ids = expenses(3, "Power");
    // The first is locked and the other two cleared, all on the Bank side, so none of the three is
    // open on both sides.
    for (int i = 0; i < 3; ++i) t(ids, i)->set_state(bank, i == 0 ? HVDTransaction::Locked : HVDTransaction::Cleared, true);
    open(ids,
         [&](HVDFinBulkEditQt* dialog) {
             // Food is still open on every one.
             EXPECT_EQ(offered(dialog), (Texts{"<Please Select>", "Description", "Organisation", "Budget", "From Budget"}));
             // Organisation brings no warning although no transaction is fully open: a cleared or
             // locked side does not hold back the descriptive changes.
             choose(dialog, "Organisation");
             EXPECT_EQ(warning(dialog), "");
             ask(dialog, "Description", "Rent");
         },
         {answer(1)});
    // The question counts all three, the locked one included, and the loop below finds the new
    // text on each.
    EXPECT_EQ(questions, Texts{"Are you sure you want to change description to \"Rent\" for 3 transactions?"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t(ids, i)->summary(), "Rent");
    EXPECT_EQ(result, HVErrC_ok);
}

TEST_F(BulkEdit, ADateReachesOnlyTheUnlockedOnes) {
    keep_in_file();
    const HVIdList ids = expenses(5);
    // Locking the Food side is enough to keep the date fixed, though the Bank side stays open. Two
    // of the five are locked, which leaves the 3 in the warning and in the question.
    for (int i : {1, 3}) t(ids, i)->set_state(food, HVDTransaction::Locked, true);
    // Taken from transaction 1 but compared with 3 as well, which works because expenses() creates
    // them all with the same time.
    const HVDateSlot before = t(ids, 1)->time();
    open(ids,
         [&](HVDFinBulkEditQt* dialog) {
             choose(dialog, "Date");
             EXPECT_EQ(warning(dialog), "Only 3 out of 5 will be change (the rest are locked).");
             EXPECT_TRUE(shown(dialog, "warningIcon"));
             // The five share one date, so the field shows it. The first transaction stands for
             // all of them here.
             EXPECT_EQ(field(dialog, "fromField")->get_text(), t(ids, 0)->when().format("%C"));
             ask(dialog, "Date", "12-Jun-2026 4:00PM");
         },
         {answer(1)});
    // The expected date goes through the parser and is then formatted, because the question shows
    // the date in the "%D %T" form and not as it was typed.
    const HVDate june = HVDate::parse_expression("12-Jun-2026 4:00PM");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Are you sure you want to change date to \"" + june.format("%D %T") + "\" for 3 transactions?");
    for (int i : {0, 2, 4}) EXPECT_EQ(t(ids, i)->time(), HVDateSlot::from_date(june)) << i;
    for (int i : {1, 3}) EXPECT_EQ(t(ids, i)->time(), before) << i;
    EXPECT_EQ(world.vezaz().undo_label(), "Bulk Change");
}

TEST_F(BulkEdit, ToAccountReachesTheIncomesOnly) {
    HVIdList ids;
    // An income has a to account and an expense has none, so three of the five can take this
    // change.
    for (int i = 0; i < 3; ++i) ids.append(add_transaction('I', bank, food, 40, "Pay")->make_id(-1));
    for (int i = 0; i < 2; ++i) ids.append(add_transaction('E', bank, food, 8, "Lunch")->make_id(-1));
    open(ids,
         [&](HVDFinBulkEditQt* dialog) {
             choose(dialog, "To Account");
             EXPECT_FALSE(shown(dialog, "fromLabel"));
             EXPECT_TRUE(shown(dialog, "toCombo"));
             EXPECT_FALSE(shown(dialog, "toField"));
             // The two expenses are counted under the same wording as locked ones, although
             // nothing here is locked: 5 - 2 = 3.
             EXPECT_EQ(warning(dialog), "Only 3 out of 5 will be change (the rest are locked).");
             // The first transaction's own account comes chosen.
             EXPECT_EQ(chooser(dialog, "toCombo")->current_text(), "Bank");
             choose_target(dialog, "Card");
             calrecord::press(dialog, "Ok");
             hvguitest::deliver_answers();
         },
         {answer(1)});
    EXPECT_EQ(questions, Texts{"Are you sure you want to change To Account to \"Card\" for 3 transactions?"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t(ids, i)->to_account(), card);
    // The expenses keep -1 as their to account, and their Bank on the from side is not touched in
    // its place.
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(t(ids, i)->to_account(), -1);
        EXPECT_EQ(t(ids, i)->from_account(), bank);
    }
}

TEST_F(BulkEdit, AccountChangesTheOldAccountOnEitherSideUnlessCleared) {
    const int savings = add_account("Savings");
    // Bank is on the from side of the first transfer and on the to side of the second, so the
    // change has to look at both sides. The third uses Bank too, but is cleared there.
    HVDTransaction* out = add_transaction('A', bank, savings, 100, "Save");
    HVDTransaction* in = add_transaction('A', savings, bank, 30, "Back");
    HVDTransaction* cleared = add_transaction('E', bank, food, 9, "Cleared");
    cleared->set_state(bank, HVDTransaction::Cleared, true);
    HVIdList ids;
    for (HVDTransaction* each : {out, in, cleared}) ids.append(each->make_id(-1));
    open(ids,
         [&](HVDFinBulkEditQt* dialog) {
             choose(dialog, "Account");
             EXPECT_TRUE(shown(dialog, "fromCombo"));
             // In the order met, the to side first.
             EXPECT_EQ(items_of(chooser(dialog, "fromCombo")), (Items{{"Savings", savings}, {"Bank", bank}}));
             EXPECT_EQ(warning(dialog), "");
             chooser(dialog, "fromCombo")->select_id(HVId(bank, -1, -1));
             choose_target(dialog, "Card");
             calrecord::press(dialog, "Ok");
             hvguitest::deliver_answers();
         },
         {answer(1)});
    // Three transactions use Bank and the cleared one is left out, which gives 2.
    EXPECT_EQ(questions,
              Texts{"Are you sure you want to change account from \"Bank\" to \"Card\" for 2 transactions?"});
    // Only the side that held Bank moves: Bank to Savings becomes Card to Savings, and Savings to
    // Bank becomes Savings to Card.
    EXPECT_EQ(out->from_account(), card);
    EXPECT_EQ(out->to_account(), savings);
    EXPECT_EQ(in->to_account(), card);
    EXPECT_EQ(in->from_account(), savings);
    EXPECT_EQ(cleared->from_account(), bank);
}

// The dialog is drawn again while it is open (its first redraw comes a moment
// after it opens, others after a change elsewhere): what the user chose stays,
// and Ok in the question makes the change it asked about.
TEST_F(BulkEdit, ARedrawKeepsTheChosenAccountsForTheQuestionAndItsAnswer) {
    const int savings = add_account("Savings");
    // The first pass redraws before Ok is pressed, the second while the question is on screen.
    // Each pass adds its own transfers, because those of the pass before have already moved to
    // Card.
    for (const bool whileAsked : {false, true}) {
        HVDTransaction* out = add_transaction('A', bank, savings, 100, "Save");
        HVDTransaction* in = add_transaction('A', savings, bank, 30, "Back");
        HVIdList ids;
        for (HVDTransaction* each : {out, in}) ids.append(each->make_id(-1));
        // The steps store the dialog here so that the later answer can reach it while the question
        // is up. A QPointer turns null if the dialog is deleted.
        QPointer<HVDFinBulkEditQt> opened;
        const Answer okAfterARedraw = [&](QWidget* box) {
            // The redraw comes before the click, so the change is carried out from a dialog that
            // was redrawn after it asked.
            if (whileAsked) opened->update_display_all(true);
            answer(1)(box);
        };
        // questions grows with each box, so without this the second pass would compare two texts
        // with one.
        questions.clear();
        open(ids,
             [&](HVDFinBulkEditQt* dialog) {
                 opened = dialog;
                 choose(dialog, "Account");
                 chooser(dialog, "fromCombo")->select_id(HVId(bank, -1, -1));
                 choose_target(dialog, "Card");
                 if (!whileAsked) dialog->update_display_all(true);
                 EXPECT_EQ(chooser(dialog, "fromCombo")->current_text(), "Bank") << whileAsked;
                 EXPECT_EQ(chooser(dialog, "toCombo")->current_text(), "Card") << whileAsked;
                 calrecord::press(dialog, "Ok");
                 hvguitest::deliver_answers();
             },
             {okAfterARedraw});
        EXPECT_EQ(questions,
                  Texts{"Are you sure you want to change account from \"Bank\" to \"Card\" for 2 transactions?"})
            << whileAsked;
        EXPECT_EQ(out->from_account(), card) << whileAsked;
        EXPECT_EQ(out->to_account(), savings) << whileAsked;
        EXPECT_EQ(in->to_account(), card) << whileAsked;
        EXPECT_EQ(in->from_account(), savings) << whileAsked;
        EXPECT_EQ(result, HVErrC_ok) << whileAsked;
    }
}

TEST_F(BulkEdit, TheFromFieldShowsACommonAmountAboveZeroOnly) {
    struct Case {
        double first, second;
        std::string shown;
    };
    // Equal amounts alone are not enough: 12.5 twice shows "$12.50", while 0 twice and -4 twice
    // show nothing. 3 and 4 differ, so they have no common amount.
    const Case cases[] = {{12.5, 12.5, "$12.50"}, {0, 0, ""}, {-4, -4, ""}, {3, 4, ""}};
    for (const Case& c : cases) {
        HVIdList ids;
        ids.append(add_transaction('E', bank, food, c.first)->make_id(-1));
        ids.append(add_transaction('E', bank, food, c.second)->make_id(-1));
        open(ids, [&](HVDFinBulkEditQt* dialog) {
            choose(dialog, "Amount");
            // A hidden field counts as the empty string, which lets one comparison cover both the
            // shown and the hidden cases.
            EXPECT_EQ(shown(dialog, "fromField") ? field(dialog, "fromField")->get_text() : std::string(), c.shown)
                << c.first;
            cancel_dialog(dialog);
        });
    }
}

TEST_F(BulkEdit, OnlyOkInTheQuestionChanges) {
    const HVIdList ids = expenses(5, "Power");
    open(ids,
         [&](HVDFinBulkEditQt* dialog) {
             ask(dialog, "Description", "Rent");
             // Cancel in the question goes back to the open dialog and leaves the transactions as
             // they were, so the same change can be asked for again.
             EXPECT_FALSE(dialog->is_closing());
             EXPECT_EQ(t(ids, 0)->summary(), "Power");
             ask(dialog, "Description", "Rent");
         },
         {answer(2), answer(1)});
    EXPECT_EQ(questions, (Texts{kRentQuestion, kRentQuestion}));
    // These are the labels of the second box, since each answer replaces those of the one before.
    EXPECT_EQ(buttons, (Texts{"Ok", "Cancel"}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t(ids, i)->summary(), "Rent");
}

TEST_F(BulkEdit, PleaseSelectAndCancelChangeNothing) {
    const HVIdList ids = expenses(2, "Power");
    open(ids, [&](HVDFinBulkEditQt* dialog) {
        // The box still stands on "<Please Select>", so Ok has no change to make. No further
        // answer was given to open(), as no question is expected, and the dialog stays open.
        calrecord::press(dialog, "Ok");
        hvguitest::deliver_answers();
        EXPECT_FALSE(dialog->is_closing());
        choose(dialog, "Description");
        // A change is now chosen and a value typed, yet Cancel drops both without asking.
        type_into(field(dialog, "toField"), "Rent");
        calrecord::press(dialog, "Cancel");
    });
    EXPECT_EQ(result, HVErrC_okCancel);
    EXPECT_EQ(t(ids, 0)->summary(), "Power");
    EXPECT_EQ(t(ids, 1)->summary(), "Power");
}

TEST_F(BulkEdit, OneTransactionOpensTheEditorNoneNothing) {
    // With a single id, open() brings up the ordinary editor instead of the bulk dialog. The
    // callback is handed on, so the editor's Cancel arrives in result.
    const HVIdList one = expenses(1);
    EXPECT_EQ(run([&](const HVSlotQt& callback) {
                  return HVDFinBulkEditQt::open(&world.vezaz(), one, callback, &caller);
              },
                  {[](QWidget* modal) {
                      EXPECT_NE(qobject_cast<HVDEntryEditQt*>(modal), nullptr);
                      calrecord::press(modal, "Cancel");
                  }}),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_okCancel);
    EXPECT_EQ(run([&](const HVSlotQt& callback) {
                  return HVDFinBulkEditQt::open(&world.vezaz(), HVIdList(), callback, &caller);
              },
                  {}),
              HVErrC_ok);
    // The first run left okCancel in result, so -99 shows that it was set back and that no
    // callback came for the empty list. Opening still returns HVErrC_ok.
    EXPECT_EQ(result, -99);
}

TEST_F(BulkEdit, IdsOfNoTransactionAreLeftOut) {
    HVIdList ids = expenses(1);
    // One real id and one unknown id count as one transaction. The choice between editor and
    // dialog is therefore made after the unknown ids are dropped.
    ids.append(HVId(987654, -1, -1));
    // One transaction is left: the editor.
    run([&](const HVSlotQt& callback) { return HVDFinBulkEditQt::open(&world.vezaz(), ids, callback, &caller); },
        {[](QWidget* modal) {
            EXPECT_NE(qobject_cast<HVDEntryEditQt*>(modal), nullptr);
            calrecord::press(modal, "Cancel");
        }});
    // Now two of the three ids are real, which is enough for the bulk dialog, and the question
    // counts 2 and not 3.
    ids.append(expenses(1).first());
    open(ids, [&](HVDFinBulkEditQt* dialog) {
             ask(dialog, "Description", "Rent");
         },
         {answer(1)});
    EXPECT_EQ(questions, Texts{"Are you sure you want to change description to \"Rent\" for 2 transactions?"});
}

TEST_F(BulkEdit, AmountsReadAsMoneyAndNonsenseIsRefused) {
    const HVIdList ids = expenses(2);
    // The answers fill these through pointers while the windows are up, so they are declared
    // outside open() and outlive it.
    QString title, text, dateText;
    open(ids,
         [&](HVDFinBulkEditQt* dialog) {
             // Each refused value uses up one message answer and leaves the dialog open, so the
             // three calls to ask() match the three answers below in order.
             ask(dialog, "Amount", "abc");
             EXPECT_FALSE(dialog->is_closing());
             ask(dialog, "Date", "not a date at all");
             EXPECT_FALSE(dialog->is_closing());
             ask(dialog, "Amount", "$1,250.00");
         },
         {calrecord::note_message(&title, &text), calrecord::note_message(nullptr, &dateText), answer(1)});
    EXPECT_EQ(title, "Bulk Change");
    EXPECT_EQ(text, "Please enter the new amount as a number.");
    EXPECT_EQ(dateText, "Please enter a valid date.");
    // The dollar sign and the thousands comma are accepted on input, and the amount is stored as
    // 1250.
    EXPECT_EQ(questions, Texts{"Are you sure you want to change amount to \"$1,250.00\" for 2 transactions?"});
    EXPECT_EQ(t(ids, 0)->amount(), 1250);
    EXPECT_EQ(t(ids, 1)->amount(), 1250);
    // The refused date leaves no trace: the amount change that followed did not carry it along,
    // and the time is still that of creation.
    EXPECT_EQ(t(ids, 0)->when(), at(3, 10, 9, 30));
}

TEST_F(BulkEdit, AnEmptyTargetIsRefused) {
    // The first has no account, so the targets start with the empty item.
    HVIdList ids;
    // This one moves money between two budgets and has no account on either side. Being first in
    // the list, it decides what comes chosen in toCombo.
    ids.append(add_transaction('B', food, rent, 5, "Move")->make_id(-1));
    ids.append(add_transaction('I', bank, food, 5, "Pay")->make_id(-1));
    QString text;
    open(ids,
         [&](HVDFinBulkEditQt* dialog) {
             choose(dialog, "To Account");
             EXPECT_EQ(items_of(chooser(dialog, "toCombo")), (Items{{"", -1}, {"Bank", bank}, {"Card", card}}));
             // Only the income has a to account to replace, so 1 of the 2 would change.
             EXPECT_EQ(warning(dialog), "Only 1 out of 2 will be change (the rest are locked).");
             // The chosen item is still the empty one with id -1. Ok answers with a message
             // instead of the question, and the dialog stays open.
             calrecord::press(dialog, "Ok");
             hvguitest::deliver_answers();
             EXPECT_FALSE(dialog->is_closing());
             cancel_dialog(dialog);
         },
         {calrecord::note_message(nullptr, &text)});
    EXPECT_EQ(text, "Please choose the new account.");
    EXPECT_EQ(t(ids, 1)->to_account(), bank);
}

TEST_F(BulkEdit, DumpsUnderItsHeading) {
    // The dialog is built directly, without open() and its callback, since nothing has to be shown
    // to check the dump, the title and the manual page.
    HVDFinBulkEditQt dialog(&world.vezaz(), expenses(2), &caller);
    std::ostringstream out;
    dialog.dump(out, 0);
    EXPECT_NE(out.str().find("BulkChangeQt"), std::string::npos);
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
    EXPECT_EQ(dialog.windowTitle(), "Bulk Change");
    EXPECT_EQ(dialog.findChild<HVButtonBoxQt*>("buttonBox")->manual(), "fin_data.html");
}

}  // namespace
