/*
 * Creates and destroys a calendar manager given null for both arguments.
 */
#include "LibDate/qt/hvcalendarmgrqt.h"

#include <gtest/gtest.h>

TEST(CalviewSmoke, Builds) { HVCalendarMgrQt mgr(nullptr, nullptr); }
