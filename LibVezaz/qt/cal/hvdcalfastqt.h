#ifndef HVDCALFASTQT_H
#define HVDCALFASTQT_H

#include "LibGui/qt/window/hvwidgetqt.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"

#include <iosfwd>

class HVComboBoxQt;
class HVDCalTarget;
class HVLineEditQt;
class HVSelectListQt;
class HVVezaz;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The fasting page: whether the user fasts on set weekdays, which ones, the
// most energy on such a day and a weekly reminder to set them. It edits a copy
// of the vezaz's fasting settings, stored back by apply(true).
class HVDCalFastQt : public HVWidgetQt {
public:
    explicit HVDCalFastQt(QWidget* parent);
    ~HVDCalFastQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply(bool ok) override;

    int set_vezaz(HVVezaz* vezaz);
    void fast_toggled(bool checked);

    const HVDCalFast& working_copy() const { return m_fast; }

    HVDCalFastQt(const HVDCalFastQt&) = delete;
    HVDCalFastQt& operator=(const HVDCalFastQt&) = delete;

private:
    void setup_ui();
    void retranslate_ui();
    // The energy limit's controls; without an Energy target they are empty and
    // disabled, and apply leaves the limit of the fast days as it was.
    void show_energy(const HVDCalTarget* energy, bool fresh);
    int fill_days(bool fresh);
    std::vector<int> ticked_days() const;

    HVDCalFast m_fast;
    HVVezaz* m_vezaz;

    QVBoxLayout* verticalLayout_2;
    QFrame* mainFrame;
    QVBoxLayout* verticalLayout;
    QCheckBox* fastCheckbox;
    HVSelectListQt* daysList;
    QLabel* energyLabel;
    QHBoxLayout* horizontalLayout;
    HVLineEditQt* energyField;
    HVComboBoxQt* unitsCombo;
    QCheckBox* remindCheckbox;
};

#endif
