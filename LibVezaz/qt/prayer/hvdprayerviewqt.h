#ifndef HVDPRAYERVIEWQT_H
#define HVDPRAYERVIEWQT_H

#include "LibDate/date/hvdate.h"
#include "LibVezaz/qt/hvdentryviewbaseqt.h"

#include <QKeySequence>
#include <QString>
#include <QTimer>

#include <iosfwd>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVDatabase;
class HVDPrayer;
class HVDPrayerShortcut;
class HVLabelQt;
class HVSlotQt;
class HVLineEditQt;
class HVTextBrowserQt;
class HVTreeWidgetQt;
class HVVezaz;
class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QShortcut;
class QVBoxLayout;

// The page of the paging entry view that shows one prayer: summary, type,
// person, schedule, today's selection and count, focus and contact, details,
// the history of its events and updates, and a button per shortcut of its
// type. Showing a prayer here counts as reviewing it.
class HVDPrayerViewQt : public HVDEntryViewBaseQt {
    Q_OBJECT

public:
    explicit HVDPrayerViewQt(QWidget* parent);
    ~HVDPrayerViewQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    void view_opened() override;
    int update_display() override;

    // Puts the prayer into the page (index and count are its place in the
    // paging list) and records its review.
    int set_prayer(HVDatabase* database, HVDPrayer* prayer, int index, int count, HVDEntryViewQt* owner);
    // Marks the prayer reviewed (a due auto-selected one becomes pray-today)
    // and saves the change as the review of that prayer ("Review of "Healing"").
    int record_review();
    // Recalculates and hands the review-due prayers of the shown type to the paging view.
    int queue_reviews();

    HVDPrayer* prayer() const { return m_prayer; }
    int review_type() const { return m_reviewType; }
    const std::vector<int>& email_ids() const { return m_emailIds; }
    bool email_due() const { return m_emailDue; }
    HVDPrayerShortcut* last_shortcut() const { return m_lastShortcut; }
    const QTimer& focus_timer_object() const { return m_focusTimer; }

    HVButtonBoxQt* shortcut_box() const { return mButtonBox; }
    HVButtonBoxQt* button_box() const { return buttonBox; }
    HVLabelQt* summary_field() const { return summaryField; }
    HVLabelQt* type_field() const { return typeField; }
    HVLabelQt* person_field() const { return personField; }
    QLabel* schedule_label() const { return scheduleLabel; }
    HVLabelQt* schedule_field() const { return scheduleField; }
    QPushButton* go_person_button() const { return goPersonButton; }
    QPushButton* contact_button() const { return contactButton; }
    QPushButton* subtract_button() const { return subtractButton; }
    QPushButton* add_button() const { return addButton; }
    QCheckBox* pray_checkbox() const { return prayCheckbox; }
    HVLineEditQt* count_field() const { return countField; }
    QLabel* count_label() const { return countLabel; }
    QPushButton* focus_button() const { return focusButton; }
    HVTextBrowserQt* details_field() const { return detailsField; }
    HVTreeWidgetQt* history_list() const { return historyList; }
    QPushButton* url_button() const { return urlButton; }
    QPushButton* email_button() const { return emailButton; }
    QPushButton* journal_button() const { return addJournalButton; }
    QPushButton* event_button() const { return addEventButton; }
    HVLabelQt* creation_label() const { return creationLabel; }

    HVDPrayerViewQt(const HVDPrayerViewQt&) = delete;
    HVDPrayerViewQt& operator=(const HVDPrayerViewQt&) = delete;

public slots:
    void edit_pressed();
    void journal_pressed();
    void event_pressed();
    void email_pressed();
    void email_closed(int result);
    void url_pressed();
    void count_set(QString text);
    void focus_pressed();
    void focus_set(HVDate date);
    void focus_timer();
    void contact_pressed();
    void go_person_pressed();
    void on_subtractButton_pressed();
    void on_addButton_pressed();
    void on_prayCheckbox_toggled(bool checked);
    void history_selected();
    void shortcut_triggered();
    void shortcut_update();
    void shortcut_go_next();
    int update_needed();
    void quick_note();

private:
    void setup_ui();
    void build_person_row();
    void build_schedule_row();
    void build_pray_row();
    void build_history_row();
    void retranslate_ui();
    void setup_page();
    void connect_page();
    // The page's keys act only while the focus is inside this page.
    void scope_keys(QWidget* holder);

    HVVezaz* vezaz() const;
    bool has_prayer() const;
    int redraw();
    void show_count_label();
    int draw_history();
    void draw_email_button();
    void draw_contact_link();
    int draw_shortcuts();
    int add_shortcut_button(int index, const HVDPrayerShortcut* shortcut, const std::string& name,
                            std::vector<QKeySequence>& keysUsed);
    void drop_shortcut_row();
    // The person's contact link with the details; a link refused for its
    // scheme comes back empty with refused set to the status of its warning.
    std::string contact_link(const std::string& details, int& refused) const;
    std::string update_prompt() const;
    int open_journal(const HVSlotQt& callback, QWidget* parent);
    int step_schedule(int step);
    int do_focus();
    int do_email();
    int do_url();
    void run_shortcut(const std::string& name);
    // The top dialog of the page's window, else the page's dialog parent.
    QWidget* editor_parent() const;

    HVDPrayer* m_prayer;
    int m_reviewType;
    std::vector<int> m_emailIds;
    // The prayer the e-mail dialog was opened for.
    int m_emailPrayer;
    bool m_emailDue;
    HVDPrayerShortcut* m_lastShortcut;
    QTimer m_focusTimer;
    // The keys of the shortcut row and its "More" menu, rebuilt with it.
    std::vector<QShortcut*> m_shortcutKeys;
    QMenu* m_shortcutMenu;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    QFrame* mainFrame;
    QGridLayout* gridLayout;
    HVLabelQt* summaryField;
    QLabel* typeLabel;
    HVLabelQt* typeField;
    QLabel* personLabel;
    QFrame* personFrame;
    QHBoxLayout* horizontalLayout;
    HVLabelQt* personField;
    QPushButton* goPersonButton;
    QPushButton* contactButton;
    QLabel* scheduleLabel;
    QFrame* urgencyFrame;
    QHBoxLayout* horizontalLayout_4;
    HVLabelQt* scheduleField;
    QPushButton* subtractButton;
    QPushButton* addButton;
    QLabel* prayLabel;
    QFrame* prayFrame;
    QHBoxLayout* horizontalLayout_2;
    QCheckBox* prayCheckbox;
    HVLineEditQt* countField;
    QLabel* countLabel;
    QPushButton* focusButton;
    QHBoxLayout* horizontalLayout_3;
    QVBoxLayout* verticalLayout_3;
    HVTextBrowserQt* detailsField;
    HVTreeWidgetQt* historyList;
    QFrame* historyArea;
    QVBoxLayout* verticalLayout_2;
    QPushButton* urlButton;
    QPushButton* emailButton;
    QPushButton* addJournalButton;
    QPushButton* addEventButton;
    HVLabelQt* creationLabel;
    HVButtonBoxQt* buttonBox;
};

#endif
