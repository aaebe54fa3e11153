#ifndef HVNOTIFYSETTINGSQT_H
#define HVNOTIFYSETTINGSQT_H

#include "LibGui/qt/form/hvsettingsformqt.h"

#include <iosfwd>

class HVNotifyList;
class HVTreeWidgetQt;
class QCheckBox;
class QVBoxLayout;

// The settings page on which the user chooses how each kind of reminder is
// shown and whether the program's icon stands in the system tray.
class HVNotifySettingsQt : public HVSettingsFormQt {
public:
    explicit HVNotifySettingsQt(QWidget* parent);
    ~HVNotifySettingsQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply_settings() override;

    int set_notify_list(HVNotifyList* list);
    HVNotifyList* notify_list() const { return m_list; }
    HVTreeWidgetQt* scheme_list() const { return m_schemeList; }
    QCheckBox* system_tray_check() const { return m_systemTrayCheck; }

    HVNotifySettingsQt(const HVNotifySettingsQt&) = delete;
    HVNotifySettingsQt& operator=(const HVNotifySettingsQt&) = delete;

private:
    void build_widgets();
    // The desktop has a tray, as the list's own tray port answers.
    bool tray_available() const;
    // The page offers the tray box: a tray and an icon to put in it.
    bool tray_choice_shown() const;

    QVBoxLayout* m_verticalLayout;
    HVTreeWidgetQt* m_schemeList;
    QCheckBox* m_systemTrayCheck;
    HVNotifyList* m_list;
};

#endif
