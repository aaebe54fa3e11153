// Undo and redo behind their question, refused while a record is edited, and
// the forced recalculation.
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/qt/tests/dbcmdtestsupport.h"

#include <QAction>
#include <QPushButton>

namespace {

using dbcmdtest::CmdWindow;
using dbcmdtest::ModalAnswerer;
using dbcmdtest::press;
using hvguitest::deliver_answers;

// The tests run the window's undo and redo commands and answer the question each one asks. What
// happened is read from the record found by its id, from the undo label and from the window's
// count of redraws.
class History : public dbwintest::DBWindowTest {
protected:
    History() : DBWindowTest("dbundo") {}
    void SetUp() override {
        ASSERT_TRUE(window.open_file(dbwintest::make_database_file(m_folder, dbcmdtest::test_file_name(), 2)));
    }
    // Runs the command, answering its box; the box's "title|text".
    std::string answer(void (HVDBManagerQt::*command)(), ModalAnswerer::Answer reply) {
        std::string seen;
        ModalAnswerer answers;
        answers.then([&seen, reply](QWidget* box) {
            // The text is read before the reply, which may close the box.
            seen = dbcmdtest::box_text(box);
            reply(box);
        });
        answers.run([this, command] { (window.*command)(); });
        // The reply is carried out before the function returns, so callers can check the database
        // at once.
        deliver_answers();
        return seen;
    }
    CmdWindow window;
};

TEST_F(History, TheQuestionNamesTheTransaction) {
    // With nothing to undo the label is empty and only the space before the question mark is left.
    // After the commit the label "Add record" fills that place.
    EXPECT_EQ(answer(&HVDBManagerQt::undo_selected, hvguitest::close_it()), "Undo|Undo ?");
    EXPECT_EQ(answer(&HVDBManagerQt::redo_selected, hvguitest::close_it()), "Redo|Redo ?");
    dbwintest::commit_new_record(*window.db());
    EXPECT_EQ(answer(&HVDBManagerQt::undo_selected, hvguitest::close_it()), "Undo|Undo Add record?");
}

TEST_F(History, NoOrClosingTheQuestionChangesNothing) {
    const int id = dbwintest::commit_new_record(*window.db());
    // The second button, closing the box and the N key all have to mean no. Each round leaves the
    // record in place, so the next one can ask about the same transaction.
    for (ModalAnswerer::Answer reply : {press(2), hvguitest::close_it(), hvguitest::type_key(Qt::Key_N)}) {
        answer(&HVDBManagerQt::undo_selected, reply);
        EXPECT_NE(window.db()->find_object(id), nullptr);
        EXPECT_EQ(window.db()->undo_label(), "Add record");
    }
    EXPECT_EQ(window.redraws, 0);
}

TEST_F(History, YesUndoesThenRedoes) {
    const int id = dbwintest::commit_new_record(*window.db());
    answer(&HVDBManagerQt::undo_selected, press(1));
    EXPECT_EQ(window.db()->find_object(id), nullptr);
    EXPECT_EQ(window.redraws, 1);
    // The undone transaction keeps its label, so the redo question names it too. Each of the two
    // steps redraws the window once.
    EXPECT_EQ(answer(&HVDBManagerQt::redo_selected, press(1)), "Redo|Redo Add record?");
    EXPECT_NE(window.db()->find_object(id), nullptr);
    EXPECT_EQ(window.redraws, 2);
}

TEST_F(History, AnOpenEditRefusesUndoAndRedoAndKeepsWorking) {
    const int id = dbwintest::commit_new_record(*window.db());
    // A record was committed first, so there is something to undo, and the refusals below come
    // from the open edit alone.
    ASSERT_FALSE(is_error(window.db()->begin_edit(id, false, 1)));
    for (auto command : {&HVDBManagerQt::undo_selected, &HVDBManagerQt::redo_selected}) {
        // The reply presses the first button, which is Yes in the question. Were the question
        // asked here in place of the refusal, the undo would run and the record would be gone
        // below.
        const std::string seen = answer(command, press(1));
        const std::string title = command == &HVDBManagerQt::undo_selected ? "Undo" : "Redo";
        EXPECT_EQ(seen, title + "|Finish or cancel the open edit first.");
    }
    // An answer that arrives while the edit is open is refused too.
    ModalAnswerer late;
    late.then(press(1));
    // Calls the handler of the reply directly, as if Yes had come from a question asked before the
    // edit began.
    late.run([this] { window.confirm_undo(HVMessageBox::ButtonYes); });
    ASSERT_NE(window.db()->find_object(id), nullptr);
    EXPECT_EQ(window.db()->undo_label(), "Add record");
    // The refusals must leave the edit usable: it can still be committed, and it then becomes the
    // newest transaction.
    EXPECT_FALSE(is_error(window.db()->commit_edit(id, "Edit record")));
    EXPECT_EQ(window.db()->undo_label(), "Edit record");
}

TEST_F(History, AForcedRecalculationIsAFullUpdateWithTheBusyIcon) {
    QAction action(nullptr);
    QPushButton button;
    window.m_recalcAction = &action;
    window.m_recalcButton = &button;
    window.m_busyIcon = QIcon(":/LibGui/images/32/Refresh.png");
    // Drops the updates recorded so far, so the last entry below comes from the forced one.
    window.db()->kinds.clear();
    window.force_recalculate();
    ASSERT_FALSE(window.db()->kinds.empty());
    EXPECT_EQ(window.db()->kinds.back(), 2);
    EXPECT_FALSE(window.m_fullUpdatePending);
    // The action and the button are locals that go before the window does, so the window must not
    // keep pointers to them.
    window.m_recalcAction = nullptr;
    window.m_recalcButton = nullptr;
}

}  // namespace
