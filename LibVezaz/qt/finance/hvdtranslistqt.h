#ifndef HVDTRANSLISTQT_H
#define HVDTRANSLISTQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"
#include "LibObject/object/hvidlist.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVDateSlot;
class HVDEntryViewQt;
class HVDTransaction;
class HVTreeWidgetQt;
class HVVezaz;
class QHBoxLayout;
class QMenu;
class QTreeWidgetItem;
class QVBoxLayout;

// The register of one account or budget: a row per transaction with debit,
// credit and running balance, an opening "Carried Over" row, and a details
// pane that follows the selection. It keeps no data of its own: the host
// hands it the ids, their order and the opening balance, then redraws it,
// and hears of every change through do_update_display.
class HVDTransListQt : public HVWidgetQt {
    Q_OBJECT
public:
    explicit HVDTransListQt(QWidget* parent);
    ~HVDTransListQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int set_data(HVVezaz* database, int id, const std::vector<int>& ids, double openingBalance, bool newestFirst,
                 bool showBalance, bool showAccount, bool noAutoDetails, const std::string& filter);

    HVIdList& selected_ids();
    bool has_selection() const;
    bool is_multi() const;
    void enter_multi();
    void leave_multi();
    void clear_selection();
    int add_selection_buttons(HVButtonBoxQt* box);

    bool details_visible() const;
    void hide_details();
    int details_action(int action);
    int ask_delete(const HVIdList& ids);
    int columns_width() const;
    void scroll_to_bottom();

    HVTreeWidgetQt* transaction_list() const { return transactionList; }
    HVDEntryViewQt* details_below() const { return details1; }
    HVDEntryViewQt* details_beside() const { return details2; }

    HVDTransListQt(const HVDTransListQt&) = delete;
    HVDTransListQt& operator=(const HVDTransListQt&) = delete;

signals:
    void do_update_display();
    void do_update_toolbar();
    void mode_changed();
    void selection_changed();

public slots:
    void item_selected();
    void do_mode_change();
    void display_details();
    void details_closed();
    void transaction_edited(int id);
    void delete_item();
    void confirm_delete(string button, HVIdList ids);
    void add_menu_items(QMenu& menu);
    void edit_selected();
    void clear_selected();
    void unclear_selected();

private:
    // Debit and credit texts of one row, and the balance after it.
    struct Amounts {
        std::string debit;
        std::string credit;
    };

    void setup_ui();
    void set_up_columns();
    void connect_form();
    int fill();
    QTreeWidgetItem* carried_over_row();
    Amounts take_amount(const HVDTransaction& t, double& balance) const;
    bool filtered_out(const HVDTransaction& t) const;
    QTreeWidgetItem* new_row(const HVDTransaction& t, const Amounts& amounts, double balance);
    static void colour_row(QTreeWidgetItem* row, const HVDTransaction& t, const HVDateSlot& endOfToday);
    // Empties both panes, then shows the selected transaction in the pane
    // that the list's size chooses when show is set.
    int update_details(bool show);
    int show_selected(int id);
    int redraw_panes();
    int empty_panes();
    HVDTransaction* first_selected() const;
    // Clear or un-clear of the selected rows, saved as its own undo step.
    void act_on_selection(int action, const char* undoLabel);

    HVVezaz* m_database;
    int m_id;
    std::vector<int> m_ids;
    double m_openingBalance;
    bool m_newestFirst;
    bool m_showBalance;
    bool m_showAccount;
    bool m_noAutoDetails;
    bool m_idChanged;
    std::string m_filter;

    QHBoxLayout* horizontalLayout;
    QVBoxLayout* verticalLayout;
    HVTreeWidgetQt* transactionList;
    HVDEntryViewQt* details1;
    HVDEntryViewQt* details2;
};

#endif
