/*
 * Builds dialog widgets and layouts with the caller's widget as parent, so Qt's parent ownership
 * deletes them and callers must not. new_overlay_panel combines the smaller helpers into a
 * translucent frame and hands back its inner layouts to fill.
 */
#include "LibGui/qt/hvdialogpartsqt.h"

#include "LibGui/qt/hvbuttonboxqt.h"
#include "LibGui/qt/hvlineeditqt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Takes a QFrame so that it serves the button box too, which must therefore stay a QFrame
// subclass.
void raise_panel(QFrame* frame, const char* name) {
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
}

}  // namespace

QFrame* new_raised_frame(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    raise_panel(frame, name);
    return frame;
}

HVButtonBoxQt* new_raised_button_box(QWidget* parent, const char* name) {
    auto* box = new HVButtonBoxQt(parent);
    raise_panel(box, name);
    return box;
}

QVBoxLayout* new_tight_layout(QWidget* parent, const char* name) {
    auto* layout = new QVBoxLayout(parent);
    // The name is dereferenced, so it may be empty but not null.
    if (*name) layout->setObjectName(name);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

HVOverlayPanel new_overlay_panel(QWidget* page, int alpha) {
    QVBoxLayout* outer = new_tight_layout(page, "verticalLayout_3");
    QFrame* frame = new_raised_frame(page, "frame");
    // The selector also matches QFrame subclasses inside the panel, labels among them.
    frame->setStyleSheet(QString("QFrame\n{\n  background: rgba(255,255,255,%1)\n}").arg(alpha));
    outer->addWidget(frame);
    QVBoxLayout* column = new_tight_layout(frame, "verticalLayout_2");
    // The spacer takes the spare height and so keeps the row at the bottom.
    column->addItem(new QSpacerItem(20, 87, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* row = new QHBoxLayout();
    row->setObjectName("horizontalLayout");
    row->setSpacing(0);
    column->addLayout(row);
    return {frame, column, row};
}

HVLineEditQt* new_hinted_field(QWidget* parent, const char* name, int inputMethodHints) {
    auto* field = named(new HVLineEditQt(parent), name);
    field->setInputMethodHints(Qt::InputMethodHints(inputMethodHints));
    return field;
}

void fit_logo(QLabel* label, const std::string& logo) {
    // A 300 by 120 label gives 120, a 4 pixel side gives 10, and 400 by 300 gives 256.
    const int side = std::clamp(std::min(label->width(), label->height()), 10, 256);
    label->setPixmap(QPixmap(QString::fromStdString(logo))
                         .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
