// A year of records shown as a report: our browser's page-to-view path
// against the same HTML handed to a plain QTextBrowser, both with the reader's
// scroll position put back. Runs under the offscreen platform.
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibMarkup/html/hvhtmlrenderer.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibMarkup/markup/hvmarkuptable.h"
#include "LibMarkup/markup/hvmarkuptextelement.h"
#include "bench/benchmain.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBrowser>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// One generated page feeds both benchmarks: ours passes the page object to the browser on each
// iteration, the plain one converts it to HTML once and passes that text. Both start from the same
// helper, which sizes, shows, loads and scrolls the browser. Each notes the slider position before
// its loop and compares it afterwards, so a run that loses the reader's place ends as an error and
// not as a good time. The constant sets the number of headings and of table rows alike.
const int kDays = 365;

// 365 dated level-4 headings, each with a linked name and two lines of text,
// then a table of 365 rows by 4 columns.
std::unique_ptr<HVMarkupPage> year_page() {
    std::unique_ptr<HVMarkupPage> page(new HVMarkupPage(true));
    page->m_title = "Prayers of the year";
    for (int day = 0; day < kDays; ++day) {
        const std::string number = std::to_string(day + 1);
        auto* heading = new HVMarkupParagraph("Day " + number + " of 2026: ", 4, 0);
        auto* name = new HVMarkupTextElement("Prayer for family " + number, false);
        // Each name gets its own link target, from 1000 for the first day to 1364 for the last.
        name->set_link(std::to_string(1000 + day));
        heading->add_element(name);
        page->add(heading);
        page->add(new HVMarkupParagraph("Asked for health and a safe journey home, remembered each morning.", 0, 0));
        page->add(new HVMarkupParagraph("Answered in part; go on praying for the week ahead (" + number + ").", 0, 0));
    }
    auto* table = new HVMarkupTable();
    const char* headers[] = {"Date", "Prayer", "Type", "Answered"};
    for (int column = 0; column < 4; ++column) table->set_header(headers[column], column);
    for (int row = 0; row < kDays; ++row) {
        // Rows count from 0 while the dates shown count from 1, so row 0 holds 2026-day-1.
        table->set_cell("2026-day-" + std::to_string(row + 1), 0, row);
        table->set_cell("Prayer for family " + std::to_string(row + 1), 1, row);
        table->set_cell(row % 2 ? "Daily" : "Weekly", 2, row);
        // Row 0 and every third row after it say Yes, 122 of the 365; the type column alternates,
        // starting with Weekly.
        table->set_cell(row % 3 ? "No" : "Yes", 3, row);
    }
    page->add(table);
    return page;
}

// A browser of a report view's size showing the page, scrolled half-way down.
template <class Browser>
void scroll_half_way(Browser& browser, const QString& html) {
    // Size comes before content, since the width decides how lines wrap and so the scroll maximum
    // that is halved below.
    browser.resize(800, 600);
    browser.show();
    browser.setHtml(html);
    QScrollBar* bar = browser.verticalScrollBar();
    bar->setSliderPosition(bar->maximum() / 2);
}

void BM_OurBrowser(benchmark::State& state) {
    const std::unique_ptr<HVMarkupPage> page = year_page();
    HVTextBrowserQt browser(nullptr);
    scroll_half_way(browser, QString::fromStdString(HVHtmlRenderer::page_to_html(*page)));
    const int position = browser.verticalScrollBar()->sliderPosition();
    // The page itself is passed, so whatever it takes to turn it into a view is inside the
    // measured time.
    for (auto _ : state) browser.set_markup_keep_scroll(*page);
    // The content is the same each time and so is its height, which means the position must match
    // exactly.
    if (browser.verticalScrollBar()->sliderPosition() != position) state.SkipWithError("scroll position lost");
}
BENCHMARK(BM_OurBrowser)->Unit(benchmark::kMillisecond);

void BM_PlainBrowser(benchmark::State& state) {
    const std::unique_ptr<HVMarkupPage> page = year_page();
    // Converted outside the loop, so the plain browser is timed only for loading HTML and putting
    // the scroll back.
    const QString html = QString::fromStdString(HVHtmlRenderer::page_to_html(*page));
    QTextBrowser browser;
    scroll_half_way(browser, html);
    QScrollBar* bar = browser.verticalScrollBar();
    const int position = bar->sliderPosition();
    for (auto _ : state) {
        // Read before setHtml, which starts the new document at the top.
        const int kept = bar->sliderPosition();
        browser.setHtml(html);
        bar->setSliderPosition(kept);
    }
    if (bar->sliderPosition() != position) state.SkipWithError("scroll position lost");
}
BENCHMARK(BM_PlainBrowser)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set ahead of the QApplication, which reads it when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return run_qt_benchmarks<QApplication>(argc, argv);
}
