// Where the bar puts its buttons, their names and their stretches.
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/tests/buttonboxtestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using hvguitest::row_of;

// Fills button bars in different orders and checks the resulting row, the look and shortcuts of
// the buttons, and the slots they reach. row_of reads a bar from left to right as a Row of object
// names, with "|" for a stretch, and the expected rows are written the same way. ClickRecorder is
// the receiver, connected by slot strings in some tests and by member pointers in others, and logs
// calls in order of arrival. Its meta-object code comes from the .moc include further down, which
// has to follow the class.
typedef std::vector<std::string> Row;

// Counts the clicks that reach its slots, by name.
class ClickRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> clicks;
public slots:
    // These are declared as slots so that strings such as "1ok( )" can find them by name; the
    // connected variants take their addresses instead.
    void ok() { clicks.push_back("ok"); }
    void cancel() { clicks.push_back("cancel"); }
    void close() { clicks.push_back("close"); }
    void add() { clicks.push_back("add"); }
    void go() { clicks.push_back("go"); }
    // Logs the text as well, so a test can tell which value arrived.
    void typed(const QString& text) { clicks.push_back("typed " + text.toStdString()); }
    void entered() { clicks.push_back("entered"); }
};

namespace {
struct ButtonBoxLayout : ::testing::Test {
    // The names of the buttons start with the bar's object name, so the expected rows rely on it
    // being set before a button is added.
    ButtonBoxLayout() { bar.setObjectName("bar"); }
    HVButtonBoxQt bar;
    ClickRecorder recorder;
};
}  // namespace

TEST_F(ButtonBoxLayout, CloseGoesRightOfAStretchAndAddToTheLeftEdge) {
    bar.add_close_button("", "", false, nullptr);
    // The number in a name is how many layout items, stretches included, the bar held before the
    // button was added. Close finds 0 and becomes bar0; with its stretch that makes 2 items, so
    // the next button is bar2.
    EXPECT_EQ((Row{"|", "bar0"}), row_of(bar));
    bar.add_add_button("", "Add one", false, nullptr);
    EXPECT_EQ((Row{"bar2", "|", "bar0"}), row_of(bar));
}

TEST_F(ButtonBoxLayout, TheLastButtonPlacedAtTheStartIsLeftmost) {
    bar.add_add_button("", "Add", false, nullptr);
    bar.add_edit_button("", "Edit", false, nullptr);
    bar.add_delete_button("", "Delete", false, nullptr);
    // Each new button goes to the far left and pushes the earlier ones along. The first is bar0
    // and brings a stretch, the second finds 2 items and the third finds 3.
    EXPECT_EQ((Row{"bar3", "bar2", "bar0", "|"}), row_of(bar));
}

TEST_F(ButtonBoxLayout, SeparateAddsAStretchUnlessOneIsAlreadyThere) {
    bar.add_add_button("", "Add", false, nullptr);
    // Edit goes to the left edge and, as it asks to be separated, a stretch goes between it and
    // bar0. The bar then holds 4 items.
    bar.add_edit_button("", "Edit", true, nullptr);
    EXPECT_EQ((Row{"bar2", "|", "bar0", "|"}), row_of(bar));
    bar.add_close_button("", "", true, nullptr);
    EXPECT_EQ((Row{"bar2", "|", "bar0", "|", "bar4"}), row_of(bar)) << "the last item is a stretch already";
    // The last item is now the button bar4, so this time a stretch is added. The name is bar5 and
    // not bar6, because the count is taken before that stretch goes in.
    bar.add_close_button("", "", true, nullptr);
    EXPECT_EQ((Row{"bar2", "|", "bar0", "|", "bar4", "|", "bar5"}), row_of(bar));
}

TEST_F(ButtonBoxLayout, AddStretchPutsOneAtThatEnd) {
    bar.add_close_button("", "", false, nullptr);
    bar.add_stretch(false);
    bar.add_stretch(true);
    // add_stretch does not look at its neighbour: false puts one at the left end beside the
    // stretch already there, true puts one at the right end.
    EXPECT_EQ((Row{"|", "|", "bar0", "|"}), row_of(bar));
}

TEST_F(ButtonBoxLayout, StandardButtonsCarryTheirTextsIconsAndTips) {
    QPushButton* help = bar.add_help_button(nullptr, "prayer_list", "The list.");
    // A tool tip is the text followed by the shortcut in brackets on a line of its own.
    EXPECT_EQ("Show help for this page.\n(F1)", help->toolTip());
    EXPECT_TRUE(help->text().isEmpty());
    EXPECT_FALSE(help->icon().isNull());
    EXPECT_EQ(QSize(32, 32), help->size());
    EXPECT_EQ(QSize(24, 24), help->iconSize());
    EXPECT_TRUE(help->isFlat());
    EXPECT_EQ("\nQPushButton {\npadding: 0px\n}", help->styleSheet());
    // Adding a help button also stores the page name in the bar itself.
    EXPECT_EQ("prayer_list", bar.manual());

    QPushButton* add = bar.add_add_button("", "", false, nullptr);
    // With an empty text only the shortcut remains, without a leading line break.
    EXPECT_EQ("(Ctrl+I)", add->toolTip());
    EXPECT_EQ("Edit it\n(Ctrl+E)", bar.add_edit_button("", "Edit it", false, nullptr)->toolTip());
    EXPECT_EQ("Delete it\n(Del)", bar.add_delete_button("", "Delete it", false, nullptr)->toolTip());

    QPushButton* close = bar.add_close_button("", "", false, nullptr);
    EXPECT_EQ("Close", close->text());
    // Close differs from Add here: an empty text is replaced by a default one, while a given text
    // takes the default's place, as the last check shows.
    EXPECT_EQ("Close this screen\n(Esc)", close->toolTip());
    EXPECT_EQ(QKeySequence(Qt::Key_Escape), close->shortcut());
    EXPECT_EQ(28, close->height());
    EXPECT_EQ(80, close->minimumWidth());
    EXPECT_EQ("color: darkgreen", close->styleSheet());
    EXPECT_EQ(Qt::StrongFocus, close->focusPolicy());
    EXPECT_EQ("Done here\n(Esc)", bar.add_close_button("", "Done here", false, nullptr)->toolTip());
}

TEST_F(ButtonBoxLayout, OkCancelWithoutShortcuts) {
    const HVButtonBoxQt::ButtonPair buttons = bar.add_ok_cancel("1ok( )", "1cancel( )", &recorder);
    // Ok finds an empty bar and becomes bar0. Its stretch and Ok itself make 2 items, so Cancel is
    // bar2.
    EXPECT_EQ((Row{"|", "bar0", "bar2"}), row_of(bar));
    EXPECT_EQ("Ok", buttons.first->text());
    EXPECT_EQ("Cancel", buttons.second->text());
    // Without a shortcut the tip has no bracketed line.
    EXPECT_EQ("Save your changes and close this screen.", buttons.first->toolTip());
    EXPECT_EQ("Throw away the changes and close this screen.", buttons.second->toolTip());
    EXPECT_TRUE(buttons.first->shortcut().isEmpty());
    EXPECT_TRUE(buttons.second->shortcut().isEmpty());
    EXPECT_TRUE(buttons.first->isDefault());
    // Cancel is pressed first, so the recorded order shows that each button reaches its own slot.
    QTest::mouseClick(buttons.second, Qt::LeftButton);
    QTest::mouseClick(buttons.first, Qt::LeftButton);
    EXPECT_EQ((Row{"cancel", "ok"}), recorder.clicks);
}

// The variant that takes member pointers also sets shortcuts, and these show up in the tool tips.
TEST_F(ButtonBoxLayout, OkCancelConnectedWithShortcuts) {
    const HVButtonBoxQt::ButtonPair buttons =
        bar.add_ok_cancel_connected(&recorder, &ClickRecorder::ok, &recorder, &ClickRecorder::cancel);
    EXPECT_EQ(QKeySequence("Ctrl+Return"), buttons.first->shortcut());
    EXPECT_EQ(QKeySequence("Esc"), buttons.second->shortcut());
    EXPECT_EQ("Save your changes and close this screen.\n(Ctrl+Return)", buttons.first->toolTip());
    EXPECT_EQ("Throw away the changes and close this screen.\n(Esc)", buttons.second->toolTip());
    EXPECT_TRUE(buttons.first->isDefault());
    QTest::mouseClick(buttons.first, Qt::LeftButton);
    QTest::mouseClick(buttons.second, Qt::LeftButton);
    EXPECT_EQ((Row{"ok", "cancel"}), recorder.clicks);
}

TEST_F(ButtonBoxLayout, ShortcutsPressTheButtons) {
    QWidget window;
    // The fixture's bar has no window around it. Shortcuts work only within an active window, so
    // this test places a bar of its own in one, which also deletes it.
    HVButtonBoxQt* shown = new HVButtonBoxQt(&window);
    const HVButtonBoxQt::ButtonPair buttons =
        shown->add_ok_cancel_connected(&recorder, &ClickRecorder::ok, &recorder, &ClickRecorder::cancel);
    QPushButton* add = shown->add_add_button("1add( )", "", false, &recorder);
    window.show();
    // The window has to be on screen and active before keys are sent, or the shortcuts would not
    // fire.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    // A shortcut clicks its button as an animated click, which ends a moment later.
    auto press = [&window](QPushButton* button, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // The spy is connected before the key is sent, so a click that comes at once is counted
        // and the wait is needed only for a late one.
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::keyClick(&window, key, modifiers);
        EXPECT_TRUE(clicked.count() == 1 || clicked.wait(hvtest::kEventWaitMs)) << button->text().toStdString();
    };
    press(buttons.first, Qt::Key_Return, Qt::ControlModifier);
    press(add, Qt::Key_I, Qt::ControlModifier);
    press(buttons.second, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ((Row{"ok", "add", "cancel"}), recorder.clicks);
}

TEST_F(ButtonBoxLayout, ConnectedButtonsTellIconsFromLabels) {
    QPushButton* icon = bar.add_button_connected(":/LibGui/images/32/Help.png", "Help", true, false, &recorder,
                                                 &ClickRecorder::go, "");
    QPushButton* text = bar.add_button_connected("Go", "Go on", false, false, &recorder, &ClickRecorder::go, "g");
    // A resource path gives a button with an icon and no text; a plain word gives one with text
    // and no icon.
    EXPECT_TRUE(icon->text().isEmpty());
    EXPECT_FALSE(icon->icon().isNull());
    EXPECT_EQ("Go", text->text());
    EXPECT_TRUE(text->icon().isNull());
    // The shortcut was given as a small "g"; the tip shows it in the key sequence's own spelling,
    // with a capital.
    EXPECT_EQ("Go on\n(G)", text->toolTip());
    EXPECT_EQ((Row{"bar0", "|", "bar2"}), row_of(bar));
    QTest::mouseClick(icon, Qt::LeftButton);
    QTest::mouseClick(text, Qt::LeftButton);
    EXPECT_EQ((Row{"go", "go"}), recorder.clicks);
}

TEST_F(ButtonBoxLayout, CloseConnectedRunsItsSlot) {
    QPushButton* close = bar.add_close_button_connected(&recorder, &ClickRecorder::close, "", false);
    EXPECT_EQ("Close this screen\n(Esc)", close->toolTip());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ((Row{"close"}), recorder.clicks);
}

TEST_F(ButtonBoxLayout, LineEditsGoIntoTheLinkedBarToo) {
    QWidget owner;
    HVButtonBoxQt linked;
    linked.setObjectName("linked");
    // The link is made before the edit is added, so that the one call fills both bars.
    bar.set_linked_box(&linked);
    QLineEdit* edit = bar.add_line_edit("Find", false, false, "abc", "1typed( const QString& )", "1entered( )",
                                        &recorder);
    EXPECT_EQ("abc", edit->text());
    EXPECT_EQ("Find", edit->toolTip());
    // The linked bar gets a stretch and its own edit, a separate widget at index 1.
    ASSERT_EQ(2, linked.button_layout()->count());
    auto* mirror = qobject_cast<QLineEdit*>(linked.button_layout()->itemAt(1)->widget());
    ASSERT_NE(nullptr, mirror);
    EXPECT_NE(edit, mirror);
    // The text is set by code and not by typing, and the slot still has to run.
    edit->setText("abcd");
    QTest::keyClick(edit, Qt::Key_Return);
    // One entry for each event: the second edit in the linked bar does not report the same change
    // again.
    EXPECT_EQ((Row{"typed abcd", "entered"}), recorder.clicks);
}

TEST_F(ButtonBoxLayout, LinkingHidesTheOtherBarAndNullChangesNothing) {
    HVButtonBoxQt other;
    // Shown first, so that being hidden afterwards can only come from the link.
    other.show();
    // The call returns the bar it was made on, for a null argument too.
    EXPECT_EQ(&bar, bar.set_linked_box(nullptr));
    EXPECT_EQ(nullptr, bar.linked_box());
    EXPECT_EQ(&bar, bar.set_linked_box(&other));
    EXPECT_EQ(&other, bar.linked_box());
    EXPECT_TRUE(other.isHidden());
    EXPECT_EQ(&bar, bar.set_linked_box(nullptr));
    EXPECT_EQ(&other, bar.linked_box()) << "a null link keeps the one before";
}

// The width travels along the chain from bar to second to third, though bar is linked only to
// second. A button added afterwards gets it as its minimum too.
TEST_F(ButtonBoxLayout, MinimumWidthReachesTheLinkedBars) {
    HVButtonBoxQt second;
    HVButtonBoxQt third;
    bar.set_linked_box(&second);
    second.set_linked_box(&third);
    bar.set_min_button_width(120);
    EXPECT_EQ(120, second.min_button_width());
    EXPECT_EQ(120, third.min_button_width());
    EXPECT_EQ(120, bar.add_close_button("", "", false, nullptr)->minimumWidth());
}

TEST_F(ButtonBoxLayout, ClearingEmptiesThisBarAndTheLinkedOne) {
    HVButtonBoxQt linked;
    bar.set_linked_box(&linked);
    linked.add_close_button("", "", false, nullptr);
    // Held in a QPointer, which turns null when the button is destroyed. No event loop runs in the
    // test between clearing and the check, so the button is gone when clear_buttons returns, and a
    // plain pointer to it would dangle.
    QPointer<QPushButton> close = bar.add_close_button("", "", false, nullptr);
    EXPECT_FALSE(bar.is_empty());
    bar.clear_buttons();
    EXPECT_TRUE(bar.is_empty());
    EXPECT_TRUE(linked.is_empty());
    EXPECT_TRUE(close.isNull()) << "the bar deletes its buttons";
    bar.add_close_button("", "", false, nullptr);
    // Both the numbering and the leading stretch are those of a new bar.
    EXPECT_EQ((Row{"|", "bar0"}), row_of(bar)) << "a refilled bar starts afresh";
}

TEST_F(ButtonBoxLayout, TheBarIsAWhiteFrameAndDumpsItsFlags) {
    EXPECT_EQ("QFrame { background: white }", bar.styleSheet());
    // The bar's own layout holds a single frame, which has the same style; the margins are read
    // from button_layout.
    ASSERT_EQ(1, bar.layout()->count());
    QWidget* frame = bar.layout()->itemAt(0)->widget();
    EXPECT_EQ("QFrame { background: white }", frame->styleSheet());
    EXPECT_EQ(QMargins(10, 5, 10, 5), bar.button_layout()->contentsMargins());
    bar.add_help_button(nullptr, "person_edit", "");
    std::ostringstream out;
    bar.dump(out, 0);
    // Only the presence of these words is checked, so the layout of the dump may change.
    EXPECT_NE(std::string::npos, out.str().find("HVButtonBoxQt")) << out.str();
    EXPECT_NE(std::string::npos, out.str().find("hideEmpty")) << out.str();
    EXPECT_NE(std::string::npos, out.str().find("person_edit")) << out.str();
}

#include "test_buttonbox_layout.moc"

// Tab goes along the bar from the left, however the buttons were added.
TEST_F(ButtonBoxLayout, TabFollowsTheBarFromTheLeft) {
    QWidget window;
    auto* box = new HVButtonBoxQt(&window);
    box->setObjectName("bar");
    box->add_close_button("", "", false, nullptr);
    box->add_add_button("", "Add", false, nullptr);
    box->add_edit_button("", "Edit", false, nullptr);
    box->add_ok_cancel("", "", nullptr);
    // The calls mix both ends of the bar, so the order of adding differs from the order on screen.
    // After the first three, for example, the row is bar3, bar2, a stretch and bar0.
    box->add_delete_button("", "Delete", true, nullptr);
    Row shown;
    for (const std::string& name : row_of(*box))
        if (name != "|") shown.push_back(name);
    window.show();
    QApplication::setActiveWindow(&window);
    auto* first = box->findChild<QWidget*>(QString::fromStdString(shown.front()));
    ASSERT_NE(first, nullptr);
    // The first button gets the focus by hand, which is why the loop starts at 1 and reached
    // already holds that name.
    first->setFocus(Qt::TabFocusReason);
    Row reached{shown.front()};
    for (std::size_t i = 1; i < shown.size(); ++i) {
        // Each Tab goes to the widget that has the focus at that moment, so the walk follows the
        // real focus chain and a wrong turn shows up in reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(reached, shown);
}
