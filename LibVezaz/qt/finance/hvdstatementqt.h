#ifndef HVDSTATEMENTQT_H
#define HVDSTATEMENTQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QRect>

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDTransListQt;
class HVIdList;
class HVTextBrowserQt;
class HVVezaz;
class QFrame;
class QPushButton;
class QVBoxLayout;

// Statement mode: one account or budget reconciled against a bank statement.
// The un-cleared transactions above, the cleared ones not yet locked below,
// each with a running balance; clearing moves a transaction down, balancing
// locks every cleared one and closes the dialog. At most one is open at a
// time; while it is, the main window may be narrowed to its lists.
class HVDStatementQt : public HVDialogQt {
    Q_OBJECT

public:
    // Action codes of transaction_action and can_apply.
    enum Action { EditAction = 0, DeleteAction = 1, ClearAction = 2, UnclearAction = 3, BalanceAction = 6 };

    HVDStatementQt(HVVezaz* database, int id, QWidget* parent);
    ~HVDStatementQt() override;

    // Opens statement mode embedded in the parent's window and makes it current.
    static int open(HVVezaz* database, int id, QWidget* parent);
    static HVDStatementQt* current();

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int transaction_action(int action);
    using HVDialogQt::can_apply;
    bool can_apply(int action);
    void setup_window(bool again);
    int fill_lists();
    int update_toolbar();
    void selected_ids(HVIdList& ids);

    HVDStatementQt(const HVDStatementQt&) = delete;
    HVDStatementQt& operator=(const HVDStatementQt&) = delete;

public slots:
    void close_pressed();
    void transaction_pressed();
    void edit_pressed();
    void delete_pressed();
    void expense_pressed();
    void income_pressed();
    void account_pressed();
    void budget_pressed();
    void balance_pressed();
    void confirm_balance(string button);
    void clear_pressed();
    void unclear_pressed();
    void update_needed();
    void toolbar_update_needed();
    void list_selected();
    void multi_mode();
    void multi_mode_c();
    void form_opened();

private:
    void setup_ui();
    void add_buttons();
    void connect_lists();
    bool is_account() const;
    int fill_list(HVDTransListQt* list, double opening, int minState, int maxState, int order);
    void show_summary();
    int clear_or_unclear(int action, const HVIdList& ids, bool& scroll);
    void add_transaction(int type);
    void keep_in_step(HVDTransListQt* sender, HVDTransListQt* other);
    void give_geometry_back();
    void leave_current();

    HVVezaz* m_database;
    int m_id;
    QRect m_savedGeometry;

    QVBoxLayout* verticalLayout_2;
    HVButtonBoxQt* buttonBox;
    HVButtonBoxQt* auxButtonBox;
    QFrame* frame;
    QVBoxLayout* verticalLayout;
    HVTextBrowserQt* balanceField;
    HVDTransListQt* unClearList;
    HVDTransListQt* clearList;

    QPushButton* m_details;
    QPushButton* m_balance;
    QPushButton* m_clear;
    QPushButton* m_unclear;
    QPushButton* m_income;
    QPushButton* m_expense;
    QPushButton* m_account;
    QPushButton* m_budget;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_close;
};

#endif
