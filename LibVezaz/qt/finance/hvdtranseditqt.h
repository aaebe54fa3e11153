#ifndef HVDTRANSEDITQT_H
#define HVDTRANSEDITQT_H

#include "LibVezaz/qt/hvdentryeditpageqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <functional>
#include <iosfwd>
#include <set>
#include <string>

class HVComboBoxQt;
class HVDate;
class HVDTransaction;
class HVLineEditQt;
class HVTextEditQt;
class HVVezaz;
class QFrame;
class QGridLayout;
class QIcon;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The entry edit dialog's page for one finance transaction. Every change of a
// field or combo goes into the transaction under edit at once, so the marks
// (cleared, estimate, paid) and the completion from an earlier transaction act
// on what the form shows; Ok commits the dialog's edit as "Edit Transaction".
class HVDTransEditQt : public HVDEntryEditPageQt {
    Q_OBJECT
public:
    // The transaction-state icons the finance windows share.
    enum StateIcon { ClearedIcon, LockedIcon, PlannedIcon, OpenPaidIcon, OpenUnpaidIcon, TodoIcon, StateIconCount };

    HVDTransEditQt(HVVezaz* database, HVDTransaction* transaction, int value, QWidget* parent);
    ~HVDTransEditQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply(bool ok) override;
    int focus_first() override;

    void connect_form(bool swipe);
    void focus_details();

    static const QIcon& state_icon(int state, bool paid);
    static const QIcon& icon(StateIcon which);
    // Fill the combo with (name, id) items in name order, the id to select
    // current; -1 adds the empty item first. An id that names no record gets
    // an item of its own, so the side is never moved by a redraw.
    static int fill_account_combo(HVVezaz* database, HVComboBoxQt* combo, bool openOnly, int id);
    static int fill_budget_combo(HVVezaz* database, HVComboBoxQt* combo, bool openOnly, int id);

    HVDTransEditQt(const HVDTransEditQt&) = delete;
    HVDTransEditQt& operator=(const HVDTransEditQt&) = delete;

signals:
    void do_initialise_repeat();

public slots:
    void formChanged();
    void update_form();
    void on_detailsField_editingFinished();
    void on_organisationField_editingFinished();
    void on_dateField_editingFinished();
    void completer_selected();
    void ok_pressed();
    void cancel_pressed();
    void paid_pressed();
    void date_browse();
    void date_set(HVDate date);
    void estimate_pressed(bool checked);
    void account_cleared(bool checked);
    void budget_cleared(bool checked);

private:
    void setup_ui(QWidget* page);
    void add_row(int row, QLabel*& label, const char* name, const char* text, QWidget* field, int span);
    QPushButton* add_mark(int row, const char* name, const char* icon, const char* tip, const char* shortcut);
    int fill_form();
    int fill_sides(int& firstState, int& secondState);
    void show_marks(int firstState, int secondState);
    // The write-back, then the action, then the redraw, each failure shown.
    void act(const std::function<int()>& action);
    int autofill();
    void refuse(const char* text);
    // Deletes the paid copies the paid mark made during this edit.
    void drop_paid_copies();
    // False once Ok or Cancel has ended the edit: the transaction is no longer ours.
    bool editing() const { return !m_finished; }

    HVVezaz* m_vezaz;
    HVDTransaction* m_transaction;
    // The date and amount texts of the last redraw: an untouched field is not read back.
    std::string m_shownDate;
    std::string m_shownAmount;
    // The transactions that existed when the page opened.
    std::set<int> m_existing;
    bool m_finished;

    QVBoxLayout* verticalLayout;
    QScrollArea* scrollArea;
    QWidget* scrollWidget;
    QVBoxLayout* verticalLayout_2;
    QFrame* frame;
    QGridLayout* gridLayout;
    QLabel* detailsLabel;
    HVLineEditQt* detailsField;
    QLabel* organisationLabel;
    HVLineEditQt* organisationField;
    QLabel* dateLabel;
    HVLineEditQt* dateField;
    QPushButton* todoButton;
    QLabel* amountLabel;
    HVLineEditQt* amountField;
    QPushButton* estimateButton;
    QLabel* accountLabel;
    HVComboBoxQt* accountCombo;
    QPushButton* accountClear;
    QLabel* budgetLabel;
    HVComboBoxQt* budgetCombo;
    QPushButton* budgetClear;
    QLabel* notesLabel;
    HVTextEditQt* notesField;
};

#endif
