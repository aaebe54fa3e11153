// The alert dialog: one reminder at a time on top of other programs, with Go, Close, Close
// All and Options.
#include "LibGui/qt/notify/hvnotifydialogqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
const int kLogoSide = 48;

QString qt_text(const std::string& text) { return QString::fromStdString(text); }

QPushButton* make_button(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    return button;
}
}  // namespace

HVNotifyDialogQt::HVNotifyDialogQt(QWidget* parent)
    : HVDialogQt(parent),
      m_notification(true),
      m_verticalLayout(nullptr),
      m_horizontalLayout2(nullptr),
      m_notificationMessage(nullptr),
      m_logoLabel(nullptr),
      m_horizontalLayout(nullptr),
      m_closeButton(nullptr),
      m_closeAllButton(nullptr),
      m_optionsButton(nullptr),
      m_goButton(nullptr) {
    // Held by value in the notification list: closing only ever hides it.
    set_delete_on_close(false);
    setup_form();
    retranslate();
    QMetaObject::connectSlotsByName(this);
    apply_window_flags();
    show_logo();
}

HVNotifyDialogQt::~HVNotifyDialogQt() = default;

void HVNotifyDialogQt::setup_form() {
    if (objectName().isEmpty()) setObjectName("HVNotifyDialogQt");
    resize(411, 99);
    setStyleSheet(QString());
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName("verticalLayout");
    m_verticalLayout->setSpacing(2);
    m_verticalLayout->setContentsMargins(5, 5, 5, 5);
    m_horizontalLayout2 = new QHBoxLayout();
    m_horizontalLayout2->setObjectName("horizontalLayout_2");
    m_notificationMessage = new QLabel(this);
    m_notificationMessage->setObjectName("notificationMessage");
    m_notificationMessage->setMinimumSize(0, 50);
    m_notificationMessage->setWordWrap(true);
    // Reminder texts are data, never markup.
    m_notificationMessage->setTextFormat(Qt::PlainText);
    m_horizontalLayout2->addWidget(m_notificationMessage);
    m_logoLabel = new QLabel(this);
    m_logoLabel->setObjectName("logoLabel");
    m_logoLabel->setMinimumSize(kLogoSide, kLogoSide);
    m_logoLabel->setMaximumSize(kLogoSide, kLogoSide);
    m_horizontalLayout2->addWidget(m_logoLabel);
    m_horizontalLayout2->setStretch(0, 1);
    m_verticalLayout->addLayout(m_horizontalLayout2);
    m_verticalLayout->addItem(new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName("horizontalLayout");
    m_closeButton = make_button("closeButton", this);
    m_closeButton->setStyleSheet(QString());
    m_closeAllButton = make_button("closeAllButton", this);
    m_optionsButton = make_button("optionsButton", this);
    m_optionsButton->setFlat(false);
    m_goButton = make_button("goButton", this);
    m_goButton->setStyleSheet(QString());
    m_goButton->setDefault(true);
    for (QPushButton* button : {m_closeButton, m_closeAllButton, m_optionsButton, m_goButton})
        m_horizontalLayout->addWidget(button);
    m_verticalLayout->addLayout(m_horizontalLayout);
}

void HVNotifyDialogQt::retranslate() {
    setWindowTitle(tr("Notification..."));
    m_notificationMessage->setText(tr("The notification..."));
    m_logoLabel->setText(QString());
    m_closeButton->setText(tr("Close"));
    m_closeButton->setToolTip(tr("Closes this notification."));
    m_closeButton->setStatusTip(tr("Closes this notification."));
    m_closeAllButton->setText(tr("Close All"));
    m_optionsButton->setText(tr("Options"));
    m_optionsButton->setToolTip(tr("Other options for this notification..."));
    m_optionsButton->setStatusTip(tr("Other options for this notification..."));
    m_goButton->setText(tr("Go"));
    m_goButton->setToolTip(tr("Views the entry that triggered the notification."));
    m_goButton->setStatusTip(tr("Views the entry that triggered the notification."));
}

// On top of other programs' windows, and shown without taking the focus.
void HVNotifyDialogQt::apply_window_flags() {
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // It stands beside the main window, without a parent: an alert that is up
    // must not keep the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void HVNotifyDialogQt::show_logo() {
    const std::string& logo = HVApplication::instance()->logo();
    if (logo.empty()) return;
    m_logoLabel->setPixmap(QPixmap(qt_text(logo)).scaled(kLogoSide, kLogoSide, Qt::IgnoreAspectRatio,
                                                           Qt::SmoothTransformation));
}

void HVNotifyDialogQt::initialise(bool rewire) {
    apply_window_flags();
    if (rewire) initialise_dialog();
    show_logo();
}

int HVNotifyDialogQt::add(const HVNotifyItem& item) {
    m_notification.add(new HVNotifyItem(item));
    m_notification.sort(&HVNotifyItem::priority_not_above, 0, -1);
    try {
        if (is_error(show_next())) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVNotifyDialogQt::remove(const HVNotifyItem& item) {
    for (int i = 0; i < m_notification.size(); ++i) {
        if (m_notification.at(i)->same_as(item)) {
            m_notification.remove_at(i);
            break;
        }
    }
    try {
        if (is_error(show_next())) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Shown only while the user works in another program; a reminder that comes
// while a window of ours is active is dropped, since the user sees the list.
// The dialog itself being active (clicked, or activated by the platform) is
// no window the user works in: it must not drop the reminders it shows. Nor is
// a box that has just closed, which stays the active window until the desktop
// says which one is.
int HVNotifyDialogQt::show_next() {
    show_message_of_first();
    m_closeAllButton->setVisible(m_notification.size() >= 2);
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && !active->isVisible()) active = nullptr;
    if ((active == nullptr || active == this) && m_notification.size() > 0) {
        if (!isVisible() && is_error(show_dialog())) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    m_notification.clear();
    if (isVisible() && is_error(hide_dialog())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVNotifyDialogQt::show_message_of_first() {
    if (m_notification.size() > 0) m_notificationMessage->setText(qt_text(m_notification.at(0)->m_message));
}

void HVNotifyDialogQt::hide_and_lower_owner() {
    hide_dialog();
    if (m_owner) m_owner->lower();
}

void HVNotifyDialogQt::on_closeButton_pressed() { close_single(); }

void HVNotifyDialogQt::close_single() {
    if (m_notification.size() > 0) m_notification.remove_at(0);
    if (m_notification.size() > 0)
        show_message_of_first();
    else
        hide_and_lower_owner();
}

void HVNotifyDialogQt::on_closeAllButton_pressed() {
    m_notification.clear();
    hide_and_lower_owner();
}

void HVNotifyDialogQt::restore_minimised(QWidget* window) {
    if (!window || !window->isMinimized()) return;
    window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void HVNotifyDialogQt::on_goButton_pressed() {
    restore_minimised(m_owner);
    if (m_notification.size() > 0) emit selected(m_notification.at(0)->m_objectId);
    m_notification.clear();
    hide_dialog();
}

void HVNotifyDialogQt::on_optionsButton_pressed() {
    if (m_notification.size() > 0)
        emit context_menu(m_notification.at(0)->m_objectId, mapToGlobal(m_optionsButton->pos()));
}

// The window system's close box closes one reminder at a time.
void HVNotifyDialogQt::closeEvent(QCloseEvent* event) {
    close_single();
    event->ignore();
}

std::ostream& HVNotifyDialogQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVNotifyDialogQt", &out, indent);
    for (int i = 0; i < m_notification.size(); ++i) {
        d.write_line("m_notification", i);
        m_notification.at(i)->dump(out, indent + 1);
    }
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}
