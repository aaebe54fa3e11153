// The select box: a click chooses at once, or fills the field of an editable
// box; Close, Cancel and an empty pick hand back "".
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvselectboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using hvguitest::ModalAnswerer;

namespace {

// Works a modal select box from inside its own event loop and compares what the receiver was
// handed with what was clicked. select() opens the box through the static call, and the answer
// given to ModalAnswerer acts on the open dialog before that call returns. An answer therefore
// stores what it sees in locals captured by reference, and the checks on them follow once the call
// is back. Two cases construct the box directly, to reach its slot without a picked row and to
// read the properties of its form.
struct Chooser : QObject {
    std::vector<std::string> chosen;
    void choice_made(const std::string& text) { chosen.push_back(text); }
};

typedef std::vector<std::string> Texts;
typedef hvguitest::DialogTest SelectBox;

// The order counts: click_row takes an index into this list, so row 1 is "Green" and row 2 is
// "Blue".
const Texts kChoices = {"Red", "Green", "Blue"};

HVSelectBoxQt* box_of(QWidget* modal) {
    auto* box = qobject_cast<HVSelectBoxQt*>(modal);
    EXPECT_NE(box, nullptr);
    return box;
}

void click_row(HVSelectBoxQt* box, int index) {
    HVTreeWidgetQt* list = box->select_list();
    // An item view takes its mouse events on the viewport, and visualItemRect answers in viewport
    // coordinates, so the click must go there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(index)).center());
}

void press(QWidget* dialog, const char* label) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == label && button->isVisible()) return QTest::mouseClick(button, Qt::LeftButton);
    ADD_FAILURE() << "no visible button " << label;
    // Closing after the recorded failure lets the modal call return, so a missing button fails the
    // test and does not leave it waiting in the dialog.
    dialog->close();
}

// Runs the box through its static call; what the receiver was handed.
Texts select(const std::string& message, bool editable, ModalAnswerer::Answer answer, int* status = nullptr) {
    Chooser chooser;
    ModalAnswerer answerer;
    answerer.then(std::move(answer));
    answerer.run([&] {
        const int result =
            HVSelectBoxQt::select(&chooser, &Chooser::choice_made, "Colour", message, kChoices, editable, nullptr);
        if (status) *status = result;
    });
    // An empty result means the receiver was never called. Texts{""} means it was called once with
    // an empty string, which is what the cancelling cases expect.
    return chooser.chosen;
}

}  // namespace

TEST_F(SelectBox, AClickChoosesAtOnceWhenNotEditable) {
    Texts rows;
    // Each flag starts as the opposite of what is expected, so an answer that never ran fails the
    // checks below.
    bool labelShown = true, fieldShown = true, stillOpen = true;
    std::string title;
    int status = -1;
    const Texts chosen = select("", false, [&](QWidget* modal) {
        HVSelectBoxQt* box = box_of(modal);
        for (int i = 0; i < box->select_list()->topLevelItemCount(); ++i)
            rows.push_back(box->select_list()->topLevelItem(i)->text(0).toStdString());
        labelShown = box->title_label()->isVisible();
        fieldShown = box->value_field()->isVisible();
        title = modal->windowTitle().toStdString();
        click_row(box, 1);
        // Read while still inside the answer: the click itself must have closed the dialog by the
        // time it returns.
        stillOpen = modal->isVisible();
    }, &status);
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_EQ(rows, kChoices);
    EXPECT_FALSE(labelShown);
    EXPECT_FALSE(fieldShown);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(title, "Colour");
    EXPECT_EQ(chosen, Texts{"Green"});
}

TEST_F(SelectBox, CloseHandsBackNothingChosen) {
    std::string tip;
    std::vector<std::string> labels;
    const Texts chosen = select("Pick one", false, [&](QWidget* modal) {
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            // Only what the user can see is collected. The tip is overwritten for each visible
            // button, so it belongs to Close only because the labels prove to hold that one entry.
            if (!button->isVisible()) continue;
            labels.push_back(button->text().toStdString());
            tip = button->toolTip().toStdString();
        }
        press(modal, "Close");
    });
    EXPECT_EQ(chosen, Texts{""});
    EXPECT_EQ(labels, Texts{"Close"});
    // The bar adds the shortcut on a line of its own.
    EXPECT_EQ(tip.substr(0, tip.find('\n')), "Close this dialog.");
}

TEST_F(SelectBox, AMessageShowsInTheLabel) {
    std::string label;
    bool shown = false;
    select("Pick one", false, [&](QWidget* modal) {
        shown = box_of(modal)->title_label()->isVisible();
        label = box_of(modal)->title_label()->text().toStdString();
        press(modal, "Close");
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(label, "Pick one");
}

TEST_F(SelectBox, AnEditableBoxFillsTheFieldAndReturnsItOnOk) {
    std::string filled;
    bool stillOpen = false;
    const Texts chosen = select("", true, [&](QWidget* modal) {
        HVSelectBoxQt* box = box_of(modal);
        click_row(box, 2);
        stillOpen = modal->isVisible();
        filled = box->value_field()->get_text();
        box->value_field()->setFocus();
        // End puts the cursor behind the filled text, so the typing appends: "Blue" and "ish" give
        // "Blueish".
        QTest::keyClick(box->value_field(), Qt::Key_End);
        QTest::keyClicks(box->value_field(), "ish");
        press(modal, "Ok");
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(filled, "Blue");
    EXPECT_EQ(chosen, Texts{"Blueish"});
}

TEST_F(SelectBox, CancelOfAnEditableBoxHandsBackNothing) {
    EXPECT_EQ(select("", true, [](QWidget* modal) {
                  // The click first fills the field with "Red", so the empty result shows that
                  // Cancel drops a filled field.
                  click_row(box_of(modal), 0);
                  press(modal, "Cancel");
              }),
              Texts{""});
}

TEST_F(SelectBox, AnEmptyPickClosesAsACancel) {
    HVSelectBoxQt box("t", "", kChoices, false, nullptr);
    Chooser chooser;
    QObject::connect(&box, &HVSelectBoxQt::selected, &chooser, &Chooser::choice_made);
    int result = -1;
    QObject::connect(&box, &HVDialogQt::finished_closing, [&](int r) { result = r; });
    // The box was never shown and no row was clicked, so the slot meets an empty pick. It still
    // hands over one "" and finishes with the cancel code.
    box.list_selected();
    EXPECT_EQ(chooser.chosen, Texts{""});
    EXPECT_EQ(result, HVErrC_okCancel);
}

TEST_F(SelectBox, TheBoxIsBuiltAsItsFormSays) {
    HVSelectBoxQt box("t", "m", kChoices, true, nullptr);
    EXPECT_EQ(box.objectName(), "HVSelectBoxQt");
    EXPECT_EQ(box.size(), QSize(345, 420));
    EXPECT_TRUE(box.select_list()->isHeaderHidden());
    EXPECT_EQ(box.select_list()->headerItem()->text(0), "1");
    std::ostringstream out;
    box.dump(out, 0);
    EXPECT_NE(out.str().find("HVSelectBoxQt"), std::string::npos);
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}
