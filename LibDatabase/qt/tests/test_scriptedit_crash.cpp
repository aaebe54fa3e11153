// A script stored with Ok survives a kill right after it.
#include "LibDatabase/qt/hvscripteditqt.h"
#include "LibDatabase/qt/tests/defedittestsupport.h"

#include "LibDatabase/db/hvdbobject.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "tests/support/childprocesstestsupport.h"

#include <csignal>

using namespace defedittest;

namespace {

class ScriptEditCrash : public EditorTest {};

}  // namespace

// The script is in the session file when Ok returns: a program killed right
// after it still has the script when the file is opened again.
TEST_F(ScriptEditCrash, AStoredScriptSurvivesAKillRightAfterOk) {
    const std::string path = database_file("plans.db");
    int ownerId = -1;
    {
        std::unique_ptr<HVDatabase> database = open_database(path);
        ownerId = hvtest::add_node(*database, nullptr);
        ASSERT_EQ(HVErrC_ok, database->save_changes("Add node"));
    }
    const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
        std::unique_ptr<HVDatabase> database = open_database(path);
        HVScriptEditQt dialog(database.get(), database->find_object(ownerId), nullptr, true, nullptr);
        dialog.set_delete_on_close(false);
        dialog.show_dialog();
        dialog.findChild<HVLineEditQt*>("nameField")->setText("on_edit");
        dialog.findChild<HVTextEditQt*>("scriptField")->setPlainText("count = 2;\n");
        click(&dialog, "Ok");
        channel.send("stored");
        std::raise(SIGKILL);
        return 0;
    });
    ASSERT_EQ(std::vector<std::string>{"stored"}, end.lines) << end.describe();
    ASSERT_EQ(SIGKILL, end.signal);
    std::unique_ptr<HVDatabase> reopened = open_database(path);
    const HVDBObject* owner = reopened->find_object(ownerId);
    ASSERT_NE(nullptr, owner);
    ASSERT_EQ(1, owner->script_count());
    EXPECT_EQ("on_edit", owner->script_at(0)->name());
    EXPECT_EQ("count = 2;\n", owner->script_at(0)->script());
}
