// A form item being edited keeps its text through a rebuild and its focus.
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/formitemtestsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

using hvguitest::FormItemTest;

namespace {

// The host on screen and active, so that fields can hold the keyboard focus.
class FocusedItem : public FormItemTest {
protected:
    void show_host() {
        m_host.show();
        m_host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_host));
    }
    ~FocusedItem() override { QApplication::setActiveWindow(nullptr); }
};

}  // namespace

TEST_F(FocusedItem, AFieldBeingEditedIsNotOverwrittenByARebuild) {
    HVFormItemQt item("Name", "Anna", false);
    ASSERT_EQ(build(item), HVErrC_ok);
    show_host();
    ASSERT_TRUE(item.take_focus());
    ASSERT_TRUE(item.line_edit()->hasFocus());
    EXPECT_EQ(item.line_edit()->selectedText(), QString("Anna"));
    QTest::keyClicks(item.line_edit(), "Bea");
    item.set_value("Carl");
    ASSERT_EQ(build(item), HVErrC_ok);
    EXPECT_EQ(item.line_edit()->text(), QString("Bea"));
}

TEST_F(FocusedItem, AChoiceOrACheckBoxTakesTheFocusToo) {
    HVFormItemQt choice(HVFormItemQt::TypeChoice, "Colour", "red", {"red", "blue"});
    HVFormItemQt check("Done", true);
    ASSERT_EQ(build(choice, 0), HVErrC_ok);
    ASSERT_EQ(build(check, 1), HVErrC_ok);
    show_host();
    EXPECT_EQ(choice.editor(), choice.combo_box());
    EXPECT_EQ(check.editor(), check.check_box());
    ASSERT_TRUE(choice.take_focus());
    EXPECT_TRUE(choice.combo_box()->hasFocus());
    ASSERT_TRUE(check.take_focus());
    EXPECT_TRUE(check.check_box()->hasFocus());
    // The focused box keeps what the user sees while the item is set up again.
    check.set_value("0");
    ASSERT_EQ(build(check, 1), HVErrC_ok);
    EXPECT_TRUE(check.check_box()->isChecked());
}
