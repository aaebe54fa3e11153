// The spending summary: its opening choices, the running totals, the group
// rows and the totals row kept last, the graph of the selected rows, the
// controls and the CSV export.
#include "LibCore/application/hvapplication.h"
#include "LibDatabase/db/query/hvqueryid.h"
#include "LibDatabase/qt/hvqueryresultqt.h"
#include "LibGui/qt/widget/hvmulticolumnqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibVezaz/qt/finance/hvdfinsummaryqt.h"
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <cctype>
#include <map>
#include <memory>
#include <sstream>

using hvguitest::ModalAnswerer;
using namespace fintrans;

namespace {

// These tests build small sets of dated incomes, open the spending summary on them and check the
// table, the graph and the CSV export. The fixture reads the table by row header instead of row
// number, so a test can speak of "Bank" or "TOTAL" wherever the row stands. Changing a combo or a
// check box makes the summary rebuild itself, and the selected rows decide which lines the graph
// draws. The month tests share fixed amounts over three months, while the group tests run the same
// steps over several sets of account names.
typedef std::vector<std::string> Texts;

class FinSummary : public TransTest {
protected:
    // Income of the amount into the account of that name, made when first named.
    void income(const std::string& account, double amount, const HVDate& when, int budget = -1) {
        if (m_accounts.count(account) == 0) m_accounts[account] = add_account(account);
        add_transaction('I', m_accounts[account], budget, amount, "Pay", when);
    }
    // The name must have been used with income() before, as at() throws for an unknown one.
    int account(const std::string& name) { return m_accounts.at(name); }
    void open(int id) {
        // A test may open more than once: the new summary is constructed first and the assignment
        // then destroys the previous one, so child pointers fetched earlier must not be used any
        // longer.
        summary = std::make_unique<HVDFinSummaryQt>(&world.vezaz(), id, &caller);
        summary->set_restore_geometry(false);
        summary->show();
        ASSERT_EQ(summary->update_display(), HVErrC_ok);
    }
    template <class T>
    T* child(const char* name) {
        T* found = summary->findChild<T*>(name);
        // A missing child is reported here but the null pointer is still returned, so the name has
        // to exist for callers that use the result directly.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    HVComboBoxQt* combo(const char* name) { return child<HVComboBoxQt>(name); }
    QCheckBox* check(const char* name) { return child<QCheckBox>(name); }
    HVQueryResultQt* result() { return child<HVQueryResultQt>("queryResult"); }
    HVTableWidgetQt* table() { return result()->table(); }
    Texts headers() {
        Texts texts;
        for (int row = 0; row < table()->rowCount(); ++row)
            texts.push_back(table()->verticalHeaderItem(row)->text().toStdString());
        return texts;
    }
    // A header that is not in the table gives the row count, one past the last row. The result is
    // therefore usable as a row only for a header known to be present.
    int row_of(const std::string& header) {
        const Texts all = headers();
        return static_cast<int>(std::find(all.begin(), all.end(), header) - all.begin());
    }
    Texts cells(const std::string& header) {
        Texts texts;
        const int row = row_of(header);
        for (int column = 0; column < table()->columnCount(); ++column)
            texts.push_back(table()->item(row, column)->text().toStdString());
        return texts;
    }
    // In a cumulative table the last column holds the total over the whole time; otherwise it
    // holds the last period only.
    std::string last_cell(const std::string& header) { return cells(header).back(); }
    void choose(const char* comboName, const std::string& text) {
        HVComboBoxQt* box = combo(comboName);
        // The entry is found by its text, which has to match in full; findText() gives -1 for an
        // unknown one and the combo would then show no entry.
        box->setCurrentIndex(box->findText(QString::fromStdString(text)));
    }
    void click_row(int row, Qt::KeyboardModifiers modifiers) {
        // The click is sent to the viewport at the middle of the row's first cell, so selection
        // goes through the table's own mouse handling and Ctrl can add a row.
        const QRect cell = table()->visualItemRect(table()->item(row, 0));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    bool row_selected(int row) {
        for (QTableWidgetItem* cell : table()->selectedItems())
            if (cell->row() == row) return true;
        return false;
    }
    // The lines of the graph in name order.
    Texts drawn() {
        Texts lines = graph_lines(summary.get());
        // Sorting makes the comparison independent of the order in which the lines were drawn.
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // Presses a bar button whose dialog the answer handles.
    int press_answered(const QString& tip, ModalAnswerer::Answer answer) {
        ModalAnswerer answerer;
        answerer.then(std::move(answer));
        // Hands back the result of run(), which the export tests compare with 1 for the one dialog
        // they expect.
        return answerer.run([&] { calrecord::press(summary.get(), tip); });
    }

    std::map<std::string, int> m_accounts;
    std::unique_ptr<HVDFinSummaryQt> summary;
};

// Three months of income: Bank 10, 20, 5 and Spare 1 a month; Food the budget of Bank's.
class FinSummaryMonths : public FinSummary {
protected:
    FinSummaryMonths() : food(add_budget("Food")) {
        const HVDate days[] = {at(1, 15, 12), at(2, 15, 12), at(3, 10, 12)};
        const double amounts[] = {10, 20, 5};
        for (int i = 0; i < 3; ++i) {
            income("Bank", amounts[i], days[i], food);
            // Spare's incomes name no budget, so Food sums Bank's payments only, whereas the
            // accounts' total also includes the 1 a month.
            income("Spare", 1, days[i]);
        }
    }
    int food;
};

TEST_F(FinSummaryMonths, TheOpeningIdChoosesShowAndCumulative) {
    // Only a budget's id opens the budget table, without running totals. An account, the database
    // itself and -1 for nothing in particular lead to the accounts with running totals.
    struct Case {
        const char* name;
        int id;
        const char* show;
        bool cumulative;
    } const cases[] = {
        {"budget", food, "Budgets", false},
        {"account", account("Bank"), "Accounts", true},
        {"database", world.vezaz().id(), "Accounts", true},
        {"none", -1, "Accounts", true},
    };
    for (const Case& c : cases) {
        open(c.id);
        EXPECT_EQ(combo("showCombo")->current_text(), c.show) << c.name;
        EXPECT_EQ(check("cumulativeCheckBox")->isChecked(), c.cumulative) << c.name;
        EXPECT_FALSE(check("aggregateCheckbox")->isChecked()) << c.name;
    }
    const Texts shows{"Accounts", "Budgets"};
    // Unlike the finance settings page, this list has no "All time" entry.
    const Texts breakdowns{"Yearly to today", "Yearly by year", "Monthly to today",
                           "Monthly by month", "Weekly",         "Daily"};
    const Texts reports{"Total", "Expenses Only", "Income Only"};
    const std::pair<const char*, Texts> choices[] = {
        {"showCombo", shows}, {"breakdownCombo", breakdowns}, {"reportCombo", reports}};
    for (const auto& choice : choices) {
        Texts texts;
        for (const auto& item : items_of(combo(choice.first))) texts.push_back(item.first);
        EXPECT_EQ(texts, choice.second) << choice.first;
    }
    EXPECT_EQ(combo("breakdownCombo")->current_text(), "Daily");
    EXPECT_EQ(combo("reportCombo")->current_text(), "Total");
    EXPECT_EQ(child<QLabel>("showLabel")->text(), "Show  ");
    EXPECT_EQ(child<QLabel>("breakdownLabel")->text(), "Breakdown  ");
    EXPECT_EQ(child<QLabel>("reportLabel")->text(), "Report Type  ");
    EXPECT_EQ(summary->objectName(), "HVDFinSummaryQt");
    std::ostringstream out;
    summary->dump(out, 0);
    EXPECT_EQ(out.str().rfind("SummaryQt", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

TEST_F(FinSummaryMonths, TheDatabasesOwnIdDrawsTheTotalsRow) {
    open(world.vezaz().id());
    // The totals row carries the database's own id, so opening with that id picks this row as the
    // one to draw.
    EXPECT_EQ(graph_lines(summary.get()), Texts{"TOTAL"});
    EXPECT_EQ(headers(), (Texts{"Bank", "Spare", "TOTAL"}));
}

TEST_F(FinSummaryMonths, TheOpeningRowIsDrawnAtOnceAndHighlightedFromTheNextBuild) {
    open(account("Spare"));
    EXPECT_EQ(graph_lines(summary.get()), Texts{"Spare"});
    // The first build draws the opening row without selecting it in the table; the highlight
    // appears with the next build, and the graph must stay the same through that change.
    EXPECT_TRUE(table()->selectedItems().isEmpty());
    ASSERT_EQ(summary->build_summary(), HVErrC_ok);
    EXPECT_TRUE(row_selected(row_of("Spare")));
    EXPECT_FALSE(row_selected(row_of("Bank")));
    EXPECT_EQ(graph_lines(summary.get()), Texts{"Spare"});
}

TEST_F(FinSummaryMonths, ANewShowResetsCumulativeWhichOtherwiseStaysAsTheUserLeftIt) {
    open(-1);
    QSignalSpy toggles(check("cumulativeCheckBox"), &QCheckBox::toggled);
    // The accounts open with running totals on, so this click turns them off, and the next two
    // choices must not turn them back on.
    QTest::mouseClick(check("cumulativeCheckBox"), Qt::LeftButton);
    choose("breakdownCombo", "Weekly");
    choose("reportCombo", "Income Only");
    EXPECT_FALSE(check("cumulativeCheckBox")->isChecked());
    choose("showCombo", "Budgets");
    EXPECT_EQ(headers(), (Texts{"Food", "TOTAL"}));
    EXPECT_FALSE(check("cumulativeCheckBox")->isChecked());
    choose("showCombo", "Accounts");
    // Going back to the accounts brings their default back, although the user had switched it off
    // there earlier.
    EXPECT_TRUE(check("cumulativeCheckBox")->isChecked());
    // Only the user's click toggled it by signal: the resets rebuild once, unsignalled.
    EXPECT_EQ(toggles.count(), 1);
    EXPECT_EQ(headers(), (Texts{"Bank", "Spare", "TOTAL"}));
}

TEST_F(FinSummaryMonths, CumulativeRunsTotalsAndTheTotalsRowSumsThem) {
    open(-1);
    choose("breakdownCombo", "Monthly by month");
    ASSERT_EQ(table()->columnCount(), 3);
    // Bank's 10, 20 and 5 run up to 10, 10 + 20 = 30 and 30 + 5 = 35.
    EXPECT_EQ(cells("Bank"), (Texts{"$10.00", "$30.00", "$35.00"}));
    EXPECT_EQ(cells("Spare"), (Texts{"$1.00", "$2.00", "$3.00"}));
    // The totals row adds the running values of each column: 10 + 1, 30 + 2 and 35 + 3. Without
    // running totals it adds the plain ones: 11, 21 and 6.
    EXPECT_EQ(cells("TOTAL"), (Texts{"$11.00", "$32.00", "$38.00"}));
    QTest::mouseClick(check("cumulativeCheckBox"), Qt::LeftButton);
    EXPECT_EQ(cells("Bank"), (Texts{"$10.00", "$20.00", "$5.00"}));
    EXPECT_EQ(cells("TOTAL"), (Texts{"$11.00", "$21.00", "$6.00"}));
    EXPECT_EQ(table()->item(0, 1)->textAlignment(), static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
}

TEST_F(FinSummaryMonths, EachSelectedRowDrawsOneLineAndAnEmptiedSelectionKeepsThemUntilTheNextBuild) {
    open(-1);
    click_row(row_of("Bank"), Qt::NoModifier);
    EXPECT_EQ(graph_lines(summary.get()), Texts{"Bank"});
    click_row(row_of("TOTAL"), Qt::ControlModifier);
    EXPECT_EQ(drawn(), (Texts{"Bank", "TOTAL"}));
    // The spy starts after the clicks, so it sees only what clearing the selection sends. As no
    // rowSelected comes, the graph is not told to change and keeps its lines until the next build
    // reads the empty selection.
    QSignalSpy sent(result(), &HVQueryResultQt::rowSelected);
    table()->clearSelection();
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(drawn(), (Texts{"Bank", "TOTAL"}));
    ASSERT_EQ(summary->build_summary(), HVErrC_ok);
    EXPECT_TRUE(graph_lines(summary.get()).empty());
}

TEST_F(FinSummaryMonths, TheSelectionSurvivesARebuildByRowNumber) {
    open(-1);
    click_row(row_of("Spare"), Qt::NoModifier);
    // The report type changes the amounts but leaves the rows in place, so the kept row number
    // still means Spare after the rebuild.
    choose("reportCombo", "Expenses Only");
    EXPECT_TRUE(row_selected(row_of("Spare")));
    EXPECT_EQ(graph_lines(summary.get()), Texts{"Spare"});
}

TEST_F(FinSummaryMonths, TheControlsButtonHidesAndShowsTheControls) {
    open(-1);
    QPushButton* toggle = calrecord::button(summary.get(), "Show/hide the summary controls.");
    ASSERT_NE(toggle, nullptr);
    // QIcon has no comparison of its own, so both icons are rendered at the same size and their
    // pixels compared.
    auto shows = [&](const char* path) {
        return toggle->icon().pixmap(32).toImage() == QIcon(path).pixmap(32).toImage();
    };
    EXPECT_TRUE(shows(":/LibGui/images/32/Collapse.png"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(child<HVMultiColumnQt>("summaryControls")->isHidden());
    EXPECT_TRUE(shows(":/LibGui/images/32/Grow.png"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(child<HVMultiColumnQt>("summaryControls")->isHidden());
    EXPECT_TRUE(shows(":/LibGui/images/32/Collapse.png"));
}

TEST_F(FinSummaryMonths, CloseEndsTheDialogWithResultZero) {
    open(-1);
    QSignalSpy closed(summary.get(), &HVDialogQt::finished_closing);
    calrecord::press(summary.get(), "Close this window.");
    ASSERT_EQ(closed.count(), 1);
    // The first argument of the first emission is the dialog's result.
    EXPECT_EQ(closed.at(0).at(0).toInt(), 0);
}

TEST_F(FinSummaryMonths, OpenShowsTheBuiltSummary) {
    Texts shown;
    const int status = run(
        [&](const HVSlotQt&) { return HVDFinSummaryQt::open(&world.vezaz(), food, &caller); },
        {[&](QWidget* modal) {
            auto* opened = qobject_cast<HVDFinSummaryQt*>(modal);
            ASSERT_NE(opened, nullptr);
            // The lines are read while the dialog is up and copied out, because the dialog is
            // closed before the test compares them.
            shown = graph_lines(opened);
            calrecord::press(opened, "Close this window.");
        }});
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_EQ(shown, Texts{"Food"});
}

TEST_F(FinSummaryMonths, ACancelledExportWritesNothing) {
    // The folder is made beforehand, since the file dialog is expected to start in it and could
    // not do so if it did not exist.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(HVApplication::documents_dir())));
    open(-1);
    std::string folder;
    EXPECT_EQ(press_answered("Export the table to CSV.",
                             [&](QWidget* modal) {
                                 auto* dialog = qobject_cast<QFileDialog*>(modal);
                                 ASSERT_NE(dialog, nullptr);
                                 EXPECT_EQ(dialog->windowTitle(), "Export Query as CSV File");
                                 folder = dialog->directory().absolutePath().toStdString();
                                 dialog->reject();
                             }),
              1);
    // Both sides are turned into absolute paths, so a different spelling of the same folder does
    // not fail the test.
    EXPECT_EQ(folder, QDir(QString::fromStdString(HVApplication::documents_dir())).absolutePath().toStdString());
    EXPECT_TRUE(QDir(QString::fromStdString(folder)).entryList({"*.csv"}, QDir::Files).isEmpty());
}

TEST_F(FinSummaryMonths, TheExportIsTheTableAsFormulaSafeCsv) {
    // An account name that starts with an equals sign would be taken for a formula by a
    // spreadsheet, so this row brings that case into the export.
    income("=SUM(A1)", 7, at(2, 20, 12));
    open(-1);
    choose("breakdownCombo", "Monthly by month");
    QTemporaryDir dir;
    const QString path = dir.filePath("summary.csv");
    EXPECT_EQ(press_answered("Export the table to CSV.",
                             [&](QWidget* modal) {
                                 auto* dialog = qobject_cast<QFileDialog*>(modal);
                                 ASSERT_NE(dialog, nullptr);
                                 // This is the line edit inside Qt's own file dialog, so the test
                                 // depends on the native dialog not being used.
                                 auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
                                 ASSERT_NE(field, nullptr);
                                 field->setText(path);
                                 QTest::keyClick(field, Qt::Key_Return);
                                 // If Return did not accept the name, the dialog is rejected so
                                 // that the modal loop ends and the missing file fails the test
                                 // instead of hanging it.
                                 if (dialog->isVisible()) dialog->reject();
                             }),
              1);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(HV_TEST_DATA_DIR "/finsummary/summary.csv");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The files are compared byte for byte, so a change in quoting, line ends or number format
    // also needs a new expected file.
    EXPECT_EQ(written.readAll().toStdString(), golden.readAll().toStdString());
}

// Group rows over the accounts named, all paid in in March.
struct Grouping {
    const char* name;
    std::vector<std::pair<std::string, double>> accounts;
    // The complete list of row headers in table order, so it also fixes that a group stands above
    // its members and TOTAL at the end.
    Texts headers;
    std::vector<std::pair<std::string, std::string>> lastCells;
    const char* group;  // the one group row, null for none
};

class FinSummaryGroups : public FinSummary, public ::testing::WithParamInterface<Grouping> {};

TEST_P(FinSummaryGroups, AggregateAddsGroupRowsAboveTheirMembersAndTotalStaysLast) {
    // Each account is paid once and on the same day, so the last column holds its full amount.
    for (const auto& each : GetParam().accounts) income(each.first, each.second, at(3, 10, 12));
    open(-1);
    QTest::mouseClick(check("aggregateCheckbox"), Qt::LeftButton);
    EXPECT_EQ(headers(), GetParam().headers);
    // In the colon case the group is 10 + 20 = 30 and the total 30 + 5 = 35. A total that counted
    // the group row as well would come to 65.
    for (const auto& cell : GetParam().lastCells) EXPECT_EQ(last_cell(cell.first), cell.second) << cell.first;
    EXPECT_EQ(result()->first_row_id(row_of("TOTAL")), world.vezaz().id());
    if (GetParam().group != nullptr) {
        // Group rows have the id -10 instead of an account's. The test without aggregation relies
        // on this when it looks for negative ids.
        EXPECT_EQ(result()->first_row_id(row_of(GetParam().group)), -10);
    }
}

// A group's name is the shared beginning with its separator kept, hence "Car:" and "Bank " with
// the blank. The accented names check that the two-byte letter stays whole in the prefix. In the
// last case the names share nothing, so no group appears and the total is 4 + 1 = 5.
INSTANTIATE_TEST_SUITE_P(
    Names, FinSummaryGroups,
    ::testing::Values(
        Grouping{"colon",
                 {{"Car:Fuel", 10}, {"Car:Insurance", 20}, {"Food", 5}},
                 {"Car:", "Car:Fuel", "Car:Insurance", "Food", "TOTAL"},
                 {{"Car:", "$30.00"}, {"TOTAL", "$35.00"}},
                 "Car:"},
        Grouping{"blank", {{"Bank Main", 1}, {"Bank Spare", 2}}, {"Bank ", "Bank Main", "Bank Spare", "TOTAL"},
                 {{"Bank ", "$3.00"}},
                 "Bank "},
        Grouping{"accent", {{"Caf\xc3\xa9 A", 1}, {"Caf\xc3\xa9 B", 2}},
                 {"Caf\xc3\xa9 ", "Caf\xc3\xa9 A", "Caf\xc3\xa9 B", "TOTAL"}, {{"Caf\xc3\xa9 ", "$3.00"}},
                 "Caf\xc3\xa9 "},
        Grouping{"non-ASCII first", {{"\xc3\x89pargne", 4}, {"Bank", 1}}, {"Bank", "\xc3\x89pargne", "TOTAL"},
                 {{"TOTAL", "$5.00"}},
                 nullptr}),
    [](const ::testing::TestParamInfo<Grouping>& info) {
        std::string name = info.param.name;
        // Test names may not contain blanks or hyphens, so "non-ASCII first" becomes
        // "non_ASCII_first". The cast is needed because isalnum() is undefined for negative char
        // values.
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST_P(FinSummaryGroups, WithoutAggregateThereAreNoGroupRows) {
    for (const auto& each : GetParam().accounts) income(each.first, each.second, at(3, 10, 12));
    open(-1);
    // Each row is checked, the totals row included, whose database id is not negative either.
    for (int row = 0; row < result()->row_id_count(); ++row) EXPECT_GE(result()->first_row_id(row), 0);
}

}  // namespace
