#ifndef HVDENTRYVIEWBASEQT_H
#define HVDENTRYVIEWBASEQT_H

#include "LibCore/textstr/hvid.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDatabase;
class HVDEntry;
class HVDEntryViewQt;
class QPushButton;

// The base of every page that shows one vezaz entry read-only. It holds the
// entry shown, puts the paging and close buttons into the page's bar and
// supplies the shared edit and delete. Hosted by a paging view, its owner,
// it hands navigation straight to the owner; without one it signals instead.
class HVDEntryViewBaseQt : public HVWidgetQt {
    Q_OBJECT
public:
    explicit HVDEntryViewBaseQt(QWidget* parent);
    ~HVDEntryViewBaseQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // Run by the paging view once this page has slid in.
    virtual void view_opened();
    // A numbered command forwarded by the paging view.
    virtual int view_command(int command);

    // The set-up every derived view's own set-up ends in.
    int init_view(HVDatabase* database, HVDEntry* entry, int index, int count, HVDEntryViewQt* owner,
                  HVButtonBoxQt* bar);
    // The guard of the derived views' entry actions.
    bool has_entry(const void* typedEntry) const;
    // A full redraw of the page's window when the page is hosted.
    int refresh_window();

    HVDatabase* database() const { return m_database; }
    HVDEntry* entry() const { return m_entry; }
    int index() const { return m_index; }
    int count() const { return m_count; }
    HVDEntryViewQt* owner() const { return m_owner; }
    QPushButton* close_button() const { return m_closeButton; }
    QPushButton* back_button() const { return m_backButton; }
    QPushButton* next_button() const { return m_nextButton; }
    QPushButton* previous_button() const { return m_previousButton; }

    HVDEntryViewBaseQt(const HVDEntryViewBaseQt&) = delete;
    HVDEntryViewBaseQt& operator=(const HVDEntryViewBaseQt&) = delete;

signals:
    void go_id(HVId id, bool edit);
    void do_go_next();
    void do_go_previous();
    void do_add_entry(HVId id);
    void do_go_back();
    void do_delete();
    void do_update_display();

public slots:
    void close_pressed();
    void edit_pressed();
    void delete_pressed();
    void confirm_delete(string button);
    void back_pressed();
    void next_pressed();
    void previous_pressed();

protected:
    HVDatabase* m_database;
    HVDEntry* m_entry;
    int m_index;
    int m_count;
    HVDEntryViewQt* m_owner;
    QPushButton* m_closeButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;
    QPushButton* m_previousButton;

private:
    void add_buttons(HVButtonBoxQt* bar);
    // The keys act only while the focus is inside this page.
    void add_page_keys();
    void left_key();
};

#endif
