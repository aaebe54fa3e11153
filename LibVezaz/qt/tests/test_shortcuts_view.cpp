// The shortcut view a prayer type's editor opens for one of its shortcuts:
// what it shows, deleting from one type or for good, and handing over to the
// editor.
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcuteditqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcutviewqt.h"
#include "LibVezaz/qt/prayer/hvdprayertypeeditqt.h"
#include "LibVezaz/qt/tests/pshorttestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QLabel>

using hvguitest::ModalAnswerer;
using namespace hvtypeedittest;

namespace {

// Exercises the details view of one shortcut, reached as a user would by clicking its row in the
// type's editor. The fixture's open_from builds that stack and hooks the view's closing signal
// into result, which the tests compare with the expected code after a button is pressed. Deleting
// goes through a question box that delete_answering answers from a queue, handing back the
// question's text. The tests then check the type's id list, the shortcut in the database and the
// type editor that comes back on top.
class ShortcutView : public pshorttest::EmbeddedTest {
protected:
    // The view of the shortcut, opened from its row in the type's editor.
    HVDPrayerShortcutViewQt* open_from(HVDPrayerType* type, bool editMode, const std::string& shortcut) {
        EXPECT_EQ(HVDPrayerTypeEditQt::open(data.db(), type->id(), editMode, &window), HVErrC_ok);
        typeEditor = wait_for_top<HVDPrayerTypeEditQt>();
        if (!typeEditor) return nullptr;
        // The row is looked up by its text, so the name passed in has to match the row exactly,
        // markup characters included.
        pshorttest::click_row(typeEditor->findChild<HVTreeWidgetQt*>("shortcutList"),
                              QString::fromStdString(shortcut));
        HVDPrayerShortcutViewQt* view = wait_for_top<HVDPrayerShortcutViewQt>();
        // Hooked up as soon as the view is there, before a test presses anything, so that its
        // closing code is caught. A null view is passed on for the caller's ASSERT to report.
        if (view) QObject::connect(view, &HVDialogQt::finished_closing, &resultWatch, [this](int r) { result = r; });
        return view;
    }
    // Presses Delete and answers the question with its first (Delete) or second button.
    std::string delete_answering(HVDPrayerShortcutViewQt* view, int button) {
        std::string question;
        ModalAnswerer answerer;
        // The answer is queued before the button is pressed. It stores the text in a local by
        // reference, which is valid because the answer is used before this method returns.
        answerer.then([&question, button](QWidget* box) {
            // Title and message are joined into one string, for example "Delete Shortcut: Are you
            // sure...", so one comparison covers both.
            question = box->windowTitle().toStdString() + ": " +
                       box->findChild<QLabel*>("messageField")->text().toStdString();
            tap_box(box, button);
        });
        answerer.run([&] { tap(tip_button(view, "Delete this shortcut.")); });
        hvguitest::deliver_answers();
        return question;
    }
    // Button numbers count from 1, so 1 confirms the deletion and 2 backs out.
    static void tap_box(QWidget* box, int button) {
        QTest::mouseClick(hvguitest::box_button(box, button), Qt::LeftButton);
    }

    HVDPrayerTypeEditQt* typeEditor = nullptr;
    // Stays at -1 until the view reports its close, so a test can also prove that the view did not
    // close.
    int result = -1;
    // Goes before the base closes what is still open, so no close reaches a
    // fixture that is already half gone.
    QObject resultWatch;
};

}  // namespace

TEST_F(ShortcutView, ANegativeIdOpensNothingAndAMissingOneIsAnInternalError) {
    // The two ids fail differently: a negative one counts as nothing to show and returns ok, while
    // 4711 looks real but matches no shortcut and throws.
    EXPECT_EQ(HVDPrayerShortcutViewQt::open(data.db(), -1, -1, &window), HVErrC_ok);
    EXPECT_EQ(manager->widget_count(), 0);
    // Internal errors are thrown, as every severity-3 report is.
    EXPECT_ANY_THROW(HVDPrayerShortcutViewQt::open(data.db(), 4711, -1, &window));
    // Checked again after the throw, to show that no half-built view stays with the manager.
    EXPECT_EQ(manager->widget_count(), 0);
}

TEST_F(ShortcutView, ItShowsTheNameAndWhatApplyingTheShortcutDoes) {
    HVDPrayerType* family = add_type("Family");
    // The tags in the name make a difference visible: shown as rich text, they would vanish and
    // turn the word bold.
    HVDPrayerShortcut* later = add_shortcut("<b>Later</b>");
    later->set_go_next(true);
    later->set_prayer_count(2);
    family->add_shortcut(later->id());
    HVDPrayerShortcutViewQt* view = open_from(family, false, "<b>Later</b>");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Shortcut Details");
    EXPECT_EQ(view->prayer_type(), family->id());
    auto* name = view->findChild<QLabel*>("nameField");
    EXPECT_EQ(name->text(), "<b>Later</b>");
    // A label's text() returns the stored string whatever its format, so the comparison above
    // would pass for rich text too. This check is what proves the tags appear as characters.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    const std::string described = prayers()->shortcut_description(later);
    EXPECT_EQ(described.rfind("<b>Later</b> will:", 0), 0u) << described;
    // Plain text read back from the browser equals the description only if the tags in the name
    // were not taken as markup.
    EXPECT_EQ(view->findChild<HVTextBrowserQt*>("detailsField")->toPlainText().toStdString(), described);
    tap(tip_button(view, "Close this screen"));
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutViewQt>());
    EXPECT_EQ(result, HVErrC_ok);
}

TEST_F(ShortcutView, DeletingAShortcutAnotherTypeListsOnlyTakesItOffThisType) {
    HVDPrayerType* family = add_type("Family");
    HVDPrayerType* friends = add_type("Friends");
    HVDPrayerShortcut* later = add_shortcut("Later");
    const int id = later->id();
    family->add_shortcut(id);
    // The second type's use of the same id is what turns Delete into a removal from one type.
    friends->add_shortcut(id);
    HVDPrayerShortcutViewQt* view = open_from(family, true, "Later");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(delete_answering(view, 1), "Delete Shortcut: Are you sure you want to delete \" Later\"?");
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutViewQt>());
    // The view reports a deletion although the shortcut itself survives, so this code alone does
    // not tell a caller that the object is gone.
    EXPECT_EQ(result, HVErrC_okDelete);
    EXPECT_TRUE(family->shortcuts().empty());
    EXPECT_EQ(friends->shortcuts(), std::vector<int>({id}));
    // The same object is still found under the id, so it was not removed and made anew.
    EXPECT_EQ(prayers()->find_shortcut(id), later);
    // The type editor below redraws its list without the shortcut, once it is
    // shown again.
    EXPECT_EQ(top(), typeEditor);
    auto* list = typeEditor->findChild<HVTreeWidgetQt*>("shortcutList");
    // The redraw comes with a later event, so the row count is polled up to a time limit instead
    // of being read once.
    EXPECT_TRUE(QTest::qWaitFor([list] { return list->topLevelItemCount() == 0; }, hvtest::kEventWaitMs));
}

TEST_F(ShortcutView, DeletingTheLastUseDeletesTheShortcut) {
    // From a type being edited too: its Ok then keeps the list without it.
    for (bool editMode : {false, true}) {
        SCOPED_TRACE(editMode);
        HVDPrayerType* family = add_type("Family");
        // Just the id is kept, because the shortcut object will be deleted and a pointer to it
        // could not be used afterwards.
        const int id = add_shortcut("Later")->id();
        family->add_shortcut(id);
        HVDPrayerShortcutViewQt* view = open_from(family, editMode, "Later");
        ASSERT_NE(view, nullptr);
        delete_answering(view, 1);
        EXPECT_TRUE(wait_gone<HVDPrayerShortcutViewQt>());
        EXPECT_EQ(result, HVErrC_okDelete);
        EXPECT_EQ(prayers()->find_shortcut(id), nullptr);
        EXPECT_EQ(last_label(), "Delete Shortcut");
        EXPECT_TRUE(family->shortcuts().empty());
        ASSERT_EQ(wait_for_top<HVDPrayerTypeEditQt>(), typeEditor);
        // The two modes offer different buttons: edit mode ends with Ok, view mode with its close
        // button.
        tap(editMode ? box_button(typeEditor, "Ok") : tip_button(typeEditor, "Close this dialog."));
        EXPECT_TRUE(wait_gone<HVDPrayerTypeEditQt>());
        // Checked a second time because Ok applies the editor's state to the type, which must not
        // bring the deleted id back.
        EXPECT_TRUE(family->shortcuts().empty());
        EXPECT_FALSE(data.any_locked());
        // Reset for the second pass, which could otherwise succeed on the code left by the first.
        result = -1;
    }
}

TEST_F(ShortcutView, CancellingTheQuestionChangesNothingAndKeepsTheView) {
    HVDPrayerType* family = add_type("Family");
    const int id = add_shortcut("Later")->id();
    family->add_shortcut(id);
    HVDPrayerShortcutViewQt* view = open_from(family, false, "Later");
    ASSERT_NE(view, nullptr);
    delete_answering(view, 2);
    EXPECT_EQ(top(), view);
    // Still the starting value, so the view sent no closing code: backing out of the question
    // leaves it open.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(family->shortcuts(), std::vector<int>({id}));
    EXPECT_NE(prayers()->find_shortcut(id), nullptr);
}

TEST_F(ShortcutView, EditClosesTheViewAndOpensTheEditorOnTheTypeEditor) {
    HVDPrayerType* family = add_type("Family");
    HVDPrayerShortcut* later = add_shortcut("Later");
    family->add_shortcut(later->id());
    HVDPrayerShortcutViewQt* view = open_from(family, false, "Later");
    ASSERT_NE(view, nullptr);
    tap(tip_button(view, "Edit this shortcut."));
    auto* editor = wait_for_top<HVDPrayerShortcutEditQt>();
    ASSERT_NE(editor, nullptr);
    // The view is already gone when the editor is on top; the editor takes its place directly
    // above the type editor instead of stacking on it.
    EXPECT_EQ(open_count<HVDPrayerShortcutViewQt>(), 0);
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_EQ(manager->index_of(editor), manager->index_of(typeEditor) + 1);
    EXPECT_EQ(editor->shortcut(), later);
    auto* name = editor->findChild<HVLineEditQt*>("nameField");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Pray later");
    tap(box_button(editor, "Ok"));
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutEditQt>());
    EXPECT_EQ(later->name(), "Pray later");
    EXPECT_EQ(last_label(), "Edit Type");
    // The type editor was open throughout, so the new name in its row shows that it redrew after
    // the edit.
    EXPECT_EQ(pshorttest::row_texts(typeEditor->findChild<HVTreeWidgetQt*>("shortcutList")),
              QStringList({"Pray later"}));
}
