#ifndef HVAPPSTATUSQT_H
#define HVAPPSTATUSQT_H

#include "LibGui/qt/window/hvwidgetqt.h"

#include <iosfwd>

class QFrame;
class QLineEdit;

// The veil laid over a main window while a foreground status message exists,
// with the message in a pale yellow line near the bottom left corner.
class HVAppStatusQt : public HVWidgetQt {
    Q_OBJECT
public:
    explicit HVAppStatusQt(QWidget* parent);
    ~HVAppStatusQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    // Covers the top-level window and shows the current foreground status
    // text; hides the page while there is none. Always OK.
    int update_display() override;

    QLineEdit* status_line() const { return m_appStatus; }

private:
    void setup_ui();

    QFrame* m_frame;
    QLineEdit* m_appStatus;
};

#endif
