// The food table goes with the application object. A suite of its own: once
// the table (a vezaz) has lived in the process, the plain test databases of the
// other application tests behave differently.
#include "LibGui/qt/tests/guiapptestsupport.h"

#include "LibVezaz/vezaz/cal/food/hvnuttab.h"

#include <gtest/gtest.h>

using hvguitest::TestAppQt;

namespace {

TEST(Exit, TheFoodTableGoesWithTheApplicationObject) {
    {
        TestAppQt app;
        HVNuttab::instance()->set_table_folder("/kept-by-the-table");
    }
    // A table made afresh looks beside the executable again.
    EXPECT_EQ(HVNuttab::instance()->table_path("f"), QCoreApplication::applicationDirPath().toStdString() + "/f");
    HVNuttab::release_instance();
}

}  // namespace
