// The search bar: the three forms of search text, stepping through the hits,
// the list option, and a plain text matched as written.
#include "LibDatabase/db/query/hvqueryid.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibDatabase/qt/hvsearchfieldqt.h"
#include "LibDatabase/qt/tests/speclisttestsupport.h"
#include "LibDatabase/tests/querytestsupport.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QSignalSpy>

using namespace schematest;

namespace {

// Three visit records with different places are searched through a bar that works on Place and
// writes its hits into m_result. A test drives the bar with search(), which sets the text and
// presses the button, then reads the rows, the hit number or the bar's signals.
class SearchBar : public ::testing::Test {
protected:
    SearchBar() : m_schema(make_schema()) {
        HVDatabase& db = *m_schema.database;
        // The third place is there to be missed: read as a pattern, "a.b" would also match "axb",
        // and "C++" could match the C of "Cxx".
        for (const char* place : {"C++ club", "a.b", "axb Cxx club"}) {
            const int id = querytest::add_record(db, "vi", {{"Place", place}});
            EXPECT_EQ(db.apply_spec(db.find_object(id), m_schema.visit, false), HVErrC_ok);
            // Place is set again after the spec is applied, so the record holds the listed text
            // whatever applying did.
            db.find_object(id)->set_variable("Place", place, false);
            m_records.push_back(id);
        }
    }
    void search(const std::string& text) {
        m_bar.search_field()->setText(QString::fromStdString(text));
        m_bar.findChild<QPushButton*>("searchButton")->click();
    }
    // The records of the result rows, in row order.
    std::vector<int> hits() const {
        std::vector<int> ids;
        for (int row = 0; row < m_result.row_id_count(); ++row) ids.push_back(m_result.row_ids(row)->id_at(0).m_id);
        // Sorting by id drops the row order, so callers compare which records were found and not
        // how they were ranked.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Qt needs its application object before the first widget and until the last one is gone, so
    // this comes before m_bar.
    hvguitest::TestAppQt m_app;
    hvguitest::RecordedDialogs m_errors;
    Schema m_schema;
    std::vector<int> m_records;
    HVQueryResult m_result;
    // Declared last because it takes the database and the address of m_result; it is also
    // destroyed first, while both still exist.
    HVSearchFieldQt m_bar{m_schema.database.get(), "vi", "Place", &m_result, nullptr};
};

}  // namespace

TEST_F(SearchBar, ItStartsChangedAtTheFirstHit) {
    EXPECT_TRUE(m_bar.is_changed());
    EXPECT_EQ(m_bar.hit(), 0);
    for (const char* name : {"searchField", "searchButton", "closeButton", "listButton"})
        EXPECT_NE(m_bar.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_TRUE(m_bar.list_button()->isCheckable());
}

TEST_F(SearchBar, EachFormOfTextFindsItsRecords) {
    struct Case {
        std::string text;
        std::vector<int> records;
    };
    // A text of the form $<name>=value looks in that variable, and any other text looks in Place.
    // "club" is part of the first and third places, so it finds those two.
    const std::vector<Case> cases = {
        {"$<Spec>=Visit", {m_records[0], m_records[1], m_records[2]}},
        {"$<Spec>=Twin", {}},
        {"$<Place>=a.b", {m_records[1]}},
        {"club", {m_records[0], m_records[2]}},
        // Plain texts are matched as written, not as patterns.
        {"C++", {m_records[0]}},
        {"a.b", {m_records[1]}},
    };
    for (const Case& c : cases) {
        // One bar runs all the cases, so each also has to clear the hits of the one before: the
        // empty result for Twin follows three rows for Visit.
        search(c.text);
        EXPECT_FALSE(m_bar.is_changed()) << c.text;
        std::vector<int> expected = c.records;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(hits(), expected) << c.text;
        EXPECT_EQ(m_result.column_count(), 1) << c.text;
        EXPECT_FALSE(m_result.use_row_headers());
    }
    EXPECT_TRUE(m_errors.shown().empty());
}

TEST_F(SearchBar, AVariableSearchWithAMissingPartRunsNothing) {
    // Fills three rows first, so that a later search which ran after all would show as a changed
    // count. The spies are made afterwards and do not hear this search.
    search("$<Spec>=Visit");
    ASSERT_EQ(m_result.row_id_count(), 3);
    QSignalSpy hitsSpy(&m_bar, &HVSearchFieldQt::select_id);
    QSignalSpy done(&m_bar, &HVSearchFieldQt::search_done);
    // The three texts lack, in turn, the equals sign, the name and the value.
    for (const char* text : {"$<Place>a.b", "$<>=a.b", "$<Place>="}) {
        search(text);
        EXPECT_TRUE(m_bar.is_changed()) << text;
        EXPECT_EQ(m_result.row_id_count(), 3) << text;
    }
    EXPECT_EQ(hitsSpy.count() + done.count(), 0);
}

TEST_F(SearchBar, PressesStepThroughTheHitsAndWrap) {
    QSignalSpy hitsSpy(&m_bar, &HVSearchFieldQt::select_id);
    search("club");
    // The text is unchanged since the search, so each press steps on. With two hits the three
    // signals carry first, second, first.
    m_bar.findChild<QPushButton*>("searchButton")->click();
    m_bar.findChild<QPushButton*>("searchButton")->click();
    ASSERT_EQ(hitsSpy.count(), 3);
    // The ids are read from the rows directly, as hits() sorts and would lose the order being
    // tested.
    const int first = m_result.row_ids(0)->id_at(0).m_id;
    const int second = m_result.row_ids(1)->id_at(0).m_id;
    EXPECT_EQ(hitsSpy.at(0).at(0).value<HVId>().m_id, first);
    EXPECT_EQ(hitsSpy.at(1).at(0).value<HVId>().m_id, second);
    EXPECT_EQ(hitsSpy.at(2).at(0).value<HVId>().m_id, first);
}

TEST_F(SearchBar, ReturnInTheFieldSearchesAndAnEditStartsAgainAtTheFirstHit) {
    QSignalSpy hitsSpy(&m_bar, &HVSearchFieldQt::select_id);
    search("club");
    QTest::keyClick(m_bar.search_field(), Qt::Key_Return);
    EXPECT_EQ(m_bar.hit(), 1);
    QTest::keyClick(m_bar.search_field(), Qt::Key_Space);
    EXPECT_TRUE(m_bar.is_changed());
    EXPECT_EQ(m_bar.hit(), 0);
    // Takes the space out again, so the text is "club" as before. The edit still counts, and
    // Return selects the first row instead of stepping on from the second.
    QTest::keyClick(m_bar.search_field(), Qt::Key_Backspace);
    QTest::keyClick(m_bar.search_field(), Qt::Key_Return);
    ASSERT_EQ(hitsSpy.count(), 3);
    EXPECT_EQ(hitsSpy.at(2).at(0).value<HVId>().m_id, m_result.row_ids(0)->id_at(0).m_id);
}

TEST_F(SearchBar, TheListOptionEndsEverySearchInDone) {
    m_bar.list_button()->click();
    ASSERT_TRUE(m_bar.list_button()->isChecked());
    QSignalSpy hitsSpy(&m_bar, &HVSearchFieldQt::select_id);
    QSignalSpy done(&m_bar, &HVSearchFieldQt::search_done);
    search("club");
    m_bar.findChild<QPushButton*>("searchButton")->click();
    // Both the search and the repeated press end in search_done; with the option on there is no
    // stepping, hence no select_id.
    EXPECT_EQ(done.count(), 2);
    EXPECT_EQ(hitsSpy.count(), 0);
}

TEST_F(SearchBar, WithoutADatabaseNothingHappens) {
    HVQueryResult result;
    HVSearchFieldQt bar(nullptr, "vi", "Place", &result, nullptr);
    QSignalSpy done(&bar, &HVSearchFieldQt::search_done);
    QSignalSpy hitsSpy(&bar, &HVSearchFieldQt::select_id);
    bar.search_field()->setText("club");
    bar.findChild<QPushButton*>("searchButton")->click();
    // The text still counts as changed, because no search ran on it.
    EXPECT_TRUE(bar.is_changed());
    EXPECT_EQ(done.count() + hitsSpy.count(), 0);
}

TEST_F(SearchBar, TheCloseButtonHidesTheBar) {
    // Qt counts a window that was never shown as hidden, so the bar is shown first to give the
    // check a meaning.
    m_bar.show();
    m_bar.findChild<QPushButton*>("closeButton")->click();
    EXPECT_TRUE(m_bar.isHidden());
}
