#ifndef HVDPRAYERSHORTCUTVIEWQT_H
#define HVDPRAYERSHORTCUTVIEWQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDatabase;
class HVDPrayerShortcut;
class HVTextBrowserQt;
class HVVezaz;
class QLabel;
class QVBoxLayout;

// One shortcut of a prayer type's list: its name and what applying it does.
// From here it is edited, or taken off the type (and deleted with its last use).
class HVDPrayerShortcutViewQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDPrayerShortcutViewQt(HVVezaz* database, HVDPrayerShortcut* shortcut, QWidget* parent);
    ~HVDPrayerShortcutViewQt() override;

    // A negative shortcut id opens nothing. Nothing reports back: the caller
    // sees the result in its own redraw.
    static int open(HVDatabase* database, int shortcutId, int prayerTypeId, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    int prayer_type() const { return m_prayerType; }
    // The widget just below the dialog in its window's widget stack, where a
    // window that takes the dialog's place opens; the parent when not embedded.
    static QWidget* widget_below(HVDialogQt* dialog);

    HVDPrayerShortcutViewQt(const HVDPrayerShortcutViewQt&) = delete;
    HVDPrayerShortcutViewQt& operator=(const HVDPrayerShortcutViewQt&) = delete;

public slots:
    void close_pressed();
    int edit_pressed();
    void delete_pressed();
    void confirm_delete(string answer);

private:
    void setup_ui();
    void setup_buttons();

    HVVezaz* m_database;
    HVDPrayerShortcut* m_shortcut;
    int m_prayerType;

    QVBoxLayout* verticalLayout_2;
    HVButtonBoxQt* mButtonBox;
    QVBoxLayout* verticalLayout;
    QLabel* nameField;
    HVTextBrowserQt* detailsField;
    HVButtonBoxQt* buttonBox;
};

#endif
