#ifndef HVDRECORDEDITQT_H
#define HVDRECORDEDITQT_H

#include "LibVezaz/qt/hvdentryeditpageqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <iosfwd>
#include <string>

class HVComboBoxQt;
class HVDatabase;
class HVDInput;
class HVDMeal;
class HVDate;
class HVDRecord;
class HVLineEditQt;
class HVVezaz;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// The entry edit dialog's page for one calorie record: its meal (of the same
// kind), time, serves, food or exercise and planned flag. The fields go into
// the record on Ok, which commits the dialog's edit as "Edit Record"; a food
// chosen here and the values form write into the record at once, under the
// same edit.
class HVDRecordEditQt : public HVDEntryEditPageQt {
    Q_OBJECT
public:
    HVDRecordEditQt(HVDatabase* database, HVDRecord* record, bool isNew, QWidget* parent);
    ~HVDRecordEditQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    int apply(bool ok) override;

    HVDRecordEditQt(const HVDRecordEditQt&) = delete;
    HVDRecordEditQt& operator=(const HVDRecordEditQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();
    void date_browsed();
    void date_selected(string text);
    void edit_input_pressed();
    void editValues_pressed();
    void input_selected(int id);
    void values_closed(int result);

private:
    void setup_ui(QWidget* page);
    void set_up(bool again);
    int check_record(const HVDInput*& input, const HVDMeal*& meal) const;
    bool is_complete() const;
    int fill_form();
    // The time and serves typed, when both can be taken; else the user is told which cannot.
    bool read_fields(HVDate& time, double& serves);
    HVVezaz* vezaz() const;

    HVDRecord* m_record;
    // The error of a gone food or meal was shown once already.
    bool m_missingShown;
    // The meal and Planned show the record's at the first fill; later fills keep what the user chose.
    bool m_filled;

    QVBoxLayout* verticalLayout;
    QFrame* mainFrame;
    QGridLayout* gridLayout;
    QLabel* mealLabel;
    HVComboBoxQt* mealCombo;
    QLabel* timeLabel;
    HVLineEditQt* timeField;
    QLabel* quantityLabel;
    HVLineEditQt* quantityField;
    QLabel* foodLabel;
    HVLineEditQt* foodField;
    QCheckBox* plannedCheckBox;
};

#endif
