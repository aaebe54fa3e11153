// The food and exercise chooser: search, the food table, Planned and Actual, the keys, Add and Web.
#include "LibCore/param/hvparam.h"
#include "LibGui/qt/dialog/hvdetailseditqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/qt/cal/tests/choosertestsupport.h"

#include <QRadioButton>

using chooser::choose;
using chooser::click_row;
using chooser::row_named;
using chooser::selected_name;
using chooser::tree_lines;
using chooser::tree_of;
using chooser::type_text;
using hvguitest::ModalAnswerer;
using hvtypeedittest::box_button;
using hvtypeedittest::click;
using hvtypeedittest::tip_button;

namespace {

// The tests share one pattern. run_chooser opens the dialog as Opening describes, hands it to the
// first function, and hands the dialogs that follow to the listed answers in turn. Window titles
// collect in titles, with the chooser's own at index 0. The outcome is left in result: an id, a
// negated id for a planned food, or 0 for nothing chosen.
typedef chooser::ChooserTest Chooser;

HVLineEditQt* search_of(QWidget* dialog) { return dialog->findChild<HVLineEditQt*>("searchField"); }


// An answer that presses a button of a dialog's bottom box.
ModalAnswerer::Answer press_button(const char* text) {
    // The lambda copies the pointer and not the text, so the text must outlive the run; the tests
    // pass literals.
    return [=](QWidget* dialog) { click(box_button(dialog, text)); };
}

// An answer for a message box: keeps its title and text, then presses its first button.
ModalAnswerer::Answer note_message(QString* text) {
    // Writes through the pointer when the box opens, so the caller's string must live until
    // run_chooser returns.
    return [=](QWidget* box) {
        *text = box->findChild<QLabel*>("messageField")->text();
        // This helper takes a position and is written with its namespace, because the box_button
        // named above finds a button by its text.
        click(hvguitest::box_button(box, 1));
    };
}

// Clicks the serve of the serving-size dialog whose name is given.
ModalAnswerer::Answer pick_serve(const char* serve) {
    // A click on the row is enough to accept the serve; no Ok follows.
    return [=](QWidget* dialog) { click_row(tree_of(dialog, "serveList"), row_named(tree_of(dialog, "serveList"), serve)); };
}

TEST_F(Chooser, ASearchWithoutMatchShowsTheFoodTableAndOneLetterLessGoesBack) {
    // The table has to be loaded before the chooser opens, or the tree would stay empty while it
    // waits.
    load_table();
    std::vector<std::string> table, mine, back;
    // No food of the user's own contains "quin", so the table's matches are shown at once. "kiwq"
    // matches in neither place, "kiw" goes back to the user's own Kiwi Fruit, and typing the q
    // again empties the tree. The lines are copied inside the function because the dialog is gone
    // afterwards.
    ASSERT_EQ(run_chooser(Opening{true, false, false, "", "quin"}, [&](HVDInputSelectQt* dialog) {
                  EXPECT_EQ(search_of(dialog)->text(), "quin");
                  table = tree_lines(tree_of(dialog));
                  type_text(search_of(dialog), "kiwq");
                  EXPECT_TRUE(tree_lines(tree_of(dialog)).empty());
                  QTest::keyClick(search_of(dialog), Qt::Key_Backspace);
                  mine = tree_lines(tree_of(dialog));
                  QTest::keyClick(search_of(dialog), Qt::Key_Q);
                  back = tree_lines(tree_of(dialog));
                  click(box_button(dialog, "Cancel"));
              }),
              HVErrC_ok);
    EXPECT_EQ(table, (std::vector<std::string>{"Fruit", "  Quince, raw", "Grains", "  Quinoa, cooked"}));
    EXPECT_EQ(mine, (std::vector<std::string>{"Fruit", "  Kiwi Fruit"}));
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(result, 0);
}

TEST_F(Chooser, OkOnACategoryRowAsksForAFoodOrAnExercise) {
    for (const bool food : {true, false}) {
        SCOPED_TRACE(food);
        QString text;
        ASSERT_EQ(run_chooser(Opening{food, false, false, "", ""},
                              [&](HVDInputSelectQt* dialog) {
                                  // The top row is a category. Clicking it must not close the
                                  // dialog, as a click on a food would.
                                  click_row(tree_of(dialog), tree_of(dialog)->topLevelItem(0));
                                  EXPECT_FALSE(dialog->is_closing());
                                  click(box_button(dialog, "Ok"));
                                  // Lets the message box open and be answered now, so the next
                                  // check sees the chooser after the message, still open.
                                  hvguitest::deliver_answers();
                                  EXPECT_FALSE(dialog->is_closing());
                                  click(box_button(dialog, "Cancel"));
                              },
                              {note_message(&text)}),
                  HVErrC_ok);
        // Index 1 is the message box, as the chooser itself is at 0.
        EXPECT_EQ(titles.at(1), food ? "Select Food" : "Select Exercise");
        EXPECT_EQ(text, food ? "You need to select a Food." : "You need to select a Exercise.");
        EXPECT_EQ(result, 0);
    }
}

TEST_F(Chooser, PlannedClosesWithTheNegatedIdAndActualWithTheId) {
    for (const bool planned : {true, false}) {
        SCOPED_TRACE(planned);
        // The dialog opens with the opposite choice, so the click on the radio button has to
        // change it for the result to come out right.
        ASSERT_EQ(run_chooser(Opening{true, !planned, false, "", "pea"}, [&](HVDInputSelectQt* dialog) {
                      // On its button: the radio takes only clicks on its circle, icon and text.
                      QRadioButton* radio = dialog->findChild<QRadioButton*>(planned ? "planRadio" : "actualRadio");
                      QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
                      EXPECT_EQ(radio->isChecked(), true);
                      // Clicking a food closes the dialog by itself, so neither Ok nor Cancel is
                      // pressed here.
                      click_row(tree_of(dialog), row_named(tree_of(dialog), "Pear"));
                  }),
                  HVErrC_ok);
        // The sign alone tells the caller whether the food is planned or actual.
        EXPECT_EQ(result, planned ? -world.id_of("Pear") : world.id_of("Pear"));
    }
}

TEST_F(Chooser, ArrowKeysMoveTheSelectionAndReturnOrEnterChoose) {
    // Return is the main key and Enter the one on the number pad; Qt reports them as different
    // keys.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        std::string first, moved;
        ASSERT_EQ(run_chooser(Opening{true, false, true, "Fruit", ""}, [&](HVDInputSelectQt* dialog) {
                      HVTreeWidgetQt* tree = tree_of(dialog);
                      first = selected_name(tree);
                      // A widget gets the keyboard focus only in the active window, so the dialog
                      // is made active before setFocus.
                      QApplication::setActiveWindow(dialog);
                      tree->setFocus();
                      QTest::keyClick(tree, Qt::Key_Down);
                      QTest::keyClick(tree, Qt::Key_Down);
                      // Moving with the arrows only selects. Unlike a click, it must not choose
                      // the food and close.
                      EXPECT_FALSE(dialog->is_closing());
                      moved = selected_name(tree);
                      QTest::keyClick(tree, key);
                  }),
                  HVErrC_ok);
        EXPECT_FALSE(first.empty());
        // If the arrows had not moved the selection, the comparison below would pass without
        // proving anything.
        EXPECT_NE(moved, first);
        EXPECT_EQ(result, world.id_of(moved));
    }
}

TEST_F(Chooser, OkTakesTheRowMovedToWithTheArrowKeys) {
    std::string moved;
    ASSERT_EQ(run_chooser(Opening{true, false, true, "Vegetables", ""}, [&](HVDInputSelectQt* dialog) {
                  QApplication::setActiveWindow(dialog);
                  tree_of(dialog)->setFocus();
                  QTest::keyClick(tree_of(dialog), Qt::Key_Up);
                  // Read just before Ok, so the result is compared with the row then selected,
                  // wherever the pre-selection was.
                  moved = selected_name(tree_of(dialog));
                  click(box_button(dialog, "Ok"));
              }),
              HVErrC_ok);
    EXPECT_EQ(result, world.id_of(moved));
}

TEST_F(Chooser, AFoodTableRowAsksForTheServeAfterTheClickAndIsCopiedIn) {
    load_table();
    bool chooserStillOnTop = false;
    ASSERT_EQ(run_chooser(Opening{true, false, false, "", "quinoa"},
                          [&](HVDInputSelectQt* dialog) {
                              // Heard after the chooser's own handling of the click: the
                              // serving-size dialog must not have opened inside it.
                              QObject::connect(tree_of(dialog), &HVTreeWidgetQt::idSelected, dialog, [&, dialog] {
                                  chooserStillOnTop = QApplication::activeModalWidget() == dialog;
                              });
                              click_row(tree_of(dialog), row_named(tree_of(dialog), "Quinoa, cooked"));
                          },
                          {pick_serve("Biscuit")}),
              HVErrC_ok);
    // Had the serving-size dialog opened within the click, it would have been the active modal
    // window at that moment.
    EXPECT_TRUE(chooserStillOnTop);
    EXPECT_EQ(titles.at(1), "Serving Size");
    // The copy is looked up by the table's own id for the food, which shows that this id is copied
    // along.
    const HVDInput* copied = manager().find_input_by_ext_id("Q1");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(result, copied->id());
    EXPECT_EQ(copied->name(), "Quinoa, cooked");
    EXPECT_EQ(copied->serving_name(), "Biscuit");
    // The Biscuit serve is 15 g. The table gives 4 g of protein in 100 g, so the copy must hold 4
    // * 15 / 100 = 0.6 g.
    EXPECT_DOUBLE_EQ(copied->serving_size(), 15);
    EXPECT_EQ(copied->serving_units(), "g");
    // The table's values are for 100 g.
    EXPECT_DOUBLE_EQ(copied->target_amount(world.target_id(calworld::CalWorld::kProtein)), 0.6);
}

// Ok on a row the user never clicked must go the same way as a click: the serve is asked for and
// the food is copied in.
TEST_F(Chooser, OkOnAPreSelectedFoodTableRowTakesItAsChosen) {
    load_table();
    std::string preselected;
    ASSERT_EQ(run_chooser(Opening{true, false, false, "", "juice"},
                          [&](HVDInputSelectQt* dialog) {
                              preselected = selected_name(tree_of(dialog));
                              click(box_button(dialog, "Ok"));
                          },
                          {[](QWidget* serve) {
                              QTreeWidget* list = tree_of(serve, "serveList");
                              // The iterator visits nested rows as well, and the serve's name is
                              // compared in column 1.
                              for (QTreeWidgetItemIterator it(list); *it; ++it)
                                  if ((*it)->text(1) == "Glass (average)") click_row(list, *it);
                          }}),
              HVErrC_ok);
    EXPECT_EQ(preselected, "Orange juice");
    const HVDInput* copied = manager().find_input_by_ext_id("J1");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(result, copied->id());
    // The serve is kept in ml as picked; the weight worked out below serves only for the target
    // amounts.
    EXPECT_DOUBLE_EQ(copied->serving_size(), 200);
    EXPECT_EQ(copied->serving_units(), "ml");
    // 200 ml of a juice of specific gravity 1.03 weigh 206 g: 2.06 g of protein,
    // kept to three digits in the target's unit.
    EXPECT_DOUBLE_EQ(copied->target_amount(world.target_id(calworld::CalWorld::kProtein)), 2.1);
}

// The chooser closes on its own after the cancelled serve, with no button pressed on it. No copy
// may be left behind, since the user never finished choosing.
TEST_F(Chooser, ACancelledServeClosesWithNothingChosen) {
    load_table();
    ASSERT_EQ(run_chooser(Opening{true, false, false, "", "quince"},
                          [&](HVDInputSelectQt* dialog) {
                              click_row(tree_of(dialog), row_named(tree_of(dialog), "Quince, raw"));
                          },
                          {press_button("Cancel")}),
              HVErrC_ok);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(manager().find_input_by_ext_id("Q2"), nullptr);
}

TEST_F(Chooser, WhileTheFoodTableLoadsTheTreeWaitsAndLooksAgain) {
    bool polling = false;
    int interval = 0;
    std::vector<std::string> waiting, loaded;
    // The table is deliberately not loaded yet, so the dialog opens in its waiting state.
    ASSERT_EQ(run_chooser(Opening{true, false, false, "", "quinoa"}, [&](HVDInputSelectQt* dialog) {
                  QTimer* poll = dialog->findChild<QTimer*>("loadPoll");
                  ASSERT_NE(poll, nullptr);
                  polling = poll->isActive();
                  interval = poll->interval();
                  waiting = tree_lines(tree_of(dialog));
                  load_table();
                  // Sends the timer's signal by name instead of waiting for the 1000 ms interval.
                  // The call is direct within one thread, so the tree has been filled again by the
                  // time it returns.
                  QMetaObject::invokeMethod(poll, "timeout");
                  loaded = tree_lines(tree_of(dialog));
                  click(box_button(dialog, "Cancel"));
              }),
              HVErrC_ok);
    EXPECT_TRUE(polling);
    EXPECT_EQ(interval, 1000);
    // While waiting, the tree is empty even though the search would match a food of the table.
    EXPECT_TRUE(waiting.empty());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Grains", "  Quinoa, cooked"}));
}

TEST_F(Chooser, AFoodFileNamedByTheSettingGivesItsFoodsWithoutAskingTheServe) {
    const std::string csv = std::string(HV_TEST_DATA_DIR) + "/calchooser/foods.csv";
    m_settings.set("ExtDB", csv);
    // Loads the path as read back through the parameters and not from the local string, so the
    // setting itself is part of the test.
    load_table(HVParam::instance()->system_value("ExtDB", std::string()));
    ASSERT_EQ(run_chooser(Opening{true, false, false, "", "flakes"}, [&](HVDInputSelectQt* dialog) {
                  click_row(tree_of(dialog), row_named(tree_of(dialog), "Quinoa flakes"));
              }),
              HVErrC_ok);
    // Only the chooser opened. The file states the serve, one cup of 90 g, so there is no
    // serving-size dialog.
    EXPECT_EQ(titles.size(), 1u);
    const HVDInput* copied = manager().find_input(result);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->name(), "Quinoa flakes");
    EXPECT_EQ(copied->serving_name(), "cup");
    EXPECT_DOUBLE_EQ(copied->serving_size(), 90);
    EXPECT_EQ(copied->serving_units(), "g");
}

TEST_F(Chooser, EditingATransferredFoodThenCancellingRemovesTheCopy) {
    load_table();
    // With this setting the editor opens on a food just copied from the table, after the serve has
    // been picked.
    m_settings.set("EditTransferredFood", "1");
    QString editorTitle;
    ASSERT_EQ(run_chooser(Opening{true, false, false, "", "quince"},
                          [&](HVDInputSelectQt* dialog) {
                              click_row(tree_of(dialog), row_named(tree_of(dialog), "Quince, raw"));
                          },
                          {pick_serve("Biscuit"), [&](QWidget* editor) {
                               editorTitle = editor->windowTitle();
                               // The copy already exists while the editor is open, so cancelling
                               // has to delete it again and not merely skip a save.
                               EXPECT_NE(manager().find_input_by_ext_id("Q2"), nullptr);
                               click(box_button(editor, "Cancel"));
                           }}),
              HVErrC_ok);
    EXPECT_EQ(editorTitle, "Edit Food");
    // Cancelling the editor also cancels the choice; the id of a deleted food must not be
    // returned.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(manager().find_input_by_ext_id("Q2"), nullptr);
}

TEST_F(Chooser, UpdateModeShowsTheTableAtOnceAndCopiesTheValuesIntoTheFood) {
    load_table();
    HVDInput* quinoa = world.add_food("My quinoa", "Grains", 1, "cup", 10, 1);
    // The shared id links the user's food to the table's "Quinoa, cooked". That is why the table
    // row is pre-selected although the search is empty and the names differ.
    quinoa->set_ext_id("Q1");
    std::string preselected;
    // Both start as true, so the false expected later has to come from the dialog.
    bool add = true, web = true;
    // The last field names the food to update, which puts the chooser in update mode.
    ASSERT_EQ(run_chooser(Opening{true, false, true, "", "", quinoa},
                          [&](HVDInputSelectQt* dialog) {
                              preselected = selected_name(tree_of(dialog));
                              add = chooser::has_tip_button(dialog, "Add a new food.");
                              web = chooser::has_tip_button(dialog, "Add a new food from the web.");
                              click(box_button(dialog, "Ok"));
                          },
                          {[](QWidget* serve) {
                              EXPECT_EQ(serve->findChild<HVLineEditQt*>("serveNameField")->text(), "Serve");
                              // The serve is set by typing a size here, instead of picking one
                              // from the list.
                              type_text(serve->findChild<HVLineEditQt*>("sizeField"), "50");
                              click(box_button(serve, "Ok"));
                          }}),
              HVErrC_ok);
    EXPECT_EQ(preselected, "Quinoa, cooked");
    EXPECT_FALSE(add);
    EXPECT_FALSE(web);
    // The values go into the existing food: its id is returned and its own name stays, while the
    // serve changes from 1 cup to 50 g.
    EXPECT_EQ(result, quinoa->id());
    EXPECT_EQ(quinoa->name(), "My quinoa");
    // The table's 4 g of protein in 100 g, for the serve of 50 g.
    EXPECT_DOUBLE_EQ(quinoa->target_amount(world.target_id(calworld::CalWorld::kProtein)), 2);
    EXPECT_DOUBLE_EQ(quinoa->serving_size(), 50);
    EXPECT_EQ(quinoa->serving_units(), "g");
}

TEST_F(Chooser, AddMakesANewFoodAndChoosesIt) {
    // Nothing is clicked in the chooser after the button. Accepting the editor is enough to close
    // it with the new food as the result.
    ASSERT_EQ(run_chooser(Opening{}, [&](HVDInputSelectQt* dialog) { click(tip_button(dialog, "Add a new food.")); },
                          {[](QWidget* editor) {
                              type_text(editor->findChild<HVLineEditQt*>("nameField"), "Granola");
                              click(box_button(editor, "Ok"));
                          }}),
              HVErrC_ok);
    const HVDInput* added = manager().find_input(result);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->name(), "Granola");
}

TEST_F(Chooser, WithoutAWebAddressTheInstructionsOpenAndNothingEmptyIsStored) {
    QString placeholder;
    ASSERT_EQ(run_chooser(Opening{},
                          [&](HVDInputSelectQt* dialog) {
                              click(tip_button(dialog, "Add a new food from the web."));
                              click(box_button(dialog, "Cancel"));
                          },
                          {[&](QWidget* editor) {
                              // The instructions are only a placeholder, so they are not part of
                              // the field's content and cannot be stored as an address.
                              placeholder = editor->findChild<HVTextEditQt*>()->placeholderText();
                              click(box_button(editor, "Cancel"));
                          }}),
              HVErrC_ok);
    EXPECT_EQ(placeholder.toStdString(),
              "You don't have a web search URL set up yet.\n1. Open your web browser.\n2. Go to whichever online "
              "food database you use.\n3. Go to the search function in that database.\n4. Copy the URL from the "
              "address field of your browser.\n5. Paste it into the field below...");
    // This is what the settings helper gives for a key that was never written, which tells it
    // apart from a key stored empty.
    EXPECT_EQ(m_settings.value("WebSearch"), "<absent>");
}

TEST_F(Chooser, AConfirmedWebAddressIsStoredAndOpensWithTheEditor) {
    // Has to exist before the chooser runs, so that it records the address when it is opened.
    chooser::UrlRecorder urls;
    bool fromWeb = false;
    // Three windows follow one another: the chooser, the field for the address, then the food
    // editor. The two answers below serve the second and the third.
    ASSERT_EQ(run_chooser(Opening{}, [&](HVDInputSelectQt* dialog) { click(tip_button(dialog, "Add a new food from the web.")); },
                          {[](QWidget* editor) {
                               editor->findChild<HVTextEditQt*>()->setPlainText("https://food.example/find?q=");
                               click(box_button(editor, "Ok"));
                           },
                           [&](QWidget* editor) {
                               // It opens cut to the 800 pixels of the test screen.
                               editor->resize(800, editor->height());
                               // The layout has to be worked out again for the new width before
                               // the web field is looked at.
                               ASSERT_EQ(qobject_cast<HVDInputEditQt*>(editor)->update_display(), HVErrC_ok);
                               // Asks whether the field would show within the editor, whatever the
                               // state of the editor's own window.
                               fromWeb = editor->findChild<HVTextEditQt*>("webTextField")->isVisibleTo(editor);
                               click(box_button(editor, "Cancel"));
                           }}),
              HVErrC_ok);
    // The address was confirmed in its own dialog, so it stays stored although the food editor is
    // cancelled afterwards and the result is 0.
    EXPECT_EQ(m_settings.value("WebSearch"), "https://food.example/find?q=");
    EXPECT_EQ(urls.urls, (std::vector<std::string>{"https://food.example/find?q="}));
    EXPECT_EQ(titles.at(2), "Edit Food");
    EXPECT_TRUE(fromWeb);
    EXPECT_EQ(result, 0);
}

TEST_F(Chooser, AWebAddressOtherThanAWebPageOpensNothing) {
    chooser::UrlRecorder urls;
    const char* const refused[] = {"file:///etc/passwd", "javascript:alert(1)", "https://", "ftp://food.example/"};
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        // The address is already in the settings here, so it must be checked when it is used and
        // not just when it is typed.
        m_settings.set("WebSearch", address);
        QString text;
        ASSERT_EQ(run_chooser(Opening{},
                              [&](HVDInputSelectQt* dialog) {
                                  click(tip_button(dialog, "Add a new food from the web."));
                                  // Has the message shown and answered before Cancel closes the
                                  // chooser.
                                  hvguitest::deliver_answers();
                                  click(box_button(dialog, "Cancel"));
                              },
                              {note_message(&text)}),
                  HVErrC_ok);
        EXPECT_EQ(text, "The web search address must start with http:// or https://.");
    }
    // Checked after the loop, so it covers each of the addresses.
    EXPECT_TRUE(urls.urls.empty());
    // Nor is such an address stored when it is typed.
    m_settings.set("WebSearch", "");
    QString text;
    // Here the address is typed in, so two dialogs follow the chooser: the field that takes it,
    // then the message refusing it.
    ASSERT_EQ(run_chooser(Opening{},
                          [&](HVDInputSelectQt* dialog) {
                              click(tip_button(dialog, "Add a new food from the web."));
                              click(box_button(dialog, "Cancel"));
                          },
                          {[](QWidget* editor) {
                               editor->findChild<HVTextEditQt*>()->setPlainText("file:///etc/passwd");
                               click(box_button(editor, "Ok"));
                           },
                           note_message(&text)}),
              HVErrC_ok);
    EXPECT_EQ(text, "The web search address must start with http:// or https://.");
    // The setting keeps the value given before the run, so the refused text was never written.
    EXPECT_EQ(m_settings.value("WebSearch"), "");
    EXPECT_TRUE(urls.urls.empty());
}

}  // namespace
