// The walk of a query run over the object table asks the memory for the lines
// of the records ahead; what it finds must be what a plain walk finds, on
// records whose tested variable lies at varied places, twice, or nowhere.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvquerycondregex.h"
#include "LibDatabase/db/query/hvquerycondtext.h"
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryid.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/querytestsupport.h"

#include <QRegExp>
#include <QString>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using querytest::add_record;
using querytest::Values;

class QueryWalk : public querytest::QueryTest {};

const char* const kTopics[] = {"Healing", "healing for Ann", "work", "", "\303\234ber healing", "a.b*c", "HEALING", "x"};

// A record of type "pr" or "pe" with a few filler variables around "topic",
// which may be missing or given twice (the first one counts).
Values random_values(std::mt19937& random) {
    Values values;
    const int before = static_cast<int>(random() % 6);
    for (int i = 0; i < before; ++i) values.push_back({"v" + std::to_string(i), "filler"});
    const int topics = static_cast<int>(random() % 3);
    for (int i = 0; i < topics; ++i) values.push_back({"topic", kTopics[random() % (sizeof kTopics / sizeof kTopics[0])]});
    const int after = static_cast<int>(random() % 4);
    for (int i = 0; i < after; ++i) values.push_back({"w" + std::to_string(i), "after"});
    return values;
}

void fill_random(HVDatabase& db, std::mt19937& random, int records) {
    for (int i = 0; i < records; ++i) {
        const int id = add_record(db, random() % 4 == 0 ? "pe" : "pr", random_values(random));
        if (random() % 7 == 0) db.find_object(id)->set_state('D');
    }
}

// The rows of a plain walk: every live "pr" record in table order whose
// first "topic" (or the empty text) passes the test, with that value.
template <class Test>
std::vector<std::pair<int, std::string>> plain_rows(HVDatabase& db, Test test) {
    std::vector<std::pair<int, std::string>> rows;
    for (int i = 0; i < db.object_slot_count(); ++i) {
        const HVDBObject* record = db.object_at(i);
        if (record == nullptr || record == &db || record->state() == 'D' || record->container_tag() != "pr")
            continue;
        const HVVariable* topic = record->find_variable("topic", false);
        const std::string value = topic == nullptr ? std::string() : topic->value();
        if (test(value)) rows.push_back({record->id(), value});
    }
    return rows;
}

std::vector<std::pair<int, std::string>> result_rows(HVDatabase& db, HVQuery& query) {
    HVQueryResult result;
    EXPECT_EQ(query.run(&db, result), HVErrC_ok);
    std::vector<std::pair<int, std::string>> rows;
    for (int r = 0; r < result.row_id_count(); ++r)
        rows.push_back({result.row_ids(r)->id_at(0).m_id, result.row_header(r).m_text});
    return rows;
}

std::vector<std::pair<int, std::string>> run_rows(HVDatabase& db, const std::string& condition) {
    HVQuery query;
    query.set_text("Condition: From=pr, Value=topic, " + condition + ";\nField: Title=Topic, From=pr, Value=topic;\n");
    return result_rows(db, query);
}

// A condition built as the search field builds one (the language has no
// empty text), with the column of the variable.
std::vector<std::pair<int, std::string>> run_built(HVDatabase& db, HVQueryCond* condition) {
    HVQuery query;
    query.add_condition(condition);
    query.add_field(new HVQueryField("Topic", "pr", "topic", ""));
    return result_rows(db, query);
}

const char* const kTexts[] = {"healing for Ann", "", "HEALING", "a.b*c", "\303\234ber healing"};
const char* const kPatterns[] = {".*healing.*", "healing.*", ".*HEALING", "^healing.*", ".*", "", "[hH]ealing",
                                 "\303\274ber.*", "a.b.c", ".*for ann"};

TEST_F(QueryWalk, RowsAreThoseOfAPlainWalkWhereverTheVariableLies) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HV_LOADED_DATABASE(db);
        std::mt19937 random(seed);
        fill_random(*db, random, static_cast<int>(random() % 80));
        EXPECT_EQ(run_rows(*db, "Text=\"healing for Ann\""),
                  plain_rows(*db, [](const std::string& v) { return v == "healing for Ann"; }));
        EXPECT_EQ(run_rows(*db, "Regex=\".*healing.*\""), run_built(*db, new HVQueryCondRegex("pr", "topic", ".*healing.*", "")));
        for (const std::string text : kTexts)
            EXPECT_EQ(run_built(*db, new HVQueryCondText("pr", "topic", text, "")),
                      plain_rows(*db, [&](const std::string& v) { return v == text; }))
                << text;
        for (const char* pattern : kPatterns) {
            const QRegExp expression(QString::fromUtf8(pattern), Qt::CaseInsensitive, QRegExp::RegExp);
            EXPECT_EQ(run_built(*db, new HVQueryCondRegex("pr", "topic", pattern, "")),
                      plain_rows(*db, [&](const std::string& v) {
                          return expression.exactMatch(QString::fromUtf8(v.c_str()));
                      }))
                << pattern;
        }
    }
}

// A query whose own evaluation gives every record the same value: a run must
// ask it, never read the records' variables past it.
class EveryRecordSaysYes : public HVQuery {
public:
    int evaluate(HVDatabase* db, const std::vector<HVDBObject*>& objects, const HVQueryCond& item,
                 std::string& value) override {
        if (&item == condition_at(0)) {
            value = "yes";
            return HVErrC_ok;
        }
        return HVQuery::evaluate(db, objects, item, value);
    }
};

// The ids of the live records of the type, in table order.
std::vector<int> live_ids(HVDatabase& db, const std::string& type) {
    std::vector<int> ids;
    for (int i = 0; i < db.object_slot_count(); ++i) {
        const HVDBObject* record = db.object_at(i);
        if (record != nullptr && record != &db && record->state() != 'D' && record->container_tag() == type)
            ids.push_back(record->id());
    }
    return ids;
}

std::vector<int> ids_of(const std::vector<std::pair<int, std::string>>& rows) {
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row.first);
    return ids;
}

TEST_F(QueryWalk, AQueryOfItsOwnEvaluatesEveryRecordItself) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HV_LOADED_DATABASE(db);
        std::mt19937 random(seed);
        fill_random(*db, random, static_cast<int>(random() % 60));
        EveryRecordSaysYes query;
        query.add_condition(new HVQueryCondText("pr", "topic", "yes", ""));
        query.add_field(new HVQueryField("Topic", "pr", "topic", ""));
        EXPECT_EQ(ids_of(result_rows(*db, query)), live_ids(*db, "pr"));
    }
}

// The values that are no variable of the record, qualifiers that change
// nothing, and types near the one asked for, beside the plain walk's rows.
TEST_F(QueryWalk, RowsOfOtherValuesAndTypesAreThoseOfAPlainWalk) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HV_LOADED_DATABASE(db);
        std::mt19937 random(seed);
        fill_random(*db, random, static_cast<int>(random() % 60));
        for (const char* near : {"p", "pr ", "PR", "prr"}) add_record(*db, near, {{"topic", "healing"}});
        const std::vector<int> live = live_ids(*db, "pr");
        std::vector<std::pair<int, std::string>> wanted;
        for (int id : live) {
            const HVDBObject& record = *db->find_object(id);
            std::string all;
            for (int i = 0; i < record.variable_count(false); ++i) all += record.variable_at(i, false)->value() + " ";
            if (QRegExp(".*healing.*", Qt::CaseInsensitive).exactMatch(QString::fromUtf8(all.c_str())))
                wanted.push_back({id, std::string()});
        }
        EXPECT_EQ(ids_of(run_built(*db, new HVQueryCondRegex("pr", "*", ".*healing.*", ""))), ids_of(wanted));
        const int some = live.empty() ? 7 : live[live.size() / 2];
        EXPECT_EQ(ids_of(run_built(*db, new HVQueryCondText("pr", "ID", std::to_string(some), ""))),
                  live.empty() ? std::vector<int>() : std::vector<int>{some});
        EXPECT_EQ(run_built(*db, new HVQueryCondText("pr", "topic", "healing for Ann", "Format=x,Note=y")),
                  plain_rows(*db, [](const std::string& v) { return v == "healing for Ann"; }));
    }
}

// Every stage at every place, inside the list or not, reads only what the
// record holds (the sanitizer build sees any other read) and changes nothing.
TEST_F(QueryWalk, PrefetchReadsOnlyTheRecordAndChangesNothing) {
    HV_LOADED_DATABASE(db);
    const std::vector<Values> lists = {{}, {{"a", "1"}}, {{"a", "1"}, {"b", "a text longer than a short one"}, {"c", ""}}};
    for (const Values& values : lists) {
        const int id = add_record(*db, "pr", values);
        const HVDBObject& record = *db->find_object(id);
        const int count = static_cast<int>(values.size());
        for (int stage = 0; stage < HVDBObject::kPrefetchStages; ++stage)
            for (int place : {-1, 0, count - 1, count, count + 3}) record.prefetch_variables(stage, place);
        ASSERT_EQ(record.variable_count(false), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(record.variable_at(i, false)->tag(), values[static_cast<size_t>(i)].first);
            EXPECT_EQ(record.variable_at(i, false)->value(), values[static_cast<size_t>(i)].second);
        }
    }
}

}  // namespace
