// The bar's push button that mirrors an action's text, icon, tip and enabled state.
#include "LibGui/qt/widget/hvbuttonqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvwindowqt.h"

#include <QAction>
#include <QEvent>

// Shows a push button that stands alone or mirrors a QAction: clicks go to the action, and
// update_from_action() brings the action's state back. Nothing here listens for changes of the
// action, so the owner has to call update_from_action() after them. The action is held as a plain
// pointer and not owned, so it must still exist whenever the button is clicked or updated. Without
// an action both calls do nothing.
HVButtonQt::HVButtonQt(const std::string& text, QWidget* parent)
    : QPushButton(QString::fromStdString(text), parent), m_action(nullptr), m_hideDisabled(true) {}

HVButtonQt::HVButtonQt(QAction* action, bool hideDisabled, bool useIcon, QWidget* parent)
    : QPushButton(parent), m_action(action), m_hideDisabled(hideDisabled) {
    // An action without an icon falls back to its text, so useIcon is only a wish. The action
    // itself must not be null.
    if (useIcon && !action->icon().isNull()) {
        setIcon(action->icon());
        setStyleSheet(styleSheet() + "\nQPushButton {\npadding: 0px\n}");
    } else {
        setText(action->text());
    }
    // The tip is set after the face, because the change event it sends reaches event(), which
    // checks whether the button has a text.
    setToolTip(action->toolTip());
    connect(this, &QPushButton::clicked, this, &HVButtonQt::button_pressed);
}

HVButtonQt::HVButtonQt(QWidget* parent) : QPushButton(parent), m_action(nullptr), m_hideDisabled(false) {}

HVButtonQt::~HVButtonQt() {}

std::ostream& HVButtonQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVButtonQt", &out, indent);
    d.add("m_hideDisabled", dump_text(m_hideDisabled));
    return d.flush();
}

bool HVButtonQt::event(QEvent* event) {
    if (event->type() == QEvent::ToolTipChange && text().isEmpty()) setAccessibleName(plain_first_line(toolTip()));
    return QPushButton::event(event);
}

void HVButtonQt::button_pressed() {
    if (m_action != nullptr) m_action->activate(QAction::Trigger);
}

int HVButtonQt::update_from_action() {
    if (m_action == nullptr) return HVErrC_ok;
    if (!m_action->isEnabled() && m_hideDisabled) {
        hide();
    } else {
        // An action whose parent is a HVWindowQt shows only if that window agrees; with another
        // parent it shows.
        auto* window = dynamic_cast<HVWindowQt*>(m_action->parent());
        setVisible(window == nullptr || window->action_visible(m_action));
    }
    // The icon is followed only if the button already has one, so a button made with useIcon false
    // stays a text button even when its action has an icon.
    if (!m_action->icon().isNull() && !icon().isNull()) setIcon(m_action->icon());
    else setText(m_action->text());
    setToolTip(m_action->toolTip());
    return HVErrC_ok;
}

void HVButtonQt::enable_with_tip(QWidget* widget, bool enabled, const std::string& tip) {
    widget->setEnabled(enabled);
    // An empty tip leaves the present one in place.
    if (!tip.empty()) widget->setToolTip(QString::fromStdString(tip));
}
