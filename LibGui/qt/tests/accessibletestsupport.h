#ifndef ACCESSIBLETESTSUPPORT_H
#define ACCESSIBLETESTSUPPORT_H

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTabBar>
#include <QWidget>

#include <string>
#include <vector>

namespace hvguitest {

// What a screen reader calls the widget.
inline QString accessible_name(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face == nullptr ? QString() : face->text(QAccessible::Name).trimmed();
}

// The controls of the window a user can reach by the keyboard, shown now,
// that a screen reader could not name, and the tabs it could not name, by
// object name (or class where there is none).
inline std::vector<std::string> unnamed_controls(QWidget* window) {
    std::vector<std::string> unnamed;
    const auto label = [](const QWidget* widget) {
        return widget->objectName().isEmpty() ? std::string(widget->metaObject()->className())
                                              : widget->objectName().toStdString();
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window)) continue;
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i) && tabs->tabText(i).trimmed().isEmpty() &&
                    tabs->accessibleTabName(i).trimmed().isEmpty())
                    unnamed.push_back(label(tabs) + " tab " + std::to_string(i));
            continue;
        }
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled()) continue;
        if (accessible_name(widget).isEmpty()) unnamed.push_back(label(widget));
    }
    return unnamed;
}

}  // namespace hvguitest

#endif
