// The script list of a record: its own scripts and its spec's, and deleting
// one, which asks first and refuses while another edit holds the record.
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/qt/hvscriptlistqt.h"
#include "LibDatabase/qt/tests/speclisttestsupport.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"

using hvguitest::ModalAnswerer;
using namespace schematest;

namespace {

// The constructor gives one visit record two scripts and its spec a third, so the two lists of the
// widget have different content. Tests press the widget's own buttons; message boxes are answered
// by a ModalAnswerer, while errors reported the other way collect in m_errors.
class ScriptList : public hvguitest::DialogTest {
protected:
    ScriptList() : m_schema(make_schema()) {
        m_owner = db()->find_object(m_schema.visitRecords[0]);
        m_owner->add_script(new HVDBScript("on_edit", "go();", "Ctrl+G"));
        m_owner->add_script(new HVDBScript("on_view", "look();", ""));
        db()->find_object_spec(m_schema.visit)->add_script(new HVDBScript("on_quiet", "rest();", ""));
    }
    HVDatabase* db() { return m_schema.database.get(); }
    std::vector<std::string> names(HVTreeWidgetQt* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(0).toStdString());
        return out;
    }
    // Presses Delete on the list with the selection given; the answers given
    // to what opens, and how many were used.
    int press_delete(HVScriptListQt& list, const HVIdList& selected, std::vector<ModalAnswerer::Answer> answers) {
        // The selection is set directly instead of by clicking rows, so a test can also select an
        // index that no row has.
        list.script_list()->m_selectedIds = selected;
        ModalAnswerer answerer;
        for (auto& answer : answers) answerer.then(answer);
        const int used = answerer.run([&] {
            list.findChild<QPushButton*>("deleteScriptButton")->click();
            // Runs what the click queued while the answerer is still in place to answer it.
            QCoreApplication::processEvents();
        });
        return used;
    }
    // A script is identified by its index in the first part of the id, with -1 in the others:
    // at(1) equals the id that the row of "on_view" carries.
    static HVIdList at(int index) {
        HVIdList ids;
        ids.append(HVId(index, -1, -1));
        return ids;
    }

    hvguitest::RecordedDialogs m_errors;
    Schema m_schema;
    HVDBObject* m_owner = nullptr;
};

}  // namespace

TEST_F(ScriptList, ItListsTheRecordsScriptsByIndexAndItsSpecs) {
    HVScriptListQt list(db(), m_owner, nullptr);
    EXPECT_EQ(names(list.script_list()), (std::vector<std::string>{"on_edit", "on_view"}));
    EXPECT_EQ(list.script_list()->item_id(list.script_list()->topLevelItem(1)), HVId(1, -1, -1));
    EXPECT_EQ(list.script_list()->topLevelItem(0)->text(1).toStdString(), "Ctrl+G");
    EXPECT_EQ(names(list.spec_script_list()), std::vector<std::string>{"on_quiet"});
    for (const char* name : {"addScriptButton", "editScriptButton", "deleteScriptButton"})
        EXPECT_NE(list.findChild<QPushButton*>(name), nullptr) << name;
}

TEST_F(ScriptList, DeletingWithNoOrAStaleSelectionAsksNothing) {
    HVScriptListQt list(db(), m_owner, nullptr);
    EXPECT_EQ(press_delete(list, HVIdList(), {}), 0);
    // The record's scripts have the indexes 0 and 1, so 2 is just past the end, as after a
    // deletion elsewhere.
    EXPECT_EQ(press_delete(list, at(2), {}), 0);
    EXPECT_EQ(m_owner->script_count(), 2);
}

TEST_F(ScriptList, YesDeletesTheSelectedScriptAndNoKeepsIt) {
    HVScriptListQt list(db(), m_owner, nullptr);
    BoxSeen seen;
    // One answer used means that exactly the question opened. "No" goes first, so the same
    // selection can be tried again with "Yes" on an unchanged record.
    EXPECT_EQ(press_delete(list, at(0), {on_box("No", &seen)}), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.title, "Delete Script");
    EXPECT_EQ(seen.text, "Are you sure you want to delete this script.");
    EXPECT_EQ(m_owner->script_count(), 2);
    EXPECT_EQ(press_delete(list, at(0), {on_box("Yes")}), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_owner->script_count(), 1);
    // Deleting index 0 moves "on_view" from 1 to 0, and the list has to show the new numbering,
    // since its ids are indexes.
    EXPECT_EQ(m_owner->script_at(0)->name(), "on_view");
    EXPECT_EQ(names(list.script_list()), std::vector<std::string>{"on_view"});
    EXPECT_TRUE(m_errors.shown().empty());
}

TEST_F(ScriptList, EveryCommandWaitsWhileAnotherEditHoldsTheRecord) {
    HVScriptListQt list(db(), m_owner, nullptr);
    // The edit is begun outside the list, so the list finds the record already held.
    ASSERT_EQ(db()->begin_edit(m_owner->id(), false, -1), HVErrC_ok);
    BoxSeen seen;
    // The single box is the refusal; the question whether to delete is not reached.
    EXPECT_EQ(press_delete(list, at(0), {on_box("Ok", &seen)}), 1);
    EXPECT_EQ(seen.text, "Finish or cancel the open edit first.");
    list.findChild<QPushButton*>("addScriptButton")->click();
    // Adding reports through the recorded dialogs and not a modal box, so it needs no answerer. A
    // count of one also shows that the refused delete left nothing here.
    ASSERT_EQ(m_errors.shown().size(), 1u);
    EXPECT_EQ(m_errors.shown().front().message(1), "Finish or cancel the open edit first.");
    EXPECT_EQ(m_owner->script_count(), 2);
    EXPECT_EQ(db()->cancel_edit(m_owner->id()), HVErrC_ok);
}

TEST_F(ScriptList, ASpecScriptOpensInTheScriptEditor) {
    HVScriptListQt list(db(), m_owner, nullptr);
    std::string editor;
    ModalAnswerer answerer;
    // The answer notes which class opened, then closes the window so that run() can return.
    answerer.then([&](QWidget* modal) {
        editor = modal->metaObject()->className();
        modal->close();
    });
    // Index 0 is "on_quiet", the spec's only script.
    EXPECT_EQ(answerer.run([&] { list.spec_id_activated(0); }), 1);
    EXPECT_EQ(editor, "HVScriptEditQt");
}
