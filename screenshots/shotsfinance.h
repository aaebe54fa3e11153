#ifndef SHOTSFINANCE_H
#define SHOTSFINANCE_H

// The finance data that the finance pictures share.
#include <vector>

namespace calworld {
class CalWorld;
}

namespace hvshots {

// The account of the pictures: its id, its rows' ids and the row dated nine days ago.
struct FinanceAccount {
    int id = -1;
    std::vector<int> ids;
    int selected = -1;
};

// The account "Cheque" and the budget "Household" with a month of cleared,
// due, future and planned rows, in dollars, and two balanced rows first when
// asked; false when the finance manager refused a record.
bool fill_finance_account(calworld::CalWorld& world, FinanceAccount& out, bool withBalanced = false);

}  // namespace hvshots

#endif
