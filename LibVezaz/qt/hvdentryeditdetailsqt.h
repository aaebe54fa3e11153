#ifndef HVDENTRYEDITDETAILSQT_H
#define HVDENTRYEDITDETAILSQT_H

#include "LibCore/textstr/hvid.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibVezaz/qt/hvdentryeditpageqt.h"

#include <QString>

#include <iosfwd>
#include <string>

class HVComboBoxQt;
class HVFormQt;
class HVScrollAreaQt;
class HVTextEditQt;
class QFrame;
class QHBoxLayout;
class QLabel;
class QResizeEvent;
class QVBoxLayout;

// The page of an event's or a journal entry's fields: a generated form of the
// entry's variables, an optional resource row and the details text. Every
// change goes into the entry at once; the event's length is kept when its
// start moves, and a moved repeating entry asks about its future repeats.
class HVDEntryEditDetailsQt : public HVDEntryEditPageQt {
    Q_OBJECT
public:
    HVDEntryEditDetailsQt(HVDatabase* database, HVDEntry* entry, bool isNew, const std::string& placeholder,
                          QWidget* parent);
    ~HVDEntryEditDetailsQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    bool can_apply() override;
    int update_display() override;

    int load();
    int focus_first() override;

    const HVDuration& kept_length() const { return m_duration; }
    HVFormQt* variable_form() const { return m_variableForm; }

    HVDEntryEditDetailsQt(const HVDEntryEditDetailsQt&) = delete;
    HVDEntryEditDetailsQt& operator=(const HVDEntryEditDetailsQt&) = delete;

signals:
    void update_repeat();

public slots:
    void titleform_modified(QString tag, QString value);
    void on_entryDetails_textChanged();
    void on_resourceCombo_idSelected(HVId id);
    void confirm_repeat(string answer);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build_form();
    void fit_to_screen();
    int show_row(const std::string& tag, const std::string& toolTip);
    int set_default_times();
    bool fields_readable();
    // The typed text into the entry's variable or field of that name.
    int write_field(const std::string& tag, const std::string& text);
    // The time rows after a field change: the start keeps the length, the end sets it.
    int keep_length(const std::string& tag);

    QVBoxLayout* m_layout;
    HVScrollAreaQt* m_detailsScroll;
    QWidget* m_detailsWidget;
    QFrame* m_detailsFrame;
    HVFormQt* m_variableForm;
    QFrame* m_resourceFrame;
    QLabel* m_resourceLabel;
    HVComboBoxQt* m_resourceCombo;
    HVTextEditQt* m_entryDetails;

    HVDuration m_duration;
    HVDateRepeat m_repeat;
    bool m_confirmed;
};

#endif
