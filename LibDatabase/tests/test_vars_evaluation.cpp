// The evaluation of all records visits only the records a change can reach:
// after every committed edit of a table, each record's variables equal those
// of a twin database whose full recalculation evaluates every record.
#include "LibDatabase/db/hvdbdefinitions.h"
#include "LibDatabase/db/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/databasetestsupport.h"

#include <gtest/gtest.h>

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

struct Twin {
    HVDatabase& database;
    std::vector<int> ids;  // in the order the script below names them

    int spec(const std::string& name, const char* text) {
        HVObjectSpec* spec = new HVObjectSpec(name);
        spec->set_text(text);
        if (is_error(database.add_objectspec(spec)) || is_error(database.definitions()->resolve_spec(spec, nullptr))) return -1;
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
    bool build() {
        const int parent = spec("Parent", kParentSpec), child = spec("Child", kChildSpec);
        const int grandchild = spec("Grandchild", kGrandchildSpec), lone = spec("Lone", kLoneSpec);
        if (parent < 0 || child < 0 || grandchild < 0 || lone < 0) return false;
        add(nullptr, parent);     // 0
        add(at(0), child);        // 1
        add(at(1), grandchild);   // 2
        add(at(0), child);        // 3
        add(nullptr, lone);       // 4
        add(nullptr, child);      // 5: moved below 6
        add(nullptr, parent);     // 6
        add(at(5), grandchild);   // 7
        if (ids.size() != 8 || is_error(database.move_object(at(5), at(6), std::string()))) return false;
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

}  // namespace
