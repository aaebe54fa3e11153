#ifndef HVMULTICOLUMNQT_H
#define HVMULTICOLUMNQT_H

#include <QWidget>

#include <iosfwd>

class QResizeEvent;

// Shows its children side by side while each can have its column width, and
// stacks them when the widget is narrower; 0 as the width keeps the layout.
class HVMultiColumnQt : public QWidget {
    Q_OBJECT

public:
    explicit HVMultiColumnQt(QWidget* parent);
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void set_column_width(int width) { m_columnWidth = width; }
    int column_width() const { return m_columnWidth; }

    HVMultiColumnQt(const HVMultiColumnQt&) = delete;
    HVMultiColumnQt& operator=(const HVMultiColumnQt&) = delete;

signals:
    void layout_changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    int m_columnWidth;
};

#endif
