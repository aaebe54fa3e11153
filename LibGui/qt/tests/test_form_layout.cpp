// The generated form: labels above or beside, item order, look-ups, tab order, focus, clearing
// and the dump.
#include "LibCore/error/hverrorsilence.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Builds forms from labelled items and checks the layout, look-ups, focus and signals that result.
// The fixture owns one form without a parent, and items passed to it are left to the form to
// delete. Widgets and grid positions are read after build, which lays the items out; a change of
// mode or width takes effect at the next build. Mode 1 puts labels above the fields, mode 2 beside
// them, and with no mode set the form decides by its width. The helpers cell and rows_height turn
// the outcome into comparable values.
class FormTest : public hvguitest::DialogTest {
protected:
    FormTest() : m_form(new HVFormQt(nullptr)) {}
    ~FormTest() override { delete m_form; }
    // Position -1 appends and 0 inserts at the front. The returned pointer is for looking at the
    // item; the form has taken it over.
    HVFormItemQt* add_text(const std::string& label, const std::string& value, int position = -1) {
        auto* item = new HVFormItemQt(label, value, false);
        m_form->add_item(item, position);
        return item;
    }
    // Gives the widget's place as "row,column", so a failed comparison prints both numbers. A
    // widget outside the grid has index -1 and must be caught before its position is asked for.
    std::string cell(QWidget* widget) const {
        QGridLayout* grid = m_form->grid();
        const int index = grid->indexOf(widget);
        if (index < 0) return "absent";
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        return std::to_string(row) + "," + std::to_string(column);
    }
    // The height the rows need, as the form adds them up.
    int rows_height(int columns) const {
        int height = 0;
        // The 3 is the grid spacing, which the empty form's test checks, so the two have to change
        // together.
        for (int i = 0; i < m_form->count(); ++i) height += m_form->item(i)->row_height(columns, 3);
        return height;
    }
    HVFormQt* m_form;
};

}  // namespace

TEST_F(FormTest, AnEmptyFormBuildsToHeightZero) {
    EXPECT_EQ(m_form->build(), HVErrC_ok);
    EXPECT_EQ(m_form->minimumHeight(), 0);
    EXPECT_EQ(m_form->maximumHeight(), 0);
    ASSERT_NE(m_form->grid(), nullptr);
    EXPECT_EQ(m_form->grid()->spacing(), 3);
    // Two columns, with labels beside, is the outcome when no item asks for more room.
    EXPECT_EQ(m_form->columns(), 2);
}

TEST_F(FormTest, ModeOnePutsEveryLabelAboveItsField) {
    HVFormItemQt* a = add_text("A", "1");
    HVFormItemQt* b = add_text("B", "2");
    m_form->set_layout_mode(1);
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    EXPECT_EQ(cell(a->label_widget()), "0,0");
    EXPECT_EQ(cell(a->line_edit()), "1,0");
    // Each item takes two rows in this mode: item i has its label in row 2i and its field in row
    // 2i + 1, so B, with i = 1, gets rows 2 and 3.
    EXPECT_EQ(cell(b->label_widget()), "2,0");
    EXPECT_EQ(cell(b->line_edit()), "3,0");
    EXPECT_EQ(m_form->minimumHeight(), rows_height(1));
    // Minimum and maximum agree, which fixes the form's height at what its rows need.
    EXPECT_EQ(m_form->maximumHeight(), rows_height(1));
}

TEST_F(FormTest, ModeTwoPutsEveryLabelBesideItsField) {
    HVFormItemQt* a = add_text("A", "1");
    HVFormItemQt* b = add_text("B", "2");
    m_form->set_layout_mode(2);
    // Far too narrow for a label and a field side by side, to show that a set mode overrules the
    // choice by width.
    m_form->resize(10, 100);
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    EXPECT_EQ(cell(a->label_widget()), "0,0");
    EXPECT_EQ(cell(a->line_edit()), "0,1");
    EXPECT_EQ(cell(b->label_widget()), "1,0");
    EXPECT_EQ(cell(b->line_edit()), "1,1");
    EXPECT_EQ(m_form->maximumHeight(), rows_height(2));
}

TEST_F(FormTest, TheFormChoosesLabelsAboveWhenAnItemNeedsItsWidthAndFivePixels) {
    HVFormItemQt* a = add_text("A rather long label for a field", "1");
    HVFormItemQt* b = add_text("B", "2");
    // Wide enough for labels beside, so that the first build creates the widgets whose size hints
    // are measured next.
    m_form->resize(3000, 100);
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    ASSERT_EQ(m_form->columns(), 2);
    const int needed = a->preferred_width();
    // A must be the wider item, since its need is the one the widths below are worked out from.
    ASSERT_GT(needed, b->preferred_width());

    // The item is 4 pixels wider than the form, which is still tolerated. If it needs 200, a form
    // of 196 keeps the labels beside.
    m_form->resize(needed - 4, 100);
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    EXPECT_EQ(m_form->columns(), 2);

    // At 5 pixels over, the labels move above: an item that needs 200 does it at a width of 195.
    m_form->resize(needed - 5, 100);
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    EXPECT_EQ(m_form->columns(), 1);
    EXPECT_EQ(cell(a->label_widget()), "0,0");
    EXPECT_EQ(cell(a->line_edit()), "1,0");
    EXPECT_EQ(cell(b->label_widget()), "2,0");
    EXPECT_EQ(cell(b->line_edit()), "3,0");
    EXPECT_EQ(m_form->maximumHeight(), rows_height(1));

    // The choice is made afresh at each build, so widening the form brings the labels back beside
    // their fields.
    m_form->resize(3000, 100);
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    EXPECT_EQ(m_form->columns(), 2);
    EXPECT_EQ(cell(b->label_widget()), "1,0");
    EXPECT_EQ(cell(b->line_edit()), "1,1");
    EXPECT_EQ(m_form->maximumHeight(), rows_height(2));
}

TEST_F(FormTest, AFormOfThreeHundredPixelsPutsLabelsAboveFromThreeHundredAndFive) {
    HVFormItemQt* item = add_text("x", "");
    m_form->resize(300, 100);
    int lastNarrow = 0;
    // Longer and longer labels until the item needs 305 pixels.
    for (int n = 1; n < 400; ++n) {
        item->set_text(std::string(static_cast<size_t>(n), 'x'), "");
        ASSERT_EQ(m_form->build(), HVErrC_ok);
        // 300 + 5 = 305 is the first need that moves the labels above; at 304 there are still two
        // columns.
        if (item->preferred_width() >= 305) {
            EXPECT_EQ(m_form->columns(), 1) << item->preferred_width();
            break;
        }
        EXPECT_EQ(m_form->columns(), 2) << item->preferred_width();
        lastNarrow = item->preferred_width();
    }
    // Shows that the loop ended by reaching the limit and not by running out of lengths.
    EXPECT_GE(item->preferred_width(), 305);
    EXPECT_LT(lastNarrow, 305);
    // At least one label below the limit was tried, so the two-column side was tested as well.
    EXPECT_GT(lastNarrow, 0);
}

TEST_F(FormTest, InsertedItemsTakeTheirPlaceAndAppendedOnesFollow) {
    HVFormItemQt* a = add_text("A", "1");
    HVFormItemQt* b = add_text("B", "2");
    HVFormItemQt* first = add_text("First", "0", 0);
    m_form->set_layout_mode(2);
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    ASSERT_EQ(m_form->count(), 3);
    // Inserting at 0 moves A and B to 1 and 2, and the grid rows follow that order, not the order
    // of creation.
    EXPECT_EQ(m_form->item(0), first);
    EXPECT_EQ(m_form->item(1), a);
    EXPECT_EQ(m_form->item(2), b);
    EXPECT_EQ(cell(first->label_widget()), "0,0");
    EXPECT_EQ(cell(b->label_widget()), "2,0");
}

TEST_F(FormTest, FindItemReturnsTheFirstOfTwoEqualLabels) {
    HVFormItemQt* first = add_text("Name", "1");
    HVFormItemQt* second = add_text("Name", "2");
    first->set_id(3);
    second->set_id(4);
    EXPECT_EQ(m_form->find_item("Name"), first);
    // The look-up tells capitals from small letters.
    EXPECT_EQ(m_form->find_item("name"), nullptr);
    EXPECT_EQ(m_form->find_item_by_id(4), second);
    EXPECT_EQ(m_form->find_item_by_id(5), nullptr);
}

TEST_F(FormTest, ANullItemIsRefused) {
    add_text("A", "1");
    HVErrorSilence silence;
    m_form->add_item(nullptr, -1);
    // The message quotes the failed condition with its parameter name, so renaming that parameter
    // changes this text.
    EXPECT_EQ(silence.latest_message(), "Assertion Failed: nentry != nullptr");
    EXPECT_EQ(m_form->count(), 1);
}

TEST_F(FormTest, ItemChangesReachTheFormsListeners) {
    HVFormItemQt* a = add_text("A_1", "1");
    a->set_id(9);
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    QSignalSpy values(m_form, &HVFormQt::value_changed);
    QSignalSpy ids(m_form, &HVFormQt::id_changed);
    a->line_edit()->setText("2");
    ASSERT_EQ(values.count(), 1);
    // The label travels as it was given, underscore included, because listeners identify the item
    // by it.
    EXPECT_EQ(values.at(0).at(0).toString(), QString("A_1"));
    EXPECT_EQ(values.at(0).at(1).toString(), QString("2"));
    ASSERT_EQ(ids.count(), 1);
    EXPECT_EQ(ids.at(0).at(0).toInt(), 9);
}

TEST_F(FormTest, ItemsGetTheFormsFieldWidth) {
    HVFormItemQt* a = add_text("A", "1");
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    // The fixture sets no field width, so this is the form's default handed on to its items.
    EXPECT_EQ(a->line_edit()->minimumWidth(), 100);
}

TEST_F(FormTest, TheTabOrderFollowsTheItemsAndSkipsItemsWithoutEditor) {
    HVFormItemQt* a = add_text("A", "1");
    m_form->add_item(new HVFormItemQt("Note", "n", true), -1);
    HVFormItemQt* c = add_text("C", "3");
    HVFormItemQt* d = add_text("D", "4");
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    // Looks at the pair after the read-only note, which has no editor to take part in the chain.
    EXPECT_EQ(c->line_edit()->nextInFocusChain(), d->line_edit());
    EXPECT_EQ(m_form->last_editor(), d->line_edit());
    (void)a;
}

TEST_F(FormTest, TheLastEditorSkipsATrailingReadOnlyItem) {
    // Before there are items there is no last editor, and the answer is null.
    EXPECT_EQ(m_form->last_editor(), nullptr);
    HVFormItemQt* a = add_text("A", "1");
    m_form->add_item(new HVFormItemQt("Note", "n", true), -1);
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    EXPECT_EQ(m_form->last_editor(), a->line_edit());
}

TEST_F(FormTest, FocusGoesToTheFirstItemWithAnEditor) {
    m_form->add_item(new HVFormItemQt("Note", "n", true), -1);
    HVFormItemQt* b = add_text("B", "two");
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    m_form->show();
    m_form->activateWindow();
    // Qt gives keyboard focus to a widget in the active window only, so hasFocus would fail if
    // focus_first ran earlier.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
    m_form->focus_first();
    EXPECT_TRUE(b->line_edit()->hasFocus());
    EXPECT_EQ(b->line_edit()->selectedText(), QString("two"));
}

TEST_F(FormTest, ClearDeletesTheItemsAndTheirWidgets) {
    HVFormItemQt* a = add_text("A", "1");
    ASSERT_EQ(m_form->build(), HVErrC_ok);
    QPointer<QLabel> label = a->label_widget();
    QPointer<HVLineEditQt> field = a->line_edit();
    m_form->clear();
    EXPECT_EQ(m_form->count(), 0);
    // Null straight after clear, with no events processed in between, so the widgets are deleted
    // at once and not by deleteLater.
    EXPECT_TRUE(label.isNull());
    EXPECT_TRUE(field.isNull());
    EXPECT_NE(m_form->grid(), nullptr);
}

TEST_F(FormTest, WithoutAWidgetManagerTheOwnerStaysUnsetUntilGiven) {
    QWidget window;
    // The window is this form's Qt parent and deletes it, unlike the fixture's own form.
    auto* form = new HVFormQt(&window);
    form->add_item(new HVFormItemQt("A", "1", false), -1);
    ASSERT_EQ(form->build(), HVErrC_ok);
    // A plain QWidget is no widget manager, so build finds no owner; one given by set_owner must
    // survive the next build.
    EXPECT_EQ(form->owner(), nullptr);
    form->set_owner(&window);
    ASSERT_EQ(form->build(), HVErrC_ok);
    EXPECT_EQ(form->owner(), &window);
}

TEST_F(FormTest, TheDumpListsEveryItemAndTheFieldWidth) {
    add_text("A", "1");
    add_text("B", "2");
    std::ostringstream out;
    m_form->dump(out, 0);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("HVFormQt", 0), 0u) << text;
    EXPECT_NE(text.find("item[0]"), std::string::npos) << text;
    EXPECT_NE(text.find("item[1]"), std::string::npos);
    EXPECT_NE(text.find("fieldWidth"), std::string::npos);
    // Items list a fieldWidth of their own, so the search takes the last one, at one space of
    // indent, to reach the form's row after the items.
    EXPECT_LT(text.find("item[1]"), text.rfind("\n fieldWidth"));
}
