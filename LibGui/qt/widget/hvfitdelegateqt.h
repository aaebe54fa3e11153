#ifndef HVFITDELEGATEQT_H
#define HVFITDELEGATEQT_H

#include <QHash>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

// The table's item delegate. While a fit measures its columns, a cell that
// shows plain text only is measured once per text: the view gives every cell
// of one fit the same option, so equal texts measure alike.
class HVFitDelegateQt : public QStyledItemDelegate {
public:
    explicit HVFitDelegateQt(QObject* parent);
    // Measuring by text from begin to end; end forgets the sizes.
    void begin_fit();
    void end_fit();
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_fitting = false;
    mutable QHash<QString, QSize> m_sizes;
};

#endif
