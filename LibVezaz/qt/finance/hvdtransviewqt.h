#ifndef HVDTRANSVIEWQT_H
#define HVDTRANSVIEWQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/hvdentryviewbaseqt.h"

#include <QUrl>

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDTransaction;
class HVTextBrowserQt;
class HVVezaz;
class QFrame;
class QPushButton;
class QVBoxLayout;

// The paging entry view's page for one finance transaction: its details as a
// table, and the buttons that edit, delete, clear, un-clear, end the estimate
// and pay it. The page keeps the transaction's id, not the record: the record
// is looked up on every redraw and action, so once it is deleted (here, by
// another window or by an undo that reloads the data) the page is one without
// a transaction. Each in-place action is saved as an undo step of its own.
class HVDTransViewQt : public HVDEntryViewBaseQt {
    Q_OBJECT
public:
    explicit HVDTransViewQt(QWidget* parent);
    ~HVDTransViewQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    // The transaction actions by their finance numbers: 0 edit, 1 delete,
    // 2 clear, 3 un-clear, 4 not an estimate, 5 paid; others do nothing.
    int view_command(int command) override;

    // Run by the paging view each time it shows a transaction in this page;
    // the page clears from the side of the account the list had set then.
    int set_entry(HVVezaz* database, HVDTransaction* transaction, int flag, int count, QObject* owner);
    // The account or budget from whose side every page shown from now on clears.
    static void set_account_id(int id);

    // The shown transaction, null when there is none or it is gone.
    HVDTransaction* transaction() const;
    bool action_allowed(int action) const;
    HVTextBrowserQt* details_field() const { return detailsField; }

    HVDTransViewQt(const HVDTransViewQt&) = delete;
    HVDTransViewQt& operator=(const HVDTransViewQt&) = delete;

public slots:
    void edit_pressed();
    void delete_pressed();
    void confirm_delete(string answer, HVIdList ids);
    void clear_pressed();
    void unclear_pressed();
    void estimate_pressed();
    void paid_pressed();
    void anchor_clicked(QUrl url);

private:
    void setup_ui(QWidget* page);
    void connect_buttons();
    HVVezaz* vezaz() const;
    // The action with its failure shown; the viewer closes after it when asked.
    void act(int action, bool close);
    int edit();
    void ask_delete();
    // Changes the transaction in place and saves the change as its own undo step.
    int change(int action);
    int delete_one(int id);

    static int m_accountID;

    int m_transactionId;
    // m_accountID as it was at set_entry.
    int m_sideId;

    QVBoxLayout* verticalLayout_2;
    HVButtonBoxQt* buttonBox;
    QFrame* mainFrame;
    QVBoxLayout* verticalLayout;
    HVTextBrowserQt* detailsField;
    HVButtonBoxQt* mButtonBox;
    QPushButton* unclearButton;
    QPushButton* clearButton;
    QPushButton* paidButton;
    QPushButton* estimateButton;
    QPushButton* deleteButton;
    QPushButton* editButton;
};

#endif
