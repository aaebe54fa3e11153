#ifndef HVDFINBULKEDITQT_H
#define HVDFINBULKEDITQT_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVComboBoxQt;
class HVDTransaction;
class HVIdList;
class HVLabelQt;
class HVLineEditQt;
class HVSlotQt;
class HVVezaz;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// Changes one field of a group of transactions at once: the description or
// organisation of all of them, the date or amount of those with no cleared
// side, or an account or budget on the sides not yet cleared. It asks before
// changing anything; a confirmed change is saved as one undo step.
class HVDFinBulkEditQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDFinBulkEditQt(HVVezaz* vezaz, const HVIdList& selection, QWidget* parent);
    ~HVDFinBulkEditQt() override;

    // No transaction opens nothing, one the entry editor, more this dialog,
    // modally; ids that name no transaction are left out.
    static int open(HVVezaz* vezaz, const HVIdList& selection, const HVSlotQt& callback, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVDFinBulkEditQt(const HVDFinBulkEditQt&) = delete;
    HVDFinBulkEditQt& operator=(const HVDFinBulkEditQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();
    void combo_changed(int index);
    void confirm_apply(string answer);

private:
    // The four sides, in the order the counts and common ids are kept.
    enum Side { ToAccount, FromAccount, ToBudget, FromBudget, SideCount };

    // What the form asks for, read afresh for the question and for the change.
    struct Change {
        std::string kind;
        std::string text;
        HVDate date;
        double amount = 0;
        int oldId = -1;
        int newId = -1;
    };

    void setup_ui();
    void add_value_row(int row, QLabel*& label, const char* labelName, const char* text, QHBoxLayout*& layout,
                       const char* layoutName, HVLineEditQt*& field, const char* fieldName, HVComboBoxQt*& combo,
                       const char* comboName);
    void initialise();
    void collect_common();
    void add_changes();
    void show_from_text(const std::string& text);
    void show_from_records(bool accounts, bool keepChoice);
    int fill_targets(bool accounts, bool keepChoice);
    void show_lock_warning(int n);
    // False, with the message, when the form's value can not be used.
    bool read_change(Change& change, std::string& refusal) const;
    std::string question(const Change& change) const;
    int reached_by(const Change& change) const;
    void apply_change(const Change& change);
    std::string record_name(bool accounts, int id) const;
    int ask_confirmation();

    HVVezaz* m_vezaz;
    HVPtrArray<HVDTransaction> m_transactions;
    std::string m_description;
    std::string m_organisation;
    HVDate m_time;
    double m_amount;
    int m_sideCounts[SideCount];
    int m_changeable;
    std::vector<int> m_accountIds;
    std::vector<int> m_budgetIds;
    // The change whose values the form shows: a redraw of the same change keeps
    // the records the user chose.
    int m_shownKind;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    QFrame* mainFrame;
    QGridLayout* gridLayout;
    QLabel* changeLabel;
    HVComboBoxQt* changeCombo;
    QLabel* fromLabel;
    QHBoxLayout* horizontalLayout;
    HVLineEditQt* fromField;
    HVComboBoxQt* fromCombo;
    QLabel* toLabel;
    QHBoxLayout* horizontalLayout_2;
    HVLineEditQt* toField;
    HVComboBoxQt* toCombo;
    QLabel* warningIcon;
    HVLabelQt* warningText;
    HVButtonBoxQt* buttonBox;
};

#endif
