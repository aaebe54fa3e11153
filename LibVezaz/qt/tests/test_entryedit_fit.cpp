// Each editor opened on its own window opens inside the room of its screen,
// however large its pages were built: the offscreen screen of the tests is
// 800 x 600.
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibVezaz/qt/tests/editorcasestestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

#include <QScreen>
#include <gtest/gtest.h>

#include <string>

namespace {

using hvguitest::ModalAnswerer;

class EditorFit : public ::testing::TestWithParam<editorcases::EditorCase> {};

TEST_P(EditorFit, TheEditorOpensInsideItsScreen) {
    vzqt::VezazDB data;
    HVDPrayerType* type = data.add_prayer_type();
    ASSERT_NE(type, nullptr);
    QRect room;
    QRect frame;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        room = modal->screen()->availableGeometry();
        frame = modal->frameGeometry();
        modal->close();
    });
    answerer.run([&] { EXPECT_EQ(GetParam().open(data, type->id()), 0); });
    ASSERT_EQ(answerer.titles().size(), 1u);
    EXPECT_TRUE(room.contains(frame)) << frame.width() << "x" << frame.height() << " at " << frame.x() << ","
                                      << frame.y() << " on " << room.width() << "x" << room.height();
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorFit, ::testing::ValuesIn(editorcases::kEditors), editorcases::case_name);

}  // namespace
