#ifndef HVFOODSEARCH_H
#define HVFOODSEARCH_H

#include "LibCore/ptrarray/hvptrarray.h"

#include <QRegularExpression>

#include <map>
#include <string>
#include <vector>

class HVCalMgr;
class HVDInput;

// The search of the food and exercise lists: "*" + text + "*" ignoring case,
// in which only "*" (any run) and "?" (one character) are wildcards; every
// other typed character stands for itself.
QRegularExpression food_search_pattern(const std::string& text);

// HVCalMgr::find_inputs for each of the categories in their order, in one walk
// over the inputs instead of one per category.
std::vector<HVPtrArray<HVDInput>> find_inputs_by_category(const HVCalMgr& manager,
                                                          const std::vector<std::string>& categories, bool food,
                                                          const std::string& text, int ratingMask);

// Every category of the inputs of one kind (HVCalMgr::input_categories, in
// the same order) with the inputs of it that find_inputs finds, in one walk.
std::map<std::string, HVPtrArray<HVDInput>> find_inputs_of_kind(const HVCalMgr& manager, bool food,
                                                                const std::string& text, int ratingMask);

#endif
