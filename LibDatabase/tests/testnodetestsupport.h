#ifndef TESTNODETESTSUPPORT_H
#define TESTNODETESTSUPPORT_H

#include "LibDatabase/tests/databasetestsupport.h"

namespace hvtest {

// The test record's class, registered by its first construction as the
// program starts, for the tests that read "HVTestNode" records from a file.
inline const TestNode s_testNodeRegistered;

}  // namespace hvtest

#endif
