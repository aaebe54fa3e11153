#ifndef FINMAINTESTSUPPORT_H
#define FINMAINTESTSUPPORT_H

// The finance main window over a finance database saved as a ".hvfinance"
// file of its own, opened as the open wizard opens it, in a program whose
// files are finance files, with settings of the test's own, a fixed clock and
// the dollar money format.
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibVezaz/qt/cal/tests/calmaintestsupport.h"
#include "LibVezaz/qt/finance/hvfinancemainqt.h"
#include "LibVezaz/qt/finance/tests/finfixture.h"
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"

#include <QAction>
#include <QMenuBar>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace finmain {

using hvguitest::ModalAnswerer;

using finfixture::Records;

class FinMainTest : public ::testing::Test {
protected:
    FinMainTest()
        : m_app({"harvoltfinance"}, ".hvfinance"),
          m_settings("finmain"),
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
        std::string text;
        ASSERT_TRUE(finfixture::file_text(records, text));
        dbwintest::forget_companions(path);
        ASSERT_TRUE(hvtest::write_file(path, text));
        reopen(width);
    }
    // A new window on the file as it is on disk.
    void reopen(int width = HVFinanceMainQt::kWideWidth) {
        window.reset();
        vezaz.reset(new HVVezaz(HVVezaz_AppType));
        window.reset(new HVFinanceMainQt(vezaz.get()));
        ASSERT_EQ(window->lock_database_file(path, false), 0);
        ASSERT_EQ(vezaz->open(path, false, std::string(), true, vezaz->session()->has_session_file(path), false), 0);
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
        return made(finfixture::add_account(finance, name, closed));
    }
    static int add_budget(HVFinanceMgr& finance, const std::string& name, bool closed = false) {
        return made(finfixture::add_budget(finance, name, closed));
    }
    static int add_expense(HVFinanceMgr& finance, int account, int budget, double amount, int state = 0) {
        return made(finfixture::add_expense(finance, account, budget, amount, state));
    }
    static int made(int id) {
        EXPECT_NE(id, -1);
        return id;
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
