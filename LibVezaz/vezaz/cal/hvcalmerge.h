#ifndef HVCALMERGE_H
#define HVCALMERGE_H

#include <iosfwd>

class HVCalData;
class HVCalMgr;
class HVDInput;
class HVVezaz;

// The calorie manager's merging and deleting: settings taken from a linked
// copy, foods and exercises folded into one another or deleted, meals deleted,
// and a food of the food-table database copied into one of this vezaz. No
// record loses what it used: a deleted input lives on in one-off copies, a
// deleted meal's records move to another meal of its kind.
class HVCalMerge {
public:
    explicit HVCalMerge(HVCalMgr& manager);

    // The other copy's profile and settings; this copy's catalogue and formula stay.
    int merge_settings(HVVezaz* other);
    // The records and links using removed use kept from then on; removed is deleted.
    int merge_inputs(HVDInput* kept, HVDInput* removed);
    // The records using the input keep a one-off copy of it.
    int delete_input(int inputId);
    // The meal's records move to the first other ordinary meal of its kind.
    int delete_meal(int mealId);
    // The external food's amounts for the targets this vezaz has, and its external id.
    int take_external_input(HVDInput* input, HVDInput* external, HVCalMgr* externalMgr);

    std::ostream& dump(std::ostream& out, int indent) const;

private:
    HVCalMgr& m_manager;
    HVCalData& m_data;
};

#endif
