#ifndef ACCESSIBLETESTSUPPORT_H
#define ACCESSIBLETESTSUPPORT_H

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <string>
#include <vector>

namespace hvguitest {

// What a screen reader calls the widget.
inline QString accessible_name(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face == nullptr ? QString() : face->text(QAccessible::Name).trimmed();
}

// A name in words: some lower-case letters, and no word in capitals alone
// ("DB"), which a screen reader spells out letter by letter.
inline bool in_words(const QString& name) {
    static const QRegularExpression abbreviation("\\b[A-Z]{2,}\\b");
    return name.contains(QRegularExpression("[a-z]")) && !name.contains(abbreviation);
}

// Why a screen reader could not name the tab, or empty when it can. A tab
// shown by its icon alone takes the name its page gives itself, in words:
// a name made from the icon (its file's name) says what the picture is, not
// what the page holds.
inline std::string tab_name_fault(const QTabBar* tabs, int index) {
    if (!tabs->tabText(index).trimmed().isEmpty()) return std::string();
    const QString name = tabs->accessibleTabName(index).trimmed();
    if (name.isEmpty()) return "unnamed";
    const auto* pages = qobject_cast<const QTabWidget*>(tabs->parentWidget());
    const QWidget* page = pages != nullptr ? pages->widget(index) : nullptr;
    if (page != nullptr && page->accessibleName().trimmed() != name)
        return "named \"" + name.toStdString() + "\", not as its page";
    if (!in_words(name)) return "named \"" + name.toStdString() + "\", not in words";
    return std::string();
}

// The controls of the window a user can reach by the keyboard, shown now,
// that a screen reader could not name, and the tabs it could not name (with
// why), by object name (or class where there is none).
inline std::vector<std::string> unnamed_controls(QWidget* window) {
    std::vector<std::string> unnamed;
    const auto label = [](const QWidget* widget) {
        return widget->objectName().isEmpty() ? std::string(widget->metaObject()->className())
                                              : widget->objectName().toStdString();
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window)) continue;
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const std::string fault = tabs->isTabVisible(i) ? tab_name_fault(tabs, i) : std::string();
                if (!fault.empty()) unnamed.push_back(label(tabs) + " tab " + std::to_string(i) + " " + fault);
            }
            continue;
        }
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled()) continue;
        if (accessible_name(widget).isEmpty()) unnamed.push_back(label(widget));
    }
    return unnamed;
}

// Why a screen reader could not tell the control from the others, or empty
// when it can: it has no name, or its window's title in place of its own, or
// it is a tick that does not say it can be ticked.
inline std::string control_fault(QWidget* control) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (face == nullptr) return "no accessible interface";
    const QString name = face->text(QAccessible::Name).trimmed();
    if (name.isEmpty()) return "unnamed";
    if (name == control->window()->windowTitle().trimmed()) return "named as its window, \"" + name.toStdString() + "\"";
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (button != nullptr && button->isCheckable() && !face->state().checkable) return "a tick that does not say so";
    return std::string();
}

// The push buttons, ticks, fields, number boxes and choosers of the window,
// shown or not, with why a screen reader could not tell each apart, by object
// name (or class where there is none). A field inside a number box or a
// chooser is that control's own part and named with it.
inline std::vector<std::string> control_faults(QWidget* window) {
    std::vector<std::string> faults;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const bool part = qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) != nullptr ||
                          qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr;
        const bool control = qobject_cast<QAbstractButton*>(widget) != nullptr ||
                             qobject_cast<QLineEdit*>(widget) != nullptr ||
                             qobject_cast<QAbstractSpinBox*>(widget) != nullptr ||
                             qobject_cast<QComboBox*>(widget) != nullptr;
        if (!control || part) continue;
        const std::string fault = control_fault(widget);
        if (fault.empty()) continue;
        const std::string label = widget->objectName().isEmpty() ? std::string(widget->metaObject()->className())
                                                                 : widget->objectName().toStdString();
        faults.push_back(label + ": " + fault);
    }
    return faults;
}

}  // namespace hvguitest

#endif
