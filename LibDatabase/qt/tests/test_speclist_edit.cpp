// The schema dialog's add, clone and edit: the questions, and an edit that
// is cancelled still counting as a change to apply.
#include "LibDatabase/qt/tests/test_speclist_dialog.h"

#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/qt/hvdefeditqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"

#include <QTimer>

using hvguitest::ModalAnswerer;
using namespace schematest;

namespace {

class SchemaEdit : public hvguitest::DialogTest {
protected:
    SchemaEdit() : m_schema(make_schema()) {}
    HVDatabase* db() { return m_schema.database.get(); }

    // Members are constructed in declaration order, so this one exists before make_schema() runs
    // and is destroyed after the schema.
    hvguitest::RecordedDialogs m_errors;
    Schema m_schema;
    Opener m_opener;
};

// Cancels an unchanged editor, as its Cancel button does.
ModalAnswerer::Answer cancel_editor(std::string* title) {
    // The pointer is captured, not the string, so the caller's string must outlive the run; null
    // means the class name is not wanted.
    return [title](QWidget* modal) {
        auto* editor = qobject_cast<HVDefEditQt*>(modal);
        // A failed ASSERT returns from this lambda only, which keeps the lines below from using a
        // null editor.
        ASSERT_NE(editor, nullptr) << modal->windowTitle().toStdString();
        // Stores the runtime class name rather than a window title, which lets a test tell
        // HVSpecEditQt from HVQueryEditQt.
        if (title) *title = editor->metaObject()->className();
        editor->cancel_pressed();
    };
}

}  // namespace

TEST_F(SchemaEdit, ACancelledEditStillMakesCloseAskToApply) {
    std::string editor;
    BoxSeen question;
    run_schema(db(), -1, m_opener,
               {on_dialog([](HVSpecListQt* d) {
                    select_rows(d, {"OS: Spare"});
                    press(d, "Edit the selected");
                }),
                cancel_editor(&editor), on_dialog([](HVSpecListQt* d) {
                    EXPECT_TRUE(d->need_apply());
                    press(d, "Close this dialog.");
                }),
                on_box("No", &question)});
    EXPECT_EQ(editor, "HVSpecEditQt");
    EXPECT_EQ(question.text, "Do you want to apply the spec changes?");
    // Comparing the whole vector also proves that closed() ran exactly once.
    EXPECT_EQ(m_opener.results, std::vector<int>{HVErrC_ok});
}

TEST_F(SchemaEdit, ActivatingAQueryRowEditsItInTheQueryEditor) {
    std::string editor;
    run_schema(db(), -1, m_opener,
               {on_dialog([](HVSpecListQt* d) {
                    select_rows(d, {"Q: Late"});
                    // The row is kept as a raw pointer and must still exist when the timer fires.
                    // The list is the timer's context object, so the call is dropped if the list
                    // is destroyed first.
                    QTreeWidgetItem* row = spec_list(d)->selectedItems().first();
                    QTreeWidget* list = spec_list(d);
                    // As a double click on the row reports it, once this answer has returned.
                    QTimer::singleShot(0, list, [list, row] { emit list->itemActivated(row, 0); });
                }),
                cancel_editor(&editor), finish()});
    EXPECT_EQ(editor, "HVQueryEditQt");
}

// Cancelling at the question, before an editor opens, leaves need_apply() false, unlike cancelling
// in the editor. The spec count taken before the run shows that nothing was added either.
TEST_F(SchemaEdit, AddAsksSpecOrQueryAndCancelDoesNothing) {
    BoxSeen seen;
    const int specs = db()->specs()->object_spec_count();
    run_schema(db(), -1, m_opener,
               {on_dialog([](HVSpecListQt* d) { press(d, "Add a new"); }), on_box("Cancel", &seen),
                on_dialog([](HVSpecListQt* d) { EXPECT_FALSE(d->need_apply()); }), finish()});
    EXPECT_EQ(seen.title, "Add");
    EXPECT_EQ(seen.text, "Do you want to add a spec or a query?");
    EXPECT_EQ(db()->specs()->object_spec_count(), specs);
}

// Here the question is answered and the editor itself is cancelled, which is enough to make
// need_apply() true.
TEST_F(SchemaEdit, AddingAQueryOpensTheQueryEditor) {
    std::string editor;
    run_schema(db(), -1, m_opener,
               {on_dialog([](HVSpecListQt* d) { press(d, "Add a new"); }), on_box("Query"), cancel_editor(&editor),
                on_dialog([](HVSpecListQt* d) { EXPECT_TRUE(d->need_apply()); }), finish()});
    EXPECT_EQ(editor, "HVQueryEditQt");
}

TEST_F(SchemaEdit, CloneWithNothingSelectedSaysSo) {
    BoxSeen seen;
    run_schema(db(), -1, m_opener,
               {on_dialog([](HVSpecListQt* d) { press(d, "Clone the selected"); }), on_box("Ok", &seen),
                on_dialog([](HVSpecListQt* d) {
                    EXPECT_TRUE(d->need_apply());
                    EXPECT_TRUE(spec_list(d)->selectedItems().isEmpty());
                }),
                finish()});
    EXPECT_EQ(seen.title, "Clone");
    EXPECT_EQ(seen.text, "Please select a spec or query to clone");
}

TEST_F(SchemaEdit, ASavedEditIsSelectedOnAWideDialog) {
    run_schema(db(), -1, m_opener,
               {on_dialog([this](HVSpecListQt* d) {
                    // The two widths sit on either side of the limit: at 701 the finished edit's
                    // row is selected, at 700 it is not.
                    d->resize(701, 600);
                    // Calling edit_completed() directly reports a finished edit without opening an
                    // editor.
                    d->edit_completed(m_schema.late);
                    // This has to be an ASSERT, since first() must not be called on an empty list.
                    ASSERT_EQ(spec_list(d)->selectedItems().size(), 1);
                    EXPECT_EQ(spec_list(d)->selectedItems().first()->text(0), "Q: Late");
                    d->resize(700, 600);
                    d->edit_completed(m_schema.spare);
                    // An empty selection also shows that the row selected by the first call, "Q:
                    // Late", did not stay selected.
                    EXPECT_TRUE(spec_list(d)->selectedItems().isEmpty());
                }),
                finish()});
}
