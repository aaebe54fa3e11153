#ifndef HVDFINREGISTERQT_H
#define HVDFINREGISTERQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVComboBoxQt;
class HVDBObject;
class HVDFinGraphQt;
class HVDTransListQt;
class HVLineEditQt;
class HVSlotQt;
class HVVezaz;
class QFrame;
class QPushButton;
class QTextBrowser;
class QVBoxLayout;

// The register of one account or budget: its summary, its transactions with a
// running balance and its total over time, under a main bar of page commands,
// an add bar for new transactions and a search bar with the filter, the order
// and the ranges of history and future shown. The account and the budget page
// share all of it; what differs between them is their Kind, and their slots,
// which each page declares in its own order and hands to the steps here.
class HVDFinRegisterQt : public HVWidgetQt {
    Q_OBJECT

public:
    // Page actions: the transaction actions of the finance data, and balancing.
    enum Action { EditAction = 0, DeleteAction = 1, ClearAction = 2, UnclearAction = 3, BalanceAction = 6 };

    // What tells the account page from the budget page.
    struct Kind {
        const char* objectName;
        const char* dumpHeading;
        int width;
        int height;
        const char* detailsName;
        // A plain browser that follows no link, else the toolkit's own.
        bool plainDetails;
        int frameSpacing;
        bool stretchList;
        const char* helpPage;
        const char* introText;
        const char* settingsTip;
        const char* balanceTip;
        const char* searchShortcut;
        const char* sortSlot;
        const char* editRecordTip;
        const char* deleteRecordTip;
        const char* canBalanceTip;
        const char* balanceTitle;
        const char* balanceQuestion;
        const char* balanceLabel;
        const char* deleteTitle;
        const char* deleteQuestion;
        const char* deleteLabel;
        const char* editLabel;
        // The list and the graph wait for the first redraw with a vezaz.
        bool hideListAtStart;
        // The bars are sorted out at construction already.
        bool toolbarAtStart;
        // Without a vezaz only the add button shows, and the redraw still sorts the bars.
        bool noVezazRow;
        // A record gone still has its list redrawn and its graph rebuilt.
        bool redrawMissing;
        // The graph shows the running total, not each period's sum.
        bool graphRunningTotal;
        // The list's toolbar signal also rebuilds the graph.
        bool graphOnToolbarSignal;
        // In a container every toolbar update brings the add bar back.
        bool addBarInContainer;
        bool accounts;
        const char* reportField;
    };

    // The register settings the record keeps.
    struct View {
        bool order = false;
        std::string lockRange;
        std::string futureRange;
    };

    ~HVDFinRegisterQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    bool can_do(int action, std::string& tip);
    int do_action(int action);
    int update_graph();
    int update_toolbar();

    const Kind& kind() const { return m_kind; }
    HVVezaz* vezaz() const { return m_vezaz; }
    int record_id() const { return m_id; }
    HVDTransListQt* list() const { return transactionList; }

    HVDFinRegisterQt(const HVDFinRegisterQt&) = delete;
    HVDFinRegisterQt& operator=(const HVDFinRegisterQt&) = delete;

signals:
    void do_update_display();
    void do_update_toolbar();

protected:
    HVDFinRegisterQt(const Kind& kind, QWidget* parent);

    // The bars; run by the page's constructor, once its slots exist.
    void init_buttons();
    int set_record(HVVezaz* vezaz, int id);

    // The register settings of an account or budget record (null: missing or deleted).
    template <class Record>
    static bool view_of(const Record* record, View& view) {
        if (record == nullptr) return false;
        view.order = record->order();
        view.lockRange = record->lock_range();
        view.futureRange = record->future_range();
        return true;
    }
    template <class Record>
    static void set_ranges(Record* record, const std::string& lockRange, const std::string& futureRange) {
        record->set_lock_range(lockRange);
        record->set_future_range(futureRange);
    }

    // False when the record is missing or deleted.
    virtual bool read_view(View& view) const = 0;
    virtual void write_order(bool order) = 0;
    virtual void write_ranges(const std::string& lockRange, const std::string& futureRange) = 0;
    virtual bool record_exists(int id) const = 0;
    virtual bool record_unused(int id) const = 0;
    virtual bool record_has_cleared() const = 0;
    virtual int lock_record_cleared() = 0;
    virtual std::string summary_markup(bool narrow) const = 0;
    virtual int edit_record(const HVSlotQt& callback) = 0;

    // The steps the pages' slots run.
    void close_page();
    void act(int action);
    void record_edited(int result);
    void edit_settings();
    void delete_confirmed(const std::string& answer, const HVId& id);
    void balance_confirmed(const std::string& answer);
    void show_details();
    void open_statement();
    void data_changed();
    void toolbar_changed();
    void toggle_add_bar();
    void add_transaction(int type);
    void close_add_bar();
    void toggle_search_bar();
    void open_search();
    void flip_order();
    void ranges_chosen();
    void close_search();
    void redraw();

private:
    void setup_form();
    void add_main_buttons();
    void add_add_bar();
    void add_search_bar();
    QPushButton* add_icon(HVButtonBoxQt* bar, const char* icon, const char* tip, const char* slot,
                          const char* shortcut = "");
    int fill_list(const View& view);
    void show_summary(const std::string& html);
    void show_view(const View& view);
    void show_bars();
    int act_on_selection(int action);
    int save_step(const char* label);

    const Kind& m_kind;
    HVVezaz* m_vezaz;
    int m_id;

    QVBoxLayout* verticalLayout_2;
    HVButtonBoxQt* buttonBox;
    HVButtonBoxQt* addButtonBox;
    HVButtonBoxQt* searchButtonBox;
    QFrame* mainFrame;
    QVBoxLayout* verticalLayout;
    QTextBrowser* details;
    HVDTransListQt* transactionList;
    HVDFinGraphQt* graph;

    QPushButton* m_clearButton;
    QPushButton* m_unclearButton;
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
    QPushButton* m_editButton;
    QPushButton* m_settingsButton;
    HVComboBoxQt* m_lockCombo;
    HVComboBoxQt* m_futureCombo;
    QPushButton* m_sortButton;
    QPushButton* m_balanceButton;
    QPushButton* m_statementButton;
    QPushButton* m_detailsButton;
    QPushButton* m_closeButton;
    QPushButton* m_showSearchButton;
    QPushButton* m_searchButton;
    HVLineEditQt* m_filterField;
};

#endif
