/*
 * Declares the budget's version of the register page. The public slots are thin forwards to
 * methods of the base class, giving buttons and signals something to connect to by name. The
 * protected overrides work the other way round: through them the base reads and changes the budget
 * behind the current record id. set_budget chooses that record and leaves the redrawing to its
 * caller.
 */
#ifndef HVDBUDGETQT_H
#define HVDBUDGETQT_H

#include "LibVezaz/qt/finance/hvdfinregisterqt.h"

class HVDBudget;

// The register of one finance budget.
class HVDBudgetQt : public HVDFinRegisterQt {
    Q_OBJECT

public:
    static const Kind s_kind;

    explicit HVDBudgetQt(QWidget* parent);
    ~HVDBudgetQt() override;

    // budgetId -1 shows none; the caller redraws the page.
    int set_budget(HVVezaz* vezaz, int budgetId) { return set_record(vezaz, budgetId); }

    HVDBudgetQt(const HVDBudgetQt&) = delete;
    HVDBudgetQt& operator=(const HVDBudgetQt&) = delete;

public slots:
    // Slots named in connection strings are found at run time, so a changed name or parameter list
    // here must be matched in those strings.
    void close_pressed() { close_page(); }
    void edit_pressed() { act(EditAction); }
    void edit_completed(int result) { record_edited(result); }
    void settings_pressed() { edit_settings(); }
    void delete_pressed() { act(DeleteAction); }
    void confirm_delete(string answer, HVId id) { delete_confirmed(answer, id); }
    void clear_pressed() { act(ClearAction); }
    void unclear_pressed() { act(UnclearAction); }
    void balance_pressed() { act(BalanceAction); }
    void confirm_balance(string answer) { balance_confirmed(answer); }
    void transaction_pressed() { show_details(); }
    void statement_pressed() { open_statement(); }
    void update_needed() { data_changed(); }
    void toolbar_update_needed() { toolbar_changed(); }
    void add_pressed() { toggle_add_bar(); }
    void income_pressed() { add_transaction('I'); }
    void expense_pressed() { add_transaction('E'); }
    void account_pressed() { add_transaction('A'); }
    void budget_pressed() { add_transaction('B'); }
    void close_add_pressed() { close_add_bar(); }
    void expand_pressed() { toggle_search_bar(); }
    void search_pressed() { open_search(); }
    // The page description names this slot as text, "1sort_pressed( )", so the two must be renamed
    // together.
    void sort_pressed() { flip_order(); }
    void combo_changed() { ranges_chosen(); }
    void close_search_pressed() { close_search(); }
    // The parameter only matches the signal's signature; its text is dropped and the whole page is
    // redrawn.
    void filter_modified(QString) { redraw(); }

protected:
    bool read_view(View& view) const override;
    void write_order(bool order) override;
    void write_ranges(const std::string& lockRange, const std::string& futureRange) override;
    bool record_exists(int id) const override;
    bool record_unused(int id) const override;
    bool record_has_cleared() const override;
    int lock_record_cleared() override;
    std::string summary_markup(bool narrow) const override;
    int edit_record(const HVSlotQt& callback) override;

private:
    // May be null, so callers that use the budget directly need a record on show.
    HVDBudget* budget() const;
};

#endif
