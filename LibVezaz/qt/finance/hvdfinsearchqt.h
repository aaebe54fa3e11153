#ifndef HVDFINSEARCHQT_H
#define HVDFINSEARCHQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVComboBoxQt;
class HVDTransListQt;
class HVLineEditQt;
class HVVezaz;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// Finds transactions by text or amount in one account or budget, or in all,
// and lists them to be worked on. A search runs at the next redraw after the
// text is confirmed or a control changes; the commands keep the results.
class HVDFinSearchQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDFinSearchQt(HVVezaz* database, int accountId, QWidget* parent);
    ~HVDFinSearchQt() override;

    // Opens the search embedded in the parent's window, searching for text.
    static int open(HVVezaz* database, const std::string& text, int accountId, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    void setup_window(bool again);
    int update_toolbar();
    int transaction_action(int action);

    HVDFinSearchQt(const HVDFinSearchQt&) = delete;
    HVDFinSearchQt& operator=(const HVDFinSearchQt&) = delete;

public slots:
    void search_pressed();
    void close_pressed();
    void update_needed();
    void toolbar_update_needed();
    void account_selected(int id);
    void expand_pressed();
    void edit_pressed();
    void delete_pressed();
    void clear_pressed();
    void unclear_pressed();
    void search_opened();

private:
    void setup_ui();
    void connect_controls();
    void add_buttons();
    void fill_accounts();
    int run_search();

    HVVezaz* m_database;
    std::vector<int> m_results;
    int m_accountId;
    bool m_searchNeeded;

    QVBoxLayout* verticalLayout_2;
    HVButtonBoxQt* buttonBox;
    QFrame* mainFrame;
    QVBoxLayout* verticalLayout;
    QFrame* searchFrame;
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* horizontalLayout;
    HVComboBoxQt* accountCombo;
    QCheckBox* lockCheckbox;
    QCheckBox* caseCheckBox;
    QCheckBox* lineCheckBox;
    HVDTransListQt* transactionList;

    QPushButton* m_search;
    HVLineEditQt* m_searchEdit;
    QPushButton* m_expand;
    QPushButton* m_clear;
    QPushButton* m_unclear;
    QPushButton* m_delete;
    QPushButton* m_edit;
};

#endif
