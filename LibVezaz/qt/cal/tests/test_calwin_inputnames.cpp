// The food and exercise editor as a screen reader meets it: the picture-only
// buttons inside the values table say what they do, and for which ingredient.
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/tests/accessibletestsupport.h"
#include "LibVezaz/qt/cal/tests/inputedittestsupport.h"

#include <string>
#include <vector>

using namespace inputedit;
using hvtypeedittest::box_button;
using hvtypeedittest::click;

namespace {

struct CellName {
    int row;
    int column;
    const char* name;
};

class InputNames : public EditorTest {
protected:
    // The names of the buttons in the cells, then every control's faults, then Cancel.
    void expect_names(int inputId, bool food, const std::vector<CellName>& cells) {
        std::vector<std::string> faults{"not opened"};
        ASSERT_EQ(run(inputId,
                      [&](HVDInputEditQt* editor) {
                          for (const CellName& c : cells) {
                              QPushButton* button = cell_button(editor, c.row, c.column);
                              EXPECT_EQ(button ? hvguitest::accessible_name(button).toStdString() : "(none)", c.name)
                                  << c.row << "," << c.column;
                          }
                          faults = hvguitest::control_faults(editor);
                          click(box_button(editor, "Cancel"));
                      },
                      {}, Opening{false, food}),
                  HVErrC_ok);
        EXPECT_EQ(faults, std::vector<std::string>{});
    }
};

TEST_F(InputNames, TheButtonsOfARecipeAreNamedForWhatTheyChange) {
    HVDInput* stew = world.add_food("Stew", "Meals", 100, "g", 800, 20);
    stew->add_link(*world.input("Carrot"));
    stew->add_link(*world.input("Potato"));
    expect_names(stew->id(), true,
                 {{0, 0, "Change the serving size"},
                  {1, 0, "Change the serving units"},
                  {1, 1, "Remove Carrot from the recipe"},
                  {1, 2, "Remove Potato from the recipe"}});
}

TEST_F(InputNames, TheButtonsOfASessionAreNamedForItsExercises) {
    HVDInput* session = world.input("Circuit");
    session->add_link(*world.input("Yoga"));
    expect_names(session->id(), false, {{1, 1, "Remove Yoga from the session"}});
}

}  // namespace
