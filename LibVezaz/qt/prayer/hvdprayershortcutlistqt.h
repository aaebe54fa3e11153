#ifndef HVDPRAYERSHORTCUTLISTQT_H
#define HVDPRAYERSHORTCUTLISTQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDatabase;
class HVTreeWidgetQt;
class HVVezaz;
class QLabel;
class QVBoxLayout;

// The picker a prayer type's editor adds shortcuts from: every shortcut of
// the database by name. A chosen row reports its id and closes the list; add
// hands over to the shortcut editor, whose result reaches the same slot.
class HVDPrayerShortcutListQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDPrayerShortcutListQt(HVVezaz* database, const std::string& slot, QWidget* parent);
    ~HVDPrayerShortcutListQt() override;

    // slot is the caller's slot text ("1shortcut_selected( int )") on parent.
    static int open(HVDatabase* database, const std::string& slot, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVDPrayerShortcutListQt(const HVDPrayerShortcutListQt&) = delete;
    HVDPrayerShortcutListQt& operator=(const HVDPrayerShortcutListQt&) = delete;

signals:
    void shortcut_selected(int shortcutId);

public slots:
    void close_pressed();
    int add_pressed();
    void on_shortcutList_idSelected();

private:
    void setup_ui();
    void setup_buttons();

    HVVezaz* m_database;
    std::string m_slot;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    QLabel* shortcutLabel;
    HVTreeWidgetQt* shortcutList;
    HVButtonBoxQt* buttonBox;
};

#endif
