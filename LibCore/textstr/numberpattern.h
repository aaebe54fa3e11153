#ifndef NUMBERPATTERN_H
#define NUMBERPATTERN_H

#include <string>

// One number written through a printf-like pattern that may come from outside
// (a setting, a stored field format). A pattern is literal text ("%%" for a per
// cent sign) around exactly one conversion: flags from "-+ #0", a width and a
// precision of at most three digits each, then d or i for an integer (also ld
// or li for a long) or f, e or g for a real. Any other pattern, the empty one
// included, gives the plain form ("%d", "%f"). The pattern never reaches a
// printf formatter: the number is written from its checked pieces.

std::string int_by_pattern(int value, const std::string& pattern);
std::string long_by_pattern(long value, const std::string& pattern);
std::string real_by_pattern(double value, const std::string& pattern);

#endif
