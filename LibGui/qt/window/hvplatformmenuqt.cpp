// The cut, copy, paste and select-all strip: its buttons, where it shows, and what they do.
#include "LibGui/qt/window/hvplatformmenuqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds a strip of four buttons once and reuses it for each show. show_at() picks the buttons by
// selection and m_editable, adds up their widths, places the strip within the parent's window and
// turns it into a pop-up. A click only emits a signal, so the editing is left to whoever is
// connected. Cut, copy and paste then hide the strip, while select all keeps it open with the
// buttons that suit a selection.
const int kButtonGap = 5;
const int kSelectAllPadding = 20;
const char* const kPlainButtonStyle = "QPushButton\n{\nbackground-color: transparent;\ncolor: white\n}";

}  // namespace

HVPlatformMenuQt::HVPlatformMenuQt(int editable, QWidget* owner) : QWidget(owner), m_editable(editable) {
    // Must come before the connections, because the button pointers are not set until then.
    setup_ui();
    connect(m_cutButton, &QPushButton::clicked, this, &HVPlatformMenuQt::cut_pressed);
    connect(m_copyButton, &QPushButton::clicked, this, &HVPlatformMenuQt::copy_pressed);
    connect(m_pasteButton, &QPushButton::clicked, this, &HVPlatformMenuQt::paste_pressed);
    connect(m_selectAllButton, &QPushButton::clicked, this, &HVPlatformMenuQt::selectAll_pressed);
    // An explicit hide() keeps Qt from showing this child along with its owner.
    hide();
}

HVPlatformMenuQt::~HVPlatformMenuQt() {}

std::ostream& HVPlatformMenuQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVPlatformMenuQt", &out, indent);
    d.add("m_editable", dump_text(m_editable));
    return out;
}

void HVPlatformMenuQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVPlatformMenuQt");
    resize(320, 34);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_verticalLayout = new_tight_layout(this, "verticalLayout");
    m_frame = new QFrame(this);
    m_frame->setObjectName("frame");
    m_frame->setStyleSheet("background-color: black;\nborder-radius: 10px;\n");
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    m_gridLayout = new QGridLayout(m_frame);
    m_gridLayout->setObjectName("gridLayout");
    m_gridLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    // The column number sets the order: cut, copy, select all, paste. The layout gives a hidden
    // button no room, so the others close up.
    m_cutButton = add_button(0, "cutButton",
                             "QPushButton\n{\nbackground-color: transparent;\ncolor: white;\noutline-radius: 5;\n}");
    m_copyButton = add_button(1, "copyButton", kPlainButtonStyle);
    m_selectAllButton = add_button(2, "selectAllButton", kPlainButtonStyle);
    m_pasteButton = add_button(3, "pasteButton", kPlainButtonStyle);
    m_verticalLayout->addWidget(m_frame);
    retranslate_ui();
}

QPushButton* HVPlatformMenuQt::add_button(int column, const char* name, const char* styleSheet) {
    auto* button = new QPushButton(m_frame);
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // show_button() counts this minimum, so a shown button adds 80 + 5 = 85 to the strip's width.
    button->setMinimumSize(QSize(80, 0));
    button->setMaximumSize(QSize(16777215, 16777215));
    button->setStyleSheet(styleSheet);
    button->setFlat(true);
    m_gridLayout->addWidget(button, 0, column, 1, 1);
    return button;
}

void HVPlatformMenuQt::retranslate_ui() {
    setWindowTitle(QCoreApplication::translate("HVPlatformMenuQt", "Form"));
    m_cutButton->setText(QCoreApplication::translate("HVPlatformMenuQt", "Cut"));
    m_copyButton->setText(QCoreApplication::translate("HVPlatformMenuQt", "Copy"));
    m_selectAllButton->setText(QCoreApplication::translate("HVPlatformMenuQt", "Select All"));
    m_pasteButton->setText(QCoreApplication::translate("HVPlatformMenuQt", "Paste"));
}

// The width the button takes in the strip: its minimum and a gap when shown.
int HVPlatformMenuQt::show_button(QPushButton* button, bool shown) {
    button->setVisible(shown);
    return shown ? button->minimumWidth() + kButtonGap : 0;
}

// x moved so that the menu stays inside the parent's window.
int HVPlatformMenuQt::kept_inside_x(int x) const {
    if (parentWidget() == nullptr) return x;
    // A top-level window's geometry() is in screen coordinates, so x has to be one too.
    const QRect area = parentWidget()->window()->geometry();
    // With a window from 100 to 500 and a strip 320 wide, x = 300 would end at 620 and is moved
    // back to 180.
    if (x + width() > area.x() + area.width()) return area.x() + area.width() - width();
    if (x < area.x()) return area.x();
    return x;
}

int HVPlatformMenuQt::show_at(QPoint position, bool hasSelection) {
    // Editable text with a selection gives 3 * 85 + 80 + 20 = 355; read-only text without one
    // leaves just select all, 100.
    int w = show_button(m_copyButton, hasSelection);
    w += show_button(m_cutButton, m_editable != 0 && hasSelection);
    w += show_button(m_pasteButton, m_editable != 0);
    // selectAll_pressed() hides this button, so each new show has to bring it back.
    m_selectAllButton->show();
    int total = m_selectAllButton->minimumWidth() + kSelectAllPadding + w;
    // The parent's window bounds the width too (before the first show that
    // is the menu's own window(); afterwards the menu is a window itself).
    const QWidget* bounds = parentWidget() != nullptr ? parentWidget()->window() : window();
    if (total > bounds->width()) total = bounds->width();
    const int x = kept_inside_x(position.x());
    // Changing the flags hides the widget and makes it a window of its own: move() then takes
    // screen coordinates, and show() has to follow.
    setWindowFlags(Qt::Popup);
    move(x, position.y());
    show();
    // The corner is read back after show(), so that setting the width leaves the strip where it
    // is.
    setGeometry(QRect(geometry().topLeft(), QSize(total, height())));
    return HVErrC_ok;
}

void HVPlatformMenuQt::copy_pressed() {
    // Slots connected directly run before the strip hides; cut and paste keep the same order.
    emit copy_selected();
    hide();
}

void HVPlatformMenuQt::cut_pressed() {
    emit cut_selected();
    hide();
}

void HVPlatformMenuQt::paste_pressed() {
    emit paste_selected();
    hide();
}

void HVPlatformMenuQt::selectAll_pressed() {
    emit select_all_selected();
    // A selection is now assumed without asking the receiver: copy is offered, and cut if the text
    // is editable. Paste stays as show_at() left it.
    m_copyButton->show();
    m_selectAllButton->hide();
    if (m_editable != 0) m_cutButton->show();
    move(kept_inside_x(x()), y());
}
