#ifndef FINTRANSTESTSUPPORT_H
#define FINTRANSTESTSUPPORT_H

// The transaction pages on a world with accounts and budgets: transactions
// made to order, opened through the real entry editor and viewer, the modal
// windows answered in turn.
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/qt/cal/tests/calrecordtestsupport.h"
#include "LibVezaz/qt/finance/hvdtranseditqt.h"
#include "LibVezaz/qt/finance/hvdtranslistqt.h"
#include "LibVezaz/qt/finance/hvdtransviewqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"

#include "tests/support/eventwaittestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QMenu>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

namespace fintrans {

using calrecord::Answer;
using calrecord::button;
using calrecord::field;
using calrecord::type_into;

typedef std::vector<std::pair<std::string, int>> Items;

// The (text, id) items of a combo, in order; the current item stays.
inline Items items_of(HVComboBoxQt* combo) {
    const QSignalBlocker blocker(combo);
    const int current = combo->currentIndex();
    Items items;
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        items.emplace_back(combo->itemText(i).toStdString(), combo->current_id().m_id);
    }
    combo->setCurrentIndex(current);
    return items;
}

// The names of the lines a graph panel's scene holds, top to bottom: its
// legend, each name 30 pixels right of and 10 above its 20-pixel stroke.
inline std::vector<std::string> graph_lines(QWidget* panel) {
    QGraphicsScene* scene = panel->findChild<QGraphicsView*>("graph")->scene();
    std::vector<QPointF> strokes;
    for (QGraphicsItem* item : scene->items())
        if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item))
            if (line->line().dy() == 0 && line->line().dx() == 20)
                strokes.push_back(line->line().p1() + QPointF(30, -10));
    std::vector<std::pair<double, std::string>> found;
    for (QGraphicsItem* item : scene->items())
        if (auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item))
            if (std::find(strokes.begin(), strokes.end(), text->pos()) != strokes.end())
                found.emplace_back(text->pos().y(), text->text().toStdString());
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto& each : found) names.push_back(each.second);
    return names;
}

// Holds the money format at "$", "." and "," while it lives.
class DollarLocale {
public:
    DollarLocale()
        : m_point(HVLocale::instance()->decimal_point()),
          m_group(HVLocale::instance()->group_separator()),
          m_symbol(HVLocale::instance()->currency()) {
        HVLocale::instance()->set_decimal_point(".");
        HVLocale::instance()->set_group_separator(",");
        HVLocale::instance()->set_currency("$");
    }
    ~DollarLocale() {
        HVLocale::instance()->set_decimal_point(m_point);
        HVLocale::instance()->set_group_separator(m_group);
        HVLocale::instance()->set_currency(m_symbol);
    }
    DollarLocale(const DollarLocale&) = delete;
    DollarLocale& operator=(const DollarLocale&) = delete;

private:
    std::string m_point;
    std::string m_group;
    std::string m_symbol;
};

// "Now" an hour after the world's while it lives.
class HourLater {
public:
    HourLater() : m_clock(calworld::default_now()) {
        m_clock.advance_seconds(3600);
        HVDateClock::install(&m_clock);
    }
    ~HourLater() { HVDateClock::install(nullptr); }
    HourLater(const HourLater&) = delete;
    HourLater& operator=(const HourLater&) = delete;

private:
    HVFixedClock m_clock;
};

typedef std::function<void(HVDEntryEditQt*, HVDTransEditQt*)> PageSteps;

class TransTest : public calrecord::RecordTest {
protected:
    HVFinanceMgr& finance() { return *world.vezaz().finance_mgr(); }

    // Saves the world into a file of its own, so that labelled steps reach its
    // session and can be undone.
    void keep_in_file() {
        ASSERT_EQ(world.vezaz().save_as(hvtest::fresh_dir("fintrans") + "/Finance.hvprayer", false), HVErrC_ok);
    }

    int add_account(const std::string& name, bool closed = false) {
        HVDAccount* account = nullptr;
        EXPECT_EQ(finance().create_account(account), HVErrC_ok);
        account->set_name(name);
        account->set_closed(closed);
        return account->id();
    }
    int add_budget(const std::string& name, bool closed = false) {
        HVDBudget* budget = nullptr;
        EXPECT_EQ(finance().create_budget(budget), HVErrC_ok);
        budget->set_name(name);
        budget->set_closed(closed);
        return budget->id();
    }
    // An expense by default, on the two ids of its type's shown sides.
    HVDTransaction* add_transaction(int type, int first, int second, double amount = 12.5,
                                    const std::string& details = "Groceries", const HVDate& when = at(3, 10, 9, 30)) {
        HVDTransaction* t = nullptr;
        EXPECT_EQ(finance().create_transaction(t, type), HVErrC_ok);
        t->set_summary(details);
        t->set_amount(amount);
        t->set_time(HVDateSlot::from_date(when));
        switch (type) {
        case 'E': t->set_from_account(first); t->set_from_budget(second); break;
        case 'I': t->set_to_account(first); t->set_to_budget(second); break;
        case 'A': t->set_from_account(first); t->set_to_account(second); break;
        case 'B': t->set_from_budget(first); t->set_to_budget(second); break;
        default: break;
        }
        return t;
    }

    // Opens the transaction in the entry editor and runs the steps on its page.
    int open_page(int id, const PageSteps& steps, std::vector<Answer> more = {}) {
        std::vector<Answer> answers{[steps](QWidget* modal) {
            auto* editor = qobject_cast<HVDEntryEditQt*>(modal);
            ASSERT_NE(editor, nullptr);
            auto* page = editor->findChild<HVDTransEditQt*>();
            ASSERT_NE(page, nullptr);
            steps(editor, page);
        }};
        answers.insert(answers.end(), more.begin(), more.end());
        return run([&](const HVSlotQt& callback) {
            return HVDEntryEditQt::edit_entry(&world.vezaz(), id, false, callback, &caller);
        }, answers);
    }

    // Runs the step with the windows it opens answered in turn.
    void answered(const std::function<void()>& step, const std::vector<Answer>& answers) {
        run(
            [&](const HVSlotQt&) {
                step();
                hvguitest::deliver_answers();
                return static_cast<int>(HVErrC_ok);
            },
            answers);
    }

    static HVComboBoxQt* combo(QWidget* page, const char* name) { return page->findChild<HVComboBoxQt*>(name); }
    static QPushButton* mark(QWidget* page, const char* name) { return page->findChild<QPushButton*>(name); }
    static std::string label(QWidget* page, const char* name) {
        return page->findChild<QLabel*>(name)->text().toStdString();
    }
    static void ok(QWidget* page) { QMetaObject::invokeMethod(page, "ok_pressed"); }
    static void cancel(QWidget* page) { QMetaObject::invokeMethod(page, "cancel_pressed"); }

    DollarLocale m_dollars;
};

// A main window whose widget manager holds the embedded finance windows, as
// the finance main window will; the process-wide sort id is reset around each test.
class ManagedTransTest : public TransTest {
protected:
    ManagedTransTest() : manager(new HVWidgetMgrQt(&window)) {
        HVDTransaction::side_time_sort_id = -1;
        window.setCentralWidget(manager);
        window.resize(1200, 800);
        window.show();
    }
    ~ManagedTransTest() override {
        manager->close_all();
        hvtypeedittest::flush_deletes();
        HVDTransaction::side_time_sort_id = -1;
    }
    // Waits until the dialog has arrived in its place.
    static void wait_opened(HVDialogQt* dialog) {
        QSignalSpy opened(dialog, &HVDialogQt::finish_opening);
        EXPECT_TRUE(opened.wait(hvtest::kEventWaitMs));
        QCoreApplication::processEvents();
    }
    bool wait_closed() {
        return QTest::qWaitFor([this] { return manager->widget_count() == 0; }, hvtest::kEventWaitMs);
    }

    hvguitest::CountingWindow window;
    HVWidgetMgrQt* manager;
};

// What the transaction view offers: edit and delete enabled or not, the other
// four shown or not.
struct Offered {
    bool edit, remove, clear, unclear, estimate, paid;
    bool operator==(const Offered& o) const {
        return edit == o.edit && remove == o.remove && clear == o.clear && unclear == o.unclear &&
               estimate == o.estimate && paid == o.paid;
    }
};
inline std::ostream& operator<<(std::ostream& out, const Offered& o) {
    return out << "edit " << o.edit << " delete " << o.remove << " clear " << o.clear << " unclear " << o.unclear
               << " estimate " << o.estimate << " paid " << o.paid;
}

// The button tips of the transaction view.
const char kEditTip[] = "Edit this transaction.";
const char kDeleteTip[] = "Delete this transaction.";
const char kClearTip[] = "Clear the transaction.";
const char kUnclearTip[] = "Un-Clear the transaction.";
const char kEstimateTip[] = "Mark as not an estimate.";
const char kPaidTip[] = "Mark as paid.";

// The real entry viewer in the calling window, showing transactions as the
// finance windows do; the side the view clears from starts unset.
class TransViewTest : public TransTest {
protected:
    TransViewTest() : view(&caller) {
        HVDTransViewQt::set_account_id(-1);
        view.resize(600, 700);
        view.show();
    }
    ~TransViewTest() override { HVDTransViewQt::set_account_id(-1); }

    // Shows the transaction in the viewer; the page it is shown in.
    HVDTransViewQt* show(const HVDTransaction* t) {
        EXPECT_EQ(view.set_entry(&world.vezaz(), HVId(t->id(), -1, -1), false), HVErrC_ok);
        return qobject_cast<HVDTransViewQt*>(view.current_page());
    }
    static Offered offered(HVDTransViewQt* page) {
        const auto shown = [page](const char* tip) { return button(page, tip)->isVisibleTo(page); };
        return {button(page, kEditTip)->isEnabled(), button(page, kDeleteTip)->isEnabled(), shown(kClearTip),
                shown(kUnclearTip), shown(kEstimateTip), shown(kPaidTip)};
    }
    // Clicks the page's button, answering the windows it opens in turn.
    void press(HVDTransViewQt* page, const char* tip, const std::vector<Answer>& answers = {}) {
        QPushButton* pressed = button(page, tip);
        ASSERT_NE(pressed, nullptr);
        run([pressed](const HVSlotQt&) {
            QTest::mouseClick(pressed, Qt::LeftButton);
            // The answers to its questions come queued, and may open more windows.
            hvguitest::deliver_answers();
            return HVErrC_ok;
        }, answers);
    }
    // The viewer's command on its page, answering the windows it opens in turn.
    int command(int action, const std::vector<Answer>& answers = {}) {
        int status = HVErrC_ok;
        run([&](const HVSlotQt&) {
            status = view.page_command(action);
            hvguitest::deliver_answers();
            return HVErrC_ok;
        }, answers);
        return status;
    }

    HVDEntryViewQt view;
};

// The middle of a transaction's cell in a register's tree.
inline QPoint cell_point(HVTreeWidgetQt* tree, int transactionId, int column) {
    return QPoint(tree->columnViewportPosition(column) + tree->columnWidth(column) / 2,
                  tree->visualItemRect(tree->find_item(HVId(transactionId, -1, -1))).center().y());
}

// A click in the state column, the left half of the list: a plain
// selection; in multiple selection column 0 holds the ticks.
inline void click_row(HVTreeWidgetQt* tree, int transactionId, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      int column = 1) {
    const QPoint point = cell_point(tree, transactionId, column);
    QCursor::setPos(tree->viewport()->mapToGlobal(point));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, point);
}

// The window a register would be: it hands the list the ids, the opening
// balance and the flags, and redraws it whenever the list reports a change.
class ListHost : public QWidget {
public:
    explicit ListHost(HVVezaz* vezaz) : m_vezaz(vezaz), list(new HVDTransListQt(this)) {
        QObject::connect(list, &HVDTransListQt::do_update_display, [this] {
            ++updates;
            EXPECT_EQ(refresh(), HVErrC_ok);
        });
        resize(1000, 700);
        show();
        list->show();
    }
    // Hands the list its data and redraws it.
    int refresh() {
        const int status = list->set_data(m_vezaz, id, ids, opening, newestFirst, true, showAccount, noAutoDetails,
                                          filter);
        return status != HVErrC_ok ? status : list->update_display();
    }
    HVTreeWidgetQt* tree() const { return list->transaction_list(); }
    // The shown rows' texts from the date column on (date, details, debit, credit, balance).
    std::vector<std::vector<std::string>> rows() const {
        std::vector<std::vector<std::string>> texts;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            std::vector<std::string> row;
            for (int column = 2; column <= 6; ++column)
                row.push_back(tree()->topLevelItem(i)->text(column).toStdString());
            texts.push_back(row);
        }
        return texts;
    }
    QTreeWidgetItem* row_of(int transactionId) const { return tree()->find_item(HVId(transactionId, -1, -1)); }
    QPoint cell_point(int transactionId, int column) const { return fintrans::cell_point(tree(), transactionId, column); }
    void click(int transactionId, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int column = 1) {
        click_row(tree(), transactionId, modifiers, column);
    }
    void double_click(int transactionId) {
        const QPoint point = cell_point(transactionId, 3);
        QTest::mousePress(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }
    // Right-clicks the row, notes the menu's entries and chooses the one named (none for "").
    std::vector<std::string> right_click(int transactionId, const QString& choice) {
        std::vector<std::string> entries;
        QTimer::singleShot(0, [&entries, choice] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                entries.push_back(action->text().toStdString());
                if (action->text() == choice) chosen = action;
            }
            menu->close();
            if (chosen) chosen->trigger();
        });
        const QPoint point = cell_point(transactionId, 3);
        QTest::mousePress(tree()->viewport(), Qt::RightButton, Qt::NoModifier, point);
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, tree()->viewport()->mapToGlobal(point));
        QApplication::sendEvent(tree()->viewport(), &event);
        QTest::mouseRelease(tree()->viewport(), Qt::RightButton, Qt::NoModifier, point);
        return entries;
    }

    HVVezaz* m_vezaz;
    HVDTransListQt* list;
    int id = -1;
    std::vector<int> ids;
    double opening = 0;
    bool newestFirst = false;
    bool showAccount = false;
    bool noAutoDetails = false;
    std::string filter;
    int updates = 0;
};

}  // namespace fintrans

#endif
