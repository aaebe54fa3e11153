#ifndef HVDINPUT_H
#define HVDINPUT_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibVezaz/vezaz/cal/records/hvdinputlink.h"
#include "LibVezaz/vezaz/cal/records/hvdinputtarget.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class HVCalMgr;
class HVDCalTarget;
class HVDate;
class HVIdString;

// A stored food or exercise: what one serve is, how much of each target's value
// one serve holds, and the inputs a recipe or session is made of. The totals,
// ratings and recency are worked out on every update pass. Filed under "i".
class HVDInput : public HVDBObject {
public:
    explicit HVDInput(bool food);
    HVDInput(const HVDInput& other);
    HVDInput& operator=(const HVDInput& other);
    ~HVDInput() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;
    int replace_id(int oldId, int newId) override;
    bool operator==(const HVDInput& other) const;

    static int create(HVObject** out, const HVObject* source);
    // An import makes foods by the thousand: they come from a pool, whose
    // slabs a later import reuses, not one heap block each.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    static HVIdString& edit_values_names(HVIdString& out);
    // Sorting by name: the second's name orders before the first's.
    static int compare_names(const HVDInput* first, const HVDInput* second);

    void reset(bool base);
    // Same external id, kind, serve, amounts and links.
    bool same_values(const HVDInput& other) const;

    const std::string& name() const { return m_name; }
    const std::string& ext_id() const { return m_extId; }
    const std::string& category() const { return m_category; }
    bool is_food() const { return m_food; }
    const std::string& serving_name() const { return m_servingName; }
    double serving_size() const { return m_servingSize; }
    const std::string& serving_units() const { return m_servingUnits; }
    double specific_weight() const { return m_specificWeight; }
    double mets() const { return m_mets; }
    bool include_bmr() const { return m_includeBMR; }
    int edit_values() const { return m_editValues; }
    bool is_favourite() const { return m_favourite; }
    double recent() const { return m_recent; }
    bool recent_repeat() const { return m_recentRepeat; }

    // Each marks the input only on a change.
    void set_name(const std::string& name);
    void set_ext_id(const std::string& extId);
    void set_serving_name(const std::string& name);
    void set_specific_weight(double weight);
    void set_mets(double mets);
    void set_include_bmr(bool flag);
    // Also clear the one-shot skip, changed or not.
    void set_edit_values(int mode);
    void set_favourite(bool flag);
    // Copy a text without marking.
    void assign_name(const std::string& name) { m_name = name; }
    void assign_category(const std::string& category) { m_category = category; }
    void assign_serving_name(const std::string& name) { m_servingName = name; }
    void assign_serving_units(const std::string& units) { m_servingUnits = units; }
    // With scale, the amounts and link amounts follow the new size.
    void set_serving_size(double size, bool scale);
    // The same without scaling and without marking, for an input being filled.
    void assign_serving_size(double size);

    int target_entry_count() const { return m_target.size(); }
    HVDInputTarget* target_entry_at(int index) const;
    HVDInputTarget* find_target_entry(int targetId) const;
    // -1 when there is no entry.
    double target_amount(int targetId) const;
    double target_total(int targetId) const;
    // The highest rating of all entries for a negative id.
    int target_rating(int targetId) const;
    std::string scaled_amount_text(int targetId, int unit, double factor, double offset) const;
    std::string total_text(int targetId, int unit) const;
    void rate_target(int targetId, double need, double needMargin, double allowance, double portion,
                     double periodTotal);
    // Derive: a changed Time amount of a METs exercise sets its exercise energy.
    void set_target_amount(int targetId, double amount, HVCalMgr* manager, bool derive);
    // Each (target id, amount) in turn as set_target_amount sets it without
    // deriving, for an input being filled: one mark when anything changed.
    void set_target_amounts(const std::vector<std::pair<int, double>>& amounts);
    // The same without marking, for an input outside the vezaz that its adding
    // stamps; true when anything changed.
    bool assign_target_amounts(const std::vector<std::pair<int, double>>& amounts);
    int set_target_ids(const std::vector<int>& ids);
    void replace_target_id(int oldId, int newId);
    void zero_applicable_amounts(HVCalMgr* manager);
    // Marks the input and answers true when an amount was set or an entry removed.
    bool zero_unknown_amounts(HVCalMgr* manager);
    bool has_missing_values(HVCalMgr* manager) const;
    int remap_targets(HVCalMgr* from, HVCalMgr* to);

    int link_count() const { return m_link.size(); }
    HVDInputLink* link_at(int index) const;
    void add_link(const HVDInput& ingredient);
    int remove_link(int index);

    bool uses_mets(HVCalMgr* manager) const;
    bool derives_energy(HVCalMgr* manager) const;
    bool is_derived_energy_target(int targetId, HVCalMgr* manager) const;

    // Recomputes the ingredients first unless this pass has done them already.
    int compute_totals(HVCalMgr* manager, int depth, bool ingredientsDone = false);
    void add_recent(const HVDate& recordDate, const HVDate& now, double quantity);

protected:
    // An input keeps no variable values of its own: its variables' hooks are
    // the record's, and a new food's fit need not call them.
    bool has_variable_hooks() const override;

private:
    // Whether the entry's target exists, counts this input and is not Energy.
    bool counts_as_valued(const HVDInputTarget& entry, HVCalMgr* manager) const;
    bool applies(const HVDCalTarget& target) const;
    // One entry per id, in the ids' order: nothing to add or remove.
    bool holds_entries_of(const std::vector<int>& ids) const;
    int serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix, int version);
    void derive_exercise_energy(int targetId, double amount, HVCalMgr* manager);
    // Every entry of the target takes the amount, or one is added when there
    // is none and the amount is known. Answers the entries changed; marks nothing.
    int put_target_amount(int targetId, double amount, bool& added);
    // Takes the size (a zero size keeps the one held, at least 1) and gives the
    // factor from the old size; false when the size stays.
    bool put_serving_size(double size, double& factor);

    std::string m_name;
    std::string m_extId;
    std::string m_category;
    bool m_food;
    std::string m_servingName;
    double m_servingSize;
    std::string m_servingUnits;
    double m_specificWeight;
    double m_mets;
    bool m_includeBMR;
    HVPtrArray<HVDInputTarget> m_target;
    HVPtrArray<HVDInputLink> m_link;
    int m_editValues;
    bool m_favourite;
    double m_recent;
    bool m_recentRepeat;
};

#endif
