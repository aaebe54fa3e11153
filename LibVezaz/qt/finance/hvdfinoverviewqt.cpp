// The finance overview page: the yearly and monthly summaries and the graph of every account.
#include "LibVezaz/qt/finance/hvdfinoverviewqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/finance/hvdfingraphqt.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Shows the finance summaries in one or two text panes above a graph of the total. The constructor
// only builds the widgets; set_database() then stores the database and settles the number of panes
// by this width, and update_display() fills the panes and the graph. Until a database is set,
// update_display() and build_graph() return ok and draw nothing. The page keeps a plain pointer to
// the database and does not delete it.
const int kTwoPaneWidth = 800;

}  // namespace

HVDFinOverviewQt::HVDFinOverviewQt(QWidget* parent) : HVWidgetQt(parent), m_vezaz(nullptr) {
    setup_ui();
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_close_button_connected(this, &HVDFinOverviewQt::close_pressed, "Close this window.", false);
}

HVDFinOverviewQt::~HVDFinOverviewQt() = default;

void HVDFinOverviewQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDFinOverviewQt");
    // This starting width is below kTwoPaneWidth, so a page not widened before set_database() gets
    // one pane.
    resize(455, 604);
    setWindowTitle("Form");
    verticalLayout_2 = new_tight_layout(this, "verticalLayout_2");
    mButtonBox = new_raised_button_box(this, "mButtonBox");
    verticalLayout_2->addWidget(mButtonBox);
    mainFrame = new_raised_frame(this, "mainFrame");
    verticalLayout = named(new QVBoxLayout(mainFrame), "verticalLayout");
    verticalLayout->setSpacing(2);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // Made without a parent: addLayout() below hands it to verticalLayout.
    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    horizontalLayout->setSpacing(2);
    browser1 = named(new HVTextBrowserQt(mainFrame), "browser1");
    browser2 = named(new HVTextBrowserQt(mainFrame), "browser2");
    horizontalLayout->addWidget(browser1);
    horizontalLayout->addWidget(browser2);
    verticalLayout->addLayout(horizontalLayout);
    graph = named(new HVDFinGraphQt(mainFrame), "graph");
    verticalLayout->addWidget(graph);
    verticalLayout_2->addWidget(mainFrame);
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
}

std::ostream& HVDFinOverviewQt::dump(std::ostream& out, int indent) const {
    HVDump d("OverviewQt", &out, indent);
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

int HVDFinOverviewQt::set_database(HVVezaz* vezaz) {
    m_vezaz = vezaz;
    // The comparison is strict: 800 pixels give one pane, 801 give two. Only browser2 is switched;
    // browser1 is used in both cases.
    browser2->setVisible(width() > kTwoPaneWidth);
    return HVErrC_ok;
}

int HVDFinOverviewQt::update_display() {
    // Done before the check for a database, so that an embedded page loses its bars even while it
    // has nothing to show.
    if (!is_contained()) {
        buttonBox->hide();
        mButtonBox->hide();
    }
    if (m_vezaz == nullptr) return HVErrC_ok;
    // The graph comes first: if it fails, the summaries keep their earlier text.
    if (is_error(build_graph())) return trace_error(HV_LOCATION);
    const HVFinanceMgr* finance = m_vezaz->finance_mgr();
    // isHidden() tells whether the pane itself was hidden. isVisible() would also be false while
    // the page is not yet on screen, and a wide page would then be filled as a narrow one.
    if (!browser2->isHidden()) {
        browser1->setHtml(QString::fromStdString(finance->summary_html(false, true)));
        browser2->setHtml(QString::fromStdString(finance->summary_html(true, false)));
    } else {
        // With one pane, a single call with both flags set gives the text that the other branch
        // splits between two calls.
        browser1->setHtml(QString::fromStdString(finance->summary_html(true, true)));
    }
    return HVErrC_ok;
}

// The running total of every account, period by period.
int HVDFinOverviewQt::build_graph() {
    if (m_vezaz == nullptr) return HVErrC_ok;
    HVFinanceMgr* finance = m_vezaz->finance_mgr();
    // The steps below all work on this one result in turn: query, summary, total row, graph. An
    // error in the first three returns before the graph is touched.
    HVQueryResult result;
    if (is_error(finance->build_report_query(true, -1, HVFinanceMgr::ReportTotal, finance->default_report_period(),
                                             result)))
        return trace_error(HV_LOCATION);
    if (is_error(result.summarise(0, 0, "$$$$"))) return trace_error(HV_LOCATION);
    if (is_error(result.add_total_row({"TOTAL"}, "$$$$", 0, true, m_vezaz->id()))) return trace_error(HV_LOCATION);
    // The graph is given the index of the last row only. It is taken after the total row was
    // added, since the count changes with it: 13 rows give index 12.
    HVIdList last;
    last.append(HVId(result.row_count() - 1, -1, -1));
    if (is_error(graph->update_graph(result, last))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The page does not hide or delete itself; that is left to whoever listens to widget_closed().
void HVDFinOverviewQt::close_pressed() { emit widget_closed(0); }
