// Children side by side while they fit their column width, stacked when narrower.
#include "LibGui/qt/widget/hvmulticolumnqt.h"

#include "LibCore/debug/hvdump.h"

#include <QBoxLayout>
#include <QResizeEvent>

#include <vector>

HVMultiColumnQt::HVMultiColumnQt(QWidget* parent) : QWidget(parent), m_columnWidth(0) {}

std::ostream& HVMultiColumnQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVMultiColumnQt", &out, indent);
    d.add("\"ObjectName\"", objectName().toStdString());
    return out;
}

void HVMultiColumnQt::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Items move over in their order, so the children keep their sequence.
void HVMultiColumnQt::relayout() {
    QLayout* old = layout();
    if (m_columnWidth == 0 || old == nullptr) return;
    const bool stack = width() < old->count() * m_columnWidth;
    const bool stacked = qobject_cast<QVBoxLayout*>(old) != nullptr;
    if (stack == stacked) return;
    std::vector<QLayoutItem*> items;
    while (old->count() > 0) items.push_back(old->takeAt(0));
    delete old;
    QBoxLayout* fresh = stack ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    for (QLayoutItem* item : items) fresh->addItem(item);
    emit layout_changed();
}
