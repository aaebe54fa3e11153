#ifndef HVDENTRYVIEWQT_H
#define HVDENTRYVIEWQT_H

#include "LibCore/textstr/hvid.h"
#include "LibObject/object/hvidlist.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class HVDatabase;
class HVDEntry;
class HVDEntryViewBaseQt;
class HVVezaz;
class QStackedWidget;
class QVBoxLayout;

// The host in which every vezaz entry is viewed: it pages through a list of
// ids, shows each entry in the page of its kind (two pages a kind, so one can
// slide out while the other slides in), follows links with a back list and
// hands the pages' close, edit and delete outcomes on. The pages of a kind
// come from a table that each page's own source file fills.
class HVDEntryViewQt : public HVWidgetQt {
    Q_OBJECT
public:
    // One kind's page class: how to build a page and how to give it an entry.
    struct PageKind {
        // Object-name stem: "event" names the pages "eventPage1" and "eventPage2".
        std::string name;
        HVDEntryViewBaseQt* (*make)(QWidget* parent);
        // The page's own set-up on the entry cast to its class; false when the
        // entry is not of that class (nothing done).
        bool (*set_up)(HVDEntryViewBaseQt& page, HVVezaz* database, HVDEntry* entry, int index, int count,
                       HVDEntryViewQt* owner, int& status);
    };

    explicit HVDEntryViewQt(QWidget* parent);
    ~HVDEntryViewQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // The id a caller appends to a list to keep the paging buttons and to
    // close after the last entry.
    static const HVId end_marker;

    // The table of view pages by kind letter; views built later use it. A
    // second registration of a kind replaces the first.
    static bool register_pages(char kind, const PageKind& pages);
    // Registers Page for kind, set up by its member SetUp on the entry cast to Entry.
    template <class Page, class Entry,
              int (Page::*SetUp)(HVDatabase*, Entry*, int, int, HVDEntryViewQt*)>
    static bool register_page_class(char kind, const std::string& name) {
        return register_pages(kind, PageKind{name, &make_page<Page>, &set_up_page<Page, Entry, SetUp>});
    }

    int set_entries(HVVezaz* database, const HVIdList& ids, int index, bool nested);
    int set_entry(HVVezaz* database, const HVId& id, bool nested);
    int page_command(int command);

    // What the pages read.
    const HVIdList& list() const { return m_list; }
    const HVIdList& back_list() const { return m_backList; }
    bool keeps_navigation() const { return m_keepNavigation; }
    int current_index() const { return m_index; }
    HVDEntryViewBaseQt* current_page() const { return m_currentPage; }
    HVDEntryViewBaseQt* previous_page() const { return m_previousPage; }
    // Page 1 or 2 (number) of a kind; null when the kind has no page.
    HVDEntryViewBaseQt* page_of_kind(char kind, int number) const;
    QStackedWidget* stack() const { return m_stack; }

    HVDEntryViewQt(const HVDEntryViewQt&) = delete;
    HVDEntryViewQt& operator=(const HVDEntryViewQt&) = delete;

signals:
    void do_update_display();

public slots:
    void update_display_now();
    void close_pressed(int result);
    void next_pressed();
    void previous_pressed();
    void back_pressed();
    void delete_pressed();
    void go_id(HVId id, bool edit);
    void add_entry_id(HVId id);
    void dialog_open();
    void open_animation_complete();
    void close_animation_complete();

private:
    // The two pages of one kind.
    struct KindPages {
        char kind;
        const PageKind* pages;
        HVDEntryViewBaseQt* first;
        HVDEntryViewBaseQt* second;
    };

    template <class Page>
    static HVDEntryViewBaseQt* make_page(QWidget* parent) {
        return new Page(parent);
    }
    template <class Page, class Entry, int (Page::*SetUp)(HVDatabase*, Entry*, int, int, HVDEntryViewQt*)>
    static bool set_up_page(HVDEntryViewBaseQt& page, HVVezaz* database, HVDEntry* entry, int index, int count,
                            HVDEntryViewQt* owner, int& status) {
        auto* typed = dynamic_cast<Entry*>(entry);
        auto* typedPage = dynamic_cast<Page*>(&page);
        if (typed == nullptr || typedPage == nullptr) return false;
        status = (typedPage->*SetUp)(as_database(database), typed, index, count, owner);
        return true;
    }
    static HVDatabase* as_database(HVVezaz* database);

    void build_form();
    void build_pages();
    int show_index(int index, int direction, bool edit);
    int show_entry_id(const HVId& id, int direction, bool edit);
    int show_page(HVDEntryViewBaseQt* page, int direction, bool edit);
    // The page the next entry of that kind goes to: page 2 when page 1 shows.
    HVDEntryViewBaseQt* next_page_of(const KindPages& pages) const;
    // Runs the slot once when the page's move now starting ends; a move that
    // takes over from a running one drops that one's slot.
    void when_moved(HVDEntryViewBaseQt* page, void (HVDEntryViewQt::*slot)());

    QVBoxLayout* m_layout;
    QStackedWidget* m_stack;
    std::vector<KindPages> m_pages;
    std::vector<HVDEntryViewBaseQt*> m_closeConnected;
    std::map<HVDEntryViewBaseQt*, QMetaObject::Connection> m_pendingMoves;
    HVVezaz* m_database;
    HVDEntry* m_entry;
    // The id of the entry shown: a page may replace the entry under it (an event
    // becoming a journal entry), which leaves m_entry pointing at nothing.
    int m_entryId;
    HVIdList m_list;
    HVIdList m_backList;
    int m_index;
    HVDEntryViewBaseQt* m_currentPage;
    HVDEntryViewBaseQt* m_previousPage;
    bool m_nested;
    bool m_keepNavigation;
};

#endif
