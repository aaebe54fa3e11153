#ifndef HVAPPSTATUSQT_H
#define HVAPPSTATUSQT_H

#include <QWidget>

#include <iosfwd>

class QFrame;
class QLineEdit;

// The veil laid over a main window while a foreground status message exists,
// with the message in a pale yellow line near the bottom left corner.
class HVAppStatusQt : public QWidget {
    Q_OBJECT
public:
    explicit HVAppStatusQt(QWidget* parent);
    ~HVAppStatusQt() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Covers the top-level window and shows the current foreground status
    // text; hides the page while there is none. Always OK.
    virtual int update_display();

    QLineEdit* status_line() const { return m_appStatus; }

private:
    void setup_ui();

    QFrame* m_frame;
    QLineEdit* m_appStatus;
};

#endif
