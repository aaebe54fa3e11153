// The food and exercise editor: opening, its form, the values table, typing,
// Ok and Cancel, and the database edit it holds.
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibVezaz/qt/cal/tests/inputedittestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"

#include <QComboBox>

using namespace inputedit;
using hvtypeedittest::box_button;
using hvtypeedittest::click;

namespace {

// Runs the editor for foods and exercises as a modal dialog on a test world of inputs and targets.
// run opens it on an input's id, or on -1 for a new input, and its steps type into fields and
// value cells and then close it. After that, result holds the input's id if the changes were
// accepted and -1 if they were cancelled. Some changes reach the input while the editor is open
// and others wait for Ok, so checks stand both inside the steps and after run. The edit on the
// input has to be released whichever way the editor closes.
class InputForm : public EditorTest {
protected:
    int protein() { return world.target_id(calworld::CalWorld::kProtein); }
    int energy() { return world.target_id(calworld::CalWorld::kFoodEnergy); }
    static void press_return(QWidget* w) {
        // A widget gets the keyboard focus only in the active window, so the window is activated
        // before setFocus.
        QApplication::setActiveWindow(w->window());
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    }
    // What the input holds for its last value row's target.
    std::string cell_amount_text(HVDInput* input) {
        // The test has to set m_lastTarget while the editor is open, since the table that knows
        // the target is gone afterwards. The factor 1.0 leaves the amount as it is for one serve.
        const int target = m_lastTarget;
        return input->scaled_amount_text(target, manager().target_units(target), 1.0, 0);
    }
    // Target id of the last value row, or -1 until a test has read it from the table.
    int m_lastTarget = -1;
    // The last value row's line edit.
    static HVLineEditQt* last_cell(QWidget* editor) { return cell_edit(editor, table_of(editor)->rowCount() - 1); }
};

TEST_F(InputForm, AnExistingFoodShowsItsServeAndOneRowPerApplyingTargetButEnergy) {
    // A target on the Energy value itself is never a row.
    ASSERT_EQ(manager().add_default_target("Energy", true, 0, 0, std::string(), false), 0);
    HVDInput* apple = world.input("Apple");
    ASSERT_EQ(run(apple->id(), [&](HVDInputEditQt* editor) {
                  EXPECT_EQ(editor->windowTitle(), "Edit Food");
                  HVTableWidgetQt* table = table_of(editor);
                  EXPECT_EQ(table->verticalHeaderItem(0)->text(), "Amount");
                  // The two serve rows have the negative ids -2 and -1, which keeps them apart
                  // from the value rows, whose id is that of their target. Value rows therefore
                  // start at row 2.
                  EXPECT_EQ(HVId(table->verticalHeaderItem(0)->data(Qt::UserRole).toLine()).m_id, -2);
                  EXPECT_EQ(table->verticalHeaderItem(1)->text(), "Units");
                  EXPECT_EQ(HVId(table->verticalHeaderItem(1)->data(Qt::UserRole).toLine()).m_id, -1);
                  EXPECT_EQ(cell(editor, 0, 0), "150");
                  EXPECT_EQ(cell(editor, 1, 0), "g");
                  // For an existing food the serve cannot be typed over in the table: the cell is
                  // read-only and holds a button.
                  EXPECT_FALSE(table->item(0, 0)->flags() & Qt::ItemIsEditable);
                  EXPECT_NE(cell_button(editor, 0, 0), nullptr);
                  EXPECT_NE(cell_button(editor, 1, 0), nullptr);
                  const int proteinRow = row_named(editor, "Protein (");
                  ASSERT_GE(proteinRow, 2);
                  EXPECT_EQ(table->cell_id(proteinRow, 0).m_id, protein());
                  EXPECT_EQ(cell(editor, proteinRow, 0), "0.4");
                  // row_named matches the start of the heading. "Energy (" is thus not found
                  // although a "Food Energy (" row is there, and -1 proves that the Energy target
                  // added above got no row.
                  EXPECT_EQ(row_named(editor, "Energy ("), -1);
                  EXPECT_GE(row_named(editor, "Food Energy ("), 2);
                  EXPECT_EQ(table->columnCount(), 1);  // no links, no Total
                  click(box_button(editor, "Cancel"));
              }),
              HVErrC_ok);
    EXPECT_EQ(result, -1);
    // Opening an existing input begins an edit that locks it, and Cancel has to release that lock
    // too.
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

TEST_F(InputForm, ANewFoodTypesItsServeAndReturnDoesNotCloseIt) {
    // Taken before the editor opens, because a new input is created as soon as it does. Cancel has
    // to bring the count back to this number.
    const int before = static_cast<int>(manager().find_inputs(std::string(), true, std::string(), 0).size());
    int newId = -1;
    ASSERT_EQ(run(-1, [&](HVDInputEditQt* editor) {
                  // The new input already has an id of its own, kept here to look for it after
                  // Cancel.
                  newId = editor->input()->id();
                  HVTableWidgetQt* table = table_of(editor);
                  EXPECT_TRUE(table->item(0, 0)->flags() & Qt::ItemIsEditable);
                  auto* units = qobject_cast<QComboBox*>(table->cellWidget(1, 0));
                  ASSERT_NE(units, nullptr);
                  EXPECT_TRUE(units->isEditable());
                  EXPECT_GE(units->findText("kg"), 0);
                  // "cups" is typed, not picked from the list. An editable combo accepts it, and
                  // the input takes it over at once, without Ok.
                  units->setEditText("cups");
                  EXPECT_EQ(editor->input()->serving_units(), "cups");
                  table->item(0, 0)->setText("250");
                  EXPECT_EQ(editor->input()->serving_size(), 250);
                  // In the editor of a new input, Return in the last cell must not close it. For
                  // an existing input the same key closes the editor, as the next test shows.
                  press_return(last_cell(editor));
                  EXPECT_FALSE(editor->is_closing());
                  click(box_button(editor, "Cancel"));
              }),
              HVErrC_ok);
    EXPECT_EQ(result, -1);
    // Cancel takes the input made for the editor away again.
    EXPECT_EQ(manager().find_input(newId), nullptr);
    EXPECT_EQ(static_cast<int>(manager().find_inputs(std::string(), true, std::string(), 0).size()), before);
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

TEST_F(InputForm, ReturnInTheLastRowClosesAnExistingInputsEditorWithItsId) {
    HVDInput* pear = world.input("Pear");
    ASSERT_EQ(run(pear->id(), [&](HVDInputEditQt* editor) {
                  // Read now, because the table no longer exists when the stored amount is
                  // compared after run.
                  m_lastTarget = table_of(editor)->cell_id(table_of(editor)->rowCount() - 1, 0).m_id;
                  type_into(last_cell(editor), "7");
                  // Return in the last row counts as Ok: result is the pear's id and the typed 7
                  // is kept.
                  QTest::keyClick(last_cell(editor), Qt::Key_Return);
              }),
              HVErrC_ok);
    EXPECT_EQ(result, pear->id());
    EXPECT_EQ(cell_amount_text(pear), "7");
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

TEST_F(InputForm, TypingRewritesTheTotalAndAClearedCellIsUnknown) {
    HVDInput* salad = world.input("Fruit Salad");
    ASSERT_EQ(run(salad->id(), [&](HVDInputEditQt* editor) {
                  const int proteinRow = row_named(editor, "Protein (");
                  HVTableWidgetQt* table = table_of(editor);
                  // The Total is the last column and is there because this input has ingredients.
                  // The apple, which has none, shows a single column.
                  const int total = table->columnCount() - 1;
                  ASSERT_EQ(table->horizontalHeaderItem(total)->text(), "Total");
                  type_into(cell_edit(editor, proteinRow), "2.50");
                  // The cell keeps the text as typed, 2.50, and is not rewritten as 2.5 while the
                  // user is in it, although the amount is stored at once.
                  EXPECT_EQ(cell(editor, proteinRow, 0), "2.50");
                  EXPECT_DOUBLE_EQ(salad->target_amount(protein()), 2.5);
                  // Own 2.5 g and the ingredients' 0.4 + 1.3 + 1.2 g.
                  EXPECT_EQ(cell(editor, proteinRow, total), "5.4");
                  type_into(cell_edit(editor, proteinRow), "");
                  // A negative amount stands for unknown. An emptied cell must not become 0, which
                  // would claim that the food has no protein.
                  EXPECT_LT(salad->target_amount(protein()), 0);
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    EXPECT_EQ(result, salad->id());
    // The unknown amount also has to survive Ok and not be turned into a number on the way out.
    EXPECT_LT(salad->target_amount(protein()), 0);
}

TEST_F(InputForm, TypingATimeRewritesTheDerivedEnergyButNotTheCellTypedIn) {
    ASSERT_EQ(manager().add_default_target("Time", false, 130, 400, std::string(), false), 0);
    // Comes after the new target is added, so that the inputs already there take it into account
    // before the editor opens.
    ASSERT_EQ(manager().update_input_targets(), 0);
    HVDInput* walk = world.input("Brisk Walk");
    // Without this the rest would prove nothing: the energy row follows the time only if the
    // walk's energy is worked out and not typed.
    ASSERT_TRUE(walk->derives_energy(&manager()));
    ASSERT_EQ(run(walk->id(),
                  [&](HVDInputEditQt* editor) {
                      const int timeRow = row_named(editor, "Time (");
                      const int energyRow = row_named(editor, "Exercise Energy (");
                      ASSERT_GE(timeRow, 2);
                      ASSERT_GE(energyRow, 2);
                      // Kept to show that the energy changes at all. The comparison with
                      // scaled_amount_text further down then shows that the cell has the amount
                      // the input now holds.
                      const std::string before = cell(editor, energyRow, 0);
                      type_into(cell_edit(editor, timeRow), "1800");
                      EXPECT_EQ(cell(editor, timeRow, 0), "1800");
                      EXPECT_NE(cell(editor, energyRow, 0), before);
                      EXPECT_EQ(cell(editor, energyRow, 0),
                                walk->scaled_amount_text(world.target_id(150), manager().target_units(world.target_id(150)),
                                                         1.0, 0));
                      // Every value known: the cursor skips the energy worked out from the METs.
                      for (int r = 2; r < table_of(editor)->rowCount(); ++r)
                          if (cell(editor, r, 0).empty()) type_into(cell_edit(editor, r), "0");
                      editor->focus_targets();
                      // The first value row is 2. If that is the derived energy, the focus has to
                      // go one row further, to 3.
                      EXPECT_EQ(QApplication::focusWidget(), cell_edit(editor, energyRow == 2 ? 3 : 2));
                      click(box_button(editor, "Cancel"));
                  },
                  {}, Opening{false, false}),
              HVErrC_ok);
}

TEST_F(InputForm, CancelRestoresEveryTypedValueEvenAfterAValueCellLostTheFocus) {
    HVDInput* pear = world.input("Pear");
    // Dumps all inputs, so that a change Cancel left behind in another input would be found as
    // well as one in the pear.
    const std::vector<std::string> before = inputs_dump(world, -1);
    ASSERT_EQ(run(pear->id(), [&](HVDInputEditQt* editor) {
                  type_into(editor->findChild<HVLineEditQt*>("nameField"), "Nashi");
                  type_into(last_cell(editor), "99");
                  // The typed name is in the live input before Ok, so Cancel has to restore it and
                  // cannot just drop the form.
                  EXPECT_EQ(pear->name(), "Nashi");
                  // Pressing Cancel takes the focus from the last cell: that is no Return.
                  QTest::mouseClick(box_button(editor, "Cancel"), Qt::LeftButton);
              }),
              HVErrC_ok);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(pear->name(), "Pear");
    EXPECT_EQ(first_difference(inputs_dump(world, -1), before), "");
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

TEST_F(InputForm, OkCommitsTheFields) {
    HVDInput* pear = world.input("Pear");
    ASSERT_EQ(run(pear->id(), [&](HVDInputEditQt* editor) {
                  type_into(editor->findChild<HVLineEditQt*>("servingNameField"), "One pear");
                  // The button toggles the flag, which starts off for the pear. Like the serving
                  // name, it is looked at here only once Ok has closed the editor.
                  click(editor->findChild<QPushButton*>("favouriteButton"));
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    EXPECT_EQ(result, pear->id());
    EXPECT_EQ(pear->serving_name(), "One pear");
    EXPECT_TRUE(pear->is_favourite());
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

// The editor draws itself again a moment after it opens and when it is
// refreshed: what Ok reads back stays as the user typed or chose it.
TEST_F(InputForm, ARedrawKeepsTheFieldsOkReadsBack) {
    HVDInput* pear = world.input("Pear");
    // The stored mode, to prove at the end that the chosen one is really another.
    const int mode = pear->edit_values();
    int chosen = -1;
    ASSERT_EQ(run(pear->id(), [&](HVDInputEditQt* editor) {
                  type_into(editor->findChild<HVLineEditQt*>("servingNameField"), "One pear");
                  click(editor->findChild<QPushButton*>("favouriteButton"));
                  auto* modes = editor->findChild<QComboBox*>("editCombo");
                  // Picks the first or second entry, whichever is not current, so the choice is a
                  // change whatever mode the pear starts with.
                  modes->setCurrentIndex(modes->currentIndex() == 0 ? 1 : 0);
                  chosen = modes->currentData().toInt();
                  // Redraws while the name, the flag and the mode wait for Ok. Filling the form
                  // again from the input would lose all three.
                  EXPECT_EQ(editor->update_display_all(true), HVErrC_ok);
                  EXPECT_EQ(editor->findChild<HVLineEditQt*>("servingNameField")->text(), "One pear");
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    EXPECT_EQ(pear->serving_name(), "One pear");
    EXPECT_TRUE(pear->is_favourite());
    EXPECT_NE(chosen, mode);
    EXPECT_EQ(pear->edit_values(), chosen);
    // Time (and so METs) counts only walking.
    ASSERT_EQ(manager().add_default_target("Time", false, 130, 400, std::string(), false), 0);
    // The walk is then put in this category, so that the Time target applies to it and the METs
    // field is shown.
    manager().target_for_value(130)->set_categories({"Walking"});
    HVDInput* walk = world.input("Brisk Walk");
    walk->assign_category("Walking");
    const bool bmr = walk->include_bmr();
    ASSERT_EQ(run(walk->id(),
                  [&](HVDInputEditQt* editor) {
                      EXPECT_FALSE(editor->findChild<HVLineEditQt*>("metsField")->isHidden());
                      type_into(editor->findChild<HVLineEditQt*>("metsField"), "5.25");
                      // The click flips the box, so the result is compared with the opposite of
                      // the value read before opening.
                      editor->findChild<QCheckBox*>("bmrCheckbox")->click();
                      EXPECT_EQ(editor->update_display_all(true), HVErrC_ok);
                      click(box_button(editor, "Ok"));
                  },
                  {}, Opening{false, false}),
              HVErrC_ok);
    EXPECT_EQ(walk->mets(), 5.25);
    EXPECT_EQ(walk->include_bmr(), !bmr);
}

TEST_F(InputForm, ACategoryChangeRebuildsTheRowsAndTheMetsField) {
    // Protein counts only dairy; time (and so METs) only walking.
    manager().find_target(protein())->set_categories({"Dairy"});
    ASSERT_EQ(manager().add_default_target("Time", false, 130, 400, std::string(), false), 0);
    HVDCalTarget* time = manager().target_for_value(130);
    time->set_categories({"Walking"});
    HVDInput* milk = world.input("Milk");
    ASSERT_EQ(run(milk->id(), [&](HVDInputEditQt* editor) {
                  EXPECT_GE(row_named(editor, "Protein ("), 2);
                  // Typing the category rebuilds the table at once. Milk first has its Protein row
                  // as dairy, and as "Drinks" it falls outside the target's categories, so the row
                  // goes.
                  type_into(editor->findChild<HVLineEditQt*>("categoryField"), "Drinks");
                  EXPECT_EQ(row_named(editor, "Protein ("), -1);
                  EXPECT_TRUE(editor->findChild<QCheckBox*>("bmrCheckbox")->isHidden());
                  click(box_button(editor, "Cancel"));
              }),
              HVErrC_ok);
    HVDInput* walk = world.input("Brisk Walk");
    walk->assign_category("Walking");
    ASSERT_EQ(run(walk->id(),
                  [&](HVDInputEditQt* editor) {
                      EXPECT_EQ(editor->windowTitle(), "Edit Exercise");
                      EXPECT_EQ(editor->findChild<QLabel*>("servingNameLabel")->text(), "Session Name");
                      auto* mets = editor->findChild<HVLineEditQt*>("metsField");
                      EXPECT_FALSE(mets->isHidden());
                      EXPECT_EQ(mets->text(), "4.0");
                      EXPECT_FALSE(editor->findChild<QCheckBox*>("bmrCheckbox")->isHidden());
                      // "Gym" is not among the Time target's categories, so time no longer applies
                      // to the walk and the METs field goes with its label.
                      type_into(editor->findChild<HVLineEditQt*>("categoryField"), "Gym");
                      EXPECT_TRUE(mets->isHidden());
                      EXPECT_TRUE(editor->findChild<QLabel*>("metsLabel")->isHidden());
                      click(box_button(editor, "Cancel"));
                  },
                  {}, Opening{false, false}),
              HVErrC_ok);
    // The typed "Gym" has to be gone again after Cancel.
    EXPECT_EQ(walk->category(), "Walking");
}

TEST_F(InputForm, TheFocusGoesToTheFirstEmptyValueOrTheFirstValueNotDerived) {
    HVDInput* pear = world.input("Pear");
    // -1 makes the amount unknown, which leaves the Protein cell empty and gives focusValues a
    // place to go.
    pear->set_target_amount(protein(), -1, &manager(), false);
    ASSERT_TRUE(pear->has_missing_values(&manager()));
    Opening focus;
    focus.focusValues = true;
    ASSERT_EQ(run(pear->id(),
                  [&](HVDInputEditQt* editor) {
                      EXPECT_EQ(QApplication::focusWidget(), cell_edit(editor, row_named(editor, "Protein (")));
                      click(box_button(editor, "Cancel"));
                  },
                  {}, focus),
              HVErrC_ok);
    // With every value known the flag is dropped: the name field has the focus.
    HVDInput* apple = world.input("Apple");
    ASSERT_EQ(run(apple->id(),
                  [&](HVDInputEditQt* editor) {
                      EXPECT_EQ(QApplication::focusWidget(), editor->findChild<HVLineEditQt*>("nameField"));
                      // Opening with every value known left the focus on the name. Asked for
                      // directly, focus_targets goes to the first value row, since there is no
                      // empty one to prefer.
                      editor->focus_targets();
                      EXPECT_EQ(QApplication::focusWidget(), cell_edit(editor, 2));
                      click(box_button(editor, "Cancel"));
                  },
                  {}, focus),
              HVErrC_ok);
}

// The first drawing puts the focus on the name or the first missing value; a
// redraw leaves it in the field the user went on to type in, a value cell
// made anew included, where typing goes on.
TEST_F(InputForm, ARedrawLeavesTheFocusWhereTheUserTypes) {
    HVDInput* pear = world.input("Pear");
    pear->set_target_amount(protein(), -1, &manager(), false);
    // The cases differ in where the first drawing puts the focus and in where the user types
    // afterwards. Both starting places are covered, as is a value cell, which the redraw replaces.
    const struct {
        const char* name;
        HVDInput* input;
        bool focusValues;
        bool inValue;
    } cases[] = {{"name first", world.input("Apple"), false, false},
                 {"missing value first", pear, true, false},
                 {"a value", world.input("Banana"), false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Looks the widget up on each call. After a redraw the value cell is a new object, so a
        // pointer kept from before could not be compared with the focus.
        const auto field = [&c](QWidget* editor) {
            return c.inValue ? cell_edit(editor, row_named(editor, "Protein ("))
                             : editor->findChild<HVLineEditQt*>("servingNameField");
        };
        Opening how;
        how.focusValues = c.focusValues;
        ASSERT_EQ(run(c.input->id(),
                      [&](HVDInputEditQt* editor) {
                          type_into(field(editor), "12");
                          EXPECT_EQ(editor->update_display_all(true), HVErrC_ok);
                          QWidget* focused = QApplication::focusWidget();
                          EXPECT_EQ(focused, field(editor));
                          // The key goes to whatever has the focus. 12 followed by 3 gives 123
                          // only if the redraw kept the text, left the cursor at its end and
                          // selected nothing.
                          if (focused != nullptr) QTest::keyClicks(focused, "3");
                          click(box_button(editor, "Ok"));
                      },
                      {}, how),
                  HVErrC_ok);
        if (c.inValue)
            EXPECT_DOUBLE_EQ(c.input->target_amount(protein()), 123);
        else
            EXPECT_EQ(c.input->serving_name(), "123");
    }
}

TEST_F(InputForm, TheWebAreaShowsOnlyWhenAskedAndAtLeast800Wide) {
    Opening web;
    web.showWeb = true;
    ASSERT_EQ(run(world.id_of("Apple"),
                  [&](HVDInputEditQt* editor) {
                      auto* area = editor->findChild<HVTextEditQt*>("webTextField");
                      // The editor opens cut to the 800 pixels of the test screen.
                      editor->resize(800, 653);
                      ASSERT_EQ(editor->update_display(), HVErrC_ok);
                      EXPECT_FALSE(area->isHidden());
                      // One pixel below the limit: at 800 the web area shows, at 799 it is hidden.
                      // The width is looked at when the display is updated, hence the call after
                      // each resize.
                      editor->resize(799, 653);
                      ASSERT_EQ(editor->update_display(), HVErrC_ok);
                      EXPECT_TRUE(area->isHidden());
                      // Hidden, the area is also held to a width of 1, so that it takes next to no
                      // room.
                      EXPECT_EQ(area->maximumWidth(), 1);
                      click(box_button(editor, "Cancel"));
                  },
                  {}, web),
              HVErrC_ok);
    ASSERT_EQ(run(world.id_of("Apple"), [&](HVDInputEditQt* editor) {
                  EXPECT_TRUE(editor->findChild<HVTextEditQt*>("webTextField")->isHidden());
                  click(box_button(editor, "Cancel"));
              }),
              HVErrC_ok);
}

TEST_F(InputForm, TheGuideIsHiddenOnceTheVezazHoldsARecord) {
    ASSERT_EQ(run(world.id_of("Apple"), [&](HVDInputEditQt* editor) {
                  EXPECT_TRUE(editor->findChild<HVGuideFormQt*>("guideForm")->isHidden());
                  click(box_button(editor, "Cancel"));
              }),
              HVErrC_ok);
}

TEST(InputFormGuide, WithNoRecordTheGuideShowsTheFoodEditorPage) {
    hvguitest::WindowSettings settings("inputguide");
    // A world with no records, unlike the fixture's, because the guide shows only then. The test
    // therefore stands outside the fixture and sets up its own window settings, caller and
    // answerer.
    calworld::CalWorld empty(0);
    QWidget caller;
    ModalAnswerer answerer;
    answerer.then([](QWidget* modal) {
        auto* guide = modal->findChild<HVGuideFormQt*>("guideForm");
        EXPECT_FALSE(guide->isHidden());
        EXPECT_EQ(guide->page(), "guide_foodedit.html");
        click(box_button(modal, "Cancel"));
    });
    answerer.run([&] {
        EXPECT_EQ(HVDInputEditQt::open(&empty.vezaz(), empty.id_of("Apple"), false, true, false, false, false,
                                       nullptr, std::string(), &caller),
                  HVErrC_ok);
    });
    // Carries out the pending deletes while the world the editor was opened on still exists; it
    // goes out of scope right after.
    hvtypeedittest::flush_deletes();
}

TEST_F(InputForm, AnUnknownInputOrALockedOneOpensNoDialog) {
    // A failure reported as severe is thrown; either way nothing opens.
    const auto fails = [&](int id) {
        try {
            return is_error(HVDInputEditQt::open(&world.vezaz(), id, false, true, false, false, false, nullptr,
                                                 std::string(), &caller));
        } catch (...) {
            return true;
        }
    };
    EXPECT_TRUE(fails(999999));
    ASSERT_NE(HVError::instance()->current_detail(), nullptr);
    EXPECT_EQ(HVError::instance()->current_detail()->message(0), "Assertion Failed: input != nullptr");
    // The recorded details are cleared so that they do not carry over into the next failing call.
    HVError::instance()->clear_details();
    const int apple = world.id_of("Apple");
    // The test takes the edit itself, so that the editor finds the apple locked. It has to cancel
    // that edit at the end, or the last check would find the test's own lock.
    ASSERT_EQ(world.vezaz().begin_edit(apple, false, 0), HVErrC_ok);
    EXPECT_TRUE(fails(apple));
    HVError::instance()->clear_details();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(world.vezaz().cancel_edit(apple), HVErrC_ok);
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

TEST_F(InputForm, AOneOffCopyIsEditedWithoutAnEditAndClosesWithResultZero) {
    HVDInput copy(*world.input("Apple"));
    // The copy gets the id -1, so it is not taken for the stored apple. The editor works on this
    // object directly, without an edit in the database.
    copy.set_id(-1, HVDate::now(), false);
    HVDInputEditQt* editor = new HVDInputEditQt(&world.vezaz(), &copy, true, false, true, false, false, &caller);
    EXPECT_TRUE(editor->findChild<HVLineEditQt*>("categoryField")->isHidden());
    EXPECT_TRUE(editor->findChild<HVLineEditQt*>("servingNameField")->isHidden());
    EXPECT_TRUE(editor->findChild<QComboBox*>("editCombo")->isHidden());
    // -99 is neither the 0 expected here nor the -1 of a cancelled editor, so it shows if the
    // signal never came.
    int closedWith = -99;
    // No open call returns a result here, so the closing value is taken from the signal, connected
    // before the dialog runs.
    QObject::connect(editor, &HVDialogQt::finished_closing, [&](int r) { closedWith = r; });
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        type_into(modal->findChild<HVLineEditQt*>("nameField"), "My apple");
        click(box_button(modal, "Ok"));
    });
    answerer.run([&] { HVDialogQt::run_dialog(editor); });
    hvtypeedittest::flush_deletes();
    EXPECT_EQ(closedWith, 0);
    EXPECT_EQ(copy.name(), "My apple");
    // The new name is in the copy only; the stored apple keeps its own.
    EXPECT_EQ(world.input("Apple")->name(), "Apple");
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

TEST_F(InputForm, TheDumpHasItsHeadingAndItsBaseClass) {
    ASSERT_EQ(run(world.id_of("Apple"), [&](HVDInputEditQt* editor) {
                  std::ostringstream out;
                  editor->dump(out, 0);
                  // rfind with start position 0 can match only at the very beginning, so this asks
                  // whether the dump starts with the heading line.
                  EXPECT_EQ(out.str().rfind("InputEditQt\n", 0), 0u) << out.str();
                  EXPECT_NE(out.str().find("Base Class"), std::string::npos);
                  click(box_button(editor, "Cancel"));
              }),
              HVErrC_ok);
}

}  // namespace
