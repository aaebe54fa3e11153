#ifndef HVDPRAYER_H
#define HVDPRAYER_H

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDate/date/hvdate.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"

#include <iosfwd>
#include <string>
#include <vector>

template <class T>
class HVPtrArray;
class HVDatabase;
class HVDPrayerSchedule;
class HVDPrayerType;
class HVVezaz;

// A prayer: a vezaz entry whose summary is the title and whose details are the
// current prayer text, with its own schedule, its type and person, and the state
// of its day (selection, remaining count, focus). Its updates (journal entries,
// "j") and linked events ("a") are children filed in two containers. Most
// prayers have no children and no updates kept by old files: the containers
// and the old updates' array are made only when a first one comes. The
// schedule too is made only when it leaves the defaults (a read, an edit, a
// type whose schedule is not the default).
class HVDPrayer : public HVDEntry {
public:
    HVDPrayer();
    HVDPrayer(const HVDPrayer& source);
    HVDPrayer& operator=(const HVDPrayer&) = delete;
    ~HVDPrayer() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    using HVDEntry::register_class;
    int remap_id(int oldId, int newId) override;
    char kind() const override;
    HVDBContainerBase* container_to_file_in(const std::string& tag) override;

    static int create(HVObject** out, const HVObject* source);
    void clear(bool all);
    void assign(const HVDPrayer& source);
    // Moves the updates that files before format 10 kept inside the prayer into
    // the database as children; an update stays here until it was added.
    int upgrade(int version, HVDatabase* database);

    // The group being prayed through (-1 none); selections record it.
    static int current_prayer_group();
    static void set_current_prayer_group(int groupId);

    int type_id() const { return m_type; }
    int person_id() const { return m_person; }
    const HVDPrayerSchedule& schedule() const;
    const std::vector<int>& email_list() const { return rare().m_email; }
    const HVDate& last_details() const { return rare().m_lastDetails; }
    const HVDate& last_review() const { return m_lastReview; }
    const HVDate& last_prayer() const { return m_lastPrayer; }
    const HVDate& focus_end() const { return rare().m_focus; }
    bool auto_review() const { return m_autoReview; }
    bool manual_review() const { return m_manualReview; }
    bool auto_selected() const { return m_autoSelected; }
    int manual_selection() const { return m_manualSelected; }
    int remaining_count() const { return m_prayerCount; }
    bool urgent() const { return m_urgent; }
    bool has_contact_flag() const { return m_contact; }
    int prayer_group() const { return m_prayerGroup; }
    bool schedule_repeats() const;
    // The updates stored inside the prayer by old files (empty once upgraded).
    const HVPtrArray<HVDJournal>& old_updates() const;

    HVDPrayerSchedule& edit_schedule();
    void set_type(const HVDPrayerType& type);
    void set_person_id(int personId);
    void set_remaining_count(int count);
    void set_contact_flag(bool flag);
    void set_email_list(const std::vector<int>& ids);
    void set_focus(const HVDate& until, bool quiet);
    void request_review();
    void set_auto_review(bool flag) { m_autoReview = flag; }
    void set_urgent(bool flag) { m_urgent = flag; }
    void init_new();

    // Children, in the order the windows show them: updates newest first,
    // events earliest first. The caller owns the array, not the entries.
    HVPtrArray<HVDJournal>* update_list() const;
    HVPtrArray<HVDEvent>* event_list(bool includeComplete) const;
    // Keeps the details text as a dated update and empties it.
    int archive_details(HVVezaz* vezaz);

    // Scores and the tests the manager and the windows ask.
    double score() const;
    double review_score() const;
    bool prayed_today() const;
    bool reviewed_today() const;
    bool in_focus() const;
    bool has_event_soon() const;
    bool due_or_event_soon(bool withEvents) const;
    bool to_pray_now(bool manualAlways, bool countKeeps) const;
    bool needs_review() const;
    // The day check plans the schedule towards linked events, from the time of
    // day: the plan moves as the clock does.
    bool plans_for_events() const;
    std::string state_text() const;
    // 00:00 of the current day (HVDate::now).
    static const HVDate& start_of_today();
    // HVDate::now, read again only when the clock moved on.
    static const HVDate& current_time();
    // Holds the time these tests read while it lives, so that a pass over many
    // prayers reads the clock once and sees one instant throughout.
    class TimePin {
    public:
        TimePin();
        ~TimePin();
        TimePin(const TimePin&) = delete;
        TimePin& operator=(const TimePin&) = delete;
    };

    // Predicates for HVPtrArray<T>::sort: true places a after b.
    static int by_score(const HVDPrayer* a, const HVDPrayer* b);
    static int by_review_score(const HVDPrayer* a, const HVDPrayer* b);
    static int by_review_date(const HVDPrayer* a, const HVDPrayer* b);
    static int by_last_prayer(const HVDPrayer* a, const HVDPrayer* b);
    // The dates' part of by_review_date and by_last_prayer: 1 or 0 as the dates
    // place a after b or not, -1 when the scores decide.
    static int review_date_rule(const HVDPrayer* a, const HVDPrayer* b);
    static int last_prayer_rule(const HVDPrayer* a, const HVDPrayer* b);

    // Daily state.
    void on_selected(int prayPerDay, bool focus);
    void set_auto_selected(bool selected, int prayPerDay, bool focus);
    void set_manual_selection(int state, int prayPerDay, bool focus);
    void mark_prayed(double ceiling);
    void mark_reviewed();
    void end_focus();
    void daily_reset();
    int day_check(const HVDPrayerType* type);
    // Asks the memory for what the day check and the selection read of the
    // prayer (its flags and type, dates and schedule, children), a few
    // prayers ahead of the walk: only a hint, nothing changes.
    void prefetch_selected() const {
        __builtin_prefetch(&m_type);
        __builtin_prefetch(&m_lastPrayer);
        __builtin_prefetch(&m_schedule);
        // The children's containers and the rare fields (the focus) follow.
        __builtin_prefetch(&m_rare);
    }
    // What the lines prefetch_selected asked for point to, asked for once
    // they are at hand: the schedule's fields, and the containers of the
    // children (the size of each is read, two lines take it).
    void prefetch_parts() const;

private:
    // The containers of both kinds of children, made in one piece when the
    // first child comes.
    struct Children {
        Children();
        HVDBContainer<HVDJournal> updates;
        HVDBContainer<HVDEvent> events;
    };
    // The stored fields few prayers change from their defaults (an e-mail
    // list, the date of details kept by old files, a focus), made when one is
    // first set or read.
    struct Rare {
        std::vector<int> m_email;
        HVDate m_lastDetails = HVDate::end_of_time();
        HVDate m_focus = HVDate::end_of_time();
    };

    bool repeat_due() const;
    // True when the count was below and now is count.
    bool raise_count(int count);
    void apply_schedule_step(double ceiling);
    // The earliest start after now among the linked events not complete.
    bool next_event_start(HVDate& start) const;
    // Makes both containers and registers them with the record, in the order
    // every prayer's dump lists them.
    void make_containers();
    HVDPrayerSchedule& own_schedule();
    // The schedule a prayer without one of its own has.
    static const HVDPrayerSchedule& default_schedule();
    void add_containers();
    // The children as filed; empty ones stand in while none was made.
    const HVDBContainer<HVDJournal>& updates() const;
    const HVDBContainer<HVDEvent>& events() const;
    // The array of old updates a read fills or a write takes, kept by the
    // prayer afterwards only when it holds any.
    class OldUpdatesPlace;
    // One old update filed under the prayer; on a failure it is as it was.
    int move_update(HVDJournal& update, HVDatabase& database);
    int read_current(std::istream& in, const std::string& prefix, int version);
    // A prayer without a schedule of its own keeps none when the one read stands
    // as a new one does.
    int read_schedule(std::istream& in, const std::string& prefix, const char* tag, int version);
    // The defaults of the stored value fields, which a read without their
    // entries leaves.
    void set_stored_defaults();
    // The rare fields as they stand; the defaults while the prayer made none.
    const Rare& rare() const { return m_rare != nullptr ? *m_rare : made_rare(); }
    Rare& rare_to_change();
    static const Rare& made_rare();

    // Smallest first, so that the flags fill the room the entry leaves after
    // its own, and no member leaves room before the next.
    bool m_autoReview;
    bool m_manualReview;
    bool m_autoSelected;
    bool m_urgent;
    bool m_contact;
    int m_type;
    int m_person;
    int m_manualSelected;
    int m_prayerCount;
    int m_prayerGroup;
    HVDate m_lastReview;
    HVDate m_lastPrayer;
    HVPtrArray<HVDJournal>* m_upd = nullptr;
    HVDPrayerSchedule* m_schedule = nullptr;
    Children* m_children = nullptr;
    Rare* m_rare = nullptr;
};

#endif
