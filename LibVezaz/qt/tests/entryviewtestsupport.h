#ifndef ENTRYVIEWTESTSUPPORT_H
#define ENTRYVIEWTESTSUPPORT_H

#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibVezaz/qt/hvdentryviewbaseqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include "LibGui/qt/window/hvdialogqt.h"
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace vzqt {

// Windows closed by a test go before the records they show: a closed dialog
// whose deletion is still pending would otherwise redraw from a timer later.
inline void drop_windows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<QPointer<HVDialogQt>> dialogs;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<HVDialogQt*>(window)) dialogs.emplace_back(dialog);
    // Deleting one dialog deletes the dialogs opened on it.
    for (const QPointer<HVDialogQt>& dialog : dialogs) delete dialog.data();
}

// A view page of the tests' own: a bar, the entry it was given and what it drew.
template <class Entry>
class TestView : public HVDEntryViewBaseQt {
public:
    explicit TestView(QWidget* parent) : HVDEntryViewBaseQt(parent), m_bar(new HVButtonBoxQt(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_bar);
    }
    int set_up(HVDatabase* database, Entry* entry, int index, int count, HVDEntryViewQt* owner) {
        m_typed = entry;
        ++setUps;
        return init_view(database, entry, index, count, owner, m_bar);
    }
    int update_display() override {
        if (!has_entry(m_typed)) return HVErrC_ok;
        drawn.push_back(m_typed->display_name());
        return HVErrC_ok;
    }
    void view_opened() override { ++opened; }
    int view_command(int command) override {
        commands.push_back(command);
        return HVErrC_ok;
    }
    HVButtonBoxQt* bar() const { return m_bar; }
    int bar_buttons() const { return m_bar->findChildren<QPushButton*>().size(); }

    std::vector<std::string> drawn;
    std::vector<int> commands;
    int setUps = 0;
    int opened = 0;

private:
    HVButtonBoxQt* m_bar;
    Entry* m_typed = nullptr;
};

using EventTestView = TestView<HVDEvent>;
using JournalTestView = TestView<HVDJournal>;

inline const bool test_view_pages_registered =
    HVDEntryViewQt::register_page_class<EventTestView, HVDEvent, &EventTestView::set_up>('A', "event") &&
    HVDEntryViewQt::register_page_class<JournalTestView, HVDJournal, &JournalTestView::set_up>('J', "journal");

}  // namespace vzqt

#endif
