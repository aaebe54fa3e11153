#ifndef HVFOODSEARCH_H
#define HVFOODSEARCH_H

#include <QRegularExpression>

#include <string>

// The search of the food and exercise lists: "*" + text + "*" ignoring case,
// in which only "*" (any run) and "?" (one character) are wildcards; every
// other typed character stands for itself.
QRegularExpression food_search_pattern(const std::string& text);

#endif
