#ifndef HVDENTRYEDITPAGEQT_H
#define HVDENTRYEDITPAGEQT_H

#include "LibGui/qt/window/hvwidgetqt.h"

#include <iosfwd>

class HVButtonBoxQt;
class HVDatabase;
class HVDEntry;
class HVDEntryEditQt;

// The base of every page of the entry edit dialog: it ties the page to the
// entry under edit (locked by the opener for the dialog's whole life), to the
// database and to the dialog that asks it to check, apply and redraw.
class HVDEntryEditPageQt : public HVWidgetQt {
    Q_OBJECT
public:
    HVDEntryEditPageQt(HVDatabase* database, HVDEntry* entry, bool isNew, QWidget* parent);
    ~HVDEntryEditPageQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    // The owning dialog's bottom bar; null without a dialog.
    HVButtonBoxQt* dialog_button_box() const;
    // Grabs the swipe gesture on the page when asked again (touch layouts only).
    static void enable_swipe(QWidget* page, bool again);
    // Gives the page's first field the keyboard focus; the dialog asks it once
    // the dialog has rendered. Nothing by default.
    virtual int focus_first();

    HVDatabase* database() const { return m_database; }
    HVDEntry* entry() const { return m_entry; }
    HVDEntryEditQt* dialog() const { return m_dialog; }
    bool is_new() const { return m_isNew; }

    HVDEntryEditPageQt(const HVDEntryEditPageQt&) = delete;
    HVDEntryEditPageQt& operator=(const HVDEntryEditPageQt&) = delete;

signals:
    void modified();
    void close_dialog(int result);
    void show_hide_toolbar_sig(bool visible);
    void ok_signal();

public slots:
    void cancel_pressed();

protected:
    HVDatabase* m_database;
    HVDEntry* m_entry;
    HVDEntryEditQt* m_dialog;
    bool m_isNew;
};

#endif
