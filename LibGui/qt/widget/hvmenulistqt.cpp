// A menu shown as a column of buttons, one per usable action, submenus as further lists.
#include "LibGui/qt/widget/hvmenulistqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvid.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvbuttonqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Menu texts carry '&' mnemonics, which a list of buttons has no use for.
QString without_mnemonics(QString text) { return text.remove('&'); }

// update_display uses this test both to count the rows and to fill them, so the row height is
// worked out for exactly the buttons that get made.
bool usable(const QAction* action) { return !action->isSeparator() && action->isVisible() && action->isEnabled(); }

}  // namespace

HVMenuListQt::HVMenuListQt(QMenu* menu, QWidget* parent)
    : HVDialogQt(parent),
      m_menu(menu),
      m_mButtonBox(nullptr),
      m_mainFrame(nullptr),
      m_menuList(nullptr),
      m_buttonBox(nullptr) {
    // The box linking, the close button and the column setup below all use widgets that are null
    // until this call.
    build_widgets();
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_close_button_connected(
        this, [this]() { close_dialog(HVErrC_okCancel, false); }, "Close this menu.", false);
    HVColumnSpec& spec = m_menuList->m_columnSpec;
    spec.set_mode(1);
    spec.add_column(true, false, 0, 10000);
    spec.add_column(true, true, 0, 10000);
    connect(m_menuList, &HVTreeWidgetQt::idSelected, this, &HVMenuListQt::activate);
}

HVMenuListQt::~HVMenuListQt() = default;

void HVMenuListQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVMenuListQt");
    resize(238, 375);
    QVBoxLayout* outer = new_tight_layout(this, "verticalLayout");
    m_mButtonBox = new HVButtonBoxQt(this);
    m_mButtonBox->setObjectName("mButtonBox");
    outer->addWidget(m_mButtonBox);
    m_mainFrame = new_raised_frame(this, "mainFrame");
    m_mainFrame->setStyleSheet("QFrame\n{\nbackground: white;\n}");
    auto* row = new QHBoxLayout(m_mainFrame);
    row->setObjectName("horizontalLayout");
    row->setSpacing(0);
    row->setContentsMargins(0, 10, 0, 10);
    m_menuList = new HVTreeWidgetQt(m_mainFrame);
    m_menuList->setObjectName("menuList");
    m_menuList->setFrameShape(QFrame::NoFrame);
    m_menuList->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_menuList->setTextElideMode(Qt::ElideLeft);
    m_menuList->setIndentation(0);
    m_menuList->setRootIsDecorated(false);
    m_menuList->setAllColumnsShowFocus(true);
    m_menuList->setWordWrap(true);
    m_menuList->setHeaderLabels({"1", "--"});
    m_menuList->header()->setVisible(false);
    row->addWidget(m_menuList);
    outer->addWidget(m_mainFrame, 1);
    m_buttonBox = new HVButtonBoxQt(this);
    m_buttonBox->setObjectName("buttonBox");
    outer->addWidget(m_buttonBox);
    setWindowTitle(tr("Dialog"));
}

int HVMenuListQt::open(QMenu* menu, QWidget* parent) {
    try {
        auto* list = new HVMenuListQt(menu, parent);
        // update_display divides the list's height among the rows, so it needs the height the list
        // has in the running dialog rather than before layout. With the list as the timer's
        // context object, a pending call is dropped if the list is destroyed first.
        QTimer::singleShot(100, list, [list]() { guard_slot([list] { return list->update_display(); }, HV_LOCATION); });
        const int status = run_dialog(list);
        if (is_error(status)) return trace_error(HV_LOCATION);
        // A status that is no error goes back unchanged, because activate decides from it whether
        // the calling list closes too.
        return status;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVMenuListQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVMenuListQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVMenuListQt::update_display() {
    // Without a menu the list stays empty, and that counts as success.
    if (!m_menu) return HVErrC_ok;
    setWindowTitle(without_mnemonics(m_menu->menuAction()->text()));
    const QList<QAction*> actions = m_menu->actions();
    const int usableCount = static_cast<int>(std::count_if(actions.begin(), actions.end(), usable));
    // The usable actions share the list's height, but no row gets less than 30 pixels: at height
    // 300, 5 actions give rows of 60, while 20 would give 15 and are raised to 30. The test for
    // zero avoids a division by zero when nothing is usable.
    const int rowHeight = usableCount > 0 ? std::max(30, m_menuList->height() / usableCount) : 30;
    m_menuList->setColumnCount(1);
    m_menuList->begin_fill();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (!usable(action)) continue;
        auto* button = new HVButtonQt(without_mnemonics(action->text()).toStdString(), nullptr);
        button->setFixedHeight(rowHeight);
        // The ID is the position among all the menu's actions, not the row in the list. With a
        // separator at position 1, the action at position 2 sits in the second row but carries ID
        // 2, which is the index activate needs.
        button->setProperty("ID", i);
        QTreeWidgetItem* item = m_menuList->add_item(HVId(i), " ");
        if (!action->icon().isNull()) button->setIcon(action->icon());
        // The view takes ownership of the button here, which is why it could be created without a
        // parent.
        m_menuList->setItemWidget(item, 0, button);
        connect(button, &QPushButton::clicked, this, &HVMenuListQt::activate);
    }
    m_menuList->end_fill();
    return HVErrC_ok;
}

void HVMenuListQt::activate() {
    // The chosen action is known only through the button that sent the signal; a direct call, or a
    // sender of another class, ends at the next check.
    auto* button = qobject_cast<HVButtonQt*>(sender());
    if (!button || !m_menu) return;
    const int index = button->property("ID").toInt();
    const QList<QAction*> actions = m_menu->actions();
    // The actions are read afresh at the click, so an index from the fill may lie past the end if
    // the menu has shrunk since.
    if (index < 0 || index >= actions.size()) return;
    QAction* action = actions[index];
    if (QMenu* submenu = action->menu()) {
        QWidget* over = parentWidget();
        // The further list opens over this list's parent while this one stays in place. A status
        // below 2 closes this list as well; 2 or more leaves it open for another choice.
        if (guard_slot([submenu, over] { return open(submenu, over); }, HV_LOCATION) < 2) close_dialog(HVErrC_ok, false);
        return;
    }
    // Slots connected directly to the action run inside trigger, so they finish before this list
    // closes.
    action->trigger();
    close_dialog(HVErrC_ok, false);
}
