// The completion box: which choices it lists for the typed text, and what a
// row, Ok and Cancel hand back before it goes away.
#include "LibGui/qt/dialog/hvcompleterboxqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the completion box as a user would and checks what it lists and what it hands back. The
// CompleterBox fixture owns a completer with three choices and a receiver; open shows a box
// connected to that receiver, type and press work its field and buttons, and rows reads its list.
// A chosen text travels through the coded slot into the receiver's vector, after which the box is
// expected to delete itself. Since open finds the box among the application's top-level widgets,
// an earlier one has to be gone before the next is opened.
class ChoiceReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> chosen;
public slots:
    // The name and the argument type as written here must match the coded text given in open. Qt
    // compares them at run time, so a rename or a change of type still compiles but breaks the
    // connection.
    void completer_chosen(string text) { chosen.push_back(text); }
};

typedef std::vector<std::string> Texts;

class CompleterBox : public hvguitest::DialogTest {
protected:
    CompleterBox() : m_completer(nullptr) { m_completer.set_choices({"Apple", "pineapple", "Banana"}); }
    ~CompleterBox() override {
        // Boxes are gathered first because deleting a widget changes the set of top-level widgets.
        // The QPointer turns null if a box goes along with another, and deleting null does
        // nothing. This body runs before the members are destroyed, so completer and receiver
        // outlive the boxes.
        std::vector<QPointer<HVCompleterBoxQt>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<HVCompleterBoxQt*>(w)) open.emplace_back(box);
        for (auto& box : open) delete box.data();
    }

    // Opened as the line edit opens it; the box it showed.
    HVCompleterBoxQt* open(const std::string& text, const std::string& title = std::string()) {
        EXPECT_EQ(HVCompleterBoxQt::open(title, text, m_completer, "1completer_chosen( string )", &m_receiver),
                  HVErrC_ok);
        // The first box found is returned, whichever call opened it. With a leftover box still
        // alive, the test could go on working with the wrong one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<HVCompleterBoxQt*>(w)) return box;
        ADD_FAILURE() << "no completer box shown";
        return nullptr;
    }
    static Texts rows(HVCompleterBoxQt* box) {
        Texts texts;
        for (int i = 0; i < box->list()->topLevelItemCount(); ++i)
            texts.push_back(box->list()->topLevelItem(i)->text(0).toStdString());
        return texts;
    }
    static void type(HVCompleterBoxQt* box, const char* text) {
        // Selecting the old text makes the first key replace it. An empty text sends no keys and
        // leaves the field as it was, so a caller who wants it blank has to clear it.
        box->text_field()->selectAll();
        QTest::keyClicks(box->text_field(), text);
    }
    static void press(HVCompleterBoxQt* box, const char* label) {
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text() == label && button->isVisible()) return QTest::mouseClick(button, Qt::LeftButton);
        ADD_FAILURE() << "no visible button " << label;
    }
    // Gone once the deferred deletes have run.
    static bool deleted(QPointer<HVCompleterBoxQt>& box) {
        // A deleteLater waits for an event loop, which the tests do not run. Sending just this
        // kind of posted event carries out the pending deletes at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return box.isNull();
    }

    HVCompleterQt m_completer;
    ChoiceReceiver m_receiver;
};

}  // namespace

TEST_F(CompleterBox, TheTypedTextListsTheChoicesHoldingItInTheirOrder) {
    struct Case {
        const char* typed;
        Texts listed;
    };
    // An empty text and a single space both list nothing while show_all is off. "a" lists all
    // three, Apple through its capital letter, in the order of the choices and not by where the
    // match falls.
    const Case cases[] = {
        {"APP", {"Apple", "pineapple"}}, {"nan", {"Banana"}}, {"", {}}, {" ", {}}, {"zzz", {}}, {"a", {"Apple", "pineapple", "Banana"}},
    };
    HVCompleterBoxQt* box = open("");
    ASSERT_NE(box, nullptr);
    for (const Case& c : cases) {
        type(box, c.typed);
        if (std::string(c.typed).empty()) box->text_field()->clear();
        EXPECT_EQ(rows(box), c.listed) << "'" << c.typed << "'";
        EXPECT_EQ(box->matches(), c.listed) << "'" << c.typed << "'";
    }
}

TEST_F(CompleterBox, ShowAllListsEveryChoiceForABlankText) {
    // The flag has to be set before the box is opened, because the box works on its own copy of
    // the completer.
    m_completer.set_show_all(true);
    HVCompleterBoxQt* box = open("");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(rows(box), (Texts{"Apple", "pineapple", "Banana"}));
    type(box, " ");
    EXPECT_EQ(rows(box), (Texts{"Apple", "pineapple", "Banana"}));
}

TEST_F(CompleterBox, TheOpeningTextIsListedAtOnce) {
    HVCompleterBoxQt* box = open("ban");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(rows(box), Texts{"Banana"});
    EXPECT_EQ(box->text_field()->get_text(), "ban");
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->focusWidget(), box->text_field());
}

TEST_F(CompleterBox, ARowHandsBackItsTextAndTheBoxGoes) {
    // A QPointer, not a plain pointer, since the box is deleted during the test and the last check
    // asks whether it has become null.
    QPointer<HVCompleterBoxQt> box = open("app");
    ASSERT_FALSE(box.isNull());
    // "app" lists Apple as row 0 and pineapple as row 1, so picking row 1 shows that the row's
    // text is returned and not the typed text or the first match.
    QTreeWidgetItem* row = box->list()->topLevelItem(1);
    // Item views take mouse events on their viewport, and visualItemRect is in viewport
    // coordinates, so the click has to be sent there and not to the list widget.
    QTest::mouseClick(box->list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      box->list()->visualItemRect(row).center());
    EXPECT_EQ(m_receiver.chosen, Texts{"pineapple"});
    EXPECT_TRUE(deleted(box));
}

TEST_F(CompleterBox, OkHandsBackTheTypedTextAndCancelTheOpeningOne) {
    QPointer<HVCompleterBoxQt> box = open("Ch");
    type(box, "Cherry");
    press(box, "Ok");
    // This also clears the way for the second open, which would otherwise find the first box
    // again.
    EXPECT_TRUE(deleted(box));
    box = open("Ch");
    type(box, "Cherry");
    press(box, "Cancel");
    EXPECT_TRUE(deleted(box));
    EXPECT_EQ(m_receiver.chosen, (Texts{"Cherry", "Ch"}));
}

// Without a picked row the list's report is taken as Ok.
TEST_F(CompleterBox, ASelectionWithoutARowHandsBackTheTypedText) {
    QPointer<HVCompleterBoxQt> box = open("Kiwi");
    box->list_selected();
    EXPECT_EQ(m_receiver.chosen, Texts{"Kiwi"});
    EXPECT_TRUE(deleted(box));
}

TEST_F(CompleterBox, TheTitleLabelShowsOnlyForATitle) {
    HVCompleterBoxQt* box = open("", "Fruit");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->title_label()->isVisible());
    EXPECT_EQ(box->title_label()->text(), "Fruit");
    // Deleted directly so that the next open cannot return this box with its title still showing.
    delete box;
    box = open("");
    EXPECT_FALSE(box->title_label()->isVisible());
}

TEST_F(CompleterBox, TheBoxKeepsItsOwnCopyOfTheChoices) {
    HVCompleterBoxQt box("", "", m_completer, "", nullptr);
    m_completer.set_choices({"Cherry"});
    // "an" occurs in Banana but not in Cherry, so a box that shared the fixture's completer would
    // list nothing here.
    box.text_field()->setText("an");
    EXPECT_EQ(box.matches(), (Texts{"Banana"}));
    EXPECT_EQ(box.objectName(), "HVCompleterBoxQt");
    EXPECT_EQ(box.size(), QSize(400, 420));
    EXPECT_EQ(box.windowTitle(), "Dialog");
    std::ostringstream out;
    box.dump(out, 0);
    EXPECT_NE(out.str().find("HVCompleterBoxQt"), std::string::npos);
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

TEST_F(CompleterBox, ABoxBelongsToTheDialogOfItsReceiver) {
    hvguitest::RecordingDialog dialog;
    auto* field = new HVLineEditQt(&dialog);
    // The receiver is the line edit, yet the parent must be the dialog around it. The box is
    // declared after the dialog and so destroyed first; the other way round, the dialog would try
    // to delete a child that lives on the stack.
    HVCompleterBoxQt box("", "", m_completer, "", field);
    EXPECT_EQ(box.parentWidget(), &dialog);
}

#include "test_completerbox_matches.moc"
