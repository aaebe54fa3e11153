#ifndef HVDCALTARGETEDITQT_H
#define HVDCALTARGETEDITQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVComboBoxQt;
class HVDCalTarget;
class HVLineEditQt;
class HVScrollAreaQt;
class HVSelectListQt;
class HVVezaz;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The dialog in which one calorie target is defined: the value it follows, its
// units and label, its daily amounts (typed, or recommended from the profile),
// the period they are balanced over, what it counts and in which categories,
// and for a measurement a related target. Every change goes straight into the
// target under the database edit that open() begins: Ok commits it as "Edit
// Target", Cancel restores the target, or removes one made for the editor.
class HVDCalTargetEditQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDCalTargetEditQt(HVVezaz* vezaz, HVDCalTarget* target, QWidget* parent);
    ~HVDCalTargetEditQt() override;

    // A negative targetId makes a new target. Returns once the dialog has closed.
    static int open(HVVezaz* vezaz, int targetId, QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply(bool ok) override;
    int set_up(bool again);

    HVDCalTarget* target() const { return m_target; }

    HVDCalTargetEditQt(const HVDCalTargetEditQt&) = delete;
    HVDCalTargetEditQt& operator=(const HVDCalTargetEditQt&) = delete;

public slots:
    void on_valueCombo_currentIndexChanged(int index);
    void on_labelField_textChanged(QString text);
    void on_unitsCombo_currentIndexChanged(int index);
    void on_rdiCheckbox_toggled(bool checked);
    void on_minimumDailyField_textChanged(QString text);
    void on_maximumDailyField_textChanged(QString text);
    void on_minimumTotalField_textChanged(QString text);
    void on_maximumTotalField_textChanged(QString text);
    void on_periodCombo_currentIndexChanged(int index);
    void on_typeCombo_currentIndexChanged(int index);
    void add_category();
    void category_added(string category);
    void category_changed();
    void exclude_changed();
    void on_relatedCombo_idSelected(HVId id);
    void ok_pressed();
    void cancel_pressed();

private:
    void setupUi(QDialog* dialog);
    QWidget* build_content(QWidget* parent);
    void build_amounts(QWidget* parent, QVBoxLayout* column);
    void build_categories(QWidget* parent, QVBoxLayout* column);
    void retranslate_ui();
    void set_tab_order();

    // Stores a typed amount through the total's setter, or the daily one (also
    // for an empty field: no bound; total null for a daily field), then refreshes.
    void amount_typed(const QString& text, void (HVDCalTarget::*daily)(double),
                      void (HVDCalTarget::*total)(double));
    void refresh();
    int fill_combos();
    void fill_amounts();
    void fill_categories();
    void show_period_columns();
    void fill_related();

    HVVezaz* m_vezaz;
    HVDCalTarget* m_target;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    HVScrollAreaQt* scrollArea;
    QWidget* scrollWidget;
    QLabel* valueLabel;
    HVComboBoxQt* valueCombo;
    QLabel* unitsLabel;
    HVComboBoxQt* unitsCombo;
    QLabel* labelLabel;
    HVLineEditQt* labelField;
    QGroupBox* amountGroup;
    QCheckBox* rdiCheckbox;
    QLabel* minimumTotalLabel;
    QLabel* maximumTotalLabel;
    QLabel* minimumDailyLabel;
    HVLineEditQt* minimumDailyField;
    HVLineEditQt* minimumTotalField;
    QLabel* maximumDailyLabel;
    HVLineEditQt* maximumDailyField;
    HVLineEditQt* maximumTotalField;
    QLabel* periodLabel;
    HVComboBoxQt* periodCombo;
    QLabel* typeLabel;
    HVComboBoxQt* typeCombo;
    QGroupBox* categoryGroup;
    HVSelectListQt* categoryTree;
    QCheckBox* excludeCheckbox;
    QLabel* categoryLabel;
    QPushButton* categoryButton;
    QLabel* relatedLabel;
    HVComboBoxQt* relatedCombo;
    HVButtonBoxQt* buttonBox;
};

#endif
