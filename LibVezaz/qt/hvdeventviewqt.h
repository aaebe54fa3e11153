#ifndef HVDEVENTVIEWQT_H
#define HVDEVENTVIEWQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibVezaz/qt/hvdentryviewbaseqt.h"

#include <QPointer>
#include <QUrl>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class HVButtonBoxQt;
class HVDatabase;
class HVDEntry;
class HVDEvent;
class HVDEntryViewQt;
class HVMarkupPage;
class HVTextBrowserQt;
class HVVezaz;
class QFrame;
class QPushButton;
class QVBoxLayout;

// The widgets of a page that shows an entry as a rendered report: a hidden
// top bar, a frame holding the text browser, and the page's button bar.
struct HVDEntryReportUi {
    QVBoxLayout* verticalLayout = nullptr;
    HVButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    HVTextBrowserQt* textBrowser = nullptr;
    HVButtonBoxQt* buttonBox = nullptr;
};

// The read-only page of an event inside the paging entry view: the event as a
// small report whose person and parent names link to those records, and the
// actions to turn it into a journal entry, dismiss its warning, complete,
// delete and edit it.
class HVDEventViewQt : public HVDEntryViewBaseQt {
    Q_OBJECT
public:
    explicit HVDEventViewQt(QWidget* parent);
    ~HVDEventViewQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int update_display() override;

    // Run by the paging view each time it shows an event in this page.
    int set_event(HVDatabase* database, HVDEvent* event, int index, int count, HVDEntryViewQt* owner);

    // Shared with the journal page, which renders its entry the same way.
    // The report form on the page, named and sized; the frame takes the
    // extra height when asked.
    static HVDEntryReportUi build_report_form(QWidget* page, const char* name, int width, int height,
                                              bool stretchFrame);
    // The entry's title and time; then, for a repeating rule when asked, its
    // repeat lines; then its person and parent as record links; then its details.
    static void fill_report(HVMarkupPage& page, HVVezaz* database, HVDEntry& entry, bool withRepeat);
    // A link of decimal digits moves the page to that record; any other does nothing.
    static void follow_record_link(HVDEntryViewBaseQt* page, const QUrl& url);

    const HVDEntryReportUi& ui() const { return m_ui; }
    HVDEvent* shown_event() const { return m_event; }
    // The event's own buttons now in the bar, in the order they were placed.
    std::vector<QPushButton*> event_buttons() const;

    HVDEventViewQt(const HVDEventViewQt&) = delete;
    HVDEventViewQt& operator=(const HVDEventViewQt&) = delete;

public slots:
    void event_to_journal();
    void confirm_event(string button);
    void acknowledge();
    void complete();
    void anchor_clicked(QUrl url);

private:
    void add_event_buttons();
    void remove_event_buttons();
    // The change runs inside its own edit of the event, committed as "Edit Event",
    // so that it is written and survives the next load.
    int write_event(const std::function<int(HVDEvent&)>& change);
    // Writes the change; closes the view when nothing worse than a user error came of it.
    void change_and_close(const std::function<int(HVDEvent&)>& change, const std::string& location);

    HVDEntryReportUi m_ui;
    HVDEvent* m_event;
    std::vector<QPointer<QPushButton>> m_eventButtons;
};

#endif
