// The button bar's making: the standard buttons, their places, spacers, sub-boxes and tab order.
#include "LibGui/qt/widget/hvbuttonboxqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvbuttonqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvwindow.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSpacerItem>

namespace {
// Builds a bar of buttons and fields inside a white inner frame, laid out from left to right. The
// methods that add something make the widget and hand it to place_button, which sets the tip, adds
// a stretching spacer where one is needed, inserts at either end and renews the tab order. A bar
// can be linked to a second one, which gets the same line edits, minimum width and clearing, and
// can hold sub-boxes paired with overflow bars. Adding a help button also installs one
// application-wide filter that sends F1 to the bar of the page around the focus.
const char* const kWhiteFrame = "QFrame { background: white }";
const int kIconSize = 24;
const int kIconButtonSize = 32;
const int kTextButtonHeight = 28;

QString qt_text(const std::string& text) { return QString::fromStdString(text); }

// Slot texts are Qt's coded signatures ("1do_update( )"), which Qt normalises.
void connect_by_text(QObject* sender, const char* signal, QObject* receiver, const std::string& slot) {
    // Without a receiver or slot the widget stays unconnected and the caller can connect it. The
    // leading "2" of a signal and "1" of a slot are the marks Qt's SIGNAL and SLOT macros put
    // there, and connect needs them.
    if (receiver != nullptr && !slot.empty()) QObject::connect(sender, signal, receiver, slot.c_str());
}

// Tells a Qt resource path from a label: ":/LibGui/images/32/Add.png" is an icon, "Close" is not.
bool is_icon_path(const std::string& text) {
    return !text.empty() && text[0] == ':' && text.find(".png") != std::string::npos;
}

void make_icon_button(QPushButton* button, const QIcon& icon) {
    button->setIcon(icon);
    button->setIconSize(QSize(kIconSize, kIconSize));
    // A 24-pixel icon in a 32-pixel square leaves 4 pixels on each side.
    button->setFixedSize(kIconButtonSize, kIconButtonSize);
    button->setFlat(true);
}

// The tip with the button's shortcut in parentheses, as the desktop writes it.
QString tip_with_shortcut(const QString& toolTip, const QKeySequence& shortcut) {
    // "Close this screen" with Esc becomes two lines, the second "(Esc)"; an empty tip becomes
    // "(Esc)" alone, and without a shortcut the tip is unchanged.
    if (shortcut.isEmpty()) return toolTip;
    const QString keys = "(" + shortcut.toString(QKeySequence::NativeText) + ")";
    return toolTip.isEmpty() ? keys : toolTip + "\n" + keys;
}

bool is_help_key(QEvent* event) {
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the
    // key arrive as an ordinary KeyPress, so both kinds have to be recognised.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // F1 with a modifier, such as Shift+F1, is left to its usual handling.
    return key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier;
}

// F1 opens the help of the page that holds the keyboard. As the shortcut of
// every help button it was ambiguous wherever pages show side by side (Qt then
// only moves the focus), and it met the Help menu's F1: the key is taken here,
// before the shortcuts, for the nearest page around the focus with a help button.
class HelpKeyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!is_help_key(event)) return false;
        // The filter sees events for every object in the application. One that is not a widget
        // casts to null, finds no bar and lets the event go on.
        HVButtonBoxQt* bar = HVButtonBoxQt::help_bar_around(qobject_cast<QWidget*>(watched));
        if (bar == nullptr) return false;
        event->accept();
        // The override is only claimed; help opens on the KeyPress that follows, so the two events
        // of one press do not open it twice.
        if (event->type() == QEvent::KeyPress) bar->show_intro();
        return true;
    }
};

void install_help_key() {
    // Owned by the application, so gone with it.
    static QPointer<HelpKeyFilter> filter;
    // The pointer clears itself when the application deletes the filter, so a later application
    // object gets a new one. While the filter lives, further calls add no second one.
    if (filter != nullptr || QCoreApplication::instance() == nullptr) return;
    filter = new HelpKeyFilter;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}
}  // namespace

// The button layout is built on m_frame, so m_frame must be initialised first. The order in which
// the class declares its members decides that, not the order of this list.
HVButtonBoxQt::HVButtonBoxQt(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags),
      m_linkedBox(nullptr),
      m_outerLayout(new QBoxLayout(QBoxLayout::LeftToRight, this)),
      m_frame(new QFrame(this)),
      m_buttonLayout(new QBoxLayout(QBoxLayout::LeftToRight, m_frame)),
      m_minButtonWidth(80),
      m_helpWindow(nullptr),
      m_hideEmpty(false),
      m_showFull(false),
      m_merged(false) {
    m_frame->setStyleSheet(styleSheet() + kWhiteFrame);
    setStyleSheet(styleSheet() + kWhiteFrame);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    // The frame becomes item 0 of the outer layout, the place where is_empty and swap_first_items
    // look for it.
    m_outerLayout->addWidget(m_frame);
    m_buttonLayout->setContentsMargins(10, 5, 10, 5);
}

HVButtonBoxQt::~HVButtonBoxQt() = default;

std::ostream& HVButtonBoxQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVButtonBoxQt", &out, indent);
    d.add("m_hideEmpty", m_hideEmpty ? "1" : "0");
    d.add("m_showFull", m_showFull ? "1" : "0");
    d.add("m_manual", m_manual);
    return d.flush();
}

QPushButton* HVButtonBoxQt::add_button(const std::string& label, const std::string& iconPath,
                                       const std::string& toolTip, bool atStart, bool separate,
                                       const std::string& slotSignature, const std::string& shortcut,
                                       QObject* receiver) {
    auto* button = new HVButtonQt(label, m_frame);
    if (!iconPath.empty()) {
        make_icon_button(button, QIcon(qt_text(iconPath)));
        button->setStyleSheet(button->styleSheet() + "\nQPushButton {\npadding: 0px\n}");
    } else {
        button->setMinimumWidth(m_minButtonWidth);
        button->setFixedHeight(kTextButtonHeight);
        button->setStyleSheet(button->styleSheet() + "color: darkgreen");
    }
    // The shortcut is set before the tip is made, because the tip reads it back from the button.
    if (!shortcut.empty()) button->setShortcut(QKeySequence(qt_text(shortcut)));
    connect_by_text(button, "2clicked( )", receiver, slotSignature);
    // The number counts layout items, spacers included. In an empty bar named "buttons" the first
    // button is "buttons0"; a spacer comes in with it, so the next is "buttons2". The bar needs
    // its own object name before buttons are added, since theirs are not renewed later.
    button->setObjectName(objectName() + QString::number(m_buttonLayout->count()));
    button->setFocusPolicy(Qt::StrongFocus);
    place_button(button, tip_with_shortcut(qt_text(toolTip), button->shortcut()).toStdString(), atStart,
                 separate);
    return button;
}

// A resource path becomes the icon and any other text the label. No slot is passed, so the caller
// connects the returned button.
QPushButton* HVButtonBoxQt::add_button_text_or_icon(const std::string& text, const std::string& toolTip,
                                                    bool atStart, bool separate, const std::string& shortcut) {
    if (is_icon_path(text)) return add_button(std::string(), text, toolTip, atStart, separate, "", shortcut, nullptr);
    return add_button(text, std::string(), toolTip, atStart, separate, "", shortcut, nullptr);
}

bool HVButtonBoxQt::needs_spacer(bool atStart, bool separate) const {
    const int count = m_buttonLayout->count();
    // The first widget of an empty bar gets a spacer even when no separation is asked for; it
    // pushes the widget to its end of the bar.
    if (count == 0) return true;
    QLayoutItem* neighbour = m_buttonLayout->itemAt(atStart ? 0 : count - 1);
    // The neighbour is the item at the end where the widget will go. If it is already a spacer, a
    // second one would only split the free room.
    return separate && neighbour->spacerItem() == nullptr;
}

void HVButtonBoxQt::insert_spacer(bool atStart) {
    auto* spacer = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Index -1 appends, here and in place_button.
    m_buttonLayout->insertItem(atStart ? 0 : -1, spacer);
}

void HVButtonBoxQt::place_button(QWidget* widget, const std::string& toolTip, bool atStart, bool separate) {
    if (!toolTip.empty()) widget->setToolTip(qt_text(toolTip));
    // The spacer goes in first so that it ends up between the widget and its neighbours. A text
    // button at the end gives [spacer, Close]; an icon then put at the start gives [icon, spacer,
    // Close], with icons on the left and text on the right.
    if (needs_spacer(atStart, separate)) insert_spacer(atStart);
    m_buttonLayout->insertWidget(atStart ? 0 : -1, widget);
    order_tabs();
}

// Buttons put at the start come later in the focus chain than those right of
// them: Tab is set to go along the bar from the left, as it reads.
void HVButtonBoxQt::order_tabs() {
    QWidget* previous = nullptr;
    for (int i = 0; i < m_buttonLayout->count(); ++i) {
        QWidget* widget = m_buttonLayout->itemAt(i)->widget();
        // Spacers hold no widget; skipping them without touching previous links the buttons on
        // either side.
        if (widget == nullptr) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// Adds the spacer whatever its neighbour is, without the test place_button makes.
void HVButtonBoxQt::add_stretch(bool atStart) { insert_spacer(atStart); }

QPushButton* HVButtonBoxQt::add_action_button(QAction* action, bool hideWhenDisabled, bool atStart,
                                              bool separate, bool useIcon) {
    auto* button = new HVButtonQt(action, hideWhenDisabled, useIcon, m_frame);
    // An action without an icon falls back to a text button even when icons are asked for.
    if (useIcon && !action->icon().isNull()) {
        make_icon_button(button, action->icon());
    } else {
        button->setFixedHeight(kTextButtonHeight);
    }
    button->setCheckable(action->isCheckable());
    // The empty tip makes place_button leave alone the tip the button has already.
    place_button(button, std::string(), atStart, separate);
    return button;
}

QLineEdit* HVButtonBoxQt::add_line_edit(const std::string& toolTip, bool atStart, bool separate,
                                        const std::string& text, const std::string& textChangedSlot,
                                        const std::string& returnPressedSlot, QObject* receiver) {
    // A receiver that is not a widget gives a null parent; placing the field in the layout makes
    // m_frame its parent in either case.
    auto* edit = new HVLineEditQt(qobject_cast<QWidget*>(receiver));
    // The text is set before the signals are connected, so the starting value does not call the
    // changed slot.
    edit->setText(qt_text(text));
    connect_by_text(edit, "2textChanged( const QString& )", receiver, textChangedSlot);
    connect_by_text(edit, "2returnPressed( )", receiver, returnPressedSlot);
    if (m_linkedBox != nullptr)
        m_linkedBox->add_line_edit(toolTip, atStart, separate, text, textChangedSlot, returnPressedSlot, receiver);
    // The linked bar has made a field of its own with the same slots; only this bar's field is
    // returned.
    place_button(edit, toolTip, atStart, separate);
    // A field in a bar has no label beside it: its tip is what a screen reader says.
    edit->setAccessibleName(plain_first_line(edit->toolTip()));
    return edit;
}

void HVButtonBoxQt::add_sub_box(HVButtonBoxQt* overflow, bool atStart, bool separate) {
    auto* sub = new HVButtonBoxQt(m_frame);
    // Nothing moves yet: the empty sub-box only remembers its overflow bar. clear_buttons reads
    // that pointer, so it must not be null and the bar must still exist then.
    m_subBoxes.emplace_back(sub, overflow);
    place_button(sub, std::string(), atStart, separate);
}

QPushButton* HVButtonBoxQt::add_icon_button(const std::string& iconPath, const std::string& toolTip,
                                            bool separate, const std::string& slot, const std::string& shortcut,
                                            QObject* receiver) {
    // Icons go in at the start, so each new one stands to the left of those added before it.
    return add_button(std::string(), iconPath, toolTip, true, separate, slot, shortcut, receiver);
}

QPushButton* HVButtonBoxQt::add_text_button(const std::string& label, const std::string& toolTip, bool separate,
                                            const std::string& slot, const std::string& shortcut,
                                            QObject* receiver) {
    // Text buttons go in at the end and read in the order they were added.
    return add_button(label, std::string(), toolTip, false, separate, slot, shortcut, receiver);
}

QPushButton* HVButtonBoxQt::add_add_button(const std::string& slot, const std::string& toolTip, bool separate,
                                           QObject* receiver) {
    return add_icon_button(":/LibGui/images/32/Add.png", toolTip, separate, slot, "Ctrl+I", receiver);
}

QPushButton* HVButtonBoxQt::add_edit_button(const std::string& slot, const std::string& toolTip, bool separate,
                                            QObject* receiver) {
    return add_icon_button(":/LibGui/images/32/Edit.png", toolTip, separate, slot, "Ctrl+E", receiver);
}

QPushButton* HVButtonBoxQt::add_delete_button(const std::string& slot, const std::string& toolTip, bool separate,
                                              QObject* receiver) {
    return add_icon_button(":/LibGui/images/32/Delete.png", toolTip, separate, slot, "Del", receiver);
}

QPushButton* HVButtonBoxQt::add_help_button(HVWindow* window, const std::string& page,
                                            const std::string& helpText) {
    if (window != nullptr) window->set_help(page, helpText);
    m_helpWindow = window;
    m_manual = page;
    // A click reaches show_intro on this bar, the same method the F1 filter calls.
    QPushButton* button = add_icon_button(":/LibGui/images/32/Help.png", "Show help for this page.", false,
                                          "1show_intro( )", "F1", this);
    // The tip keeps "(F1)"; the key itself goes through the one filter.
    button->setShortcut(QKeySequence());
    m_helpButton = button;
    install_help_key();
    return button;
}

// HVWindow is a separate base from QWidget, hence the dynamic cast. With no help window, or one
// that is not a widget, the bar's parent counts as the page.
QWidget* HVButtonBoxQt::help_owner() const {
    auto* owner = dynamic_cast<QWidget*>(m_helpWindow);
    return owner != nullptr ? owner : parentWidget();
}

// Within the focus's own window: a box over a page leaves the page's help alone.
HVButtonBoxQt* HVButtonBoxQt::help_bar_around(QWidget* focus) {
    // Climbs from the focus towards its window and stops there. findChildren looks at all depths,
    // so a bar counts only if the page reached is its help owner; otherwise an outer page could
    // answer with the bar of a page nested in it. A hidden or disabled help button is passed over
    // and the climb goes on.
    for (QWidget* page = focus; page != nullptr; page = page->isWindow() ? nullptr : page->parentWidget())
        for (HVButtonBoxQt* bar : page->findChildren<HVButtonBoxQt*>())
            if (bar->help_owner() == page && bar->help_button() != nullptr && bar->help_button()->isVisible() &&
                bar->help_button()->isEnabled())
                return bar;
    return nullptr;
}

QPushButton* HVButtonBoxQt::add_close_button(const std::string& slot, const std::string& toolTip, bool separate,
                                             QObject* receiver) {
    const std::string tip = toolTip.empty() ? "Close this screen" : toolTip;
    return add_text_button("Close", tip, separate, slot, "Esc", receiver);
}

HVButtonBoxQt::ButtonPair HVButtonBoxQt::add_ok_cancel(const std::string& okSlot, const std::string& cancelSlot,
                                                       QObject* receiver) {
    return add_ok_cancel_buttons(okSlot, cancelSlot, receiver, false);
}

HVButtonBoxQt::ButtonPair HVButtonBoxQt::add_ok_cancel_buttons(const std::string& okSlot,
                                                               const std::string& cancelSlot, QObject* receiver,
                                                               bool withShortcuts) {
    QPushButton* ok = add_text_button("Ok", "Save your changes and close this screen.", false, okSlot,
                                      withShortcuts ? "Ctrl+Return" : "", receiver);
    QPushButton* cancel = add_text_button("Cancel", "Throw away the changes and close this screen.", false,
                                          cancelSlot, withShortcuts ? "Esc" : "", receiver);
    // In a dialog the default button is pressed by Enter, so Ok answers to the keyboard even
    // without its shortcut.
    ok->setDefault(true);
    return ButtonPair(ok, cancel);
}

HVButtonBoxQt* HVButtonBoxQt::set_linked_box(HVButtonBoxQt* other) {
    // Null keeps the link there is; it does not remove it.
    if (other == nullptr) return this;
    m_linkedBox = other;
    other->hide();
    return this;
}

void HVButtonBoxQt::set_min_button_width(int width) {
    // Buttons take their width when they are made, so this affects only those added later.
    for (HVButtonBoxQt* bar = this; bar != nullptr; bar = bar->m_linkedBox) {
        bar->m_minButtonWidth = width;
        // Two bars linked to each other form a ring; without this stop the loop would never end.
        if (bar->m_linkedBox == this) break;
    }
}

void HVButtonBoxQt::clear_buttons() {
    if (m_linkedBox != nullptr) m_linkedBox->clear_buttons();
    // Buttons brought in from an overflow bar go back to it first: they and
    // the frame that holds them are its own, not this bar's.
    for (const auto& pair : m_subBoxes)
        if (pair.second->m_merged) move_out(pair.first, pair.second);
    // The sub-boxes are widgets in the layout and are deleted by the loop below, so the pairs that
    // point at them go first.
    m_subBoxes.clear();
    // takeAt hands over the layout item but does not delete its widget, so both are deleted. A
    // spacer's widget is null, for which delete does nothing.
    while (QLayoutItem* item = m_buttonLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Looks at the frame now shown in the outer layout, not at m_buttonLayout, because
// swap_first_items can put another bar's frame there. A spacer alone already makes the bar count
// as filled.
bool HVButtonBoxQt::is_empty() const {
    if (m_outerLayout->count() == 0) return true;
    QWidget* first = m_outerLayout->itemAt(0)->widget();
    return first == nullptr || first->layout() == nullptr || first->layout()->count() == 0;
}

// Exchanges the frames two bars show; m_frame and m_buttonLayout stay as they were, so buttons
// added afterwards still go into a bar's own frame, wherever it is shown. If one side has no item,
// the other's frame simply moves across.
void HVButtonBoxQt::swap_first_items(HVButtonBoxQt* other) {
    QLayoutItem* mine = m_outerLayout->count() > 0 ? m_outerLayout->takeAt(0) : nullptr;
    QLayoutItem* theirs = other->m_outerLayout->count() > 0 ? other->m_outerLayout->takeAt(0) : nullptr;
    if (theirs != nullptr && theirs->widget() != nullptr) m_outerLayout->addWidget(theirs->widget());
    if (mine != nullptr && mine->widget() != nullptr) other->m_outerLayout->addWidget(mine->widget());
    // addWidget wrapped each frame in a new layout item, so the old wrappers are deleted; the
    // frames themselves live on.
    delete mine;
    delete theirs;
}
