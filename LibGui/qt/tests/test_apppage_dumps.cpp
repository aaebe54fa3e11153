// The dumps of the framework's own dialogs: their heading, then their base
// where they have one.
#include "LibGui/qt/dialog/hvaboutboxqt.h"
#include "LibGui/qt/window/hvapppageqt.h"
#include "LibGui/qt/dialog/hvfeedbackqt.h"
#include "LibGui/qt/widget/hvmenulistqt.h"
#include "LibGui/qt/help/hvreleasenoteqt.h"
#include "LibGui/qt/tests/apppagetestsupport.h"

#include <QMenu>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

using namespace hvguitest;

namespace {

// Runs a table of dialogs through dump and checks that the text starts with the class name on its
// own line and mentions a base only where the table says so. Each row carries a factory, so a
// dialog is built inside the loop and freed before the next one is made.
struct DumpCase {
    const char* heading;
    bool withBase;
    // Returns a new dialog that the caller owns. The menu is passed to each factory, though only
    // the menu list uses it, so that the rows share one signature.
    std::function<HVDialogQt*(QMenu*)> make;
};

class Dumps : public AboutTest {};

TEST_F(Dumps, EachDialogWritesItsHeadingAndItsBaseWhereItHasOne) {
    QMenu menu("Menu");
    const DumpCase cases[] = {
        {"HVAppPageQt", false,
         [](QMenu*) { return new HVAppPageQt("", {}, nullptr, nullptr, "", nullptr); }},
        {"HVMenuListQt", true, [](QMenu* m) { return new HVMenuListQt(m, nullptr); }},
        {"HVAboutBoxQt", true, [](QMenu*) { return new HVAboutBoxQt(nullptr); }},
        {"HVFeedbackQt", true, [](QMenu*) { return new HVFeedbackQt(nullptr); }},
        {"HVReleaseNoteQt", true, [](QMenu*) { return new HVReleaseNoteQt(nullptr); }},
    };
    for (const DumpCase& c : cases) {
        std::unique_ptr<HVDialogQt> dialog(c.make(&menu));
        std::ostringstream out;
        dialog->dump(out, 0);
        // With a start position of 0, rfind can match only at the very beginning, so a result of 0
        // means the dump opens with the heading and a line break.
        EXPECT_EQ(out.str().rfind(std::string(c.heading) + "\n", 0), 0u) << out.str();
        // Comparing with withBase checks both ways: a base that is missing fails, and so does one
        // that turns up where none is expected.
        EXPECT_EQ(out.str().find("Base Class") != std::string::npos, c.withBase) << c.heading;
        EXPECT_EQ(out.str().find("HVDialogQt") != std::string::npos, c.withBase) << c.heading;
    }
}

}  // namespace
