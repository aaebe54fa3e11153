// The cells of a query's rows, whenever the run evaluates them, are those of
// a query that evaluates every condition and field itself: the same rows,
// cells, headers, ids, dumps, failures and last qualifiers, on random files.
#include <gtest/gtest.h>

#include "LibCore/debug/hvdump.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/querytestsupport.h"
#include "LibDate/date/hvdateslot.h"

#include <random>
#include <sstream>
#include <string>

namespace {

using querytest::add_record;
using querytest::Values;

// Evaluates as the base does, but as a query of its own: the run asks it for
// every value.
class PlainQuery : public HVQuery {
public:
    int evaluate(HVDatabase* db, const std::vector<HVDBObject*>& objects, const HVQueryCond& item,
                 std::string& value) override {
        return HVQuery::evaluate(db, objects, item, value);
    }
};

const char* const kCellTopics[] = {"healing", "work for Ann", "", "Healing at home", "travel", "\303\234ber healing"};

const char* pick(std::mt19937& random, const char* const* texts, size_t count) {
    return texts[random() % count];
}

// Records of the types "pr" and "pe" with their variables at varied places,
// sometimes missing; some of them deleted.
void fill_people_and_prayers(HVDatabase& db, std::mt19937& random, int records) {
    const size_t topics = sizeof kCellTopics / sizeof kCellTopics[0];
    for (int i = 0; i < records; ++i) {
        Values values;
        const int before = static_cast<int>(random() % 3);
        for (int v = 0; v < before; ++v) values.push_back({"v" + std::to_string(v), "filler"});
        if (random() % 5 != 0) values.push_back({"topic", pick(random, kCellTopics, topics)});
        if (random() % 3 != 0) values.push_back({"name", "Person " + std::to_string(random() % 4)});
        const int id = add_record(db, random() % 3 == 0 ? "pe" : "pr", values);
        if (random() % 8 == 0) db.find_object(id)->set_state('D');
    }
}

// Queries of one and two types, the database's own type, values that are no
// variable, fields with qualifiers, of a type no condition binds, or of specs.
const char* const kQueries[] = {
    "Condition: From=pr, Value=topic, Regex=\".*healing.*\";\n"
    "Field: Title=Topic, From=pr, Value=topic;\nField: Title=Id, From=pr, Value=ID;\n"
    "Field: Title=All, From=pr, Value=*;\nField: Title=None, From=pr, Value=nothing;\n",
    "Condition: From=pr, Value=topic, Text=\"work for Ann\";\nField: Title=Topic, From=pr, Value=topic;\n",
    "Condition: From=pr, Value=topic, Regex=.*;\nCondition: From=pe, Value=name, Regex=\".*[12]\";\n"
    "Field: Title=Topic, From=pr, Value=topic;\nField: Title=Who, From=pe+pr, Value=name;\n"
    "Field: Title=Them, From=pe, Value=ID;\n",
    "Condition: From=pe+pr, Value=name, Regex=\"Person.*\";\nCondition: From=pr, Value=topic, Regex=\".*a.*\";\n"
    "Field: Title=Name, From=pe, Value=name;\nField: Title=Topic, From=pr, Value=topic;\n",
    "Condition: From=pr, Value=name, Text=\"Person 1\";\nCondition: From=pr, Value=topic, Regex=\".*l.*\";\n"
    "Field: Title=Topic, From=pr, Value=topic;\nField: Title=Name, From=pr, Value=name;\n",
    "Condition: From=db, Value=ID, Regex=.*;\nCondition: From=pr, Value=topic, Text=travel;\n"
    "Field: Title=Db, From=DB, Value=ID;\nField: Title=Topic, From=pr, Value=topic;\n",
    "Condition: From=pr, Value=topic, Text=travel;\n"
    "Field: Title=Topic, From=pr, Value=topic, Format=x;\nField: Title=Name, From=pr, Value=name;\n",
    "Condition: From=pr, Value=topic, Text=travel, Format=y;\nField: Title=Topic, From=pr, Value=topic;\n",
    "Condition: From=pr, Value=topic, Regex=\".*healing.*\";\n"
    "Field: Title=Topic, From=pr, Value=topic;\nField: Title=Who, From=pe, Value=name;\n",
    "Condition: From=pr, Value=topic, Text=travel;\nField: Title=Spec, From=pr, Value=ObjectSpec;\n",
    "Condition: From=pr, Value=topic, Text=\"nobody's\";\nField: Title=Topic, From=pr, Value=topic;\n",
    "Condition: From=pr, Value=topic, Regex=\".*e.*\";\n",
};

class QueryRowCells : public querytest::QueryTest {
protected:
    // All that a run leaves: its status and report, the result's dump, and
    // the qualifiers the query was left with.
    static std::string run_outcome(HVQuery& query, HVDatabase& db, const std::string& text, bool rowHeaders) {
        query.set_text(text);
        HVQueryResult result;
        result.set_use_row_headers(rowHeaders);
        int status = 0;
        // A report of severity 3 is thrown, as at any call.
        try {
            status = query.run(&db, result);
        } catch (...) {
            status = -1;
        }
        std::ostringstream out;
        out << "status " << status << "\nreport " << take_message() << "\n";
        result.dump(out, 0);
        query.date_range().dump(out, 0);
        out << "format " << query.format() << "\n";
        return out.str();
    }
};

TEST_F(QueryRowCells, EveryRunGivesWhatAQueryEvaluatingEachValueGives) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HV_LOADED_DATABASE(db);
        std::mt19937 random(seed);
        fill_people_and_prayers(*db, random, static_cast<int>(random() % 50));
        for (const char* text : kQueries) {
            const bool rowHeaders = random() % 3 != 0;
            HVQuery query;
            PlainQuery plain;
            EXPECT_EQ(run_outcome(query, *db, text, rowHeaders), run_outcome(plain, *db, text, rowHeaders)) << text;
        }
    }
}

// Notes whether each item it is asked for is a condition or a field.
class OrderNotingQuery : public HVQuery {
public:
    int evaluate(HVDatabase* db, const std::vector<HVDBObject*>& objects, const HVQueryCond& item,
                 std::string& value) override {
        bool condition = false;
        for (int i = 0; i < condition_count(); ++i) condition = condition || &item == condition_at(i);
        m_order += condition ? 'c' : 'f';
        return HVQuery::evaluate(db, objects, item, value);
    }
    std::string m_order;
};

// A query of its own may read what its conditions left: its fields are asked
// for only once every condition has been.
TEST_F(QueryRowCells, AQueryOfItsOwnIsAskedForFieldsAfterEveryCondition) {
    HV_LOADED_DATABASE(db);
    std::mt19937 random(5);
    fill_people_and_prayers(*db, random, 30);
    OrderNotingQuery query;
    query.set_text(kQueries[0]);
    HVQueryResult result;
    ASSERT_EQ(query.run(db.get(), result), HVErrC_ok);
    ASSERT_GT(result.row_id_count(), 1);
    const size_t firstField = query.m_order.find('f');
    ASSERT_NE(firstField, std::string::npos);
    EXPECT_EQ(query.m_order.find('c', firstField), std::string::npos) << query.m_order;
    EXPECT_EQ(query.m_order.size() - firstField, static_cast<size_t>(4 * result.row_id_count()));
}

}  // namespace
