#ifndef HVDENTRYEDITQT_H
#define HVDENTRYEDITQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <functional>
#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDatabase;
class HVDEntry;
class HVDEntryEditDetailsQt;
class HVDEntryEditPageQt;
class HVDEntryEditRepeatQt;
class HVDTransaction;
class HVVezaz;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// The one dialog in which a vezaz entry is edited or created. Its openers find
// or create the entry and lock it; the dialog shows the pages of the entry's
// kind, commits on Ok and cancels the edit on Cancel. The pages of a kind come
// from a table that each page's own source file fills, so the dialog links no
// domain's windows.
class HVDEntryEditQt : public HVDialogQt {
    Q_OBJECT
public:
    // The pages a dialog can hold, in the order it asks, redraws and connects them.
    enum PageSlot {
        DetailsPage,
        RepeatPage,
        PrayerPage,
        PersonPage,
        TransactionPage,
        GroupPage,
        RecordPage,
        MeasurementPage,
        PageSlotCount
    };
    // Builds the pages of one kind into a new dialog (title, pages, buttons,
    // connections); answers OK without building when the entry is not of the
    // kind's class.
    using PageBuilder = int (*)(HVDEntryEditQt& dialog);
    // Opens the editor of a new prayer type; its dialog reports through the callback.
    using TypeEditorOpener = int (*)(HVVezaz* database, const HVSlotQt& callback, QWidget* parent);
    // Opens the dialog that turns the entry into a sequence of count entries.
    using SequenceOpener = int (*)(HVDatabase* database, HVDEntry* entry, int count, const HVSlotQt& callback,
                                   QWidget* parent);

    HVDEntryEditQt(HVDatabase* database, HVDEntry* entry, bool isNew, const std::string& text, QWidget* parent);
    ~HVDEntryEditQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    bool can_apply() override;
    int apply(bool ok) override;
    int update_display() override;

    // The openers.
    static int edit_entry(HVVezaz* database, int id, bool embed, HVSlotQt callback, QWidget* parent);
    static int edit_event(HVVezaz* database, int id, int parentId, bool embed, HVSlotQt callback, QWidget* parent);
    static int edit_group(HVVezaz* database, int& id, bool embed, HVSlotQt callback, QWidget* parent);
    static int edit_journal(HVVezaz* database, int id, int parentId, bool embed, const std::string& text,
                            HVSlotQt callback, QWidget* parent);
    static int edit_person(HVVezaz* database, int id, const std::string& typedName, const std::string& text, bool embed,
                           HVSlotQt callback, QWidget* parent);
    static int edit_prayer(HVVezaz* database, int id, int prayerTypeId, int personId, bool embed, HVSlotQt callback,
                           QWidget* parent);
    static int last_edited_id();
    // --- The calorie openers (LibVezaz/qt/cal/hvdentryeditqtcal.cpp). A record
    // with a one-off food or exercise goes to the values form instead, without
    // an edit lock; a negative measurement id makes a new measurement of the target.
    static int edit_record(HVVezaz* database, int id, bool embed, HVSlotQt callback, QWidget* parent);
    static int edit_measurement(HVVezaz* database, int id, int targetId, bool embed, HVSlotQt callback,
                                QWidget* parent);
    // --- end of the calorie openers
    // --- The transaction opener (LibVezaz/qt/finance/hvdentryeditqtfinance.cpp).
    // -1 makes a new transaction of the type, from the template when given,
    // with an open account or budget of that id preset on an expense or income.
    static int edit_transaction(HVVezaz* database, int id, int type, int accountOrBudgetId, bool embed,
                                const HVDTransaction* from, HVSlotQt callback, QWidget* parent);
    // --- end of the transaction opener

    // The table of pages by kind letter; a second registration of a kind replaces the first.
    static bool register_pages(char kind, PageBuilder builder);
    static PageBuilder pages_of_kind(char kind);
    // The windows that live with other domains install these at start-up.
    static void set_type_editor(TypeEditorOpener opener);
    static void set_sequence_opener(SequenceOpener opener);

    // What the page builders use.
    HVDatabase* database() const { return m_database; }
    HVDEntry* entry() const { return m_entry; }
    bool is_new() const { return m_isNew; }
    const std::string& text() const { return m_text; }
    HVDEntryEditPageQt* page(PageSlot slot) const { return m_pages[slot]; }
    HVDEntryEditDetailsQt* details_page() const;
    HVDEntryEditRepeatQt* repeat_page() const;
    HVButtonBoxQt* button_box() const { return m_buttonBox; }
    QTabWidget* tab_widget() const { return m_tabWidget; }
    void set_page(PageSlot slot, HVDEntryEditPageQt* page);
    // A tab of the tab widget with an icon and no text.
    // An icon tab, named for a screen reader.
    void add_tab(HVDEntryEditPageQt* page, const std::string& icon, const std::string& name);
    // Hides the tab page, adds the page to the stack and makes it current.
    void place_in_stack(HVDEntryEditPageQt* page);
    // The dialog's own Ok and Cancel on the bottom bar.
    void add_ok_cancel();
    // close_dialog and show_hide_toolbar_sig of a page that brings its own buttons.
    void connect_own_buttons(HVDEntryEditPageQt* page);
    // The window's theme image behind the page, when the dialog has a widget manager.
    void apply_theme(HVDEntryEditPageQt* page);
    // A slot's step for the pages: a failure or thrown detail is traced and
    // shown; the severity shown, 0 on success.
    static int show_step(const std::function<int()>& step, const std::string& location);

    HVDEntryEditQt(const HVDEntryEditQt&) = delete;
    HVDEntryEditQt& operator=(const HVDEntryEditQt&) = delete;

public slots:
    void ok_pressed();
    void cancel_pressed();
    void create_sequence(int count);
    void sequence_created();
    void dialog_open();
    void dialog_rendered();
    void summary_to_details();
    void initialise_repeat();
    void show_hide_toolbar(bool visible);

private:
    void build_form();
    void build_pages();
    // Begins the edit, builds and shows the dialog; a failure after the lock
    // cancels the edit again.
    static int open_dialog(HVVezaz* database, HVDEntry* entry, bool creating, const std::string& text, bool embed,
                           const HVSlotQt& callback, QWidget* parent);
    int close_with(int status, int result);

    HVDatabase* m_database;
    HVDEntry* m_entry;
    HVDEntryEditPageQt* m_pages[PageSlotCount];
    bool m_isNew;
    std::string m_text;

    QVBoxLayout* m_layout;
    HVButtonBoxQt* m_topBox;
    QStackedWidget* m_stack;
    QWidget* m_tabPage;
    QTabWidget* m_tabWidget;
    HVButtonBoxQt* m_buttonBox;

    static int s_lastEditedId;
    static TypeEditorOpener s_typeEditor;
    static SequenceOpener s_sequenceOpener;
};

#endif
