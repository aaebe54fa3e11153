#ifndef HVDJOURNALVIEWQT_H
#define HVDJOURNALVIEWQT_H

#include "LibVezaz/qt/hvdentryviewbaseqt.h"
#include "LibVezaz/qt/hvdeventviewqt.h"

#include <iosfwd>

class HVDatabase;
class HVDEntryViewQt;
class HVDJournal;
class QPushButton;

// The read-only page of a journal entry (a prayer update) inside the paging
// entry view: the entry as a small report with its person and parent as
// record links, and the base's delete and edit.
class HVDJournalViewQt : public HVDEntryViewBaseQt {
    Q_OBJECT
public:
    explicit HVDJournalViewQt(QWidget* parent);
    ~HVDJournalViewQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // Run by the paging view each time it shows a journal entry in this page.
    int set_journal(HVDatabase* database, HVDJournal* journal, int index, int count, HVDEntryViewQt* owner);

    const HVDEntryReportUi& ui() const { return m_ui; }
    HVDJournal* journal() const { return m_journal; }
    QPushButton* delete_button() const { return m_deleteButton; }
    QPushButton* edit_button() const { return m_editButton; }

    HVDJournalViewQt(const HVDJournalViewQt&) = delete;
    HVDJournalViewQt& operator=(const HVDJournalViewQt&) = delete;

private:
    void add_buttons();

    HVDEntryReportUi m_ui;
    HVDJournal* m_journal;
    QPushButton* m_deleteButton;
    QPushButton* m_editButton;
};

#endif
