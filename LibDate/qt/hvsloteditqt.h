/*
 * Lets the user edit one time slot in a dialog, with m_slot as the single state behind the three
 * text fields. A keystroke goes to the edit slot of its field, which first records the field, then
 * changes m_slot, and then has update_display() write the fields again. A date picked through a
 * browse button joins the same path through its completion slot. Ok and Cancel both go through
 * finish(), which emits the result and closes.
 */
#ifndef HVSLOTEDITQT_H
#define HVSLOTEDITQT_H

#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QString>

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVLineEditQt;
class QGridLayout;

// Edits a time slot through its start, end and length. The fields follow each
// other by the field edited before the current one: after the length the
// length is kept, otherwise the other end stays. The result goes out through
// the two signals, an empty slot meaning Cancel.
class HVSlotEditQt : public HVDialogQt {
    Q_OBJECT

public:
    // A zero defaultLength means there is none: the first edit of one end then leaves the other
    // where it is.
    HVSlotEditQt(const HVDateSlot& slot, const HVDuration& defaultLength, const HVId& id, QWidget* parent);
    ~HVSlotEditQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // Follows the typing, so it can differ from the opening slot before Ok is pressed.
    const HVDateSlot& slot() const { return m_slot; }
    HVLineEditQt* start_field() const { return m_startField; }
    HVLineEditQt* end_field() const { return m_endField; }
    HVLineEditQt* duration_field() const { return m_durationField; }
    HVLineEditQt* last_edited() const { return m_lastEdited; }
    HVLineEditQt* previous_edited() const { return m_previousEdited; }

    HVSlotEditQt(const HVSlotEditQt&) = delete;
    HVSlotEditQt& operator=(const HVSlotEditQt&) = delete;

signals:
    void sig_complete(HVDateSlot slot);
    void sig_complete_id(HVDateSlot slot, HVId id);

public slots:
    void ok_pressed();
    void cancel_pressed();
    void start_edited(QString text);
    void start_browsed();
    void start_browse_complete(string text);
    void end_edited(QString text);
    void end_browsed();
    void end_browse_complete(string text);
    void duration_edited(QString text);

private:
    void form();
    HVLineEditQt* add_row(const char* labelName, const char* labelText, const char* fieldName, int row);
    void note_edited(HVLineEditQt* field);
    static bool read_date(const QString& text, HVDate& date);
    int move_start(const HVDate& start);
    int move_end(const HVDate& end);
    int change_length(const QString& text);
    void date_edited(HVLineEditQt* field, const QString& text, int (HVSlotEditQt::*move)(const HVDate&));
    void browse(const HVDate& date, void (HVSlotEditQt::*complete)(string));
    void complete_browse(HVLineEditQt* field, const std::string& text);
    void finish(int result);

    HVDateSlot m_slot;
    // The default length from the constructor, not the slot's present one; it is used only while
    // m_previousEdited is null.
    HVDuration m_duration;
    HVId m_id;
    // This and m_previousEdited point at two different fields of the dialog, or are null before
    // the first and second field are edited. note_edited() alone changes them.
    HVLineEditQt* m_lastEdited;
    HVLineEditQt* m_previousEdited;
    HVButtonBoxQt* m_mButtonBox;
    QGridLayout* m_gridLayout;
    HVLineEditQt* m_startField;
    HVLineEditQt* m_endField;
    HVLineEditQt* m_durationField;
    HVButtonBoxQt* m_buttonBox;
};

#endif
