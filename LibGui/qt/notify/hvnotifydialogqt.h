#ifndef HVNOTIFYDIALOGQT_H
#define HVNOTIFYDIALOGQT_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QPoint>
#include <QPointer>

#include <iosfwd>

class QCloseEvent;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The alert dialog of the notification list: stays on top and pops up without
// taking the focus while the user works in another program, one reminder at a
// time, highest priority first. Hidden between reminders, never deleted on close.
class HVNotifyDialogQt : public HVDialogQt {
    Q_OBJECT

public:
    explicit HVNotifyDialogQt(QWidget* parent = nullptr);
    ~HVNotifyDialogQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;

    // Window flags, attribute and logo again; with rewire the dialog's wiring too.
    void initialise(bool rewire);
    int add(const HVNotifyItem& item);
    int remove(const HVNotifyItem& item);
    int show_next();

    void set_owner(QWidget* owner) { m_owner = owner; }
    // A minimised window comes back normal, shown, raised and active.
    static void restore_minimised(QWidget* window);

    int waiting_count() const { return m_notification.size(); }
    const HVNotifyItem* waiting(int index) const { return m_notification.at(index); }

    HVNotifyDialogQt(const HVNotifyDialogQt&) = delete;
    HVNotifyDialogQt& operator=(const HVNotifyDialogQt&) = delete;

signals:
    void selected(HVId id);
    void context_menu(HVId id, QPoint point);

public slots:
    void on_closeButton_pressed();
    void close_single();
    void on_closeAllButton_pressed();
    void on_goButton_pressed();
    void on_optionsButton_pressed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setup_form();
    void retranslate();
    void apply_window_flags();
    void show_logo();
    void show_message_of_first();
    void hide_and_lower_owner();
    void close_all();

    HVPtrArray<HVNotifyItem> m_notification;
    QPointer<QWidget> m_owner;
    QVBoxLayout* m_verticalLayout;
    QHBoxLayout* m_horizontalLayout2;
    QLabel* m_notificationMessage;
    QLabel* m_logoLabel;
    QHBoxLayout* m_horizontalLayout;
    QPushButton* m_closeButton;
    QPushButton* m_closeAllButton;
    QPushButton* m_optionsButton;
    QPushButton* m_goButton;
};

#endif
