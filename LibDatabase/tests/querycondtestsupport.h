#ifndef QUERYCONDTESTSUPPORT_H
#define QUERYCONDTESTSUPPORT_H

// Conditions and fields through their text form, as a stored query keeps them.

#include "LibCore/error/hverror.h"
#include "LibDatabase/tests/dbtexttestsupport.h"
#include "LibObject/object/hvobject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace querytest {

// The object read back from the text of the given one, of the same class; null
// (with a failed expectation) when the text does not read back as that class.
template <class T>
std::unique_ptr<T> read_back(const T& object) {
    HVObject* read = nullptr;
    EXPECT_EQ(HVObject::read_new_from_text(dbtest::written(object), &read, 0), HVErrC_ok);
    std::unique_ptr<HVObject> owner(read);
    T* typed = dynamic_cast<T*>(read);
    EXPECT_NE(typed, nullptr);
    if (typed == nullptr) return nullptr;
    owner.release();
    return std::unique_ptr<T>(typed);
}

}  // namespace querytest

#endif
