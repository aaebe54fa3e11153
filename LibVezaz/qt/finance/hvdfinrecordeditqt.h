#ifndef HVDFINRECORDEDITQT_H
#define HVDFINRECORDEDITQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <functional>
#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDBObject;
class HVLineEditQt;
class HVVezaz;
class QFrame;
class QPushButton;
class QVBoxLayout;

// The settings dialog of one account or budget. The record is under a database
// edit from the opening to the end: Ok, and closing or re-opening it, commit
// the edit; Cancel restores the record (and removes one made for the dialog);
// a confirmed delete ends the edit and deletes the record. The account and the
// budget dialog differ in their form, in the fields they write back and in the
// texts and rules their Kind gives.
class HVDFinRecordEditQt : public HVDialogQt {
    Q_OBJECT

public:
    // What tells the two dialogs apart, besides their fields.
    struct Kind {
        const char* objectName;
        const char* dumpHeading;
        int width;
        int height;
        const char* icon;
        const char* title;
        const char* deleteTip;
        const char* closeTip;
        const char* helpPage;
        const char* helpText;
        const char* deleteTitle;
        const char* editLabel;
        const char* deleteLabel;
    };

    ~HVDFinRecordEditQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;
    // Writes the fields into the record; with ok also commits the edit.
    int apply(bool ok) override;

    const Kind& kind() const { return m_kind; }
    bool creating() const { return m_creating; }

    HVDFinRecordEditQt(const HVDFinRecordEditQt&) = delete;
    HVDFinRecordEditQt& operator=(const HVDFinRecordEditQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();
    void delete_pressed();
    void confirm_delete(string answer);
    void close_pressed();

protected:
    typedef std::function<HVDFinRecordEditQt*()> Maker;

    HVDFinRecordEditQt(const Kind& kind, HVVezaz* vezaz, HVDBObject* record, bool creating, QWidget* parent);

    // Begins the edit of the record of that id (null: none found), makes the
    // dialog, connects the callback and runs it.
    static int open(HVVezaz* vezaz, int id, HVDBObject* record, bool creating, const Maker& make,
                    const HVSlotQt& callback);

    // The bars and the white frame; the form's own widgets go into mainFrame.
    void build_frame();
    void init_dialog(bool again);

    virtual const std::string& record_name() const = 0;
    virtual bool record_closed() const = 0;
    virtual void set_record_closed(bool closed) = 0;
    virtual bool record_unused() const = 0;
    // An open record that may be closed now.
    virtual bool record_closable() const = 0;
    virtual int show_fields() = 0;
    virtual void write_fields() = 0;
    // False, after saying why, when a field can not be stored.
    virtual bool fields_readable() { return true; }

    // A money field and the text it was given: a field left as shown is not read back.
    void show_money(HVLineEditQt* field, double value, std::string& shown);
    bool money_changed(const HVLineEditQt* field, const std::string& shown, double& value) const;
    void refuse(const std::string& text);

    HVVezaz* m_vezaz;
    HVDBObject* m_record;

    QVBoxLayout* verticalLayout;
    HVButtonBoxQt* mButtonBox;
    QFrame* mainFrame;
    HVButtonBoxQt* buttonBox;

private:
    void show_close_button();
    int cancel_then_delete();

    const Kind& m_kind;
    bool m_creating;
    // The fields are filled once: what the user typed or chose is the record's
    // newest state, which the dialog writes back itself before it acts.
    bool m_shown;
    QPushButton* m_deleteButton;
    QPushButton* m_closeButton;
};

#endif
