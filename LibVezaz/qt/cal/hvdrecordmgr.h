#ifndef HVDRECORDMGR_H
#define HVDRECORDMGR_H

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <string>

class HVDRecord;
class HVVezaz;
class QWidget;

// Adds one calorie record by asking only for what is still unknown: the meal
// (the meal chooser), the food or exercise (the chooser) and, for a food whose
// values are typed each time, its values (the values form). A measurement slot
// instead opens one new-measurement editor after another, for its target and
// the targets related to it. Each dialog's result comes back into a slot;
// every flow ends with new_record: the record's id, 0 after a measurement
// series, -1 when it ended without a record.
class HVDRecordMgr : public QObject {
    Q_OBJECT

public:
    explicit HVDRecordMgr(HVVezaz* db, QObject* owner = nullptr);
    ~HVDRecordMgr() override;

    // A negative input or meal id is still to be chosen; a quantity of 0 or
    // less keeps the proposed serves. Hide plan hides the choosers'
    // Planned/Actual frame.
    int add_record(int inputId, int mealId, bool planned, bool hidePlan, double quantity,
                   const std::string& searchText, QWidget* parent);
    // New measurements of the target and of the targets related to it.
    int measure(int targetId, QWidget* parent);

    HVDRecordMgr(const HVDRecordMgr&) = delete;
    HVDRecordMgr& operator=(const HVDRecordMgr&) = delete;

signals:
    void new_record(int id);

public slots:
    void meal_selected(int result);
    void input_selected(int result);
    void one_off_edited(int result);
    void new_record_created();
    void new_measurement_created();

private:
    int next_step();
    int make_record();
    int start_measurements(int targetId);
    int open_next_measurement();
    int run_step(const std::function<int()>& step);
    // A chooser's answer: 0 ends the flow, a negative id is a plan.
    void take_choice(int result, int& id);
    void show_failure(int status);
    void finish(int recordId);
    void end_without_record();
    HVDRecord* record() const;

    HVVezaz* m_database;
    int m_inputId;
    int m_mealId;
    bool m_planned;
    bool m_hidePlan;
    double m_quantity;
    std::string m_searchText;
    std::deque<int> m_targetQueue;
    // The record of the last step, by id: a dialog in between may delete it.
    int m_recordId;
    // Only a record this flow made is deleted when its values are cancelled.
    bool m_created;
    double m_heldServes;
    QPointer<QWidget> m_parent;
};

#endif
