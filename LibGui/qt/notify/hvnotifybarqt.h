#ifndef HVNOTIFYBARQT_H
#define HVNOTIFYBARQT_H

#include <QWidget>

#include <iosfwd>

class QPushButton;
class HVTreeWidgetQt;

// The slim notification strip of a main window: the first notification, and
// a button that shows them all; hidden while there are none.
class HVNotifyBarQt : public QWidget {
    Q_OBJECT

public:
    explicit HVNotifyBarQt(QWidget* parent);
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVTreeWidgetQt* notify_list() const { return m_notifyList; }
    QPushButton* expand_button() const { return m_expandButton; }
    bool is_expanded() const { return m_expanded; }

    HVNotifyBarQt(const HVNotifyBarQt&) = delete;
    HVNotifyBarQt& operator=(const HVNotifyBarQt&) = delete;

public slots:
    void update_display();
    void collapsed();

private:
    void build_widgets();

    bool m_expanded;
    QPushButton* m_warningIcon;
    HVTreeWidgetQt* m_notifyList;
    QPushButton* m_expandButton;
};

#endif
