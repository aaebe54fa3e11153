#ifndef HVDCALSETTINGSQT_H
#define HVDCALSETTINGSQT_H

#include "LibGui/qt/form/hvsettingsformqt.h"

#include <iosfwd>

class HVLineEditQt;
class HVTreeWidgetQt;
class HVVezaz;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// The settings page of the calorie home page: the targets the target table
// always lists, the targets the home graph draws (the one marked "*" first),
// the graph's days, whether the list gives target hints and how many
// suggestions each hint offers. Loaded from the vezaz when shown; nothing is
// written before Ok, which writes every value.
class HVDCalSettingsQt : public HVSettingsFormQt {
    Q_OBJECT

public:
    HVDCalSettingsQt(HVVezaz* vezaz, QWidget* parent);
    ~HVDCalSettingsQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply_settings() override;

    // The target that the home graph will draw first once applied; -1 for none.
    int main_target() const { return m_mainHome; }

    HVDCalSettingsQt(const HVDCalSettingsQt&) = delete;
    HVDCalSettingsQt& operator=(const HVDCalSettingsQt&) = delete;

public slots:
    void graph_ticked();

private:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
    void init_widgets();
    void label_graph_rows();

    HVVezaz* m_vezaz;
    int m_mainHome;

    QVBoxLayout* verticalLayout;
    HVTreeWidgetQt* targetList;
    HVTreeWidgetQt* graphList;
    QFrame* fieldFrame;
    QGridLayout* gridLayout;
    HVLineEditQt* daysField;
    QLabel* daysLabel;
    HVLineEditQt* suggestField;
    QLabel* suggestLabel;
    QCheckBox* goalCheck;
};

#endif
