#ifndef FINTRANSTESTSUPPORT_H
#define FINTRANSTESTSUPPORT_H

// The transaction pages on a world with accounts and budgets: transactions
// made to order, opened through the real entry editor and viewer, the modal
// windows answered in turn.
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/hvcomboboxqt.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/qt/cal/tests/calrecordtestsupport.h"
#include "LibVezaz/qt/finance/hvdtranseditqt.h"
#include "LibVezaz/qt/finance/hvdtransviewqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"

#include "tests/support/hometestsupport.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QSignalBlocker>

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

    static HVComboBoxQt* combo(QWidget* page, const char* name) { return page->findChild<HVComboBoxQt*>(name); }
    static QPushButton* mark(QWidget* page, const char* name) { return page->findChild<QPushButton*>(name); }
    static std::string label(QWidget* page, const char* name) {
        return page->findChild<QLabel*>(name)->text().toStdString();
    }
    static void ok(QWidget* page) { QMetaObject::invokeMethod(page, "ok_pressed"); }
    static void cancel(QWidget* page) { QMetaObject::invokeMethod(page, "cancel_pressed"); }

    DollarLocale m_dollars;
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

}  // namespace fintrans

#endif
