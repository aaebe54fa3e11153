#ifndef FINMAINTESTSUPPORT_H
#define FINMAINTESTSUPPORT_H

// The finance main window over a finance database saved as a ".hvfinance"
// file of its own, opened as the open wizard opens it, with settings of the
// test's own, a fixed clock and the dollar money format.
#include "LibVezaz/qt/cal/tests/calmaintestsupport.h"
#include "LibVezaz/qt/finance/hvfinancemainqt.h"
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"

#include <QAction>
#include <QMenuBar>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace finmain {

using hvguitest::ModalAnswerer;

// The records the file starts with, made on a vezaz of their own.
typedef std::function<void(HVFinanceMgr&)> Records;

class FinMainTest : public ::testing::Test {
protected:
    FinMainTest()
        : m_settings("finmain"),
          m_clock(calworld::default_now()),
          m_folder(hvtest::fresh_dir("finmainfiles")),
          path(m_folder + "/Money.hvfinance") {
        HVDateClock::install(&m_clock);
    }
    ~FinMainTest() override {
        window.reset();
        vezaz.reset();
        HVDateClock::install(nullptr);
        HVError::instance()->clear_details();
    }

    // Writes the file with the records, then opens it in a window of that width.
    void open_with(const Records& records, int width = HVFinanceMainQt::kWideWidth) {
        HVVezaz source(HVVezaz_AppType);
        ASSERT_EQ(source.load(std::string(), false, true, std::string(), false, false, false, false), 0);
        records(*source.finance_mgr());
        std::ostringstream text;
        ASSERT_EQ(source.write_file(text, 0, false, std::string()), 0);
        ASSERT_TRUE(hvtest::write_file(path, text.str()));
        reopen(width);
    }
    // A new window on the file as it is on disk.
    void reopen(int width = HVFinanceMainQt::kWideWidth) {
        window.reset();
        vezaz.reset(new HVVezaz(HVVezaz_AppType));
        window.reset(new HVFinanceMainQt(vezaz.get()));
        ASSERT_EQ(window->lock_database_file(path, false), 0);
        ASSERT_EQ(vezaz->open(path, false, std::string(), true, vezaz->has_session_file(path), false), 0);
        ASSERT_EQ(vezaz->update(0), 0);
        window->resize(width, 700);
        window->show();
        ASSERT_EQ(window->update_display(), HVErrC_ok);
    }

    HVFinanceMgr& finance() { return *vezaz->finance_mgr(); }

    // Selects the list's row of that id as a click does.
    void select(int id) {
        QTreeWidgetItem* row = window->accountList->find_item(HVId(id, -1, -1));
        ASSERT_NE(row, nullptr) << id;
        window->accountList->setCurrentItem(row);
        QTest::mouseClick(window->accountList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          window->accountList->visualItemRect(row).center());
    }
    // The texts of the list, depth first, each indented by two spaces a level.
    std::vector<std::string> list_rows() const {
        std::vector<std::string> rows;
        for (QTreeWidgetItem* row : window->accountList->all_items()) {
            std::string indent;
            for (QTreeWidgetItem* up = row->parent(); up != nullptr; up = up->parent()) indent += "  ";
            rows.push_back(indent + row->text(0).toStdString() + "|" + row->text(1).toStdString());
        }
        return rows;
    }
    // Runs the call, answering the modal windows it opens in turn.
    int answered(const std::function<void()>& call, const std::vector<ModalAnswerer::Answer>& answers) {
        ModalAnswerer answerer;
        for (const ModalAnswerer::Answer& answer : answers) answerer.then(answer);
        return answerer.run([&] {
            call();
            hvguitest::deliver_answers();
        });
    }

    static int add_account(HVFinanceMgr& finance, const std::string& name, bool closed = false) {
        HVDAccount* account = nullptr;
        EXPECT_EQ(finance.create_account(account), HVErrC_ok);
        account->set_name(name);
        account->set_closed(closed);
        return account->id();
    }
    static int add_budget(HVFinanceMgr& finance, const std::string& name, bool closed = false) {
        HVDBudget* budget = nullptr;
        EXPECT_EQ(finance.create_budget(budget), HVErrC_ok);
        budget->set_name(name);
        budget->set_closed(closed);
        return budget->id();
    }
    // An expense from the account and budget, in the state given on both sides.
    static int add_expense(HVFinanceMgr& finance, int account, int budget, double amount, int state = 0) {
        HVDTransaction* t = nullptr;
        EXPECT_EQ(finance.create_transaction(t, 'E'), HVErrC_ok);
        t->set_summary("Groceries");
        t->set_amount(amount);
        t->set_time(HVDateSlot::from_date(HVDate::from_fields(2026, 2, 10, 9, 0, 0, 0, 0)));
        t->set_from_account(account);
        t->set_from_budget(budget);
        if (state > 0) {
            EXPECT_EQ(t->set_state(account, state, true), HVErrC_ok);
            EXPECT_EQ(t->set_state(budget, state, true), HVErrC_ok);
        }
        return t->id();
    }

    hvguitest::TestAppQt m_app;
    hvguitest::WindowSettings m_settings;
    hvguitest::FixedScreen m_screen;
    fintrans::DollarLocale m_dollars;
    HVFixedClock m_clock;
    std::string m_folder;
    std::string path;
    std::unique_ptr<HVVezaz> vezaz;
    std::unique_ptr<HVFinanceMainQt> window;
};

}  // namespace finmain

#endif
