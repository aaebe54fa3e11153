#ifndef HVNOTIFYLIST_H
#define HVNOTIFYLIST_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibGui/base/hvnotifyscheme.h"

#include <iosfwd>
#include <string>
#include <unordered_map>

// The reminder store of one window. A check pass (start_check, add_item for
// every reminder, refresh) leaves the current reminders sorted by priority,
// the ones new since the previous pass in m_new and the ones gone in
// m_removed. Snoozes hold matching reminders back until they end. The list
// always keeps its own copies of what it is given.
class HVNotifyList {
public:
    HVNotifyList();
    virtual ~HVNotifyList();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    // Forgets the snoozes that have ended; the window side adds its display.
    virtual int refresh();

    void reset();
    void start_check();
    void add_item(const HVNotifyItem& item);
    int snooze(const std::string& message, const HVId& objectId, const HVDate& until);
    // The first new (removed) reminder, now the caller's; null when none.
    HVNotifyItem* take_new();
    HVNotifyItem* take_removed();

    // The list owns the scheme; a stored response replaces the registered one.
    int add_scheme(HVNotifyScheme* scheme);
    HVNotifyScheme* find_scheme(int id) const;
    HVNotifyScheme* scheme_at(int index) const;
    int scheme_count() const;

    bool use_tray() const { return m_useTray; }
    void set_use_tray(bool useTray) { m_useTray = useTray; }
    bool has_tray_icon() const;

    int load_settings();
    int save_settings();

    HVNotifyList(const HVNotifyList&) = delete;
    HVNotifyList& operator=(const HVNotifyList&) = delete;

protected:
    // The window side shows these, so they are open to it.
    HVPtrArray<HVNotifyItem> m_notification;
    HVPtrArray<HVNotifyItem> m_previous;
    HVPtrArray<HVNotifyItem> m_new;
    HVPtrArray<HVNotifyItem> m_removed;
    HVPtrArray<HVNotifyItem> m_scheduled;
    HVPtrArray<HVNotifyScheme> m_scheme;
    HVPtrArray<HVNotifyItem> m_snooze;
    std::string m_trayIcon;
    bool m_useTray;

private:
    // The current (previous) reminders by message: the same reminder is
    // looked for among those of its message, not in the whole list.
    using ByMessage = std::unordered_multimap<std::string, const HVNotifyItem*>;

    // The current reminders are in priority order with none undefined: a new
    // one is put in its place without a look at the others' order.
    bool m_ranked;
    ByMessage m_listed;
    ByMessage m_previousListed;

    static bool has_same(const ByMessage& index, const HVNotifyItem& item);
    static void forget(ByMessage& index, const HVNotifyItem* item);

    void forget_ended_snoozes(const HVDate& now);
    bool is_snoozed(const HVNotifyItem& item) const;
    void hold_if_earliest(const HVNotifyItem& item);
    void list_current(const HVNotifyItem& item);
};

#endif
