// The window part's backgrounds: a colour or an image, with dark text where it needs it.
#include "LibGui/qt/window/hvwindowqt.h"

#include "LibGui/qt/widget/hvbuttonboxqt.h"

#include <QImageReader>
#include <QScrollArea>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWidget>
#include <map>

namespace {
// Image sizes by path, read once per run: a style change loads no image again.
QSize image_size(const std::string& path) {
    static std::map<std::string, QSize> sizes;
    auto found = sizes.find(path);
    if (found == sizes.end()) found = sizes.emplace(path, QImageReader(QString::fromStdString(path)).size()).first;
    return found->second;
}

// The backgrounds are light (a white wash, the light theme pictures), so the
// words drawn straight on them are dark: a dark desktop scheme would draw them
// white. Fields and buttons keep the scheme's own colours, drawn on their own.
std::string dark_text_rule(const std::string& id) {
    return id + ", " + id + " QLabel, " + id + " QCheckBox, " + id + " QRadioButton, " + id +
           " QGroupBox\n{\ncolor: black;\n}\n";
}

// The same sheet again changes nothing, yet would polish every child anew (a
// list lays out all its rows again): it is left as it is.
void set_style_line(QWidget* w, const std::string& line) {
    const std::string id = "#" + w->objectName().toStdString();
    const QString sheet = QString::fromStdString(id + "\n{\n" + line + "}\n" + dark_text_rule(id));
    if (w->styleSheet() != sheet) w->setStyleSheet(sheet);
}

// Depth first, each child's own children before the child.
void apply_below(QWidget* parent, const std::string& image, const std::string& colour) {
    for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        apply_below(child, image, colour);
        if (qobject_cast<QTreeWidget*>(child) || qobject_cast<HVButtonBoxQt*>(child) ||
            qobject_cast<QTextEdit*>(child)) {
            HVWindowQt::set_background_colour(child, colour);
        } else if (auto* area = qobject_cast<QScrollArea*>(child)) {
            if (area->widget()) HVWindowQt::set_background_image(area->widget(), image);
        }
    }
}
}  // namespace

void HVWindowQt::set_background_colour(QWidget* w, const std::string& colour) {
    set_style_line(w, "background-color: " + colour + ";\n");
}

void HVWindowQt::set_background_image(QWidget* w, const std::string& image) {
    const QSize size = image_size(image);
    const QWidget* top = w->window();
    const bool smaller = size.width() < top->width() || size.height() < top->height();
    set_style_line(w, smaller ? "border-image: url(\"" + image + "\") 0 0 0 0 stretch stretch;\n"
                              : "background-image: url(\"" + image + "\");\n");
}

void HVWindowQt::apply_background(QWidget* root, const std::string& image, const std::string& colour) {
    apply_below(root, image, colour);
}
