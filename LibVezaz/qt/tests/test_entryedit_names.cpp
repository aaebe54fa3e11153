// Every reachable control of the entry editors has a name a screen reader reads.
#include "LibGui/qt/tests/accessibletestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibVezaz/qt/tests/editorcasestestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

#include <QApplication>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using hvguitest::ModalAnswerer;

class EditorNames : public ::testing::TestWithParam<editorcases::EditorCase> {};

// Every page of the editor, each shown in turn: its tabs and the controls the
// keyboard reaches there have names a screen reader reads; and every control
// of the editor, the hidden and the unfocusable too, has a name of its own.
TEST_P(EditorNames, EveryReachableControlHasAName) {
    vzqt::VezazDB data;
    HVDPrayerType* type = data.add_prayer_type();
    ASSERT_NE(type, nullptr);
    std::vector<std::string> unnamed;
    ModalAnswerer answerer;
    answerer.then([&unnamed](QWidget* modal) {
        QApplication::setActiveWindow(modal);
        QCoreApplication::processEvents();
        auto* pages = modal->findChild<QTabWidget*>();
        const int count = pages != nullptr && pages->isVisibleTo(modal) ? pages->count() : 1;
        for (int i = 0; i < count; ++i) {
            if (pages != nullptr && pages->isVisibleTo(modal)) pages->setCurrentIndex(i);
            for (const std::string& name : hvguitest::unnamed_controls(modal))
                unnamed.push_back("page " + std::to_string(i) + ": " + name);
        }
        for (const std::string& fault : hvguitest::control_faults(modal)) unnamed.push_back(fault);
        modal->close();
    });
    answerer.run([&] { EXPECT_EQ(GetParam().open(data, type->id()), 0); });
    EXPECT_EQ(answerer.titles().size(), 1u);
    EXPECT_EQ(unnamed, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorNames, ::testing::ValuesIn(editorcases::kEditors), editorcases::case_name);

}  // namespace
