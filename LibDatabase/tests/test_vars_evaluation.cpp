// The evaluation of all records visits only the records a change can reach:
// after every committed edit of a table, and every undo and redo of one, each
// record's variables equal those of a twin database whose full recalculation
// evaluates every record.
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/journal/hvdbjournal.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/reliabletestsupport.h"
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using hvtest::TestNode;

// A full recalculation that evaluates every record of the table, in table order.
class FullDatabase : public HVDatabase {
public:
    FullDatabase() : HVDatabase("HarvoltTest") {}
    int update(int kind) override {
        if (kind != 2) return HVErrC_ok;
        for (int i = 0; i < object_slot_count(); ++i) {
            HVDBObject* record = object_at(i);
            if (record != nullptr && record != this && is_error(record->evaluate_variables()))
                return trace_error(HV_LOCATION);
        }
        return HVErrC_ok;
    }
};

// Parents hold a title and an auto-number; children read both, one of them
// never settles (a reference to nothing) and so takes a number at every
// evaluation; grandchildren read their parent's derived label.
const char* const kParentSpec =
    "$<Title> = init(\"Home\");\n"
    "$<Counter> = auto(\"007\");\n"
    "$<Plain> = eval(\"$=(1+2) apples\");\n";
const char* const kChildSpec =
    "$<Name> = init(\"child\");\n"
    "$<Label> = eval(\"$<Name> of $<Title>\");\n"
    "$<Up> = eval(\"$<%U^Title>\");\n"
    "$<Ticket> = init(\"No. $<Counter>\");\n"
    "$<Restless> = init(\"$<Counter> $<Missing>\");\n"
    "$<Size> = eval(\"$=('$<Name>'.length)\");\n";
const char* const kGrandchildSpec =
    "$<Name> = init(\"leaf\");\n"
    "$<Path> = eval(\"$<^Label>/$<Name>\");\n";
const char* const kLoneSpec = "$<Name> = init(\"lone\");\n$<Echo> = eval(\"$<Name>!\");\n";

// The definitions of the four kinds of record.
struct Specs {
    const char* parent;
    const char* child;
    const char* grandchild;
    const char* lone;
};
const Specs kNumbered = {kParentSpec, kChildSpec, kGrandchildSpec, kLoneSpec};
// The same readings without auto-numbers, whose values count the evaluations
// that reached them and so differ from those of a file read again.
const Specs kUnnumbered = {
    "$<Title> = init(\"Home\");\n$<Plain> = eval(\"$=(1+2) apples\");\n",
    "$<Name> = init(\"child\");\n"
    "$<Label> = eval(\"$<Name> of $<Title>\");\n"
    "$<Up> = eval(\"$<%U^Title>\");\n"
    "$<Size> = eval(\"$=('$<Name>'.length)\");\n",
    kGrandchildSpec, kLoneSpec};

struct Twin {
    HVDatabase& database;
    std::vector<int> ids;  // in the order the script below names them

    int spec(const std::string& name, const char* text) {
        HVObjectSpec* spec = new HVObjectSpec(name);
        spec->set_text(text);
        if (is_error(database.specs()->add_objectspec(spec)) || is_error(database.definitions()->resolve_spec(spec, nullptr))) return -1;
        return spec->id();
    }
    int add(HVDBObject* parent, int specId) {
        TestNode* node = new TestNode();
        if (is_error(database.add_object(node, parent, parent == nullptr ? std::string() : "CH", std::string(),
                                         specId, std::string(), -1))) {
            delete node;
            return -1;
        }
        ids.push_back(node->id());
        return node->id();
    }
    HVDBObject* at(int index) const { return database.find_object(ids[static_cast<size_t>(index)]); }

    // Two parents with children and grandchildren, a lone record, and a
    // child filed before the parent it is moved below (a parent after its
    // child in the table).
    bool build(const Specs& specs = kNumbered) {
        const int parent = spec("Parent", specs.parent), child = spec("Child", specs.child);
        const int grandchild = spec("Grandchild", specs.grandchild), lone = spec("Lone", specs.lone);
        if (parent < 0 || child < 0 || grandchild < 0 || lone < 0) return false;
        add(nullptr, parent);     // 0
        add(at(0), child);        // 1
        add(at(1), grandchild);   // 2
        add(at(0), child);        // 3
        add(nullptr, lone);       // 4
        add(nullptr, child);      // 5: moved below 6
        add(nullptr, parent);     // 6
        add(at(5), grandchild);   // 7
        if (ids.size() != 8 || is_error(database.tree()->move_object(at(5), at(6), std::string()))) return false;
        return !is_error(database.evaluate_all(-1, true));
    }

    int edit(int index, const std::string& tag, const std::string& value, bool searchParents) {
        const int id = ids[static_cast<size_t>(index)];
        if (is_error(database.begin_edit(id, false, -1))) return -1;
        database.find_object(id)->set_variable(tag, value, searchParents);
        return database.commit_edit(id, "Edit");
    }

    std::string variables() const {
        std::ostringstream text;
        for (int index = 0; index < static_cast<int>(ids.size()); ++index) {
            const HVDBObject* record = at(index);
            for (int v = 0; v < record->variable_count(false); ++v) {
                const HVVariable* variable = record->variable_at(v, false);
                text << index << ' ' << variable->tag() << '=' << variable->value()
                     << (variable->is_initialised() ? " settled" : " open") << '\n';
            }
        }
        return text.str();
    }
};

TEST(VarsEvaluation, CommitsGiveWhatAFullRecalculationGives) {
    HV_LOADED_DATABASE(incremental);
    FullDatabase full;
    ASSERT_FALSE(is_error(full.create(std::string(), false)));
    Twin ours{*incremental, {}};
    Twin theirs{full, {}};
    ASSERT_TRUE(ours.build());
    ASSERT_TRUE(theirs.build());
    ASSERT_EQ(ours.variables(), theirs.variables());

    const struct {
        int record;
        const char* tag;
        const char* value;
        bool searchParents;
        const char* reaches;  // what the edit must show in another record
    } edits[] = {
        {0, "Title", "Garden", false, "1 Label=child of Garden"},    // read by its children
        {1, "Name", "Anna", false, "2 Path=Anna of Garden/leaf"},    // read by a grandchild
        {4, "Name", "Solo", false, "4 Echo=Solo!"},                  // read by nobody else
        {6, "Title", "Attic", false, "5 Up=ATTIC"},                  // a parent after its child
        {7, "Title", "Cellar", true, "5 Label=child of Cellar"},     // an ancestor's value, set below
        {3, "Counter", "500", true, "0 Counter="},                   // an auto-number in the parent
        {3, "Name", "Bo", false, "3 Size=2"},                        // an expression's input
        {5, "Name", "Cy", false, "7 Path=Cy of Cellar/leaf"},
        {0, "Title", "Hall", false, "1 Up=HALL"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(std::string("edit of ") + std::to_string(e.record) + " " + e.tag);
        ASSERT_FALSE(is_error(ours.edit(e.record, e.tag, e.value, e.searchParents)));
        ASSERT_FALSE(is_error(theirs.edit(e.record, e.tag, e.value, e.searchParents)));
        EXPECT_NE(ours.variables().find(e.reaches), std::string::npos) << ours.variables();
        EXPECT_EQ(ours.variables(), theirs.variables());
    }
    // A recalculation with nothing changed changes nothing either way, but the
    // record that never settles takes its next number in both.
    ASSERT_FALSE(is_error(incremental->update(2)));
    ASSERT_FALSE(is_error(full.update(2)));
    EXPECT_EQ(ours.variables(), theirs.variables());
}

// The built table written to a file of its own; its path, empty when the
// write failed.
std::string write_copy(HVDatabase& source, const std::string& name) {
    const std::string path = hvtest::fresh_dir(name) + "/records.hvprayer";
    hvtest::forget_companions(path);
    std::ostringstream text;
    if (is_error(source.file_format()->write_file(text, 0, false, std::string())) || !hvtest::write_file(path, text.str()))
        return std::string();
    return path;
}

// The same, opened by the database given.
bool open_copy(HVDatabase& source, const std::string& name, HVDatabase& database) {
    const std::string path = write_copy(source, name);
    return !path.empty() && !is_error(database.open(path, false, std::string(), true, true, false));
}

// A record at the top of the tree, read from a file, tells its changes as one
// added in this run does: its children that read it follow its commit.
TEST(VarsEvaluation, ACommitOfATopRecordReadFromAFileReachesItsReaders) {
    HV_LOADED_DATABASE(source);
    Twin made{*source, {}};
    ASSERT_TRUE(made.build());
    HVDatabase database("HarvoltTest");
    ASSERT_TRUE(open_copy(*source, "varsevaltop", database));
    Twin file{database, made.ids};
    // Record 5 (below the top record 6) stops taking numbers, and another
    // commit follows its own, so nothing else has it visited again.
    ASSERT_FALSE(is_error(file.edit(5, "Counter", "own", false)));
    ASSERT_FALSE(is_error(file.edit(4, "Name", "Solo", false)));
    ASSERT_FALSE(is_error(file.edit(6, "Title", "Cellar", false)));
    EXPECT_NE(file.variables().find("5 Label=child of Cellar settled"), std::string::npos) << file.variables();
    EXPECT_NE(file.variables().find("7 Path=child of Cellar/leaf settled"), std::string::npos) << file.variables();
}

// Each record's variables, whatever order a read gave them.
std::string sorted_lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    std::string sorted;
    for (const std::string& line : lines) sorted += line + '\n';
    return sorted;
}

// The built table on two files of its own: the one as the program runs it,
// and its twin, whose commits evaluate every record and whose undo and redo
// read the file again.
struct UndoTwins {
    HVDatabase incremental{"HarvoltTest"};
    FullDatabase full;
    Twin ours{incremental, {}};
    Twin theirs{full, {}};

    // The table built without auto-numbers in source, then written to the
    // two files and opened; false when any of it fails.
    bool open(HVDatabase& source, const std::string& name) {
        Twin made{source, {}};
        if (!made.build(kUnnumbered)) return false;
        ours.ids = theirs.ids = made.ids;
        full.journal()->read_again_on_undo(true);
        return open_copy(source, name, incremental) && open_copy(source, name + "full", full);
    }
    // The same committed edit of both; false when one fails.
    bool edit(int index, const std::string& tag, const std::string& value, bool searchParents) {
        return !is_error(ours.edit(index, tag, value, searchParents)) &&
               !is_error(theirs.edit(index, tag, value, searchParents));
    }
    // An undo or a redo, after which the variables show the line, or not.
    struct Step {
        bool undo;
        const char* line;
        bool shown;
    };
    // Each step on both; after it, both hold the same variables.
    void check(std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.undo ? "undo, " : "redo, ") + step.line);
            ASSERT_TRUE(undo_or_redo(step.undo));
            const std::string now = ours.variables();
            EXPECT_EQ(sorted_lines(now), sorted_lines(theirs.variables()));
            EXPECT_EQ(step.shown, now.find(step.line) != std::string::npos) << now;
        }
    }
    // An undo (or a redo) of both; false when one fails.
    bool undo_or_redo(bool undo) {
        for (HVDatabase* database : {&incremental, static_cast<HVDatabase*>(&full)})
            if (is_error(undo ? database->session()->undo() : database->session()->redo())) return false;
        return true;
    }
};

// Random commits, undos and redos on a file, each done alike on a twin file
// whose commits evaluate every record and whose undo and redo read the file
// again: values that read the record's own variables, its parent's and its
// grandparent's, an expression, a reference to itself and one to nothing.
TEST(VarsEvaluation, UndoAndRedoGiveWhatAFullRecalculationGives) {
    HV_LOADED_DATABASE(source);
    UndoTwins twins;
    ASSERT_TRUE(twins.open(*source, "varsevalundo"));
    HVDatabase& incremental = twins.incremental;
    Twin& ours = twins.ours;
    Twin& theirs = twins.theirs;
    ASSERT_EQ(sorted_lines(ours.variables()), sorted_lines(theirs.variables()));

    const char* const values[] = {"Garden", "Anna", "12", "$<Title> again", "$<^Name> too", "$<Nowhere>"};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::mt19937 random(seed);
        for (int step = 0; step < 50; ++step) {
            const unsigned kind = random() % 6;
            std::string done;
            if (kind == 4 && incremental.can_undo()) {
                done = "undo";
                ASSERT_TRUE(twins.undo_or_redo(true));
            } else if (kind == 5 && incremental.can_redo()) {
                done = "redo";
                ASSERT_TRUE(twins.undo_or_redo(false));
            } else {
                // A variable its spec defines: the parents' title, the others' name.
                const int record = static_cast<int>(random() % ours.ids.size());
                const char* tag = record == 0 || record == 6 ? "Title" : "Name";
                const char* value = values[random() % 6];
                done = "edit of " + std::to_string(record) + " " + tag + " to " + value;
                ASSERT_TRUE(twins.edit(record, tag, value, false));
            }
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + done);
            ASSERT_EQ(sorted_lines(ours.variables()), sorted_lines(theirs.variables()));
        }
    }
}

// A grandchild's write to its grandparent's title, found by searching its
// parents, is the grandparent's change: its step holds it, so an undo and a
// redo give what reading the file again gives.
TEST(VarsEvaluation, AWriteToAnAncestorsVariableIsUndoneAndRedoneWithItsStep) {
    HV_LOADED_DATABASE(source);
    UndoTwins twins;
    ASSERT_TRUE(twins.open(*source, "varsevalup"));
    ASSERT_TRUE(twins.edit(2, "Title", "Garden", true));
    ASSERT_TRUE(twins.edit(4, "Name", "Solo", false));
    const std::string ours = twins.ours.variables();
    EXPECT_NE(ours.find("0 Title=Garden"), std::string::npos) << ours;
    twins.check({{true, "0 Title=Garden", true},
                 {true, "0 Title=Home", true},
                 {false, "0 Title=Garden", true},
                 {false, "0 Title=Garden", true}});
}

// The same write, committed and followed by a kill: the file reopened holds
// what the live database held.
TEST(VarsEvaluation, AWriteToAnAncestorsVariableOutlivesAKill) {
    HV_LOADED_DATABASE(source);
    Twin made{*source, {}};
    ASSERT_TRUE(made.build(kUnnumbered));
    const std::string path = write_copy(*source, "varsevalupkill");
    ASSERT_FALSE(path.empty());
    const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
        HVDatabase database("HarvoltTest");
        const reltest::Attempt opened = reltest::open_database(database, path);
        if (opened.failed()) channel.send("failed: " + opened.text());
        Twin live{database, made.ids};
        if (opened.failed() || is_error(live.edit(2, "Title", "Garden", true))) return 3;
        std::istringstream lines(live.variables());
        for (std::string line; std::getline(lines, line);) channel.send(line);
        ::kill(::getpid(), SIGKILL);
        return 4;
    });
    ASSERT_EQ(SIGKILL, end.signal) << end.describe();
    std::string live;
    for (const std::string& line : end.lines) live += line + '\n';
    std::unique_ptr<HVDatabase> reopened;
    ASSERT_FALSE(reltest::reopen(reopened, path).failed());
    EXPECT_NE(live.find("0 Title=Garden"), std::string::npos) << live;
    EXPECT_EQ(sorted_lines(live), sorted_lines(Twin{*reopened, made.ids}.variables()));
}

// An edit that adds a variable no spec defines is undone whole: the record
// is as reading the file again gives it; a redo brings the variable back.
TEST(VarsEvaluation, AnUndoTakesAwayTheVariableItsEditAdded) {
    HV_LOADED_DATABASE(source);
    UndoTwins twins;
    ASSERT_TRUE(twins.open(*source, "varsevaladded"));
    ASSERT_TRUE(twins.edit(4, "Extra", "kept", false));
    ASSERT_TRUE(twins.edit(1, "Extra", "$<Title> too", false));
    twins.check({{true, "1 Extra=", false},
                 {true, "4 Extra=", false},
                 {false, "4 Extra=kept settled", true},
                 {false, "1 Extra=$<Title> too settled", true}});
}

}  // namespace
