// The prayer-type list: one row per type, Add and a click opening the type
// dialog on top of it.
#include "AppHarvoltPrayer/qt/typelistqt.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/prayer/hvdprayertypeeditqt.h"
#include "LibVezaz/qt/tests/typeedittestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QHeaderView>
#include <QPointer>
#include <QTreeWidgetItem>

#include <functional>

using hvguitest::ModalAnswerer;
using namespace hvtypeedittest;

namespace {

// Tests the prayer-type list dialog against a test database, driving it as a user would. Each test
// passes its steps to run(), which queues an answer for the list, then answers for dialogs opened
// on top of it, and returns the result the list closed with. Rows and texts are copied into locals
// inside the answers and mostly compared after run(), when the dialogs have been dealt with. The
// caller widget is declared after the database, so it is destroyed first.
class TypeList : public ::testing::Test {
protected:
    TypeList() {
        caller.resize(400, 600);
        caller.show();
    }

    // Opens the list, runs the steps on it and answers what they open in turn.
    int run(const std::function<void(TypeListQt*)>& steps, const std::vector<ModalAnswerer::Answer>& more = {}) {
        ModalAnswerer answerer;
        // The first answer belongs to the list itself: it stores the pointer and connects the
        // result before the steps run, so a Close in those steps is already heard.
        answerer.then([this, steps](QWidget* modal) {
            list = qobject_cast<TypeListQt*>(modal);
            ASSERT_NE(list, nullptr);
            QObject::connect(list, &HVDialogQt::finished_closing, [this](int result) { m_result = result; });
            deferred([steps](QWidget* w) { steps(qobject_cast<TypeListQt*>(w)); })(modal);
        });
        for (const auto& answer : more) answerer.then(answer);
        // With further dialogs queued, the list comes to the front again after they close, and
        // that needs an answer of its own.
        if (!more.empty()) answerer.then(outer_seen_again());
        // Reset before each run, so a list that closes without reporting a result shows as -1.
        m_result = -1;
        answerer.run([this] { EXPECT_EQ(TypeListQt::open(vezaz.db(), &caller), HVErrC_ok); });
        titles = answerer.titles();
        flush_deletes();
        return m_result;
    }

    static QStringList rows(TypeListQt* shown) {
        QStringList names;
        for (QTreeWidgetItem* row : shown->type_list()->all_items()) names << row->text(0);
        return names;
    }

    vzqt::VezazDB vezaz;
    QWidget caller;
    // Becomes null by itself once the list is deleted.
    QPointer<TypeListQt> list;
    std::vector<QString> titles;
    int m_result = -1;
};

}  // namespace

TEST_F(TypeList, WithNoTypesTheListIsEmpty) {
    const int result = run([](TypeListQt* shown) {
        EXPECT_EQ(shown->windowTitle(), "Prayer Types");
        EXPECT_TRUE(rows(shown).isEmpty());
        EXPECT_FALSE(shown->type_list()->header()->isHidden());
        EXPECT_EQ(shown->type_list()->headerItem()->text(0), "Prayer Types");
        click(box_button(shown, "Close"));
    });
    EXPECT_EQ(result, HVErrC_ok);
}

// An added type is listed before it has a name, hence the single empty row. Cancel has to remove
// it from the manager as well as from the list, so both are checked.
TEST_F(TypeList, AddListsTheNewTypeWhileItsEditorIsOpenAndCancelDropsIt) {
    QStringList whileOpen;
    QStringList afterCancel;
    run(
        [&afterCancel](TypeListQt* shown) {
            click(tip_button(shown, "Add a new prayer type."));
            // This reads the rows after Cancel only because the click returns once the editor has
            // been answered.
            afterCancel = rows(shown);
            click(box_button(shown, "Close"));
        },
        {deferred([this, &whileOpen](QWidget* editor) {
            EXPECT_TRUE(qobject_cast<HVDPrayerTypeEditQt*>(editor)->edit_mode());
            // Refreshing first keeps the check independent of when the list redraws itself.
            list->update_display();
            whileOpen = rows(list);
            click(box_button(editor, "Cancel"));
        })});
    // Stops the test before titles[1] could read past the end; titles[0] is the list's.
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[1], "Prayer Type Edit");
    EXPECT_EQ(whileOpen, QStringList({""}));
    EXPECT_TRUE(afterCancel.isEmpty());
    EXPECT_EQ(vezaz.db()->prayer_mgr()->type_count(), 0);
}

TEST_F(TypeList, AClickOnARowShowsThatType) {
    HVDPrayerType* family = vezaz.add_prayer_type();
    family->set_name("Family");
    QString shownName;
    run(
        [](TypeListQt* shown) {
            // Guarantees the row that topLevelItem(0) fetches next.
            ASSERT_EQ(rows(shown), QStringList({"Family"}));
            HVTreeWidgetQt* types = shown->type_list();
            const QRect place = types->visualItemRect(types->topLevelItem(0));
            // visualItemRect() gives viewport coordinates, so the click goes to the viewport and
            // not to the tree widget.
            QTest::mouseClick(types->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
            click(box_button(shown, "Close"));
        },
        {deferred([&shownName](QWidget* editor) {
            auto* typeEditor = qobject_cast<HVDPrayerTypeEditQt*>(editor);
            EXPECT_FALSE(typeEditor->edit_mode());
            shownName = typeEditor->findChild<HVLineEditQt*>("nameField")->text();
            click(box_button(editor, "Close"));
        })});
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(shownName, "Family");
}
