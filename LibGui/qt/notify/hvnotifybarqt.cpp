// A main window's notification strip: the first reminder, and the button that shows them all.
#include "LibGui/qt/notify/hvnotifybarqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace {
const char* const kGrowIcon = ":/LibGui/images/32/Grow.png";
const char* const kCollapseIcon = ":/LibGui/images/32/Collapse.png";

// A flat icon button with the name a screen reader reads for its icon.
QPushButton* icon_button(QWidget* parent, const char* name, const char* icon, const char* says) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(says);
    button->setFlat(true);
    button->setMaximumSize(30, 30);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    return button;
}

// The row's own height and those of every row below it that is drawn.
int rows_height(const QTreeWidget* list, QTreeWidgetItem* item) {
    int height = list->visualItemRect(item).height();
    for (int i = 0; i < item->childCount(); ++i) height += rows_height(list, item->child(i));
    return height;
}
}  // namespace

HVNotifyBarQt::HVNotifyBarQt(QWidget* parent)
    : QWidget(parent), m_expanded(false), m_warningIcon(nullptr), m_notifyList(nullptr), m_expandButton(nullptr) {
    build_widgets();
    connect(m_expandButton, &QPushButton::clicked, this, &HVNotifyBarQt::collapsed);
}

void HVNotifyBarQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVNotifyBarQt");
    resize(629, 34);
    setMaximumSize(16777215, 16777215);
    setAutoFillBackground(false);
    setStyleSheet("QWidget \n{\nbackground-color: rgba(255,255,255,255);\n}");
    setWindowTitle("Form");
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName("horizontalLayout");
    layout->setSpacing(3);
    layout->setContentsMargins(5, 2, 5, 2);
    m_warningIcon = icon_button(this, "warningIcon", ":/LibGui/images/32/Warning.png", "Notifications");
    m_warningIcon->setMinimumSize(0, 0);
    m_notifyList = new HVTreeWidgetQt(this);
    m_notifyList->setObjectName("notifyList");
    m_notifyList->setHeaderLabels({"1"});
    m_notifyList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    m_notifyList->setMaximumSize(16777215, 30);
    m_notifyList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_notifyList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_notifyList->setIndentation(0);
    m_notifyList->setRootIsDecorated(false);
    m_notifyList->setHeaderHidden(true);
    m_expandButton = icon_button(this, "expandButton", kGrowIcon, "Show all notifications");
    layout->addWidget(m_warningIcon);
    layout->addWidget(m_notifyList, 1);
    layout->addWidget(m_expandButton);
}

std::ostream& HVNotifyBarQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVNotifyBarQt", &out, indent);
    d.add("m_expanded", m_expanded ? "1" : "0");
    return out;
}

// The button's icon changes with the state only: made again at every redraw,
// it was read from its file again at every pass.
void HVNotifyBarQt::collapsed() {
    m_expanded = !m_expanded;
    m_expandButton->setIcon(QIcon(m_expanded ? kCollapseIcon : kGrowIcon));
    m_expandButton->setAccessibleName(m_expanded ? "Show the first notification only" : "Show all notifications");
    update_display();
}

// Collapsed, the strip shows the first notification only; expanded, all of
// them up to half the window.
void HVNotifyBarQt::update_display() {
    if (m_notifyList->topLevelItemCount() == 0) {
        hide();
    } else {
        show();
        int height = rows_height(m_notifyList, m_notifyList->topLevelItem(0));
        const bool several = m_notifyList->topLevelItemCount() >= 2;
        m_expandButton->setVisible(several);
        if (several && m_expanded) height = std::min(m_notifyList->content_height(), window()->height() / 2);
        m_notifyList->setFixedHeight(height);
    }
    // The same sheet again would restyle the strip and its list at every pass.
    const QString white = "background: white;";
    if (styleSheet() != white) setStyleSheet(white);
}
