// The transaction page and the budget dialog as a screen reader meets them:
// every control, the picture-only buttons inside the fields too, has a name
// of its own.
#include "LibGui/qt/tests/accessibletestsupport.h"
#include "LibVezaz/qt/finance/hvdbudgeteditqt.h"
#include "LibVezaz/qt/finance/tests/fineditsupport.h"

#include <string>
#include <vector>

using namespace finedit;

namespace {

class FinanceNames : public EditTest {
protected:
    FinanceNames() : bank(add_account("Bank")), food(add_budget("Food")) {}
    int bank, food;
};

TEST_F(FinanceNames, EveryControlOfTheTransactionPageHasAName) {
    HVDTransaction* t = add_transaction('E', bank, food);
    std::vector<std::string> faults{"not walked"};
    ASSERT_EQ(open_page(t->id(),
                        [&](HVDEntryEditQt* editor, HVDTransEditQt* page) {
                            faults = hvguitest::control_faults(editor);
                            cancel(page);
                        }),
              HVErrC_ok);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(FinanceNames, EveryControlOfTheBudgetDialogHasAName) {
    std::vector<std::string> faults{"not walked"};
    ASSERT_EQ(edit(&HVDBudgetEditQt::edit_budget, food,
                   [&](HVDFinRecordEditQt* dialog) {
                       faults = hvguitest::control_faults(dialog);
                       click(dialog, "Cancel");
                   }),
              HVErrC_ok);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
