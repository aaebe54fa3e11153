// The table's item delegate, which measures each plain text once while a fit sizes the columns.
#include "LibGui/qt/widget/hvfitdelegateqt.h"

#include <QVariant>

namespace {

// Whether the cell holds anything besides its text that changes its size.
bool shows_more_than_text(const QModelIndex& index) {
    for (int role : {Qt::SizeHintRole, Qt::FontRole, Qt::DecorationRole, Qt::CheckStateRole})
        if (index.data(role).isValid()) return true;
    return false;
}

}  // namespace

HVFitDelegateQt::HVFitDelegateQt(QObject* parent) : QStyledItemDelegate(parent) {}

void HVFitDelegateQt::begin_fit() {
    m_sizes.clear();
    m_fitting = true;
}

void HVFitDelegateQt::end_fit() {
    m_fitting = false;
    m_sizes.clear();
}

QSize HVFitDelegateQt::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!m_fitting) return QStyledItemDelegate::sizeHint(option, index);
    const QVariant display = index.data(Qt::DisplayRole);
    if (display.userType() != QMetaType::QString || shows_more_than_text(index))
        return QStyledItemDelegate::sizeHint(option, index);
    const QString text = display.toString();
    const auto found = m_sizes.constFind(text);
    if (found != m_sizes.constEnd()) return found.value();
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    m_sizes.insert(text, size);
    return size;
}
