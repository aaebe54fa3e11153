#ifndef HVDBUDGETEDITQT_H
#define HVDBUDGETEDITQT_H

#include "LibVezaz/qt/finance/hvdfinrecordeditqt.h"

#include <string>

class HVComboBoxQt;
class HVDBudget;
class HVLabelQt;
class QGridLayout;
class QGroupBox;
class QLabel;
class QSpinBox;

// The settings of one finance budget: its name, its limit and the periods it
// is watched over (a start and an interval of days, weeks, months or years).
// A budget can be closed once every side on it is locked, re-opened at any
// time, and deleted while no transaction uses it.
class HVDBudgetEditQt : public HVDFinRecordEditQt {
    Q_OBJECT

public:
    static const Kind s_kind;

    HVDBudgetEditQt(HVVezaz* vezaz, HVDBudget* budget, bool creating, QWidget* parent);
    ~HVDBudgetEditQt() override;

    // creating: the budget was made just before, so that Cancel removes it.
    static int edit_budget(HVVezaz* vezaz, int budgetId, bool creating, HVSlotQt callback, QWidget* parent);
    static int create_budget(HVVezaz* vezaz, HVSlotQt callback, QWidget* parent);

    HVDBudgetEditQt(const HVDBudgetEditQt&) = delete;
    HVDBudgetEditQt& operator=(const HVDBudgetEditQt&) = delete;

public slots:
    void date_browse();
    // The picked date goes into the budget at once, without a commit.
    void date_set(string text);

protected:
    const std::string& record_name() const override;
    bool record_closed() const override;
    void set_record_closed(bool closed) override;
    bool record_unused() const override;
    bool record_closable() const override;
    int show_fields() override;
    void write_fields() override;
    bool fields_readable() override;

private:
    void setup_ui();
    void build_group();

    HVDBudget* m_budget;
    std::string m_shownStart;
    std::string m_shownLimit;

    QGridLayout* gridLayout_2;
    HVLabelQt* nameLabel;
    HVLineEditQt* nameField;
    QGroupBox* budgetGroup;
    QGridLayout* gridLayout;
    QLabel* startLabel;
    HVLineEditQt* startField;
    QLabel* intervalLabel;
    QSpinBox* countBox;
    HVComboBoxQt* intervalCombo;
    QLabel* limitLabel;
    HVLineEditQt* limitField;
};

#endif
