#ifndef HVPRAYERMGR_H
#define HVPRAYERMGR_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/vezaz/hvvezazmgr.h"
#include "LibVezaz/vezaz/prayer/hvprayerpass.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class HVDate;
class HVDPerson;
class HVDPrayer;
class HVDPrayerType;
class HVDPrayerShortcut;
class HVPersonData;
class HVPrayerData;
class HVVezaz;

// The prayer domain's manager: finds, creates and deletes prayers, prayer types
// and shortcuts, keeps the prayer settings, and runs the daily selection of what
// to pray and review on every update pass of the vezaz.
class HVPrayerMgr : public HVVezazMgr {
public:
    HVPrayerMgr(HVVezaz* vezaz, HVPersonData* personData, HVPrayerData* prayerData);
    ~HVPrayerMgr() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    // The daily update, over the prayer types that what changed since the last
    // pass can alter; the result is the whole procedure's.
    int recalculate(int kind) override;
    int upgrade() override;
    int merge_settings(HVVezaz* other) override;
    // The tree rebuilt, as records come back from a file, a copy or an undo:
    // the next pass is whole.
    int after_resolve() override;
    int after_sync() override;
    // Off, every pass runs the whole procedure (the reference the incremental
    // pass is checked against).
    void set_incremental(bool on);
    // Whether the next pass can start from what the last one left, given what
    // changed since; a whole pass follows otherwise.
    bool builds_on_last_pass() const;
    // What the last pass left to build on.
    std::ostream& dump_pass(std::ostream& out, int indent) const;
    // Each type the last pass left settled again from its records alone, after
    // the selection: what a whole pass settles in its walk is checked against it.
    void settle_from_records();

    // Daily selection: the whole procedure.
    int daily_update(int kind);
    int auto_select();
    // Empties prayers, makes it non-owning and appends the prayers of the type in
    // container order; a negative id collects every prayer.
    int collect_prayers_of_type(int typeId, HVPtrArray<HVDPrayer>& prayers) const;
    void select_prayer(bool flag, HVDPrayer* prayer);
    // select_prayer for a prayer under edit, which is then marked changed so
    // that its commit stores the selection.
    void set_auto_selected(bool flag, HVDPrayer* prayer);
    int daily_prayer_quota(int typeId) const;
    // The day's quota of a type that wants so many, its prayers falling due sum a day.
    static int quota_for(int wanted, double sum);

    // The prayers of each type id, in container order. Taken once, it answers
    // the per-type questions below for every type, where each question on its
    // own walks all prayers.
    typedef std::unordered_map<int, std::vector<HVDPrayer*>> PrayersByType;
    PrayersByType prayers_by_type() const;
    // The same, and filed (null, or emptied) given every prayer in container
    // order with its id and type id.
    PrayersByType prayers_by_type(std::vector<HVPrayerPass::Filed>* filed) const;

    // Look-ups: null, 0 or empty for ids that name nothing of the kind.
    HVDPrayer* find_prayer(int id) const;
    HVDPrayerType* find_prayer_type(int id) const;
    HVDPrayerShortcut* find_shortcut(int id) const;
    int prayer_count() const;
    int type_count() const;
    HVDPrayer* prayer_at(int index) const;
    HVDPrayerType* type_at(int index) const;
    int type_use_count(int typeId) const;
    std::string type_name(int typeId) const;

    // Creation: the out pointer holds the record as soon as it exists.
    int new_prayer(HVDPrayer*& prayer, int typeId);
    int new_shortcut(HVDPrayerShortcut*& shortcut);
    int new_prayer_type(HVDPrayerType*& type);

    // Deletion, each one undoable step.
    int delete_prayer(HVDPrayer* prayer);
    int delete_shortcut(int shortcutId, int typeId);
    int delete_prayer_type(HVDPrayerType* type);
    int tidy_after_import();

    // Settings.
    int delay() const;
    void set_delay(int value);
    int default_type() const;
    void set_default_type(int value);
    int focus_days() const;
    void set_focus_days(int value);
    bool show_prayer() const;
    void set_show_prayer(bool value);
    bool combine_focus() const;
    void set_combine_focus(bool value);
    bool event_contact() const;
    void set_event_contact(bool value);
    bool initial_update() const;
    void set_initial_update(bool value);
    HVDate focus_end_date() const;

    HVPersonData* person_data() const { return m_personData; }
    HVPrayerData* prayer_data() const { return m_prayerData; }

private:
    // A prayer with its scores taken once for a sort or a selection (neither
    // changes them); the review score only where asked for.
    struct Ranked {
        double score;
        double reviewScore;
        HVDPrayer* prayer;
        // What the selection asks of each prayer again and again, none of
        // which it changes: taken in the walk that scores the prayers.
        bool prayedToday = false;
        bool reviewedToday = false;
        bool repeats = false;
        bool dueOrEventSoon = false;
        // The prayer's choice by hand and automatic review as the selection
        // leaves them, kept here beside the record.
        int manual = 0;
        bool autoReview = false;
        // select_prayer was called for it, and what that left on the prayer,
        // read while the prayer is at hand.
        bool selected = false;
        bool autoSelected = false;
        bool inFocus = false;
        HVDate focusEnd{};
    };
    typedef int (*RankedOrder)(const Ranked* a, const Ranked* b);
    // The orders of HVDPrayer::by_score, by_review_score, by_review_date and
    // by_last_prayer, on the scores taken once.
    static int ranked_by_score(const Ranked* a, const Ranked* b);
    static int ranked_by_review_score(const Ranked* a, const Ranked* b);
    static int ranked_by_review_date(const Ranked* a, const Ranked* b);
    static int ranked_by_last_prayer(const Ranked* a, const Ranked* b);
    static Ranked scored(HVDPrayer* prayer, bool withReview);
    static int sort_ranked(HVPtrArray<HVDPrayer>& prayers, RankedOrder order);
    // The entries in the order; sort_by_last_prayer's order for the last.
    static int sort_entries(std::vector<Ranked>& entries, RankedOrder order);
    static void sort_entries_by_last_prayer(std::vector<Ranked>& entries);
    static int sort_by_score(HVPtrArray<HVDPrayer>& prayers);
    // Earliest last prayer first; equal ones keep their order.
    static void sort_by_last_prayer(HVPtrArray<HVDPrayer>& prayers);
    // In one walk over the prayers of the type (found: as find_prayer_type
    // gives it), each checked for the day first where dayCheck: its share of
    // the quota sum (added to sum), its scores and states read, then reset
    // for the day and marked urgent where it is; seen: null, or given what
    // was read of each, with what the settling reads of it as it then is.
    int rank_and_reset(const HVDPrayerType& type, const HVDPrayerType* found, const HVPtrArray<HVDPrayer>& prayers,
                       bool withReview, bool dayCheck, double& sum, std::vector<Ranked>& entries,
                       HVPtrArray<Ranked>& ranked, std::vector<HVPrayerMirror::Seen>* seen) const;
    // The prayer's share of its type's quota sum.
    static double quota_share(const HVDPrayerType& type, const HVDPrayer& prayer);
    static void ask_review(Ranked& entry);
    // Each prayer's place in order (the entries in one of the selection's
    // orders) put on what was seen of the entries, as rank.
    static void place_in_order(const std::vector<Ranked>& entries, const HVPtrArray<Ranked>& order,
                               int HVPrayerMirror::Seen::*rank, std::vector<HVPrayerMirror::Seen>& seen);
    // What the selection changed of the entries' prayers, as noted on the
    // entries, put on what was seen of them.
    static void hand_on_selection(const std::vector<Ranked>& entries, std::vector<HVPrayerMirror::Seen>& seen);
    // select_prayer_of for the entry's prayer, noted on the entry with the
    // prayer's choice and focus it leaves.
    void select_entry(const HVDPrayerType* type, Ranked& entry);
    // seen: null, or filled with what the selection read of each prayer and
    // what the settling reads of it after the selection; dayCheck: each
    // prayer is checked for the day just before it is read.
    int select_for_type(const HVDPrayerType& type, const HVPtrArray<HVDPrayer>& prayers,
                        std::vector<HVPrayerMirror::Seen>* seen = nullptr, bool dayCheck = false);
    // found: the type as find_prayer_type gives it for the type's prayers.
    int select_forced(const HVDPrayerType& type, const HVDPrayerType* found, const HVPtrArray<Ranked>& ranked);
    static int count_covered(const HVPtrArray<Ranked>& ranked, int reviews);
    void select_by_score(const HVDPrayerType& type, const HVDPrayerType* found, const HVPtrArray<Ranked>& ranked,
                         int wanted, int reviews);
    // select_prayer with the prayer's type already looked up (null: nothing to do).
    void select_prayer_of(const HVDPrayerType* type, bool flag, HVDPrayer* prayer);
    static void select_reviews(const HVDPrayerType& type, const HVPtrArray<Ranked>& ranked, int reviews);
    static void review_if_wanted(Ranked& entry, int reviews);
    // The type's prayers (as collected) falling due per day.
    static double quota_sum(const HVDPrayerType& type, const HVPtrArray<HVDPrayer>& prayers);
    void repair_default_type();
    // The day checks of every prayer (check) and the selection of every type
    // (select), type by type; buckets: null, or given each type id's group
    // settled once the walk is done with it.
    int check_and_select(PrayersByType& byType, bool check, bool select, HVPrayerPass::Buckets* buckets = nullptr);
    int day_check_group(const std::vector<HVDPrayer*>& group);
    // The whole procedure over the prayers grouped by type id; buckets as in
    // check_and_select, filled only where the prayers were selected.
    int daily_update_of(PrayersByType& byType, HVPrayerPass::Buckets* buckets = nullptr);
    // The group's bucket, settled as it stands after its selection (seen:
    // null, or what select_for_type saw of each prayer).
    void settle_group(int typeId, const std::vector<HVDPrayer*>& group, const std::vector<HVPrayerMirror::Seen>* seen,
                      HVPrayerPass::Buckets& buckets) const;
    // The whole procedure, and what it leaves for the next pass to build on.
    int whole_pass(int kind);
    // The type ids a pass that builds on the last must select again, and the
    // prayers changed since; false when only the whole procedure will do.
    bool types_to_redo(std::vector<int>& typeIds, std::unordered_set<const HVDPrayer*>& changed) const;
    // The type ids in the order the whole procedure goes through them.
    std::vector<int> redo_order(const std::vector<int>& typeIds) const;
    // The day checks and the selection of one type id's prayers; changed: the
    // prayers changed since the last pass.
    int redo_group(int typeId, const std::vector<HVDPrayer*>& group,
                   const std::unordered_set<const HVDPrayer*>& changed);
    // The prayer's day check gives another result as the clock moves on.
    static bool day_check_reads_clock(const HVDPrayer& prayer, const HVDPrayerType* type);
    // The selection of the type followed from what its bucket keeps, after
    // the changed prayers of the group changed; false when only selecting
    // the type again will do.
    bool follow_changes(const HVDPrayerType& type, const std::unordered_set<const HVDPrayer*>& changed,
                        HVPrayerPass::Bucket& bucket);
    // The bucket's first instant (Unix seconds) at which a time test of the
    // type's selection may turn (now when one may turn at any moment), and its
    // prayers whose day check reads the clock; seen: null (each prayer is
    // read from its record), or what select_for_type saw of each prayer of
    // the group.
    void settle(const HVDPrayerType* type, const std::vector<HVDPrayer*>& group, HVPrayerPass::Bucket& bucket,
                const std::vector<HVPrayerMirror::Seen>* seen = nullptr) const;
    // The day checks of the clock readers of the buckets not selected again;
    // adds the type ids whose readers fell due or stopped being due.
    int check_clock_readers(std::vector<int>& typeIds);
    long long stable_until(const HVDPrayerType* type, const std::vector<HVDPrayer*>& group,
                           HVPrayerPass::Bucket& bucket, const std::vector<HVPrayerMirror::Seen>& seen) const;
    void apply_current_group(HVDPrayer& prayer) const;
    template <class T>
    int add_new_record(T*& out, const std::string& tag, const std::string& memberTag, int specId);
    int delete_record(int id, const std::string& undoLabel);
    int tidy_type_at(int position, int& removedBefore);
    template <class V>
    void store_setting(V& field, const V& value, const std::string& location);

    HVPersonData* m_personData;
    HVPrayerData* m_prayerData;
    std::unique_ptr<HVPrayerPass> m_pass;
    bool m_incremental;

public:
    // Today's lists, reminders, manual choices and share text.
    HVPtrArray<HVNotifyItem>* notifications() override;

    // The praying screen's list: -10 among the type ids stands for the focus
    // prayers. Urgent prayers come first; no prayer appears twice.
    HVIdList prayers_of_types(const std::vector<int>& typeIds) const;
    HVIdList prayers_of_types(const std::vector<int>& typeIds, const PrayersByType& byType) const;
    HVIdList prayers_of_type(int typeId) const;
    HVIdList review_list(int typeId) const;
    HVIdList review_list(int typeId, const PrayersByType& byType) const;
    HVIdList focus_list() const;
    // Non-owning arrays of records.
    HVPtrArray<HVDPerson> people_to_contact() const;
    HVPtrArray<HVDPrayerType> types_sorted() const;
    HVIdString prayer_shortcuts(int prayerId) const;
    HVIdString type_shortcuts(int typeId) const;
    HVIdString type_choice_list(const std::string& extra) const;

    // Due tests, false for an id that names no prayer type.
    bool type_has_prayers(int typeId, bool manualAlways, bool countKeeps, bool includeReviews) const;
    bool type_has_prayers(int typeId, bool manualAlways, bool countKeeps, bool includeReviews,
                          const PrayersByType& byType) const;
    bool type_has_reviews(int typeId) const;
    bool type_has_reviews(int typeId, const PrayersByType& byType) const;
    bool type_reminder_due(int typeId) const;
    bool type_reminder_due(int typeId, const PrayersByType& byType) const;
    bool has_prayed_prayer() const;
    bool has_review_history() const;
    int skip_reviews(int typeId);

    // The user's own decisions about a prayer; the caller commits the edit.
    void set_prayer_selection(int state, HVDPrayer* prayer);
    void set_contact_flag(bool flag, HVDPrayer* prayer);
    void update_contact(HVDPrayer* prayer, bool force);
    void mark_prayed(double ceiling, HVDPrayer* prayer);
    int apply_shortcut(HVDPrayer* prayer, HVDPrayerShortcut* shortcut);
    std::string shortcut_description(const HVDPrayerShortcut* shortcut) const;
    // The prayer asks for contact with its person: its own flag, or an event
    // today or tomorrow while event contact is on.
    bool contact_wanted(const HVDPrayer& prayer) const;
    // 23:59 of the day six hours ahead of now, extraDays days later.
    static HVDate focus_end_after(int extraDays);

    // The prayer described for e-mail, as plain text or as an HTML page.
    std::string share_text(const HVDPrayer* prayer, bool html) const;

private:
    // The prayers of the given type ids only, from one walk.
    PrayersByType prayers_by_type(const std::vector<int>& typeIds) const;
    // The type has reviews, or prayers to pray now whatever their state:
    // type_has_reviews or type_has_prayers(typeId, false, false, true), the
    // prayers' part (prayersDue) found by the caller.
    bool type_wants_reminder(int typeId, bool prayersDue) const;
    // The type's reminder time has come today.
    bool reminder_time_passed(int typeId) const;
    // The type ids of the prayers that need a review, ask for one by hand or are
    // to pray now whatever their state.
    std::unordered_set<int> types_with_due_prayers() const;
    static bool has_reminder_time(const HVDPrayerType& type);
    // The type's reminder time on the day of the date.
    static HVDate reminder_on(const HVDPrayerType& type, const HVDate& day);
    HVIdString shortcut_pairs(const HVDPrayerType* type) const;
    void change_urgency(HVDPrayer* prayer, double delta) const;
    std::string share_plain(const HVDPrayer& prayer) const;
    std::string share_html(const HVDPrayer& prayer) const;
};

#endif
