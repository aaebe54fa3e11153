#ifndef DBTEXTTESTSUPPORT_H
#define DBTEXTTESTSUPPORT_H

// The text form and the dump of an object, for comparing with golden files.

#include "LibCore/error/hverror.h"
#include "LibObject/object/hvobject.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace dbtest {

inline std::string written(const HVObject& object) {
    std::string text;
    EXPECT_EQ(object.write_to_text(text, 0), HVErrC_ok);
    return text;
}

template <class T>
std::string dumped(const T& object) {
    std::ostringstream out;
    object.dump(out, 0);
    return out.str();
}

}  // namespace dbtest

#endif
