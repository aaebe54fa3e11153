#ifndef HVDVALUEEDITQT_H
#define HVDVALUEEDITQT_H

#include "LibDate/date/hvdateslot.h"
#include "LibGui/qt/window/hvdialogqt.h"

#include <iosfwd>
#include <memory>
#include <string>

class HVButtonBoxQt;
class HVCalMgr;
class HVDCalTarget;
class HVDInput;
class HVDRecord;
class HVFormQt;
class HVLabelQt;
class HVScrollAreaQt;
class HVSlotQt;
class HVVezaz;
class QFrame;
class QVBoxLayout;

// "Enter Values...": the numbers of one record whose food or exercise is a
// one-off copy, one row per target that counts it, with the record's start
// time and quantity. Every keystroke goes straight into the record and its
// copy; Cancel puts back what the form found, except on a record that the
// adding flow has just made (that flow deletes it). The daily and day records
// show day totals: their rows add what the day's other records hold.
class HVDValueEditQt : public HVDialogQt {
    Q_OBJECT

public:
    // Row ids of the two rows that are no target.
    static constexpr int kStartTimeRow = -10;
    static constexpr int kQuantityRow = -20;

    HVDValueEditQt(HVVezaz* db, HVDRecord* record, HVDInput* oneOff, bool newRecord, QWidget* parent);
    ~HVDValueEditQt() override;

    // Runs the form; its finished_closing(int) goes to the callback: the
    // record's id after Ok, -1 after Cancel, 0 after "Edit the overall record".
    static int open(HVVezaz* db, HVDRecord* record, HVDInput* oneOff, bool newRecord, HVSlotQt callback,
                    QWidget* parent);

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    HVFormQt* form() const { return m_form; }

    HVDValueEditQt(const HVDValueEditQt&) = delete;
    HVDValueEditQt& operator=(const HVDValueEditQt&) = delete;

public slots:
    void ok_pressed();
    void details_finished();
    void cancel_pressed();
    void form_edited(int id, QString text);
    void set_focus();
    void edit_pressed();

private:
    void setupUi(QDialog* dialog);
    int set_up(bool again);
    void add_rows();
    // The targets that get a row: those counting the input, but Energy.
    bool has_row(HVDCalTarget* target) const;
    bool is_day_record() const;
    bool is_day_row(const HVDCalTarget* target) const;
    // What the day's other records hold of the target, when its row is a day total.
    double day_offset(const HVDCalTarget* target) const;
    std::string amount_text(const HVDCalTarget* target) const;
    int edit_target(int targetId, const std::string& text);
    void restore_opened();
    HVCalMgr* manager() const;

    HVVezaz* m_database;
    HVDRecord* m_record;
    HVDInput* m_input;
    bool m_newRecord;
    bool m_startEdited;
    // What Cancel puts back.
    double m_openedQuantity;
    HVDateSlot m_openedTime;
    std::unique_ptr<HVDInput> m_openedInput;

    QVBoxLayout* verticalLayout_3;
    HVButtonBoxQt* mButtonBox;
    QFrame* labelFrame;
    QVBoxLayout* verticalLayout;
    HVLabelQt* entryLabel;
    HVScrollAreaQt* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QVBoxLayout* verticalLayout_2;
    HVFormQt* m_form;
    HVButtonBoxQt* buttonBox;
};

#endif
