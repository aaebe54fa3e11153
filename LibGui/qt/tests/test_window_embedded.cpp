// A main window with a widget manager: its refresh levels reach the widgets
// embedded in it, and dialogs find their manager and parent through it.
#include "LibGui/qt/tests/windowtestsupport.h"

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"

#include <gtest/gtest.h>

using hvguitest::CountingWindow;

namespace {

// Counts the data refreshes that reach a dialog embedded in the manager, to compare with the
// window's own counter.
class CountingDialog : public HVDialogQt {
public:
    int update_data() override {
        ++data;
        return HVErrC_ok;
    }
    int data = 0;
};

class EmbeddingWindow : public ::testing::Test {
protected:
    // The manager is a child of the window and becomes its central widget, so the window deletes
    // it and the fixture must not. The window is shown here because the tests need the manager
    // attached, which happens at the first show.
    EmbeddingWindow() : manager(new HVWidgetMgrQt(&window)) {
        window.setCentralWidget(manager);
        window.resize(1200, 800);
        window.show();
    }
    // Members are built in this order and destroyed in reverse, so the screen is there before the
    // window is built and outlasts it.
    hvguitest::FixedScreen screen;
    CountingWindow window;
    HVWidgetMgrQt* manager;
};

// A forced pass reaches the window and the dialog once each. The unforced pass after it finds no
// changed data, so the dialog's count stays at 1.
TEST_F(EmbeddingWindow, TheDataPassReachesTheEmbeddedDialogs) {
    ASSERT_EQ(window.widget_mgr(), manager);
    auto* dialog = new CountingDialog;
    ASSERT_EQ(manager->add_widget(dialog, false, false, nullptr), HVErrC_ok);
    EXPECT_EQ(window.update_data_all(true), HVErrC_ok);
    EXPECT_EQ(window.data, 1);
    EXPECT_EQ(dialog->data, 1);
    EXPECT_EQ(window.update_data_all(false), HVErrC_ok);
    EXPECT_EQ(dialog->data, 1);
}

// The parent for a new dialog is the topmost open one, not the widget that asks: child sits
// directly in the manager, yet it gets the dialog as soon as that is added. With nothing open the
// answer is null.
TEST_F(EmbeddingWindow, DialogsFindTheManagerAndTheirParent) {
    auto* child = new QWidget(manager);
    EXPECT_EQ(HVWindowQt::find_widget_mgr(child), manager);
    EXPECT_FALSE(HVWindowQt::has_open_widgets(&window));
    EXPECT_EQ(HVWindowQt::dialog_parent(&window), nullptr);
    auto* dialog = new CountingDialog;
    manager->add_widget(dialog, false, false, nullptr);
    EXPECT_EQ(HVWindowQt::find_widget_mgr(dialog), manager);
    EXPECT_EQ(HVWindowQt::dialog_parent(child), dialog);
    EXPECT_TRUE(HVWindowQt::has_open_widgets(&window));
}

// Here has_open_widgets() must answer false and not fail when there is no manager to ask, and
// dialog_parent() falls back to the window that holds the child.
TEST(WidgetMgr, WithoutAManagerThereIsNoneAndDialogsTakeTheWindow) {
    CountingWindow window;
    auto* child = new QWidget(&window);
    QWidget loose;
    EXPECT_EQ(HVWindowQt::find_widget_mgr(child), nullptr);
    EXPECT_EQ(HVWindowQt::find_widget_mgr(&loose), nullptr);
    EXPECT_EQ(HVWindowQt::dialog_parent(child), &window);
    EXPECT_FALSE(HVWindowQt::has_open_widgets(child));
}

}  // namespace
