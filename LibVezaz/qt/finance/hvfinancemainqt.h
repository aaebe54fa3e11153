#ifndef HVFINANCEMAINQT_H
#define HVFINANCEMAINQT_H

#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibCore/textstr/hvid.h"

#include <QString>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class HVAppPageItem;
class HVButtonBoxQt;
class HVDAccountQt;
class HVDBudgetQt;
class HVDFinOverviewQt;
class HVDFinRegisterQt;
class HVDStatementQt;
class HVSlotQt;
class HVDTransaction;
class HVLineEditQt;
class HVNotifyBarQt;
class HVTreeWidgetQt;
class HVVezaz;
class HVWidgetMgrQt;
class QAction;
class QMenu;

// The main window of a finance database: the accounts and budgets listed
// beside the page of the one selected (the overview while none is), with the
// file commands of a database window, the commands on accounts, budgets and
// transactions, the settings and the application page. Below the wide-window
// width the page opens on its own instead of beside the list.
class HVFinanceMainQt : public HVDBManagerQt {
    Q_OBJECT

public:
    // The window width from which the page is shown beside the list.
    static const int kWideWidth = 1100;
    // The ids of the list's two parent rows, which name no record.
    static const int kAccountsRow = -2;
    static const int kBudgetsRow = -3;
    // The name under which the database goes to another program's buffer.
    static const char* const kBufferName;

    explicit HVFinanceMainQt(HVVezaz* vezaz, const std::string& fileExtension = ".hvfinance");
    ~HVFinanceMainQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int show_selected(bool openPage);
    int update_toolbar();
    int do_page_action(int action);

    HVVezaz* vezaz() const { return m_vezaz; }
    const std::string& file_extension() const { return m_fileExtension; }
    // The first selected id of the list; -1 when nothing is selected.
    int selection_id() const;
    // The application page's entries, in order.
    std::vector<HVAppPageItem> app_page_items();
    QMenu* application_menu() const { return m_appMenu; }
    int search_position() const { return searchPosition; }

    HVFinanceMainQt(const HVFinanceMainQt&) = delete;
    HVFinanceMainQt& operator=(const HVFinanceMainQt&) = delete;

public slots:
    void quit_selected();
    void preferences_selected();
    void about_selected();
    void manual_selected();
    void new_selected();
    void open_selected();
    void recent_seleted();
    void import_selected();
    void on_actionImportBuffer_triggered();
    void save_selected();
    void saveas_selected();
    void export_selected();
    void on_actionExportBuffer_triggered();
    void undo_selected();
    void redo_selected();
    void appButton_pressed();
    void on_actionEdit_triggered();
    void on_actionDelete_triggered();
    void on_actionFind_triggered();
    void on_actionAccountCreate_triggered();
    void on_actionAccountClose_triggered();
    void confirm_close_account(string answer, HVId id);
    void on_actionBudgetCreate_triggered();
    void on_actionBudgetClose_triggered();
    void confirm_close_budget(string answer, HVId id);
    void on_actionTransactionExpense_triggered();
    void on_actionTransactionIncome_triggered();
    void on_actionTransactionAccount_triggered();
    void on_actionTransactionBudget_triggered();
    void on_actionClear_triggered();
    void on_actionUnClear_triggered();
    void on_actionBalance_triggered();
    void on_actionStatement_triggered();
    void on_actionSummary_triggered();
    void on_actionNewFeatures_triggered();
    void account_selected();
    void account_display();
    void account_edited(int id);
    void search_string_changed(QString text);
    void search_enter();
    void do_refresh();
    void quick_note();
    void go_note(int noteId);
    void note_transaction();
    void widgetmgr_enabled(bool enabled, bool menusEnabled);
    void layout_changed();
    void update_display_needed();
    void update_toolbar_needed();
    // The entry editor's result on a transaction made from a quick note.
    void note_edit_finished(int result);

public:
    HVWidgetMgrQt* centralwidget;
    QWidget* commandBar;
    QWidget* listPanel;
    HVTreeWidgetQt* accountList;
    HVDAccountQt* accountPage;
    HVDBudgetQt* budgetPage;
    HVDFinOverviewQt* overviewPage;
    HVLineEditQt* searchField;
    QAction* actionAccountCreate;
    QAction* actionAccountClose;
    QAction* actionBudgetCreate;
    QAction* actionBudgetClose;
    QAction* actionTransactionExpense;
    QAction* actionTransactionIncome;
    QAction* actionTransactionAccount;
    QAction* actionTransactionBudget;
    QAction* actionEdit;
    QAction* actionDelete;
    QAction* actionClear;
    QAction* actionUnClear;
    QAction* actionBalance;
    QAction* actionStatement;
    QAction* actionSummary;
    QAction* actionFind;
    QAction* actionImportBuffer;
    QAction* actionExportBuffer;
    QAction* actionNewFeatures;
    QAction* displayAction;
    QAction* selectionAction;

private:
    // Construction.
    void setup_ui();
    void create_actions();
    void build_list_panel(QWidget* parent);
    void build_command_bar(QWidget* parent);
    void build_menus();
    void connect_widgets();
    // The list of accounts and budgets, refilled from the finance data.
    int fill_account_list();
    bool is_wide() const;
    // The embedded pages, and whether any of them shows.
    std::vector<QWidget*> embedded_pages() const;
    bool page_embedded() const;
    void update_close_commands(int selection);
    // The register in front of the selection; null when it is neither account nor budget.
    HVDFinRegisterQt* register_of(int selection) const;
    // The page of the selection opened on its own, in a container.
    int open_separate_page(int selection);
    // The statement open in this window; null when none is.
    HVDStatementQt* own_statement() const;
    // Runs the step, then redraws unless it failed badly.
    void redraw_after(const std::function<int()>& step);
    // A new transaction of the type in the entry editor, from the template when
    // given; the editor's result goes to the slot.
    int edit_new_transaction(int type, const HVDTransaction* from, const char* slot);
    void new_transaction(int type);
    // A new account or budget made by its dialog, then committed under the label.
    void create_record(const std::function<int(const HVSlotQt&)>& create, const char* label);
    void ask_close(bool account);
    void confirm_close(const std::string& answer, const HVId& id, bool account);
    void run_list_command(int action, bool redraw);

    HVVezaz* m_vezaz;
    std::string m_fileExtension;
    HVButtonBoxQt* m_topButtons;
    HVButtonBoxQt* m_bottomButtons;
    HVNotifyBarQt* m_notifyBar;
    QMenu* m_appMenu;
    int searchPosition;
    // The note the transaction in the editor is made from; -1 when none.
    int m_noteId;
};

#endif
