// The graph of money over time under the finance windows, and its collapse to a strip.
#include "LibVezaz/qt/finance/hvdfingraphqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibObject/object/hvidlist.h"

#include <QFrame>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cstdlib>
#include <string>

namespace {

const char kGraphParam[] = "GraphParam";
const char kCollapsedIcon[] = ":/LibGui/images/16/Graph.png";
const char kExpandedIcon[] = ":/LibGui/images/16/Close.png";
const int kCollapsedHeight = 25;
const int kExpandedHeight = 10000;

// Absent or empty means expanded; a text that does not begin with a number reads as 0.
bool graph_expanded() {
    const std::string value = HVParam::instance()->system_value(kGraphParam, std::string());
    return value.empty() || std::strtol(value.c_str(), nullptr, 10) != 0;
}

}  // namespace

HVDFinGraphQt::HVDFinGraphQt(QWidget* parent) : HVWidgetQt(parent) {
    setup_ui();
    m_graph.attach_view(graph);
    connect(graphButton, &QPushButton::clicked, this, &HVDFinGraphQt::graph_pressed);
}

// The scene leaves its view as it goes, before the form.
HVDFinGraphQt::~HVDFinGraphQt() = default;

void HVDFinGraphQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDFinGraphQt");
    resize(669, 485);
    setWindowTitle("Form");
    verticalLayout_2 = new_tight_layout(this, "verticalLayout_2");
    mainFrame = new_raised_frame(this, "mainFrame");
    mainFrame->setStyleSheet("background: white;");
    horizontalLayout_2 = named(new QHBoxLayout(mainFrame), "horizontalLayout_2");
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    graph = named(new QGraphicsView(mainFrame), "graph");
    graph->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graph->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalLayout_2->addWidget(graph, 1);
    verticalLayout = named(new QVBoxLayout(), "verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    graphButton = named(new QPushButton(mainFrame), "graphButton");
    graphButton->setMaximumSize(20, 20);
    graphButton->setFlat(true);
    graphButton->setIcon(QIcon(kExpandedIcon));
    horizontalLayout->addWidget(graphButton);
    verticalLayout->addLayout(horizontalLayout);
    horizontalLayout_2->addLayout(verticalLayout);
    verticalLayout_2->addWidget(mainFrame);
}

std::ostream& HVDFinGraphQt::dump(std::ostream& out, int indent) const {
    HVDump d("GraphQt", &out, indent);
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

int HVDFinGraphQt::update_display() { return HVErrC_ok; }

// Zero always in range, one scale for every line, values as money.
int HVDFinGraphQt::update_graph(HVQueryResult& result, const HVIdList& rows) {
    if (graph == nullptr) return HVErrC_ok;
    m_graph.attach_view(graph);
    HVIdList drawn(rows);
    if (is_error(m_graph.draw_graph(result, drawn, true, 0, 1))) return trace_error(HV_LOCATION);
    if (!graph_expanded()) collapse();
    return HVErrC_ok;
}

void HVDFinGraphQt::collapse() {
    graph->hide();
    graphButton->setIcon(QIcon(kCollapsedIcon));
    setMaximumHeight(kCollapsedHeight);
}

// The store's status is not examined: a setting that cannot be written costs
// only the state at the next start.
void HVDFinGraphQt::graph_pressed() {
    if (!graph->isHidden()) {
        collapse();
        HVParam::instance()->set_system_value(kGraphParam, "0");
        return;
    }
    graph->show();
    graphButton->setIcon(QIcon(kExpandedIcon));
    setMaximumHeight(kExpandedHeight);
    HVParam::instance()->set_system_value(kGraphParam, "1");
}
