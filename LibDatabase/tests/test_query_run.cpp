// Query runs over a database: bindings of one and two types, the database's
// own type, deleted records, cell values and the run's failures.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvquerycondspec.h"
#include "LibDatabase/db/query/hvquerycondtext.h"
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryid.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibDatabase/db/hvschemastartup.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/querytestsupport.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"

#include <string>
#include <vector>

namespace {

using querytest::add_record;

// Runs queries over a small database and checks the rows, cells and failures they leave. A run
// parses the query's text if it has one, binds live records to the types its conditions name, adds
// a row for each combination that passes, and then fills the fields in. The first field ends up as
// the row header, so the second field is read from cell 0. A failure shows in the returned status,
// and its message is fetched with take_message().
class QueryRun : public querytest::QueryTest {};

// Three people and two prayers, one person deleted.
struct People {
    // The members hold the record ids that add_record() gave out, so expectations need no fixed
    // numbers.
    int ann;
    int bob;
    int cat;
    int first;
    int second;
};

People add_people(HVDatabase& db) {
    People people{};
    people.ann = add_record(db, "pe", {{"name", "Ann"}, {"age", "30"}});
    people.bob = add_record(db, "pe", {{"name", "Bob"}, {"age", "41"}});
    people.cat = add_record(db, "pe", {{"name", "Cat"}, {"age", "52"}});
    people.first = add_record(db, "pr", {{"topic", "health"}});
    people.second = add_record(db, "pr", {{"topic", "work"}});
    // State 'D' marks the record as deleted. Cat's age of 52 would pass a condition such as
    // GreaterThan=31, so a row for her would show that deleted records were bound.
    db.find_object(people.cat)->set_state('D');
    return people;
}

// Takes the first id of each row, which is the record of the type bound first. Records of a second
// type have to be read with id_at(1).
std::vector<int> first_ids(HVQueryResult& result) {
    std::vector<int> ids;
    for (int r = 0; r < result.row_id_count(); ++r) ids.push_back(result.row_ids(r)->id_at(0).m_id);
    return ids;
}

// The query is gone when this returns, so the result has to stand on its own. The name matters as
// well: parse messages start with it, as in "Q:1:".
int run_text(HVDatabase& db, const std::string& text, HVQueryResult& result) {
    HVQuery query;
    query.set_name("Q");
    query.set_text(text);
    return query.run(&db, result);
}

TEST_F(QueryRun, OneTypeWithTwoConditionsAndThreeFields) {
    HV_LOADED_DATABASE(db);
    const People people = add_people(*db);
    HVQueryResult result;
    // Ann fails on her age, 30 against 31, and Cat is deleted, which leaves Bob with 41.
    ASSERT_EQ(run_text(*db,
                       "Condition: From=pe, Value=age, GreaterThan=31;\n"
                       "Condition: From=pe, Value=name, Regex=[a-z]+;\n"
                       "Field: Title=Name, From=pe, Value=name;\n"
                       "Field: Title=Age, From=pe, Value=age;\n"
                       "Field: Title=Id, From=pe, Value=ID;\n",
                       result),
              HVErrC_ok)
        << take_message();
    ASSERT_EQ(result.row_id_count(), 1);
    EXPECT_EQ(first_ids(result), std::vector<int>{people.bob});
    EXPECT_EQ(result.row_header(0).m_text, "Bob");
    ASSERT_EQ(result.column_count(), 2);
    EXPECT_EQ(result.column_header(0).m_text, "Age");
    EXPECT_EQ(result.cell(0, 0).m_text, "41");
    // ID is no variable of the record: it gives the record's number as text.
    EXPECT_EQ(result.cell(1, 0).m_text, std::to_string(people.bob));
    // The id in the cell is the row number 0, not Bob's record id. That one is found through
    // row_ids().
    EXPECT_EQ(result.cell(1, 0).m_id, HVId(0, -1, -1));
    EXPECT_EQ(result.cell(1, 0).m_colour, HVColour(100, 100, 100, 100));
}

TEST_F(QueryRun, TwoTypesGiveEveryPassingCombinationInBindingOrder) {
    HV_LOADED_DATABASE(db);
    const People people = add_people(*db);
    HVQueryResult result;
    // The condition on pr comes first, so pr is bound first and its record is id 0 of each row.
    // Two prayers times two living people under 50 make four rows. Who lists both types and takes
    // the name from the person, as these prayers have none.
    ASSERT_EQ(run_text(*db,
                       "Condition: From=pr, Value=topic, Regex=.*;\n"
                       "Condition: From=pe, Value=age, LessThan=50;\n"
                       "Field: Title=Topic, From=pr, Value=topic;\n"
                       "Field: Title=Who, From=pe+pr, Value=name;\n",
                       result),
              HVErrC_ok)
        << take_message();
    ASSERT_EQ(result.row_id_count(), 4);
    // The type bound last changes fastest: both people for the first prayer, then both for the
    // second.
    const std::vector<std::pair<int, int>> expected = {
        {people.first, people.ann}, {people.first, people.bob}, {people.second, people.ann}, {people.second, people.bob}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(result.row_ids(r)->count(), 2);
        EXPECT_EQ(result.row_ids(r)->id_at(0).m_id, expected[static_cast<size_t>(r)].first) << r;
        EXPECT_EQ(result.row_ids(r)->id_at(1).m_id, expected[static_cast<size_t>(r)].second) << r;
    }
    EXPECT_EQ(result.row_header(3).m_text, "work");
    EXPECT_EQ(result.cell(0, 3).m_text, "Bob");
}

TEST_F(QueryRun, ConditionsOnOneTypeTestTheSameRecord) {
    HV_LOADED_DATABASE(db);
    const People people = add_people(*db);
    HVQueryResult result;
    // Both conditions name pe, which is bound once, so they narrow down a single record and the
    // row has Ann alone.
    ASSERT_EQ(run_text(*db,
                       "Condition: From=pe, Value=name, Text=Ann;\nCondition: From=pe, Value=age, Equal=30;\n"
                       "Field: Title=Name, From=pe, Value=*;\n",
                       result),
              HVErrC_ok);
    EXPECT_EQ(first_ids(result), std::vector<int>{people.ann});
    // Value=* puts the record's values one after the other, each followed by a blank, hence the
    // blank at the end.
    EXPECT_EQ(result.row_header(0).m_text, "Ann 30 ");
}

TEST_F(QueryRun, TypesWithoutLiveRecordsGiveNoRows) {
    HV_LOADED_DATABASE(db);
    add_people(*db);
    HVQueryResult result;
    // An unknown type in a condition is no failure: there is nothing to bind, and the run ends
    // well without rows.
    ASSERT_EQ(run_text(*db, "Condition: From=zz, Value=name, Regex=.*;\nField: Title=N, From=zz, Value=name;", result),
              HVErrC_ok);
    EXPECT_EQ(result.row_id_count(), 0);
    EXPECT_EQ(result.row_count(), 1);
    // Cat's name matches, but her record is deleted, so the outcome is the same as for a type
    // without records.
    ASSERT_EQ(run_text(*db, "Condition: From=pe, Value=name, Text=Cat;\nField: Title=N, From=pe, Value=name;", result),
              HVErrC_ok);
    EXPECT_EQ(result.row_id_count(), 0);
}

TEST_F(QueryRun, TheDatabaseTypeBindsTheDatabaseRecord) {
    HV_LOADED_DATABASE(db);
    add_people(*db);
    HVQueryResult result;
    // The database type is found in either case, DB or db. Its one record has the id 0, which the
    // condition tests and the row carries.
    ASSERT_EQ(run_text(*db,
                       "Condition: From=DB, Value=ID, Equal=0;\n"
                       "Field: Title=Label, From=db, Value=ID;\nField: Title=Id, From=DB, Value=ID;",
                       result),
              HVErrC_ok)
        << take_message();
    ASSERT_EQ(result.row_id_count(), 1);
    EXPECT_EQ(result.row_ids(0)->id_at(0), HVId(0, -1, -1));
    EXPECT_EQ(result.cell(0, 0).m_text, "0");
}

TEST_F(QueryRun, AFieldTypeThatNoConditionBindsFailsTheRun) {
    HV_LOADED_DATABASE(db);
    add_people(*db);
    HVQueryResult result;
    // Type names are compared whole, so p does not stand for pe.
    const int status =
        run_text(*db, "Condition: From=pe, Value=name, Text=Ann;\nField: Title=Name, From=p, Value=name;", result);
    EXPECT_EQ(status_severity(status), 1);
    // The status packs the severity together with the error code, and the remainder by 100000 is
    // the code alone.
    EXPECT_EQ(status % 100000, HVErrC_MissingObjectType);
    EXPECT_EQ(take_message(), "Object type p used in Name field is missing from the query.");
    // Ann's row was added before the field failed and is still there, so a caller must go by the
    // status and not by the row count.
    EXPECT_EQ(result.row_id_count(), 1);
}

TEST_F(QueryRun, NoConditionsGiveOneRowWithoutIds) {
    HV_LOADED_DATABASE(db);
    add_people(*db);
    HVQuery query;
    query.add_field(new HVQueryField("Label", "", "name", ""));
    query.add_field(new HVQueryField("Value", "", "name", ""));
    HVQueryResult result;
    // Without conditions there is just one combination, the one that binds nothing. It passes and
    // gives a row whose id list is empty.
    ASSERT_EQ(query.run(db.get(), result), HVErrC_ok) << take_message();
    ASSERT_EQ(result.row_id_count(), 1);
    EXPECT_EQ(result.row_ids(0)->count(), 0);
    EXPECT_EQ(result.cell(0, 0).m_text, "");
}

// A search built without a text: a variable the record lacks reads as the
// empty text; a spec condition without types fails.
TEST_F(QueryRun, BuiltQueriesRunAsTheyAre) {
    HV_LOADED_DATABASE(db);
    const People people = add_people(*db);
    HVQuery search;
    search.add_condition(new HVQueryCondText("pr", "missing", "", ""));
    search.add_field(new HVQueryField("Topic", "pr", "topic", ""));
    HVQueryResult result;
    // No text was set, so the run has to use the condition and field added above and must not
    // replace them by a parse.
    ASSERT_EQ(search.run(db.get(), result), HVErrC_ok) << take_message();
    EXPECT_EQ(first_ids(result), (std::vector<int>{people.first, people.second}));
    HVQuery spec;
    spec.add_condition(new HVQueryCondSpec("", "Person", ""));
    const int status = spec.run(db.get(), result);
    EXPECT_EQ(status % 100000, HVErrC_MissingObjectType);
    EXPECT_EQ(take_message(), "Spec conditions need an Entry");
}

// Date bounds given as expressions are taken anew at every run.
TEST_F(QueryRun, DateBoundsAreEvaluatedAtEachRun) {
    HV_LOADED_DATABASE(db);
    add_record(*db, "ev", {{"when", "1/1/2024"}});
    HVQuery query;
    query.set_text("Condition: From=ev, Value=when, MinDate=Now +-30Days;\nField: Title=W, From=ev, Value=when;");
    // Now lies early in 2024, so the bound thirty days back falls before 1/1/2024 and the record
    // passes.
    HVFixedClock clock(HVDate::from_fields(2024, 0, 10, 12, 0, 0, 0, 0));
    HVQueryResult result;
    ASSERT_EQ(query.run(db.get(), result), HVErrC_ok) << take_message();
    EXPECT_EQ(result.row_id_count(), 1);
    // Months later the bound has moved past the record's date. The query is not set up again: a
    // bound worked out once and kept would still give the row. The same result is passed in too,
    // so a run must drop the earlier rows.
    clock.set_date(HVDate::from_fields(2024, 5, 1, 12, 0, 0, 0, 0));
    ASSERT_EQ(query.run(db.get(), result), HVErrC_ok);
    EXPECT_EQ(result.row_id_count(), 0);
}

TEST_F(QueryRun, ATextThatDoesNotParseFailsTheRun) {
    HV_LOADED_DATABASE(db);
    HVQueryResult result;
    // The text is parsed inside run(), so a syntax error comes out as the status of the run, with
    // the query's name and the line in its message.
    EXPECT_TRUE(is_error(run_text(*db, "Condition: From=pe;", result)));
    EXPECT_EQ(take_message(), "Q:1: error  Missing Value for Field");
}

TEST_F(QueryRun, StartAfterEndIsSwappedAndOneAloneIsNoRange) {
    HVQuery query;
    // Start is given a day later than End. The two change places, so code that reads the range can
    // rely on start before end.
    ASSERT_EQ(query.apply_qualifiers(HVQueryField("t", "p", "x", "Start=Now +1Days,End=Now,Format=%.1f")), HVErrC_ok);
    EXPECT_TRUE(query.date_range().m_start < query.date_range().m_end);
    EXPECT_EQ(query.format(), "%.1f");
    // A lone Start sets both bounds to the end of time, the mark for having no range. The format
    // of the call before is dropped too, so nothing carries over from one field to the next.
    ASSERT_EQ(query.apply_qualifiers(HVQueryField("t", "p", "x", "Start=Now")), HVErrC_ok);
    EXPECT_TRUE(query.date_range().m_start.is_end_of_time());
    EXPECT_TRUE(query.date_range().m_end.is_end_of_time());
    EXPECT_EQ(query.format(), "");
}

}  // namespace
