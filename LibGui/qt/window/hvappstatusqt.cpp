// The veil over a main window that shows a foreground status message.
#include "LibGui/qt/window/hvappstatusqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

// Builds a read-only message line inside an overlay panel once, at construction, and leaves size
// and text to update_display(). Each call there takes the message afresh from the application
// object, stretches the page to the top-level window's size and fits the line to the text. Without
// a message the page is only hidden, so it can be reused; closing it deletes it.
HVAppStatusQt::HVAppStatusQt(QWidget* parent) : HVWidgetQt(parent), m_frame(nullptr), m_appStatus(nullptr) {
    setup_ui();
    setAttribute(Qt::WA_DeleteOnClose);
}

HVAppStatusQt::~HVAppStatusQt() {}

std::ostream& HVAppStatusQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVAppStatusQt", &out, indent);
    return out;
}

void HVAppStatusQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVAppStatusQt");
    // Only a starting size: update_display() replaces it with the window's.
    resize(400, 232);
    const HVOverlayPanel panel = new_overlay_panel(this, 40);
    m_frame = panel.frame;
    QVBoxLayout* column = panel.column;
    QHBoxLayout* row = panel.row;
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* lineColumn = new QVBoxLayout();
    lineColumn->setObjectName("verticalLayout");
    lineColumn->setSpacing(5);
    m_appStatus = new QLineEdit(m_frame);
    m_appStatus->setObjectName("appStatus");
    m_appStatus->setReadOnly(true);
    m_appStatus->setStyleSheet("QLineEdit\n{\n  background: rgb(255, 252, 180)\n}");
    lineColumn->addWidget(m_appStatus);
    row->addLayout(lineColumn);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->setStretch(0, 1);
    row->setStretch(2, 1);
    column->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    column->setStretch(0, 1);
    column->setStretch(2, 1);
    setWindowTitle(QCoreApplication::translate("HVAppStatusQt", "Dialog"));
}

int HVAppStatusQt::update_display() {
    // Brings back a page that an earlier call hid for want of a message.
    show();
    const QRect client = window()->geometry();
    setGeometry(QRect(QPoint(0, 0), client.size()));
    const QString text = QString::fromStdString(HVApplication::instance()->foreground_status_text());
    if (text.isEmpty()) hide();
    int width = QFontMetrics(m_appStatus->font()).horizontalAdvance(text) + 10;
    // In an 800 pixel window, a 900 pixel text wants 910 and is cut to 760.
    if (width > client.width() - 40) width = client.width() - 40;
    m_appStatus->setText(text);
    // Equal minimum and maximum pin the width against the layout.
    m_appStatus->setMinimumWidth(width);
    m_appStatus->setMaximumWidth(width);
    return HVErrC_ok;
}
