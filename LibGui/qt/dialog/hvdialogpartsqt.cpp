// The pieces the framework's dialogs are built from: raised frames and bars, tight layouts,
// overlay panels, hinted fields, the logo and the names read out to a screen reader.
#include "LibGui/qt/dialog/hvdialogpartsqt.h"

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace {

// Builds the recurring parts of dialogs and gives unnamed controls a name for assistive tools. The
// factory functions create a child of the given parent, name and style it, and hand back a plain
// pointer that the Qt parent owns. The naming pass walks the widgets below a root and, for those
// still without a name, tries one source after another through the helpers at the top. The
// functions keep no state between calls, so what they find depends on the texts and layouts set
// before.
void raise_panel(QFrame* frame, const char* name) {
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
}


// Looks one level deep: the item is the widget itself, or a layout that holds it directly. A
// layout nested further down is not searched. The const_cast only satisfies indexOf, which
// compares the pointer.
bool holds(QLayoutItem* item, const QWidget* widget) {
    return item->widget() == widget || (item->layout() != nullptr && item->layout()->indexOf(const_cast<QWidget*>(widget)) >= 0);
}

// The label at the start of the widget's row in a grid of its parent, the
// widget there on its own or in a row of its own.
QString row_label(const QWidget* widget) {
    QWidget* parent = widget->parentWidget();
    if (parent == nullptr) return QString();
    for (QGridLayout* grid : parent->findChildren<QGridLayout*>()) {
        for (int i = 0; i < grid->count(); ++i) {
            if (!holds(grid->itemAt(i), widget)) continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            // With a label at row 2, column 0 and the field at row 2, column 1, this finds the
            // label. A widget in column 0 has nothing before it and yields null, which
            // qobject_cast accepts, and the search goes on.
            QLayoutItem* first = column > 0 ? grid->itemAtPosition(row, 0) : nullptr;
            if (auto* label = qobject_cast<QLabel*>(first != nullptr ? first->widget() : nullptr))
                return plain_first_line(label->text().replace('\n', ' '));
        }
    }
    return QString();
}

bool is_control(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) != nullptr || qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr;
}

QString name_for(const QWidget* widget) {
    QString name = plain_first_line(widget->toolTip());
    if (name.isEmpty()) name = row_label(widget);
    // Read as a property, so one line serves every widget class that has a placeholder; a class
    // without one gives an invalid QVariant and so an empty string.
    if (name.isEmpty()) name = widget->property("placeholderText").toString().trimmed();
    // A panel, a scroll area or a set of pages is the window's own; a button or
    // a field named so would sound like every other one: it names itself.
    if (name.isEmpty() && !is_control(widget)) name = widget->window()->windowTitle();
    return name;
}

}  // namespace

QString plain_first_line(const QString& text) {
    // "<b>Save</b> the file" becomes "Save the file"; plain text skips the HTML parser, which
    // would fold its line breaks.
    const QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    for (const QString& line : plain.split('\n'))
        if (!line.trimmed().isEmpty()) return line.trimmed();
    return QString();
}

// Call it once tool tips, labels and window titles are set, since names are taken from them at
// that moment. Names already given are kept, so a second call only fills gaps. The root itself is
// not named.
void name_reachable_controls(QWidget* root) {
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Qt::StrongFocus contains the TabFocus bit and passes; Qt::ClickFocus does not.
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->accessibleName().isEmpty()) continue;
        const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        // A widget that already offers a name of its own, such as a button with its text, keeps
        // it.
        if (face != nullptr && !face->text(QAccessible::Name).trimmed().isEmpty()) continue;
        const QString name = name_for(widget);
        if (!name.isEmpty()) widget->setAccessibleName(name);
    }
}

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

// The parent must not have a layout yet, as a QWidget takes only one. The name may be empty but
// not null, because its first character is read.
QVBoxLayout* new_tight_layout(QWidget* parent, const char* name) {
    auto* layout = new QVBoxLayout(parent);
    if (*name) layout->setObjectName(name);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

HVOverlayPanel new_overlay_panel(QWidget* page, int alpha) {
    QVBoxLayout* outer = new_tight_layout(page, "verticalLayout_3");
    QFrame* frame = new_raised_frame(page, "frame");
    // The QFrame selector also matches subclasses inside the panel, QLabel among them. An alpha of
    // 200 gives rgba(255,255,255,200).
    frame->setStyleSheet(QString("QFrame\n{\n  background: rgba(255,255,255,%1)\n}").arg(alpha));
    outer->addWidget(frame);
    QVBoxLayout* column = new_tight_layout(frame, "verticalLayout_2");
    // The expanding spacer takes the spare height and pushes the row down.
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
    // A 140 by 90 label gives 90, a 300 by 400 one 256, and a 4 by 50 one 10. The image is loaded
    // again on each call, so repeated resizing scales the original and not an already scaled copy.
    const int side = std::clamp(std::min(label->width(), label->height()), 10, 256);
    label->setPixmap(QPixmap(QString::fromStdString(logo))
                         .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
