// The pop-up edit strip and the row menu of the tree list.
#include "LibGui/qt/widget/hvlistmenuqt.h"
#include "LibGui/qt/window/hvplatformmenuqt.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The window covers x from 100 to 900 on the screen; the placement tests calculate with these
// edges, since show_at takes screen coordinates.
struct PlatformMenu : ::testing::Test {
    QWidget window;
    PlatformMenu() {
        window.setGeometry(100, 50, 800, 400);
        window.show();
    }
};

// The offscreen platform offsets a window's very first placement by frame
// margins; a menu shown once before places exactly.
void prime(HVPlatformMenuQt& menu) {
    menu.show_at(QPoint(0, 0), false);
    menu.hide();
}

// Which buttons a menu shows, in column order (Cut, Copy, Select All, Paste).
std::string shown_buttons(const HVPlatformMenuQt& menu) {
    std::string shown;
    const QPushButton* buttons[] = {menu.cut_button(), menu.copy_button(), menu.select_all_button(),
                                    menu.paste_button()};
    // Asking for visibility relative to the menu also works while the menu itself is hidden. Each
    // text is closed by a semicolon, as in "Copy;Select All;".
    for (const QPushButton* button : buttons)
        if (button->isVisibleTo(const_cast<HVPlatformMenuQt*>(&menu))) shown += button->text().toStdString() + ";";
    return shown;
}

TEST_F(PlatformMenu, BuiltHiddenAsAChildOfTheOwner) {
    HVPlatformMenuQt menu(1, &window);
    EXPECT_EQ(menu.parentWidget(), &window);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(menu.objectName(), "HVPlatformMenuQt");
    EXPECT_EQ(menu.windowTitle(), "Form");
    // This is the width before any show, four buttons of at least 80 each; show_at then sets a
    // width that fits the buttons on offer.
    EXPECT_EQ(menu.size(), QSize(320, 34));
    EXPECT_EQ(menu.findChild<QFrame*>("frame")->styleSheet(), "background-color: black;\nborder-radius: 10px;\n");
    // The buttons are looked up by object name, so renaming one in the menu breaks this lookup
    // even if the accessors still work.
    const char* names[] = {"cutButton", "copyButton", "selectAllButton", "pasteButton"};
    const char* texts[] = {"Cut", "Copy", "Select All", "Paste"};
    for (int i = 0; i < 4; ++i) {
        auto* button = menu.findChild<QPushButton*>(names[i]);
        ASSERT_NE(button, nullptr) << names[i];
        EXPECT_EQ(button->text(), texts[i]);
        EXPECT_TRUE(button->isFlat());
        EXPECT_EQ(button->minimumWidth(), 80);
    }
    EXPECT_EQ(menu.cut_button()->styleSheet(),
              "QPushButton\n{\nbackground-color: transparent;\ncolor: white;\noutline-radius: 5;\n}");
    EXPECT_EQ(menu.paste_button()->styleSheet(), "QPushButton\n{\nbackground-color: transparent;\ncolor: white\n}");
}

// One button takes 100 and every further one adds 85: two give 185 and four give 100 + 3 * 85 =
// 355. Cut and Paste need an editable owner, Cut and Copy a selection, and Select All is offered
// in all four cases.
TEST_F(PlatformMenu, WidthsAndButtonsBySelection) {
    struct Case {
        int editable;
        bool selection;
        int width;
        const char* shown;
    } cases[] = {
        {0, false, 100, "Select All;"},
        {0, true, 185, "Copy;Select All;"},
        {1, false, 185, "Select All;Paste;"},
        {1, true, 355, "Cut;Copy;Select All;Paste;"},
    };
    for (const Case& c : cases) {
        HVPlatformMenuQt menu(c.editable, &window);
        // The exact position is compared below, so the first placement has to be used up here.
        prime(menu);
        EXPECT_EQ(menu.show_at(QPoint(200, 120), c.selection), 0);
        EXPECT_TRUE(menu.isVisible());
        EXPECT_TRUE(menu.windowFlags() & Qt::Popup);
        EXPECT_EQ(menu.pos(), QPoint(200, 120));
        EXPECT_EQ(menu.size(), QSize(c.width, 34)) << c.editable << c.selection;
        EXPECT_EQ(shown_buttons(menu), c.shown);
        menu.hide();
    }
}

// Select All alone would take 100, but the owner is only 90 wide. The menu is declared after its
// owner so that it is destroyed first and the owner does not delete it a second time.
TEST_F(PlatformMenu, NarrowWindowCapsTheWidth) {
    QWidget narrow;
    narrow.setGeometry(0, 0, 90, 200);
    narrow.show();
    HVPlatformMenuQt menu(0, &narrow);
    menu.show_at(QPoint(0, 10), false);
    EXPECT_EQ(menu.width(), 90);
}

TEST_F(PlatformMenu, KeptInsideTheWindow) {
    HVPlatformMenuQt menu(0, &window);
    // This show also serves as the first placement, so the later positions are exact. Copy and
    // Select All together give the width of 185.
    menu.show_at(QPoint(300, 100), true);
    ASSERT_EQ(menu.width(), 185);
    // Near the right edge the menu's right edge meets the window's.
    menu.show_at(QPoint(850, 100), true);
    // The menu is moved and not narrowed: its left edge goes from the requested 850 to 900 - 185 =
    // 715.
    EXPECT_EQ(menu.pos().x() + menu.width(), 900);
    EXPECT_EQ(menu.y(), 100);
    // Left of the window it starts at the window's left edge.
    menu.show_at(QPoint(20, 70), true);
    EXPECT_EQ(menu.pos(), QPoint(100, 70));
    EXPECT_EQ(menu.width(), 185);
}

// After the click all text counts as selected, so the open menu changes its buttons: Select All
// drops out and Copy appears, joined by Cut when the owner is editable.
TEST_F(PlatformMenu, SelectAllKeepsTheMenuOpenWithCopy) {
    for (int editable : {0, 1}) {
        HVPlatformMenuQt menu(editable, &window);
        QSignalSpy selectAll(&menu, &HVPlatformMenuQt::select_all_selected);
        menu.show_at(QPoint(200, 100), false);
        QTest::mouseClick(menu.select_all_button(), Qt::LeftButton);
        EXPECT_EQ(selectAll.count(), 1);
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(shown_buttons(menu), editable ? "Cut;Copy;Paste;" : "Copy;");
    }
}

TEST_F(PlatformMenu, EditButtonsSignalAndHide) {
    HVPlatformMenuQt menu(1, &window);
    QSignalSpy cut(&menu, &HVPlatformMenuQt::cut_selected);
    QSignalSpy copy(&menu, &HVPlatformMenuQt::copy_selected);
    QSignalSpy paste(&menu, &HVPlatformMenuQt::paste_selected);
    // Select All is left out because its click does not close the menu.
    QPushButton* buttons[] = {menu.cut_button(), menu.copy_button(), menu.paste_button()};
    for (QPushButton* button : buttons) {
        // The click before has hidden the menu, so it is shown anew for each button.
        menu.show_at(QPoint(200, 100), true);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(menu.isVisible()) << button->text().toStdString();
    }
    // One signal of each kind after three clicks shows that a button sends its own signal and none
    // of the others.
    EXPECT_EQ(cut.count(), 1);
    EXPECT_EQ(copy.count(), 1);
    EXPECT_EQ(paste.count(), 1);
}

TEST_F(PlatformMenu, DumpHeading) {
    HVPlatformMenuQt menu(0, &window);
    std::ostringstream out;
    menu.dump(out, 0);
    // A search backwards from position 0 can match only at the start, so this tests the heading
    // and leaves the rest of the dump open.
    EXPECT_EQ(out.str().rfind("HVPlatformMenuQt\n", 0), 0u);
}

TEST(ListMenu, BuiltAsItsForm) {
    HVListMenuQt menu;
    EXPECT_EQ(menu.parentWidget(), nullptr);
    EXPECT_EQ(menu.objectName(), "HVListMenuQt");
    EXPECT_EQ(menu.size(), QSize(214, 36));
    EXPECT_EQ(menu.toolTipDuration(), -2);
    EXPECT_EQ(menu.delete_frame()->toolTipDuration(), -10);
    EXPECT_FALSE(menu.has_items());
    // The maximum widths matter beyond the form: the strip's first show takes 68 and 58 off its
    // width for the frames it drops.
    struct Frame {
        const QFrame* frame;
        const QPushButton* button;
        int maxWidth;
        const char* text;
        const char* style;
    } frames[] = {
        {menu.ellipsis_frame(), menu.ellipsis_button(), 58, "...", "QFrame\n{\nbackground-color: blue;\n}"},
        {menu.edit_frame(), menu.edit_button(), 68, "Edit", "QFrame\n{\nbackground-color: blue;\n}"},
        {menu.delete_frame(), menu.delete_button(), 84, "Delete", "QFrame\n{\nbackground-color: red;\n}"},
    };
    for (const Frame& f : frames) {
        EXPECT_EQ(f.frame->maximumWidth(), f.maxWidth);
        EXPECT_EQ(f.frame->styleSheet(), f.style);
        EXPECT_EQ(f.button->text(), f.text);
        // The button is a child of its frame, so hiding the frame hides the button with it.
        EXPECT_EQ(f.button->parentWidget(), f.frame);
    }
}

// The first show settles for good which frames a strip has. To offer other actions later, a new
// HVListMenuQt is needed.
TEST(ListMenu, StripFirstShowDropsUnofferedFrames) {
    HVListMenuQt menu;
    menu.set_items(true, false, false);
    EXPECT_TRUE(menu.has_items());
    EXPECT_EQ(menu.show_at(500, 40, 70), 0);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(menu.delete_frame()->isVisibleTo(&menu));
    EXPECT_FALSE(menu.edit_frame()->isVisibleTo(&menu));
    EXPECT_FALSE(menu.ellipsis_frame()->isVisibleTo(&menu));
    // 214 - 5 - 68 - 58, raised to what the kept frame needs at least.
    const int w = std::max(83, menu.minimumWidth());
    // The first argument is the right edge. The first show places the strip by the calculated 83,
    // so a minimum width of 84 would reach one pixel past 500.
    EXPECT_EQ(menu.geometry().topLeft(), QPoint(500 - 83, 40));
    EXPECT_EQ(menu.width(), w);
    EXPECT_LE(menu.width(), 84);
    // Later shows keep the frames and the width of the first.
    menu.set_items(true, true, true);
    menu.show_at(600, 10, 50);
    EXPECT_FALSE(menu.edit_frame()->isVisibleTo(&menu));
    EXPECT_FALSE(menu.ellipsis_frame()->isVisibleTo(&menu));
    // From the second show on the real width is used, so the right edge falls exactly on 600.
    EXPECT_EQ(menu.geometry().topLeft(), QPoint(600 - w, 10));
    EXPECT_EQ(menu.width(), w);
}

TEST(ListMenu, StripWithNothingOfferedStaysHidden) {
    HVListMenuQt menu;
    // Offering nothing is no error: the result is 0 as after a real show, so a caller must ask
    // has_items or the visibility to tell the two apart.
    EXPECT_EQ(menu.show_at(500, 40, 70), 0);
    EXPECT_FALSE(menu.isVisible());
}

TEST(ListMenu, StripButtonsSignalAndHide) {
    HVListMenuQt menu;
    menu.set_items(true, true, true);
    QSignalSpy removed(&menu, &HVListMenuQt::delete_selected);
    QSignalSpy edited(&menu, &HVListMenuQt::edit_selected);
    QSignalSpy ellipsis(&menu, &HVListMenuQt::ellipsis_selected);
    QPushButton* buttons[] = {menu.delete_button(), menu.edit_button(), menu.ellipsis_button()};
    for (QPushButton* button : buttons) {
        // Every click hides the strip, so each round has to show it again.
        menu.show_at(400, 10, 40);
        button->click();
        EXPECT_FALSE(menu.isVisible());
    }
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(ellipsis.count(), 1);
}

// The context menu as the owner sees it in menu_item; the chosen text is
// triggered once the menu runs (empty: the menu is closed unchosen).
struct ContextRun {
    std::vector<std::string> texts;
    // Counts the menu_item signals; 0 means that no menu was offered at all, which empty texts
    // alone would not tell.
    int menus = 0;
};

// The handler runs before the menu is open, so it notes the entries at once and leaves the choice
// to a timer. That timer fires in the event loop that runs inside show_context_menu.
ContextRun run_context_menu(HVListMenuQt& list, QWidget& view, const std::string& choose) {
    ContextRun run;
    QObject::connect(&list, &HVListMenuQt::menu_item, &list, [&run, choose](QMenu& menu) {
        ++run.menus;
        for (QAction* action : menu.actions()) run.texts.push_back(action->text().toStdString());
        QMenu* shown = &menu;
        // With the menu as context object, the timer is dropped if the menu is destroyed first.
        QTimer::singleShot(0, shown, [shown, choose]() {
            for (QAction* action : shown->actions())
                if (action->text().toStdString() == choose) action->trigger();
            // An unchosen menu would otherwise stay open, and show_context_menu would not return.
            shown->close();
        });
    });
    EXPECT_EQ(list.show_context_menu(&view, QPoint(5, 5)), 0);
    // The handler refers to the local run, so it must not outlive this call; a second run on the
    // same list would also call it again. This cuts every connection to menu_item on the list,
    // including one a caller made.
    QObject::disconnect(&list, &HVListMenuQt::menu_item, nullptr, nullptr);
    return run;
}

TEST(ListMenu, ContextMenuEntries) {
    QWidget view;
    view.resize(300, 200);
    view.show();
    // With only the ellipsis offered, the owner still receives a menu, but an empty one; the
    // ellipsis never becomes an entry of its own.
    struct Case {
        bool offerDelete, offerEdit, offerEllipsis;
        int menus;
        std::vector<std::string> texts;
    } cases[] = {
        {false, false, false, 0, {}},
        {false, false, true, 1, {}},
        {true, true, true, 1, {"Delete", "Edit"}},
        {false, true, false, 1, {"Edit"}},
    };
    for (const Case& c : cases) {
        HVListMenuQt list;
        list.set_items(c.offerDelete, c.offerEdit, c.offerEllipsis);
        const ContextRun run = run_context_menu(list, view, "");
        EXPECT_EQ(run.menus, c.menus);
        EXPECT_EQ(run.texts, c.texts);
    }
}

TEST(ListMenu, ContextMenuChoiceSignals) {
    QWidget view;
    view.resize(300, 200);
    view.show();
    HVListMenuQt list;
    list.set_items(true, true, false);
    QSignalSpy removed(&list, &HVListMenuQt::delete_selected);
    QSignalSpy edited(&list, &HVListMenuQt::edit_selected);
    run_context_menu(list, view, "Delete");
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(edited.count(), 0);
    run_context_menu(list, view, "Edit");
    EXPECT_EQ(edited.count(), 1);
    // The menu must be gone when the call returns, or it would go on catching the input.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
