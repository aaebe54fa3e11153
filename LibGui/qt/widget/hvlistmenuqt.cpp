// The tree list's row menu: the context menu and the strip of buttons beside a swiped row.
#include "LibGui/qt/widget/hvlistmenuqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>

// Offers the actions of a list row in two forms, a strip of buttons and a context menu. set_items
// chooses the actions, then show_at opens the strip or show_context_menu runs the menu. Delete and
// Edit end in the same slots from either form, and these emit a signal for the owner to act on and
// hide the strip. setup_ui has to run before the connections, since it creates the buttons they
// name.
HVListMenuQt::HVListMenuQt()
    : QWidget(nullptr), m_offerDelete(false), m_offerEdit(false), m_offerEllipsis(false), m_offerCsv(false), m_firstShow(true) {
    setup_ui();
    connect(m_deleteButton, &QPushButton::clicked, this, &HVListMenuQt::delete_pressed);
    connect(m_editButton, &QPushButton::clicked, this, &HVListMenuQt::edit_pressed);
    connect(m_ellipsisButton, &QPushButton::clicked, this, &HVListMenuQt::ellipsis_pressed);
}

HVListMenuQt::~HVListMenuQt() {}

std::ostream& HVListMenuQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVListMenuQt", &out, indent);
    d.add("m_offerDelete", dump_text(m_offerDelete));
    d.add("m_offerEdit", dump_text(m_offerEdit));
    d.add("m_offerEllipsis", dump_text(m_offerEllipsis));
    d.add("m_firstShow", dump_text(m_firstShow));
    return out;
}

void HVListMenuQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVListMenuQt");
    resize(214, 36);
    setWindowOpacity(1);
    setToolTipDuration(-2);
    setStyleSheet("QWidget\n{\nbackground-color: transparent;\n}\n");
    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setObjectName("horizontalLayout");
    m_horizontalLayout->setSpacing(0);
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);
    // Frames are added from left to right, which puts Delete at the right end of the strip.
    m_ellipsisFrame = add_frame("ellipsisFrame", 58, "QFrame\n{\nbackground-color: blue;\n}", "horizontalLayout_4",
                                "ellipsisButton", m_ellipsisButton);
    m_editFrame = add_frame("editFrame", 68, "QFrame\n{\nbackground-color: blue;\n}", "horizontalLayout_3",
                            "editButton", m_editButton);
    m_deleteFrame = add_frame("deleteFrame", 84, "QFrame\n{\nbackground-color: red;\n}", "horizontalLayout_2",
                              "deleteButton", m_deleteButton);
    m_deleteFrame->setToolTipDuration(-10);
    // Comes last because it sets texts on the three buttons made above.
    retranslate_ui();
}

QFrame* HVListMenuQt::add_frame(const char* frameName, int maxWidth, const char* frameStyle, const char* layoutName,
                                const char* buttonName, QPushButton*& button) {
    auto* frame = new QFrame(this);
    frame->setObjectName(frameName);
    // The height is Qt's greatest widget size, so only the width is limited.
    frame->setMaximumSize(QSize(maxWidth, 16777215));
    frame->setStyleSheet(frameStyle);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* inner = new QHBoxLayout(frame);
    inner->setObjectName(layoutName);
    inner->setSpacing(0);
    // button is a reference to the caller's member, which is how setup_ui fills in its three
    // button pointers.
    button = new QPushButton(frame);
    button->setObjectName(buttonName);
    button->setStyleSheet("QPushButton\n{\nbackground-color: transparent;\ncolor: white\n}");
    button->setFlat(true);
    inner->addWidget(button);
    m_horizontalLayout->addWidget(frame);
    return frame;
}

void HVListMenuQt::retranslate_ui() {
    setWindowTitle(QCoreApplication::translate("HVListMenuQt", "Form"));
    m_ellipsisButton->setText(QCoreApplication::translate("HVListMenuQt", "..."));
    m_editButton->setText(QCoreApplication::translate("HVListMenuQt", "Edit"));
    m_deleteButton->setText(QCoreApplication::translate("HVListMenuQt", "Delete"));
}

// Call this before the first show_at, which is the one that fits the frames to the flags.
void HVListMenuQt::set_items(bool offerDelete, bool offerEdit, bool offerEllipsis) {
    m_offerDelete = offerDelete;
    m_offerEdit = offerEdit;
    m_offerEllipsis = offerEllipsis;
}

bool HVListMenuQt::has_items() const {
    // The CSV export is left out because the strip has no button for it; show_context_menu tests
    // that flag itself.
    return m_offerDelete || m_offerEdit || m_offerEllipsis;
}

// The strip's width once the frame is shown or dropped.
int HVListMenuQt::fit_frame(QFrame* frame, bool offered, int width) {
    frame->setVisible(offered);
    // A hidden frame keeps its size, so its width can still be taken off: 209 without a frame of
    // 84 leaves 125.
    return offered ? width : width - frame->width();
}

int HVListMenuQt::show_at(int right, int top, int bottom) {
    if (!has_items()) return HVErrC_ok;
    int w = width();
    // A strip 214 wide loses 5, and dropping a frame of 58 leaves 151. This runs once: later calls
    // start from the fitted width, and taking the frames off again would shrink the strip each
    // time.
    if (m_firstShow) {
        // The frames' widths are those the layout gives them, shown or not yet.
        m_horizontalLayout->activate();
        w -= 5;
        w = fit_frame(m_deleteFrame, m_offerDelete, w);
        w = fit_frame(m_editFrame, m_offerEdit, w);
        w = fit_frame(m_ellipsisFrame, m_offerEllipsis, w);
        m_firstShow = false;
        // The strip's least size follows the frames it keeps.
        m_horizontalLayout->activate();
    }
    // Flags first: turning into a pop-up window would drop a geometry set before.
    setWindowFlags(Qt::Popup);
    // The right edge stays fixed and the strip extends to the left: right 500 with w 151 starts at
    // 349.
    setGeometry(right - w, top, w, bottom - top);
    show();
    return HVErrC_ok;
}

int HVListMenuQt::show_context_menu(QWidget* view, const QPoint& position) {
    if (!has_items() && !m_offerCsv) return HVErrC_ok;
    QMenu menu;
    if (m_offerDelete) {
        QAction* remove = menu.addAction(QIcon(":/LibGui/images/32/Delete.png"), tr("Delete"));
        remove->setShortcut(QKeySequence());
        connect(remove, &QAction::triggered, this, &HVListMenuQt::delete_pressed);
    }
    if (m_offerEdit) {
        QAction* edit = menu.addAction(QIcon(":/LibGui/images/32/Edit.png"), tr("Edit"));
        connect(edit, &QAction::triggered, this, &HVListMenuQt::edit_pressed);
    }
    if (m_offerCsv) {
        QAction* csv = menu.addAction(tr("Export CSV File"));
        connect(csv, &QAction::triggered, this, &HVListMenuQt::export_csv_selected);
    }
    // Receivers get the menu itself before it opens, so they can add entries of their own below
    // these.
    emit menu_item(menu);
    // exec returns only when the menu has closed, so the local menu outlives its use.
    menu.exec(view->mapToGlobal(position));
    return HVErrC_ok;
}

void HVListMenuQt::delete_pressed() {
    // Directly connected receivers run before hide, so they must not delete this object outright.
    // When the context menu was the source and the strip is not showing, hide changes nothing.
    emit delete_selected();
    hide();
}

void HVListMenuQt::edit_pressed() {
    emit edit_selected();
    hide();
}

void HVListMenuQt::ellipsis_pressed() {
    emit ellipsis_selected();
    hide();
}
