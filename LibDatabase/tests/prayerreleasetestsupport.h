#ifndef PRAYERRELEASETESTSUPPORT_H
#define PRAYERRELEASETESTSUPPORT_H

#include "LibDatabase/tests/linkedtestsupport.h"

#include <gtest/gtest.h>

namespace linkedtest {

// The prayer program's release, set up once for the whole run of a suite
// whose files include this.
inline ::testing::Environment* const g_prayerRelease = ::testing::AddGlobalTestEnvironment(new PrayerRelease);

}  // namespace linkedtest

#endif
