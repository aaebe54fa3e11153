#ifndef HVFOODSEARCH_H
#define HVFOODSEARCH_H

#include "LibCore/ptrarray/hvptrarray.h"

#include <QRegularExpression>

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

#endif
