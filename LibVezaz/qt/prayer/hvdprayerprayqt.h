#ifndef HVDPRAYERPRAYQT_H
#define HVDPRAYERPRAYQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibObject/object/hvidlist.h"

#include <QTimer>

#include <iosfwd>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVDPrayer;
class HVDate;
class HVLabelQt;
class HVTextBrowserQt;
class HVVezaz;
class QEvent;
class QFrame;
class QPushButton;
class QShortcut;
class QVBoxLayout;

// The praying screen: one prayer of a list per screen, held for the set delay,
// then marked prayed; Next stacks a screen for the following prayer in the same
// window, and Close (or Next on the last) ends the whole chain.
class HVDPrayerPrayQt : public HVDialogQt {
    Q_OBJECT

public:
    // Opens one screen on the list at the index; an empty list opens nothing.
    // A screen a link opened (byLink) marks nothing, and starts no delay,
    // until the person at the computer has acted in its window: a link may
    // come from any web page.
    static int open(HVVezaz* database, const HVIdList& ids, int index, bool immediate, int maxCount,
                    QWidget* parent, bool byLink = false);
    static int pray_type(HVVezaz* database, int typeId, bool immediate, int maxCount, QWidget* parent);
    // The id -10 stands for the prayers in focus.
    static int pray_types(HVVezaz* database, std::vector<int> typeIds, bool immediate, int maxCount,
                          QWidget* parent, bool byLink = false);

    // The praying delay in seconds as the screen arms its timer: 0 to 3600.
    static int clamp_delay(int seconds);

    ~HVDPrayerPrayQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int index() const { return m_index; }
    int max_count() const { return m_maxCount; }
    bool is_immediate() const { return m_immediate; }
    bool allow_next() const { return m_allowNext; }
    const HVIdList& ids() const { return m_ids; }

    HVDPrayerPrayQt(const HVDPrayerPrayQt&) = delete;
    HVDPrayerPrayQt& operator=(const HVDPrayerPrayQt&) = delete;

public slots:
    void allow_timer_expired();
    void next_pressed();
    void prev_pressed();
    void back_pressed();
    void recent_closed(int result);
    void review_pressed();
    void focus_pressed();
    void focus_timer();
    void focus_set(HVDate date);
    void repray_pressed();
    void contact_pressed();
    void edit_pressed();
    void expand_pressed();
    void quick_note();
    void cancel_pressed();

protected:
    // Watches the application's input while the screen waits for the person.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HVDPrayerPrayQt(HVVezaz* database, const HVIdList& ids, QWidget* parent);

    // Immediate: marks now; otherwise starts the delay.
    void arm_delay();
    void await_person();

    void setup_form();
    void setup_screen();
    HVDPrayer* prayer() const;
    int list_end() const;
    std::string counter_text(const HVDPrayer* prayer) const;

    int mark_prayer();
    int do_next();
    int do_back();
    int do_review();
    int do_focus();
    int draw_buttons(const HVDPrayer* prayer);
    void add_main_buttons(bool allowed, bool wide);
    void add_end_buttons();
    void add_action_buttons(HVButtonBoxQt* bar, bool wide, const HVDPrayer* prayer);
    void scope_keys(HVButtonBoxQt* bar);
    void drop_keys();

    HVVezaz* m_database;
    HVIdList m_ids;
    int m_index;
    bool m_immediate;
    int m_maxCount;
    bool m_allowNext;
    // Opened by a link and nobody has acted in the window yet.
    bool m_awaitingPerson;

    QVBoxLayout* m_verticalLayout2;
    HVButtonBoxQt* m_mButtonBox;
    QFrame* m_mainFrame;
    QVBoxLayout* m_verticalLayout;
    HVTextBrowserQt* m_prayerField;
    HVLabelQt* m_createdLabel;
    HVButtonBoxQt* m_xButtonBox;
    HVButtonBoxQt* m_buttonBox;

    QTimer* m_focusTimer;
    // The bars' keys, bound to this screen so that they act only inside it.
    std::vector<QShortcut*> m_keys;
};

#endif
