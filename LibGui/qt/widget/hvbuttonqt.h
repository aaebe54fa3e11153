#ifndef HVBUTTONQT_H
#define HVBUTTONQT_H

#include <QPushButton>

#include <iosfwd>
#include <string>

class QAction;

// The push button of the program's button bars: may mirror an action (its text
// or icon and tool tip), hiding itself while the action is disabled when asked.
class HVButtonQt : public QPushButton {
    Q_OBJECT
public:
    HVButtonQt(const std::string& text, QWidget* parent);
    HVButtonQt(QAction* action, bool hideDisabled, bool useIcon, QWidget* parent);
    explicit HVButtonQt(QWidget* parent);
    ~HVButtonQt() override;

    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Follows the mirrored action: visibility, face and tool tip.
    int update_from_action();
    QAction* action() const { return m_action; }

    static void enable_with_tip(QWidget* widget, bool enabled, const std::string& tip);

public slots:
    void button_pressed();

protected:
    // A button that shows only an icon is named for screen readers by the
    // first line of its tool tip.
    bool event(QEvent* event) override;

private:
    QAction* m_action;
    bool m_hideDisabled;
};

#endif
