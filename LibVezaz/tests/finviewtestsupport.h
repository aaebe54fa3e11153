#ifndef FINVIEWTESTSUPPORT_H
#define FINVIEWTESTSUPPORT_H

#include "LibVezaz/tests/finmgrtestsupport.h"
#include "LibVezaz/tests/scheduletestsupport.h"

#include <string>

namespace finviewtest {

using finmgrtest::test_now;
using finmgrtest::utc;

// A golden page or text of the finance views and reports.
inline std::string golden(const std::string& name) { return hvtest::fixture_text("finance/" + name); }

// A name with markup characters and an escape byte before markup of its own.
const char* const kMarkedName = "Bob's <Cheque> & Co\x1b<b>";

}  // namespace finviewtest

#endif
