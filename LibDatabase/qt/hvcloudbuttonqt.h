#ifndef HVCLOUDBUTTONQT_H
#define HVCLOUDBUTTONQT_H

#include <QIcon>
#include <QPushButton>

#include <iosfwd>

class HVDBManagerQt;

// The flat tool-bar button that shows by its icon alone how the window's
// database stands with the places it is shared through, and pushes it there
// when pressed. Hidden while the database has no linked copy; the window that
// places it sets its tool tip.
class HVCloudButtonQt : public QPushButton {
    Q_OBJECT

public:
    HVCloudButtonQt(HVDBManagerQt* window, QWidget* parent);
    ~HVCloudButtonQt() override;

    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVCloudButtonQt(const HVCloudButtonQt&) = delete;
    HVCloudButtonQt& operator=(const HVCloudButtonQt&) = delete;

public slots:
    void update_state();
    void push();

private:
    const QIcon& icon_for_state(int state) const;
    // A newer copy waits in a shared place: it is merged in before the save
    // writes the copies, so that another device's changes are never lost.
    int pull_before_push();

    HVDBManagerQt* m_window;
    QIcon m_cloudOK;
    QIcon m_cloudPush;
    QIcon m_cloudUp;
    QIcon m_cloudDown;
    QIcon m_cloudInit;
    QIcon m_cloudOff;
};

#endif
