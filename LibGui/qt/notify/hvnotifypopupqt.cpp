// The strip along the main window's bottom edge for a message the desktop could not show.
#include "LibGui/qt/notify/hvnotifypopupqt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {
const int kMargin = 6;
}  // namespace

// A child of the main window, so that it never takes the focus from another
// program; without a window it stands alone as a frameless tool window.
HVNotifyPopupQt::HVNotifyPopupQt(QWidget* window)
    : QFrame(window, window ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_label(new QLabel(this)) {
    setObjectName("notifyPopup");
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_label->setObjectName("popupMessage");
    // Reminder texts are data, never markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(m_label);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kShowMs);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

HVNotifyPopupQt::~HVNotifyPopupQt() = default;

void HVNotifyPopupQt::show_message(const std::string& text) {
    m_label->setText(QString::fromStdString(text));
    place();
    show();
    raise();
    m_timer.start();
}

QString HVNotifyPopupQt::message() const { return m_label->text(); }

// Along the bottom edge of the window, as wide as it.
void HVNotifyPopupQt::place() {
    QWidget* window = parentWidget();
    if (!window) {
        adjustSize();
        return;
    }
    const int width = window->width();
    const int height = qMin(heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height(), window->height());
    setGeometry(0, window->height() - height, width, height);
}

void HVNotifyPopupQt::mousePressEvent(QMouseEvent* event) {
    event->accept();
    m_timer.stop();
    hide();
    emit clicked();
}
