#ifndef HVSETTINGSFORMQT_H
#define HVSETTINGSFORMQT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>

// The base of every page of the settings dialog: a dialog part that stores
// what the user changed on it when the dialog is confirmed.
class HVSettingsFormQt : public HVDialogQt {
public:
    explicit HVSettingsFormQt(QWidget* parent);
    ~HVSettingsFormQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    virtual int apply_settings();

    QWidget* settings_parent() const { return m_parent; }

    HVSettingsFormQt(const HVSettingsFormQt&) = delete;
    HVSettingsFormQt& operator=(const HVSettingsFormQt&) = delete;

private:
    QWidget* m_parent;
};

#endif
