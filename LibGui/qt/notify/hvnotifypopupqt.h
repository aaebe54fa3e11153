#ifndef HVNOTIFYPOPUPQT_H
#define HVNOTIFYPOPUPQT_H

#include <QFrame>
#include <QTimer>

#include <string>

class QLabel;
class QMouseEvent;

// Where a message goes when the desktop could not show it: a small frameless
// strip along the bottom edge of the main window, shown for 5000 ms; a click
// on it counts as a click on the message.
class HVNotifyPopupQt : public QFrame {
    Q_OBJECT

public:
    explicit HVNotifyPopupQt(QWidget* window);
    ~HVNotifyPopupQt() override;

    void show_message(const std::string& text);
    QString message() const;

    static const int kShowMs = 5000;

    HVNotifyPopupQt(const HVNotifyPopupQt&) = delete;
    HVNotifyPopupQt& operator=(const HVNotifyPopupQt&) = delete;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void place();

    QLabel* m_label;
    QTimer m_timer;
};

#endif
