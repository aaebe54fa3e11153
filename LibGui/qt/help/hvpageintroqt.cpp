// The quick tour over a window: its description, the walk through its tool tips, its manual
// page, and undo and redo of the open database.
#include "LibGui/qt/help/hvpageintroqt.h"

#include "LibCore/application/hvhelp.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmainwindowqt.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolTip>
#include <QVBoxLayout>

#include <vector>

namespace {
const int kTipShowMs = 100000;

// Not owned and perhaps stale: database() hands it out only while a window still holds it.
HVDatabase* g_undoDatabase = nullptr;

// The target and then each child's subtree in child order.
void list_tree(QObject* root, std::vector<QObject*>& out) {
    out.push_back(root);
    for (QObject* child : root->children()) list_tree(child, out);
}

QString qt_text(const std::string& text) { return QString::fromUtf8(text.c_str(), int(text.size())); }
}  // namespace

// The order matters: setup_ui() creates the widgets that the later calls fill, and
// take_help_texts() sets the strings that the manual button and the label depend on. Texts and
// undo state are read once here, so an open tour does not follow later changes to them.
HVPageIntroQt::HVPageIntroQt(QWidget* parent, QWidget* target)
    : QWidget(parent),
      m_currentWidget(nullptr),
      m_target(target),
      m_frame(nullptr),
      m_undoButton(nullptr),
      m_redoButton(nullptr),
      m_tourLabel(nullptr),
      m_nextButton(nullptr),
      m_manualButton(nullptr),
      m_closeButton(nullptr) {
    setup_ui();
    setAttribute(Qt::WA_DeleteOnClose);
    take_help_texts();
    m_manualButton->setVisible(!m_helpPage.empty());
    show_label();
    show_undo_redo();
}

HVPageIntroQt::~HVPageIntroQt() {}

std::ostream& HVPageIntroQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVPageIntroQt", &out, indent);
    return d.flush();
}

void HVPageIntroQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVPageIntroQt");
    resize(400, 232);
    const HVOverlayPanel panel = new_overlay_panel(this, 120);
    m_frame = panel.frame;
    QVBoxLayout* column = panel.column;
    QHBoxLayout* row = panel.row;
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* buttons = new QVBoxLayout();
    buttons->setObjectName("verticalLayout");
    buttons->setSpacing(5);
    // The object names are part of the wiring: connectSlotsByName() below ties the child named
    // undoButton to on_undoButton_pressed(). A renamed button would still show but do nothing when
    // pressed.
    auto button = [this, buttons](const char* name) {
        auto* made = new QPushButton(m_frame);
        made->setObjectName(name);
        buttons->addWidget(made);
        return made;
    };
    m_undoButton = button("undoButton");
    m_redoButton = button("redoButton");
    buttons->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_tourLabel = new QLabel(m_frame);
    m_tourLabel->setObjectName("tourLabel");
    m_tourLabel->setAutoFillBackground(false);
    m_tourLabel->setStyleSheet("QLabel\n{\n  background: white\n}");
    m_tourLabel->setFrameShape(QFrame::Box);
    m_tourLabel->setWordWrap(true);
    // The description and titles are data: never read as markup.
    m_tourLabel->setTextFormat(Qt::PlainText);
    buttons->addWidget(m_tourLabel);
    m_nextButton = button("nextButton");
    m_manualButton = button("manualButton");
    m_closeButton = button("closeButton");
    row->addLayout(buttons);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->setStretch(0, 1);
    row->setStretch(2, 1);
    column->addItem(new QSpacerItem(20, 86, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->setStretch(0, 1);
    column->setStretch(2, 1);
    retranslate_ui();
    QMetaObject::connectSlotsByName(this);
}

void HVPageIntroQt::retranslate_ui() {
    setWindowTitle(QCoreApplication::translate("HVPageIntroQt", "Dialog"));
    m_undoButton->setText(QCoreApplication::translate("HVPageIntroQt", "Undo"));
    m_redoButton->setText(QCoreApplication::translate("HVPageIntroQt", "Redo"));
    m_tourLabel->setText(QCoreApplication::translate("HVPageIntroQt", "Quick Tour"));
    m_nextButton->setText(QCoreApplication::translate("HVPageIntroQt", "Next Tip"));
    m_manualButton->setText(QCoreApplication::translate("HVPageIntroQt", "User Manual"));
    m_closeButton->setText(QCoreApplication::translate("HVPageIntroQt", "Done"));
    // Must come after setText(), which resets a button's shortcut to the mnemonic in its text, or
    // to none.
    m_closeButton->setShortcut(QKeySequence(QCoreApplication::translate("HVPageIntroQt", "Esc")));
}

// The help data of the toured window: its dialog, else the target or the
// parent when either is a window.
void HVPageIntroQt::take_help_texts() {
    HVWindow* window = HVDialogQt::find_dialog(parentWidget());
    if (!window) window = dynamic_cast<HVWindowQt*>(m_target.data());
    if (!window) window = dynamic_cast<HVWindowQt*>(parentWidget());
    // With no window found both strings stay empty, which hides the manual button and makes
    // show_label() build its text from a title.
    if (!window) return;
    m_helpPage = window->manual();
    m_description = window->help_text();
}

// An empty description falls back to the target's window title, then to the parent's. The title
// "Contacts" gives "A quick tour of Contacts"; with no title the label reads "A quick tour."
void HVPageIntroQt::show_label() {
    QString text = qt_text(m_description);
    if (text.isEmpty()) {
        QString title = m_target ? m_target->windowTitle() : QString();
        if (title.isEmpty() && parentWidget()) title = parentWidget()->windowTitle();
        text = title.isEmpty() ? QString("A quick tour.") : QString("A quick tour of ") + title;
    }
    m_tourLabel->setText(text);
}

void HVPageIntroQt::show_undo_redo() {
    HVDatabase* db = database();
    show_edit_button(m_undoButton, db && db->can_undo(), "Undo ", db ? db->undo_label() : std::string());
    show_edit_button(m_redoButton, db && db->can_redo(), "Redo ", db ? db->redo_label() : std::string());
}

void HVPageIntroQt::show_edit_button(QPushButton* button, bool able, const std::string& prefix,
                                     const std::string& label) {
    button->setVisible(able);
    if (able) button->setText(qt_text(prefix + label));
}

// The tour becomes a child of the top-level window and deletes itself on close, so nothing here
// keeps or frees it.
int HVPageIntroQt::open(QWidget* target, const std::string& updateSlot) {
    if (!target) return report_warning(HVErrC_NullPointer, HV_LOCATION, "No window to tour");
    QWidget* window = target->window();
    auto* tour = new HVPageIntroQt(window, target);
    tour->show();
    tour->setGeometry(QRect(QPoint(0, 0), window->rect().size()));
    if (!updateSlot.empty()) {
        QObject* receiver = HVDialogQt::find_dialog(target);
        if (!receiver) receiver = window;
        // The leading 2 is the code Qt's SIGNAL() puts before a signature, so updateSlot must have
        // the form that SLOT() yields. Qt checks such a connection only at run time: a misspelt
        // slot gives a warning and no redraw.
        QObject::connect(tour, "2do_parent_update( )", receiver, updateSlot.c_str());
        // A dialog embedded in a main window redraws only itself: the pages
        // beside it show the same file, so the window redraws them all.
        auto* main = qobject_cast<HVMainWindowQt*>(window);
        // Left out when the window is itself the receiver, since updateSlot already reaches it.
        if (main != nullptr && receiver != window)
            QObject::connect(tour, &HVPageIntroQt::do_parent_update, main, &HVMainWindowQt::do_update);
    }
    return HVErrC_ok;
}

void HVPageIntroQt::set_undo_database(HVDatabase* database) { g_undoDatabase = database; }

HVDatabase* HVPageIntroQt::undo_database() { return g_undoDatabase; }

// Over a database window its own database; over none the database last set,
// while a window still holds it, so that a closed one is never touched.
HVDatabase* HVPageIntroQt::database() const {
    auto* window = dynamic_cast<HVDBManagerQt*>(HVMainWindowQt::find_main_window(parentWidget()));
    if (window) return window->database();
    if (!g_undoDatabase || !HVApplicationQt::exists()) return nullptr;
    return HVApplicationQt::instance()->find_window(g_undoDatabase) ? g_undoDatabase : nullptr;
}

void HVPageIntroQt::on_closeButton_pressed() { close(); }

// Each press moves to the next visible widget with a tool tip, in tree order. If the tree is
// target, A, B, C and only A and C have tips, the first press starts at 0 and stops at A (index
// 1), the second starts at 2 and stops at C, and the third starts at 4, finds nothing and closes
// the tour.
void HVPageIntroQt::on_nextButton_pressed() {
    QToolTip::hideText();
    if (!m_target) {
        close();
        return;
    }
    std::vector<QObject*> tree;
    list_tree(m_target, tree);
    size_t from = 0;
    // The old widget is only compared by address, not used, as it may have gone since the last
    // press. If it is no longer in the tree, from stays 0 and the walk starts over.
    for (size_t i = 0; m_currentWidget && i < tree.size(); ++i)
        if (tree[i] == m_currentWidget) from = i + 1;
    m_currentWidget = nullptr;
    for (size_t i = from; i < tree.size() && !m_currentWidget; ++i) {
        auto* w = qobject_cast<QWidget*>(tree[i]);
        if (w && w->isVisible() && !w->toolTip().isEmpty()) m_currentWidget = w;
    }
    if (!m_currentWidget) {
        close();
        return;
    }
    QWidget* above = m_currentWidget->parentWidget();
    const QPoint at = above ? above->mapToGlobal(m_currentWidget->pos()) : m_currentWidget->pos();
    const QRect area = parentWidget() ? parentWidget()->rect() : QRect();
    QToolTip::showText(at, m_currentWidget->toolTip(), m_currentWidget, area, kTipShowMs);
}

void HVPageIntroQt::on_manualButton_pressed() {
    if (m_helpPage.empty()) return;
    // Page and parent are copied before close(), which sets the tour up for deletion, so that the
    // manual call does not depend on its members.
    const std::string page = m_helpPage;
    QWidget* over = parentWidget();
    close();
    display_error_status(HVHelp::instance()->show(page, over), 2);
}

void HVPageIntroQt::on_undoButton_pressed() { undo_or_redo(true); }

void HVPageIntroQt::on_redoButton_pressed() { undo_or_redo(false); }

// The database is looked up again at each press, so one closed since the tour opened makes this do
// nothing. A result of 2 or more from display_error_status() leaves the tour open and sends no
// redraw.
void HVPageIntroQt::undo_or_redo(bool undo) {
    HVDatabase* db = database();
    if (!db) return;
    int status = HVErrC_ok;
    try {
        status = undo ? db->session()->undo() : db->session()->redo();
    } catch (const HVErrDetails&) {
        status = trace_error(HV_LOCATION);
    }
    if (display_error_status(status, 2) >= 2) return;
    // WA_DeleteOnClose defers the deletion to the event loop, so the tour still exists to emit the
    // signal.
    close();
    emit do_parent_update();
}

// A press beside the buttons ends the tour. Push buttons take left presses themselves but pass
// other mouse buttons on to here, so the test keeps a right press on Next from closing the tour. A
// hidden manual button does not count, and the undo and redo buttons are not spared.
void HVPageIntroQt::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->pos();
    auto inside = [this, at](QWidget* button) {
        return button->isVisible() && QRect(button->mapTo(this, QPoint(0, 0)), button->size()).contains(at);
    };
    if (!inside(m_closeButton) && !inside(m_nextButton) && !inside(m_manualButton)) close();
    QWidget::mousePressEvent(event);
}
