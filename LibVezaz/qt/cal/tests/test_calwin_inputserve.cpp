// The food and exercise editor's serve, unit, ingredient and merge commands.
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/cal/tests/choosertestsupport.h"
#include "LibVezaz/qt/cal/tests/inputedittestsupport.h"

#include <QFrame>

using namespace inputedit;
using hvtypeedittest::box_button;
using hvtypeedittest::click;

namespace {

// How the chooser was opened: its buttons and whether Planned can be chosen.
struct ChooserSeen {
    // True only if the window that came up really was the chooser. The tests check it because the
    // button flags start out false, so a later check for false would also pass when no chooser
    // opened.
    bool opened = false;
    // Starts as true, the opposite of what the ingredient test expects, so that test cannot pass
    // unless the chooser was really looked at.
    bool planShown = true;
    bool addButton = false;
    bool webButton = false;
};

// An answer for the chooser that notes how it opened, then closes it as the
// next step says.
ModalAnswerer::Answer seen_chooser(ChooserSeen& seen, const std::function<void(QWidget*)>& then) {
    // The result is held by reference, so the ChooserSeen must outlive the run that uses this
    // answer. The next step is copied, because the parameter is gone by the time the chooser
    // opens.
    return [&seen, then](QWidget* dialog) {
        seen.opened = qobject_cast<HVDInputSelectQt*>(dialog) != nullptr;
        // isVisibleTo asks whether the frame would show once the dialog does, so the result does
        // not depend on the dialog itself being on screen.
        seen.planShown = dialog->findChild<QFrame*>("planFrame")->isVisibleTo(dialog);
        seen.addButton = chooser::has_tip_button(dialog, "Add a new food.");
        seen.webButton = chooser::has_tip_button(dialog, "Add a new food from the web.");
        // Runs last because it may close the dialog; everything above has to be read while it is
        // still open.
        then(dialog);
    };
}

void cancel_chooser(QWidget* dialog) { click(box_button(dialog, "Cancel")); }

// Every test starts from the same stew: 100 g with 20 g of protein, link 0 Carrot at 60 and link 1
// Potato at 170. Link n stands in table column n + 1, after the stew's own values in column 0 and
// before the Total column. The numbers expected below follow from these amounts.
class InputServe : public EditorTest {
protected:
    InputServe() {
        // A stew of 100 g with 20 g of protein and two ingredients.
        stew = world.add_food("Stew", "Meals", 100, "g", 800, 20);
        stew->add_link(*world.input("Carrot"));
        stew->add_link(*world.input("Potato"));
    }
    // The HVNuttab instance is shared by the whole process, so it is released after each test and
    // the next one does not inherit it.
    ~InputServe() override { HVNuttab::release_instance(); }

    int protein() { return world.target_id(calworld::CalWorld::kProtein); }
    // Calls the editor's slot by name, as if the chooser had just returned this id. That allows
    // ids the chooser would not offer, such as one without an input. The slot must be invokable
    // with a single int; the call runs at once, since the editor lives in the same thread.
    static void answer(HVDInputEditQt* editor, const char* slot, int id) {
        QMetaObject::invokeMethod(editor, slot, Q_ARG(int, id));
    }
    // A food of the world that uses 200 g of the input in its recipe.
    HVDInput* recipe_using(const std::string& name) {
        HVDInput* recipe = world.add_recipe("Uses " + name, {});
        recipe->add_link(*world.input(name));
        // Replaces the amount add_link gave, so tests can count on 200 whatever the input's own
        // serving size is.
        recipe->link_at(0)->set_amount(200);
        return recipe;
    }

    // Set in the constructor and not deleted by the fixture. The manager returns this same object
    // for its id, so tests can read through it what the open editor has changed.
    HVDInput* stew;
};

// Going from 100 to 50 gives a factor of 0.5: protein 20 becomes 10, Carrot 60 becomes 30 and
// Potato 170 becomes 85. Answer 1 in the question box is Yes.
TEST_F(InputServe, YesScalesEveryValueAndIngredientToTheNewServe) {
    ASSERT_EQ(run(stew->id(),
                  [&](HVDInputEditQt* editor) {
                      click(cell_button(editor, 0, 0));
                      // The answer to the question box has to be delivered before the table shows
                      // the new size, so the cells are read only after this call.
                      hvguitest::deliver_answers();
                      EXPECT_EQ(cell(editor, 0, 0), "50");
                      EXPECT_EQ(cell(editor, row_named(editor, "Protein ("), 0), "10");
                      EXPECT_EQ(cell(editor, 0, 1), "30");
                      EXPECT_EQ(cell(editor, 0, 2), "85");
                      click(box_button(editor, "Ok"));
                  },
                  {box_answer(1), number_answer("50", "Ok")}),
              HVErrC_ok);
    // The dialogs answered from the list start at index 1 of titles, so this is the Yes/No
    // question.
    EXPECT_EQ(titles.at(1), "Change Serving Size");
    EXPECT_DOUBLE_EQ(stew->serving_size(), 50);
    EXPECT_DOUBLE_EQ(stew->target_amount(protein()), 10);
    EXPECT_DOUBLE_EQ(stew->link_at(1)->amount(), 85);
}

// Two rounds in one edit. The first answers No (2) and enters 50: the size changes, while protein
// stays 20 and Carrot stays 60. The second answers Yes (1) but cancels the prompt holding 70, so
// the size stays 50 and nothing is scaled.
TEST_F(InputServe, NoKeepsTheValuesForTheNewServeAndCancelChangesNothing) {
    ASSERT_EQ(run(stew->id(),
                  [&](HVDInputEditQt* editor) {
                      click(cell_button(editor, 0, 0));
                      hvguitest::deliver_answers();
                      EXPECT_EQ(cell(editor, 0, 0), "50");
                      EXPECT_EQ(cell(editor, row_named(editor, "Protein ("), 0), "20");
                      click(cell_button(editor, 0, 0));
                      hvguitest::deliver_answers();
                      EXPECT_EQ(cell(editor, 0, 0), "50");
                      click(box_button(editor, "Ok"));
                  },
                  {box_answer(2), number_answer("50", "Ok"), box_answer(1), number_answer("70", "Cancel")}),
              HVErrC_ok);
    EXPECT_DOUBLE_EQ(stew->serving_size(), 50);
    EXPECT_DOUBLE_EQ(stew->target_amount(protein()), 20);
    // Ingredient amounts are left alone by No as well, not just the values in the stew's own
    // column.
    EXPECT_DOUBLE_EQ(stew->link_at(0)->amount(), 60);
}

// The stew goes from 100 g to 0.1 kg, a factor of 0.001. A recipe using 200 g of it must therefore
// end at 0.2 kg, or it would suddenly hold 200 kg. The null number leaves the offered value in the
// prompt, so Ok accepts the suggestion as it stands.
TEST_F(InputServe, GramsToKilogramsIsSuggestedAndTheRecipesFollowOnOk) {
    HVDInput* uses = recipe_using("Stew");
    QString label, offered;
    ASSERT_EQ(run(stew->id(),
                  [&](HVDInputEditQt* editor) {
                      click(cell_button(editor, 1, 0));
                      EXPECT_EQ(cell(editor, 1, 0), "kg");
                      EXPECT_EQ(cell(editor, 0, 0), "0.1");
                      // Not yet: the recipes change only when the edit is kept.
                      EXPECT_DOUBLE_EQ(uses->link_at(0)->amount(), 200);
                      click(box_button(editor, "Ok"));
                  },
                  {units_answer("kg"), number_answer(nullptr, "Ok", &label, &offered)}),
              HVErrC_ok);
    EXPECT_EQ(label, "Just to confirm: 100.000000 g should convert to this number of kg");
    // The prompt offers six decimals, while the table shows the same value as 0.1.
    EXPECT_EQ(offered, "0.100000");
    EXPECT_EQ(stew->serving_units(), "kg");
    EXPECT_DOUBLE_EQ(uses->link_at(0)->amount(), 0.2);
    EXPECT_EQ(uses->link_at(0)->units(), "kg");
    // Keeping the edit also changes another input, the recipe, so the check covers locks on any
    // object and not just the stew.
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

TEST_F(InputServe, AUnitChangeThenCancelLeavesEveryInputAsItWas) {
    recipe_using("Stew");
    // Taken after the recipe is added, so the comparison also covers the recipe that uses the
    // stew.
    const std::vector<std::string> before = inputs_dump(world, -1);
    ASSERT_EQ(run(stew->id(),
                  [&](HVDInputEditQt* editor) {
                      click(cell_button(editor, 1, 0));
                      // The edit works on the live input: its units are already kg before Ok.
                      // Cancel therefore has to put the old state back, not merely drop what was
                      // typed.
                      EXPECT_EQ(stew->serving_units(), "kg");
                      click(box_button(editor, "Cancel"));
                  },
                  {units_answer("kg"), number_answer(nullptr, "Ok")}),
              HVErrC_ok);
    // An empty result means the two dumps are equal; otherwise the failure message shows where
    // they part.
    EXPECT_EQ(first_difference(inputs_dump(world, -1), before), "");
    EXPECT_EQ(stew->serving_units(), "g");
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

// One unit change: a food of the given size and units, the unit picked for it, and the prompt
// expected in return.
struct UnitCase {
    const char* units;
    double size;
    // Specific weight in the sense of grams per millilitre. 0 means it is not known, which rules
    // out going between mass and volume but not between two units of mass.
    double weight;
    const char* to;
    const char* label;
    // The number already in the prompt: the converted size if one could be worked out, otherwise
    // the old size unchanged.
    const char* offered;
};

class UnitSuggestion : public InputServe, public ::testing::WithParamInterface<UnitCase> {};

// The prompt is cancelled and so is the editor, so each case looks only at the wording and the
// offered number, and the food must end with the units it began with.
TEST_P(UnitSuggestion, TheNumberPromptOffersTheConvertedSizeOrAsksForHelp) {
    const UnitCase& c = GetParam();
    HVDInput* food = world.add_food("Thing", "Meals", c.size, c.units, 100, 1);
    food->set_specific_weight(c.weight);
    QString label, offered;
    ASSERT_EQ(run(food->id(), [&](HVDInputEditQt* editor) {
                  click(cell_button(editor, 1, 0));
                  click(box_button(editor, "Cancel"));
              },
                  {units_answer(c.to), number_answer(nullptr, "Cancel", &label, &offered)}),
              HVErrC_ok);
    EXPECT_EQ(label.toStdString(), c.label);
    EXPECT_EQ(offered.toStdString(), c.offered);
    EXPECT_EQ(food->serving_units(), c.units);
}

// With a weight of 0.5, 500 g is 500 / 0.5 = 1000 ml, offered as 1 l. A serve is neither mass nor
// volume, so even a known weight does not help and 100 is offered back. Grams to kilograms works
// with weight 0, because no volume is involved.
INSTANTIATE_TEST_SUITE_P(
    Units, UnitSuggestion,
    ::testing::Values(
        UnitCase{"ml", 1, 1.0, "g", "Just to confirm: 1.000000 ml should convert to this number of g", "1.000000"},
        UnitCase{"g", 500, 0.5, "l", "Just to confirm: 500.000000 g should convert to this number of l", "1.000000"},
        UnitCase{"serve", 100, 1.0, "g", "I might need some help here: 100.000000 serve converts to how many g?",
                 "100.000000"},
        // No specific weight: a volume cannot be worked out, so the user is asked.
        UnitCase{"ml", 250, 0, "g", "I might need some help here: 250.000000 ml converts to how many g?",
                 "250.000000"},
        UnitCase{"g", 100, 0, "ml", "I might need some help here: 100.000000 g converts to how many ml?",
                 "100.000000"},
        UnitCase{"g", 100, 0, "kg", "Just to confirm: 100.000000 g should convert to this number of kg",
                 "0.100000"}));

TEST_F(InputServe, IngredientColumnsShowShareUnitsAndAMismatchInRed) {
    // Only the link's units change; the carrot itself is still measured in g, and that is the
    // mismatch the red cell reports as "cups/g".
    stew->link_at(0)->set_units("cups");
    stew->link_at(1)->set_amount(340);  // two potatoes
    ASSERT_EQ(run(stew->id(), [&](HVDInputEditQt* editor) {
                  HVTableWidgetQt* table = table_of(editor);
                  ASSERT_EQ(table->columnCount(), 4);
                  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Stew");
                  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Carrot");
                  EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Potato");
                  EXPECT_EQ(table->horizontalHeaderItem(3)->text(), "Total");
                  EXPECT_EQ(cell(editor, 1, 1), "cups/g");
                  EXPECT_EQ(table->item(1, 1)->background().color(), QColor(255, 0, 0));
                  EXPECT_EQ(cell(editor, 1, 2), "g");
                  EXPECT_EQ(table->item(1, 2)->background().color(), QColor(220, 220, 220));
                  // The size cell carries the index of its link, not the id of the food: column 2
                  // holds 1. An edit in the cell finds its link through this number.
                  EXPECT_EQ(HVId(table->item(0, 2)->data(Qt::UserRole).toLine()).m_id, 1);
                  // The row is looked up by its name, so the test does not depend on where protein
                  // stands in the table.
                  const int proteinRow = row_named(editor, "Protein (");
                  EXPECT_EQ(cell(editor, proteinRow, 1), "0.5");
                  EXPECT_EQ(cell(editor, proteinRow, 2), "6.8");
                  // Own 20 g and the shares 0.5 g and 6.8 g.
                  EXPECT_EQ(cell(editor, proteinRow, 3), "27.3");
                  EXPECT_EQ(table->item(proteinRow, 3)->background().color(), QColor(220, 255, 255));
                  // The Total column does not add up serving sizes: it shows the stew's own 100,
                  // although the ingredients come to 60 and 340.
                  EXPECT_EQ(cell(editor, 0, 3), "100");
                  // A typed ingredient amount becomes the link's amount.
                  table->item(0, 2)->setText("170");
                  // The link changes as soon as the cell does, before Ok. Halving Potato from 340
                  // to 170 halves its share from 6.8 to 3.4, so the total becomes 20 + 0.5 + 3.4 =
                  // 23.9.
                  EXPECT_DOUBLE_EQ(stew->link_at(1)->amount(), 170);
                  EXPECT_EQ(cell(editor, proteinRow, 3), "23.9");
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
}

// With three links, removing the middle one tells a right index from one that is off by one:
// Carrot (0) and Peas (2) must both survive.
TEST_F(InputServe, RemovingTheSecondOfThreeIngredientsRemovesThatLink) {
    stew->add_link(*world.input("Peas"));
    ASSERT_EQ(run(stew->id(), [&](HVDInputEditQt* editor) {
                  QPushButton* remove = cell_button(editor, 1, 2);
                  ASSERT_NE(remove, nullptr);
                  EXPECT_EQ(remove->property("Link").toInt(), 1);
                  EXPECT_EQ(remove->toolTip(), "Remove this food from the recipe");
                  click(remove);
                  // Carries out pending deletions of the old cell widgets, so that the next
                  // lookups see only the rebuilt table.
                  hvtypeedittest::flush_deletes();
                  EXPECT_EQ(table_of(editor)->horizontalHeaderItem(2)->text(), "Peas");
                  // Peas has moved from link 2 to link 1, and its button must carry the new index,
                  // or the next click would address the wrong link.
                  EXPECT_EQ(cell_button(editor, 1, 2)->property("Link").toInt(), 1);
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    ASSERT_EQ(stew->link_count(), 2);
    EXPECT_EQ(stew->link_at(0)->id(), world.id_of("Carrot"));
    EXPECT_EQ(stew->link_at(1)->id(), world.id_of("Peas"));
}

TEST_F(InputServe, AnIngredientDeletedWhileTheEditorIsOpenIsDropped) {
    ASSERT_EQ(run(stew->id(), [&](HVDInputEditQt* editor) {
                  ASSERT_EQ(world.vezaz().delete_object(world.id_of("Carrot"), "Delete Food"), HVErrC_ok);
                  // Typing a value is what makes the editor notice the deletion here. The link is
                  // then dropped and the table goes from four columns to three: own values, Potato
                  // and Total.
                  type_into(cell_edit(editor, row_named(editor, "Protein (")), "21");
                  EXPECT_EQ(stew->link_count(), 1);
                  EXPECT_EQ(table_of(editor)->horizontalHeaderItem(1)->text(), "Potato");
                  EXPECT_EQ(table_of(editor)->columnCount(), 3);
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    EXPECT_EQ(stew->link_count(), 1);
}

TEST_F(InputServe, AddingAnIngredientGoesThroughTheChooser) {
    ChooserSeen seen;
    ASSERT_EQ(run(stew->id(),
                  [&](HVDInputEditQt* editor) {
                      QPushButton* add = hvtypeedittest::tip_button(editor, "Add another food to this recipe.");
                      click(add);
                      // A new ingredient goes in before Total, so Corn takes column 3 and Total
                      // moves on to column 4.
                      EXPECT_EQ(table_of(editor)->horizontalHeaderItem(3)->text(), "Corn");
                      // Nothing chosen: nothing added, and the chooser may open again.
                      click(add);
                      EXPECT_EQ(table_of(editor)->columnCount(), 5);
                      // No input has this id, so the slot must ignore it; the link count of 3
                      // below confirms that.
                      answer(editor, "recipe_added", 987654);
                      click(box_button(editor, "Ok"));
                  },
                  {seen_chooser(seen, chooser::choose("Corn")), cancel_chooser}),
              HVErrC_ok);
    EXPECT_TRUE(seen.opened);
    // An ingredient is being picked, not something to be eaten, so the choice of Planned is
    // hidden.
    EXPECT_FALSE(seen.planShown);
    EXPECT_TRUE(seen.addButton);
    EXPECT_TRUE(seen.webButton);
    EXPECT_EQ(titles.at(1), "Food Select");
    ASSERT_EQ(stew->link_count(), 3);
    EXPECT_EQ(stew->link_at(2)->id(), world.id_of("Corn"));
    // The test sets no amount, so 100 g is what a newly added link starts with.
    EXPECT_DOUBLE_EQ(stew->link_at(2)->amount(), 100);
    EXPECT_EQ(stew->link_at(2)->units(), "g");
}

// Fruit Salad is refused as its own ingredient, and so is Breakfast Bowl, which already holds
// Fruit Salad; adding the bowl would close a circle. The message names the rejected food first and
// the edited one second. The slot is called directly, with one box answer for each refusal.
TEST_F(InputServe, ARecipeMayNotContainItselfAtAnyDepth) {
    HVDInput* salad = world.input("Fruit Salad");
    QString own, deeper;
    ASSERT_EQ(run(salad->id(),
                  [&](HVDInputEditQt* editor) {
                      answer(editor, "recipe_added", salad->id());
                      answer(editor, "recipe_added", world.id_of("Breakfast Bowl"));
                      click(box_button(editor, "Ok"));
                  },
                  {box_answer(1, &own), box_answer(1, &deeper)}),
              HVErrC_ok);
    EXPECT_EQ(own, "Fruit Salad already contains Fruit Salad.");
    EXPECT_EQ(deeper, "Breakfast Bowl already contains Fruit Salad.");
    EXPECT_EQ(titles.at(1), "Add Ingredient");
    // Still the count it had before, so neither refusal left a link behind.
    EXPECT_EQ(salad->link_count(), 3);
}

TEST_F(InputServe, NamesReachTheMessagesAsPlainText) {
    // The name holds a format specifier and markup. Used as a format string or shown as rich text,
    // it would come out changed; the message must repeat it character for character.
    stew->set_name("50% <b>%s</b>");
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    ASSERT_EQ(run(stew->id(),
                  [&](HVDInputEditQt* editor) {
                      // Adding the stew to itself is a quick way to a message that contains the
                      // name, here twice.
                      answer(editor, "recipe_added", stew->id());
                      click(box_button(editor, "Cancel"));
                  },
                  {[&](QWidget* box) {
                      auto* label = box->findChild<QLabel*>("messageField");
                      // Text and format are read before the click, which closes the box.
                      text = label->text();
                      format = label->textFormat();
                      click(hvguitest::box_button(box, 1));
                  }}),
              HVErrC_ok);
    EXPECT_EQ(text, "50% <b>%s</b> already contains 50% <b>%s</b>.");
    EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(InputServe, TheFoodTableUpdateOpensTheChooserForThisFood) {
    ChooserSeen seen;
    ASSERT_EQ(run(stew->id(),
                  [&](HVDInputEditQt* editor) {
                      click(hvtypeedittest::tip_button(editor, "Update this food from the food DB."));
                      // The chooser was cancelled, yet the name set while it was open shows here:
                      // the editor reloads its fields from the input when the chooser returns.
                      EXPECT_EQ(editor->findChild<HVLineEditQt*>("nameField")->text(), "Hearty Stew");
                      click(box_button(editor, "Cancel"));
                  },
                  {seen_chooser(seen, [&](QWidget* dialog) {
                      // Stands in for an update made by the chooser, and must come before the
                      // cancel so that the editor finds it on return.
                      stew->set_name("Hearty Stew");
                      cancel_chooser(dialog);
                  })}),
              HVErrC_ok);
    // Without this check the two below would prove nothing, since both flags start out false.
    EXPECT_TRUE(seen.opened);
    // Update mode: neither a new food nor one from the web.
    EXPECT_FALSE(seen.addButton);
    EXPECT_FALSE(seen.webButton);
    // Cancelling the editor also takes back what was changed while the chooser was open.
    EXPECT_EQ(stew->name(), "Stew");
}

// Four ways for a merge to come to nothing: the chooser is cancelled, the input is the stew
// itself, the id is unknown, or the input disappears before the answer. The list holds a single
// question box, so only the Peas merge may ask.
TEST_F(InputServe, MergingIntoItselfOrAGoneInputAsksAndDoesNothing) {
    HVDInput* peas = world.input("Peas");
    const int peasId = peas->id();
    ASSERT_EQ(run(stew->id(),
                  [&](HVDInputEditQt* editor) {
                      click(hvtypeedittest::tip_button(editor, "Merge another food/exercise into this one."));
                      // Itself: no question at all.
                      answer(editor, "merge_selected", stew->id());
                      answer(editor, "merge_selected", 987654);
                      // Peas still exists at this point, so the question does appear; the deletion
                      // happens inside its answer.
                      answer(editor, "merge_selected", peasId);
                      hvguitest::deliver_answers();
                      EXPECT_EQ(stew->link_count(), 2);
                      click(box_button(editor, "Ok"));
                  },
                  {cancel_chooser,
                   [&](QWidget* box) {
                      EXPECT_EQ(box->findChild<QLabel*>("messageField")->text(),
                                "Are you sure you want to merge Peas into Stew (this entry)?");
                      // Deleted while the question is open: the answer finds nothing to merge.
                      ASSERT_EQ(world.vezaz().delete_object(peasId, "Delete Food"), HVErrC_ok);
                      click(hvguitest::box_button(box, 1));
                  }}),
              HVErrC_ok);
    EXPECT_EQ(titles.at(1), "Food Select");
    EXPECT_EQ(titles.at(2), "Merge Food/Exercise");
    // A merge deletes the input it takes over, so merging the stew into itself would have removed
    // it.
    EXPECT_EQ(manager().find_input(stew->id()), stew);
}

TEST_F(InputServe, MergingAnotherFoodMovesItsRecordsAndRecipesHereAndDeletesIt) {
    HVDInput* apple = world.input("Apple");
    HVDInput* pear = world.input("Pear");
    // Kept as a number because the merge deletes Pear, and the checks afterwards look it up by id.
    const int pearId = pear->id();
    HVDInput* salad = recipe_using("Pear");
    // Gives Pear at least one record, an hour old. Without one, the sum checked at the end would
    // hold even if no record had been moved.
    world.add_record(HVDate::now() - HVDuration::from_seconds(3600), world.meal_ids().at(0), pearId);
    const size_t appleRecords = manager().records_of_input(apple->id()).size();
    const size_t pearRecords = manager().records_of_input(pearId).size();
    ASSERT_GT(pearRecords, 0u);
    ASSERT_EQ(run(apple->id(),
                  [&](HVDInputEditQt* editor) {
                      answer(editor, "merge_selected", pearId);
                      // The merge waits for the answer to its question, so this has to run before
                      // Ok closes the editor.
                      hvguitest::deliver_answers();
                      click(box_button(editor, "Ok"));
                  },
                  {[&](QWidget* box) { click(hvguitest::box_button(box, 1)); }}),
              HVErrC_ok);
    EXPECT_EQ(manager().find_input(pearId), nullptr);
    EXPECT_EQ(manager().records_of_input(apple->id()).size(), appleRecords + pearRecords);
    ASSERT_EQ(salad->link_count(), 1);
    // The recipe keeps its single link, now pointing at Apple; left on Pear's id it would refer to
    // an input that is gone.
    EXPECT_EQ(salad->link_at(0)->id(), apple->id());
}

// Opened as an exercise, the second value of Opening being false, the same table and buttons must
// speak of exercises and sessions instead of foods and recipes.
TEST_F(InputServe, AnExerciseSessionNamesItsRemoveButtonForExercise) {
    HVDInput* session = world.input("Circuit");
    session->add_link(*world.input("Yoga"));
    ASSERT_EQ(run(session->id(),
                  [&](HVDInputEditQt* editor) {
                      ASSERT_NE(cell_button(editor, 1, 1), nullptr);
                      EXPECT_EQ(cell_button(editor, 1, 1)->toolTip(), "Remove this exercise from the session");
                      EXPECT_NE(hvtypeedittest::tip_button(editor, "Add another exercise to this session"),
                                nullptr);
                      click(box_button(editor, "Cancel"));
                  },
                  {}, Opening{false, false}),
              HVErrC_ok);
}

}  // namespace
