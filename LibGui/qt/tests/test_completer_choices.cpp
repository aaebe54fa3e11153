// The completer: choices matched anywhere, ignoring letter case.
#include "LibGui/qt/widget/hvcompleterqt.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QAbstractItemModel>
#include <QStringListModel>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks that a completer's own list and the Qt model behind its popup agree, and pins down where
// they part. The tests fill a completer with set_choices, then read it from two sides:
// matching_choices, choices and choice_count show the completer's list, while popup_offers and
// model_rows show what Qt holds. Copying carries the list without a model, assignment rebuilds the
// target's model, and reset empties the list but leaves the model's rows. A change to one side
// therefore has to be checked against the other.
const std::vector<std::string> kFruit = {"Apple", "pineapple", "Banana"};

// What Qt's popup would offer for the typed text.
std::vector<std::string> popup_offers(HVCompleterQt& completer, const std::string& typed) {
    // Setting the prefix makes Qt filter the completion model again, so the rows have to be read
    // after this call; read before, they would belong to the previous prefix.
    completer.setCompletionPrefix(QString::fromStdString(typed));
    std::vector<std::string> offered;
    QAbstractItemModel* model = completer.completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        offered.push_back(model->index(row, 0).data().toString().toStdString());
    return offered;
}

// An empty result has two causes: a model without rows, or no QStringListModel at all. A test that
// needs to tell them apart has to look at model() itself.
std::vector<std::string> model_rows(const HVCompleterQt& completer) {
    std::vector<std::string> rows;
    auto* list = qobject_cast<QStringListModel*>(completer.model());
    if (list == nullptr) return rows;
    for (const QString& text : list->stringList()) rows.push_back(text.toStdString());
    return rows;
}

TEST(Completer, AppOffersAppleAndPineappleInOrder) {
    HVCompleterQt completer(nullptr);
    completer.set_choices(kFruit);
    const std::vector<std::string> expected = {"Apple", "pineapple"};
    EXPECT_EQ(completer.matching_choices("APP"), expected);
    EXPECT_EQ(popup_offers(completer, "APP"), expected);
}

TEST(Completer, MatchingTable) {
    HVCompleterQt completer(nullptr);
    // The second Apple is there on purpose: "ple" must return Apple, pineapple, Apple, so
    // duplicates are neither merged nor moved, and the count below is 5 rather than 4.
    completer.set_choices({"Apple", "pineapple", "Banana", "Apple", "Café"});
    struct Case {
        const char* typed;
        std::vector<std::string> expected;
    } cases[] = {
        {"", {"Apple", "pineapple", "Banana", "Apple", "Café"}},
        {"an", {"Banana"}},
        {"NANA", {"Banana"}},
        {"ple", {"Apple", "pineapple", "Apple"}},
        {"Caf", {"Café"}},
        {"kiwi", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(completer.matching_choices(c.typed), c.expected) << c.typed;
    EXPECT_EQ(completer.choice_count(), 5);
}

TEST(Completer, NewCompleterSettings) {
    HVCompleterQt completer(nullptr);
    EXPECT_EQ(completer.caseSensitivity(), Qt::CaseInsensitive);
    EXPECT_EQ(completer.filterMode(), Qt::MatchContains);
    EXPECT_FALSE(completer.show_all());
    EXPECT_EQ(completer.choice_count(), 0);
    EXPECT_NE(qobject_cast<QStringListModel*>(completer.model()), nullptr);
}

TEST(Completer, SettingItsOwnListRebuildsTheModel) {
    HVCompleterQt completer(nullptr);
    completer.set_choices(kFruit);
    // The cast gives write access to the completer's own vector, so Cherry enters the list behind
    // the model's back. Handing that same vector to set_choices then makes argument and member one
    // object: clearing the member before copying from the argument would lose all four rows.
    std::vector<std::string>& own = const_cast<std::vector<std::string>&>(completer.choices());
    own.push_back("Cherry");
    completer.set_choices(completer.choices());
    EXPECT_EQ(model_rows(completer), (std::vector<std::string>{"Apple", "pineapple", "Banana", "Cherry"}));
}

TEST(Completer, CopyKeepsTheListButCompletesNothing) {
    HVCompleterQt completer(nullptr);
    completer.set_choices(kFruit);
    completer.set_show_all(true);
    const HVCompleterQt copy(completer);
    EXPECT_EQ(copy.model(), nullptr);
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_TRUE(copy.show_all());
    EXPECT_EQ(copy.caseSensitivity(), Qt::CaseInsensitive);
    EXPECT_EQ(copy.filterMode(), Qt::MatchContains);
    EXPECT_EQ(copy.matching_choices("app"), (std::vector<std::string>{"Apple", "pineapple"}));
    // popup_offers sets a prefix and so needs a completer that is not const. This copy of the copy
    // has the choices too, yet offers nothing because no model came with them.
    HVCompleterQt holder(copy);
    EXPECT_TRUE(popup_offers(holder, "app").empty());
}

TEST(Completer, AssignmentCopiesAndRebuilds) {
    HVCompleterQt source(nullptr);
    source.set_choices(kFruit);
    source.set_show_all(true);
    HVCompleterQt target(nullptr);
    target.set_choices({"Old"});
    target = source;
    EXPECT_EQ(target.choices(), kFruit);
    EXPECT_TRUE(target.show_all());
    EXPECT_EQ(model_rows(target), kFruit);
    // Self-assignment must leave the list whole; emptying the target before reading the source
    // would wipe both.
    target = target;
    EXPECT_EQ(target.choices(), kFruit);
}

// Reset empties the list; the model keeps its rows until the next set_choices.
TEST(Completer, ResetClearsListAndFlag) {
    HVCompleterQt completer(nullptr);
    completer.set_choices(kFruit);
    completer.set_show_all(true);
    // Both Qt settings are moved off their starting values first, otherwise the checks after reset
    // would pass even if reset ignored them.
    completer.setCaseSensitivity(Qt::CaseSensitive);
    completer.setFilterMode(Qt::MatchStartsWith);
    completer.reset();
    EXPECT_EQ(completer.choice_count(), 0);
    EXPECT_FALSE(completer.show_all());
    EXPECT_EQ(completer.caseSensitivity(), Qt::CaseInsensitive);
    EXPECT_EQ(completer.filterMode(), Qt::MatchContains);
    EXPECT_EQ(model_rows(completer), kFruit);
    completer.set_choices({"Kiwi"});
    EXPECT_EQ(model_rows(completer), std::vector<std::string>{"Kiwi"});
}

TEST(Completer, DumpGolden) {
    HVCompleterQt completer(nullptr);
    completer.set_choices({"Apple", "Banana"});
    std::ostringstream out;
    completer.dump(out, 0);
    // The whole text is compared, so the order of the fields, the indexes and the padding after
    // showAll all count.
    EXPECT_EQ(out.str(), "HVCompleterQt\n"
                         " choices[0]: Apple\n"
                         " choices[1]: Banana\n"
                         " showAll:    0\n");
}

}  // namespace
