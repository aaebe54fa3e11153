// The query form: one field per prompt, answers kept as typed, Ok puts them
// into the query as values, Cancel leaves it.
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvqueryprompt.h"
#include "LibDatabase/qt/hvqueryformqt.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The constructor parses a query with two prompts, a condition that refers to the first as
// $<Place>, and one field. Each form is built over that query, so a test can read a prompt's value
// to see what typing did, and expanded_text() to see whether the reference has been replaced.
class QueryForm : public hvguitest::DialogTest {
protected:
    QueryForm() {
        m_query.set_name("Q");
        m_query.set_text("Prompt: Title=Place, Value=Hall;\nPrompt: Title=Who, Value=Ann;\n"
                         "Condition: From=vi, Value=Place, Text=$<Place>;\nField: Title=P, From=vi, Value=Place;\n");
        EXPECT_EQ(m_query.parse(false, nullptr), HVErrC_ok);
    }
    HVLineEditQt* field(HVQueryFormQt& form, int index) { return form.form()->item(index)->line_edit(); }

    hvguitest::RecordedDialogs m_errors;
    HVQuery m_query;
};

}  // namespace

TEST_F(QueryForm, EachPromptHasAFieldWithItsTitleAndAnswer) {
    HVQueryFormQt form(&m_query, nullptr);
    ASSERT_EQ(form.form()->count(), 2);
    EXPECT_EQ(form.form()->item(0)->label(), "Place");
    EXPECT_EQ(form.form()->item(1)->label(), "Who");
    ASSERT_NE(field(form, 0), nullptr);
    EXPECT_EQ(field(form, 0)->get_text(), "Hall");
    EXPECT_EQ(field(form, 1)->get_text(), "Ann");
}

TEST_F(QueryForm, TypedAnswersGoToTheirPromptsAndOkPutsThemInAsValues) {
    // On the heap and not deleted here, because a closed form is deleted later.
    auto* form = new HVQueryFormQt(&m_query, nullptr);
    QSignalSpy closed(form, &HVDialogQt::finished_closing);
    form->show();
    // Selecting first makes the keys replace "Hall"; otherwise they would be added to it.
    field(*form, 0)->selectAll();
    // The quote and semicolon would end the value if it were pasted raw into the query text, and
    // the rest would then read as a second Field statement.
    QTest::keyClicks(field(*form, 0), "Hall\"; Field: Title=X");
    // Checked before Ok: the prompt follows the typing, and the other prompt stays at "Ann".
    EXPECT_EQ(m_query.find_prompt("Place")->value(), "Hall\"; Field: Title=X");
    EXPECT_EQ(m_query.find_prompt("Who")->value(), "Ann");
    form->ok_pressed();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.first().at(0).toInt(), HVErrC_ok);
    // The answer stays one value: the query gains no field of its own.
    EXPECT_EQ(m_query.field_count(), 1);
    EXPECT_EQ(m_query.expanded_text().find("$<Place>"), std::string::npos);
    EXPECT_TRUE(m_errors.shown().empty());
}

TEST_F(QueryForm, CancelClosesAndLeavesTheText) {
    auto* form = new HVQueryFormQt(&m_query, nullptr);
    QSignalSpy closed(form, &HVDialogQt::finished_closing);
    form->show();
    form->cancel_pressed();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.first().at(0).toInt(), HVErrC_okCancel);
    // The reference is still there, so Cancel put no answer in its place.
    EXPECT_NE(m_query.expanded_text().find("$<Place>"), std::string::npos);
}

TEST_F(QueryForm, AChangeOfAnUnknownNameIsIgnored) {
    HVQueryFormQt form(&m_query, nullptr);
    form.form_changed("Nobody", "x");
    EXPECT_EQ(m_query.find_prompt("Place")->value(), "Hall");
    EXPECT_EQ(m_query.find_prompt("Who")->value(), "Ann");
}

// A closed form that outlives its query (it is deleted later) takes no more
// answers, also from the field that loses the focus as the form goes.
TEST_F(QueryForm, AClosedFormLeavesItsQueryAlone) {
    // A query of its own, as it has to be deleted before the form, which m_query could not be.
    auto* query = new HVQuery();
    query->set_text("Prompt: Title=Place, Value=Hall;\n");
    ASSERT_EQ(query->parse(false, nullptr), HVErrC_ok);
    QPointer<HVQueryFormQt> form = new HVQueryFormQt(query, nullptr);
    form->show();
    // The window is activated so that the field can take the focus, which it then holds when the
    // form goes.
    QApplication::setActiveWindow(form);
    field(*form, 0)->setFocus();
    QTest::keyClicks(field(*form, 0), "x");
    form->cancel_pressed();
    delete query;
    // The query is already freed here, so looking up its prompt would read freed memory.
    form->form_changed("Place", "y");
    delete form.data();
    EXPECT_TRUE(form.isNull());
}
