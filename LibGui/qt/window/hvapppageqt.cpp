// The application page: its two columns of buttons, window switching and the framework's
// own entries.
#include "LibGui/qt/window/hvapppageqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/dialog/hvaboutboxqt.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvbuttonqt.h"
#include "LibGui/qt/dialog/hvfeedbackqt.h"
#include "LibGui/qt/widget/hvmenulistqt.h"
#include "LibGui/qt/help/hvreleasenoteqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/window/hvwindowqt.h"
#include "LibCore/application/hvhelp.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// This name is both the text of a window's button and the key by which switch_window finds the
// window again, so both sides must take it from here.
std::string window_file_name(HVDBManagerQt* window) { return file_name_part(window->file_name()); }

}  // namespace

// Builds the empty frame first, then collects the items, then lets update_display turn them into
// buttons. The page's own items go in before the caller's and end with a column break, so the
// caller's items start in the right column.
HVAppPageQt::HVAppPageQt(const std::string& settingsSlot, const std::vector<HVAppPageItem>& items,
                         QMenu* windowMenu, HVDBManagerQt* window, const std::string& bufferName, QWidget* parent)
    : HVDialogQt(parent),
      m_window(window),
      m_bufferName(bufferName),
      m_windowMenu(windowMenu),
      m_mButtonBox(nullptr),
      m_mainFrame(nullptr),
      m_appIcon(nullptr),
      m_appLabel(nullptr),
      m_extraButtons(nullptr),
      m_leftScroll(nullptr),
      m_rightScroll(nullptr),
      m_leftList(nullptr),
      m_rightList(nullptr),
      m_buttonBox(nullptr) {
    build_widgets();
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_close_button_connected(this, &HVAppPageQt::close_pressed, "Close the dialog.", false);
    m_buttonBox->add_button_connected(":/LibGui/images/32/Refresh.png", "Refresh the application state.", true, true,
                                      this, &HVAppPageQt::refresh_pressed, "F5");
    add_own_items(settingsSlot);
    m_items.insert(m_items.end(), items.begin(), items.end());
    update_display();
}

HVAppPageQt::~HVAppPageQt() = default;

void HVAppPageQt::build_widgets() {
    // A name that has already been set is kept.
    if (objectName().isEmpty()) setObjectName("HVAppPageQt");
    resize(497, 419);
    QVBoxLayout* outer = new_tight_layout(this, "verticalLayout_2");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    outer->addWidget(m_mButtonBox);

    m_mainFrame = new_raised_frame(this, "mainFrame");
    m_mainFrame->setStyleSheet("background:white");
    QVBoxLayout* main = new_tight_layout(m_mainFrame, "verticalLayout");
    auto* nameLayout = new QHBoxLayout();
    nameLayout->setObjectName("nameLayout");
    nameLayout->setSpacing(20);
    nameLayout->setContentsMargins(10, 10, 10, 10);
    m_appIcon = new QLabel(m_mainFrame);
    m_appIcon->setObjectName("appIcon");
    m_appIcon->setFixedSize(30, 30);
    nameLayout->addWidget(m_appIcon);
    m_appLabel = new QLabel(m_mainFrame);
    m_appLabel->setObjectName("appLabel");
    QFont font = m_appLabel->font();
    font.setPointSize(20);
    m_appLabel->setFont(font);
    m_appLabel->setStyleSheet("color:magenta");
    m_appLabel->setAlignment(Qt::AlignCenter);
    // A placeholder, replaced by the application's name when the constructor calls update_display.
    m_appLabel->setText("App Name");
    nameLayout->addWidget(m_appLabel);
    main->addLayout(nameLayout);
    m_extraButtons = new_raised_button_box(m_mainFrame, "extraButtons");
    main->addWidget(m_extraButtons);

    auto* listLayout = new QHBoxLayout();
    listLayout->setObjectName("listLayout");
    listLayout->setSpacing(0);
    struct Column {
        QScrollArea*& scroll;
        QFrame*& list;
        const char* scrollName;
        const char* widgetName;
        const char* listName;
        int width;
    };
    for (const Column& c : {Column{m_leftScroll, m_leftList, "leftScroll", "leftScrollWidget", "leftList", 245},
                            Column{m_rightScroll, m_rightList, "rightScroll", "rightScrollWidget", "rightList", 244}}) {
        // The struct holds references to the member pointers, so these assignments set
        // m_leftScroll, m_rightScroll and the two lists themselves, even through a const Column.
        c.scroll = new QScrollArea(m_mainFrame);
        c.scroll->setObjectName(c.scrollName);
        c.scroll->setWidgetResizable(true);
        auto* inner = new QWidget();
        inner->setObjectName(c.widgetName);
        inner->setGeometry(0, 0, c.width, 333);
        QVBoxLayout* innerLayout = new_tight_layout(inner, "");
        c.list = new_raised_frame(inner, c.listName);
        c.list->setMinimumSize(10, 0);
        innerLayout->addWidget(c.list);
        c.scroll->setWidget(inner);
        listLayout->addWidget(c.scroll);
    }
    main->addLayout(listLayout);
    // The stretch of 1 gives spare height to the main frame, while the button strips above and
    // below keep theirs.
    outer->addWidget(m_mainFrame, 1);

    m_buttonBox = new_raised_button_box(this, "buttonBox");
    outer->addWidget(m_buttonBox);
    setWindowTitle(tr("Application Menu"));
}

void HVAppPageQt::add_own_items(const std::string& settingsSlot) {
    HVApplicationQt* app = HVApplicationQt::exists() ? HVApplicationQt::instance() : nullptr;
    const std::string& logo = HVApplication::instance()->logo();
    // With a single window there is nothing to switch to. With three, the page lists the two
    // others and then a line.
    if (app && app->window_count() > 1) {
        for (int i = 0; i < app->window_count(); ++i) {
            HVDBManagerQt* other = app->window(i);
            if (other && other != m_window)
                m_items.emplace_back(window_file_name(other), logo, this, "1switch_window( )");
        }
        m_items.push_back(HVAppPageItem::separator());
    }
    if (!settingsSlot.empty()) {
        // The receiver is the parent and not the page, so make_button also connects the button to
        // close_pressed.
        m_items.emplace_back("Settings", ":/LibGui/images/32/Settings.png", parentWidget(), settingsSlot);
        m_items.push_back(HVAppPageItem::separator());
    }
    // The leading 1 is the mark that Qt's SLOT macro puts before a slot. The names are plain text
    // that the compiler does not check, so renaming a slot means changing its string here too.
    m_items.emplace_back("About", std::string(), this, "1about_pressed( )");
    m_items.emplace_back("New Features", std::string(), this, "1new_features_pressed( )");
    m_items.emplace_back("Feedback", std::string(), this, "1feedback_pressed( )");
    m_items.emplace_back("User Manual", std::string(), this, "1manual_pressed( )");
    // Everything added after this goes to the right column.
    m_items.push_back(HVAppPageItem::column_break());
}

int HVAppPageQt::open(const std::string& settingsSlot, const std::vector<HVAppPageItem>& items, QMenu* windowMenu,
                      HVDBManagerQt* window, const std::string& bufferName, QWidget* parent) {
    try {
        // The page belongs over the top-level window, not over the inner widget that asked for it;
        // without a parent it gets none.
        QWidget* over = parent ? parent->window() : nullptr;
        auto* page = new HVAppPageQt(settingsSlot, items, windowMenu, window, bufferName, over);
        const int status = run_dialog(page);
        if (is_error(status)) return trace_error(HV_LOCATION);
        return status;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVAppPageQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVAppPageQt", &out, indent);
    return out;
}

// Leaves the column empty but with a layout, which update_display relies on when it adds buttons.
// The first call creates that layout and later calls clear it.
void HVAppPageQt::empty_column(QFrame* column) {
    QLayout* layout = column->layout();
    if (!layout) {
        new_tight_layout(column, "");
        return;
    }
    while (QLayoutItem* item = layout->takeAt(0)) {
        // takeAt hands over only the layout item, and deleting that does not delete its widget, so
        // both are deleted here. For an item without a widget the first delete does nothing.
        delete item->widget();
        delete item;
    }
}

// Throws away all buttons and makes them again from m_items, so it can be called repeatedly
// without doubling entries.
int HVAppPageQt::update_display() {
    const HVApplication* app = HVApplication::instance();
    m_appIcon->setPixmap(QPixmap(QString::fromStdString(app->logo()))
                             .scaled(30, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_appLabel->setText(QString::fromStdString(app->application_name()));
    m_extraButtons->clear_buttons();
    empty_column(m_leftList);
    empty_column(m_rightList);
    QFrame* column = m_leftList;
    int rightCount = 0;
    for (const HVAppPageItem& item : m_items) {
        if (item.is_separator()) {
            // A column break also counts as a separator, so it must be recognised before a line is
            // drawn. The new_column flag of an item with text, icon, action or menu is not looked
            // at.
            if (item.new_column()) {
                column = m_rightList;
                continue;
            }
            auto* line = new QFrame(column);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            column->layout()->addWidget(line);
            continue;
        }
        QPushButton* button = item.text().empty() && !item.icon().empty() && !item.action() && !item.menu()
                                  ? make_icon_only_button(item)
                                  : make_button(item);
        // The buttons are made without this column as parent; adding them to its layout gives them
        // to it, and empty_column deletes them later.
        column->layout()->addWidget(button);
        if (column == m_rightList) ++rightCount;
    }
    m_extraButtons->setVisible(!m_extraButtons->is_empty());
    // Only buttons are counted, so a right column holding nothing but lines stays hidden.
    m_rightScroll->setVisible(rightCount > 0);
    return HVErrC_ok;
}

// An action takes precedence over a menu, and a menu over text and slot. With an action or a menu
// the button's words come from that object and the item's own text is ignored.
QPushButton* HVAppPageQt::make_button(const HVAppPageItem& item) {
    HVButtonQt* button;
    if (item.action()) {
        button = new HVButtonQt(item.action()->text().toStdString(), nullptr);
        // Qt calls slots in the order they were connected, so the page is told to close before the
        // action runs.
        if (item.close_page()) connect(button, &QPushButton::clicked, this, &HVAppPageQt::close_pressed);
        connect(button, &QPushButton::clicked, item.action(), &QAction::trigger);
    } else if (item.menu()) {
        button = new HVButtonQt(item.menu()->title().toStdString(), nullptr);
        // The page is not connected to close here, because menu_pressed must first find the item
        // and closes the page itself.
        connect(button, &QPushButton::clicked, this, &HVAppPageQt::menu_pressed);
    } else {
        button = new HVButtonQt(item.text(), nullptr);
        if (!item.icon().empty()) button->setIcon(QIcon(QString::fromStdString(item.icon())));
        // The page's own slots close it themselves, through close_then_open or in switch_window; a
        // connection here would close it a second time.
        if (item.close_page() && item.receiver() != this)
            connect(button, &QPushButton::clicked, this, &HVAppPageQt::close_pressed);
        // The leading 2 is the mark of Qt's SIGNAL macro, as 1 is that of a slot.
        HVSlotQt(item.receiver(), item.slot()).connect(button, "2clicked( )", Qt::AutoConnection);
    }
    button->setFlat(true);
    return button;
}

// Made through the strip's own adder, then shown in the column like the others.
QPushButton* HVAppPageQt::make_icon_only_button(const HVAppPageItem& item) {
    QPushButton* button = m_extraButtons->add_button(std::string(), item.icon(), std::string(), true, false,
                                                     item.slot(), std::string(), item.receiver());
    if (item.close_page()) connect(button, &QPushButton::clicked, this, &HVAppPageQt::close_pressed);
    // Lets a receiver tell which item was pressed; the id is -1 if the item was given none.
    button->setProperty("ID", item.id());
    return button;
}

void HVAppPageQt::close_pressed() { close_dialog(HVErrC_ok, false); }

// Closes the page and starts openOver half a second later, over the main window. The delayed call
// must not use the page, which may be gone by then, so it captures only the window and the
// function.
void HVAppPageQt::close_then_open(const std::function<int(QWidget*)>& openOver) {
    close_dialog(HVErrC_ok, false);
    // Becomes null if the window is destroyed during the wait, where a bare pointer would dangle.
    QPointer<HVDBManagerQt> window(m_window);
    // Qt drops the timer's call when its context object is destroyed, so nothing opens for a
    // window that has gone. Without a window the application object serves as context and openOver
    // receives null.
    QObject* context = m_window ? static_cast<QObject*>(m_window) : qApp;
    QTimer::singleShot(500, context, [window, openOver]() { guard_slot([&] { return openOver(window.data()); }, HV_LOCATION); });
}

void HVAppPageQt::manual_pressed() {
    // HVHelp's show takes another argument before the widget, so it needs this wrapper; the other
    // entries pass their open function directly.
    close_then_open([](QWidget* over) { return HVHelp::instance()->show(std::string(), over); });
}

void HVAppPageQt::about_pressed() { close_then_open(&HVAboutBoxQt::open); }

void HVAppPageQt::new_features_pressed() { close_then_open(&HVReleaseNoteQt::open); }

void HVAppPageQt::feedback_pressed() { close_then_open(&HVFeedbackQt::open); }

void HVAppPageQt::menu_pressed() {
    auto* button = qobject_cast<QPushButton*>(sender());
    // sender() is null unless a signal led here, so a direct call does nothing.
    if (!button) return;
    for (const HVAppPageItem& item : m_items) {
        // The button keeps no link to its item and is matched by the menu's title. The first match
        // wins, so two menus on the page need different titles.
        if (!item.menu() || item.menu()->title() != button->text()) continue;
        QMenu* menu = item.menu();
        // Menu and parent are fetched before the page closes, so that the list opens over the
        // parent and needs nothing more from the page.
        QWidget* over = parentWidget();
        if (item.close_page()) close_dialog(HVErrC_ok, false);
        guard_slot([&] { return HVMenuListQt::open(menu, over); }, HV_LOCATION);
        return;
    }
}

void HVAppPageQt::switch_window() {
    auto* button = qobject_cast<HVButtonQt*>(sender());
    // Tested first because instance() reports an error when the application object is of another
    // kind.
    if (!button || !HVApplicationQt::exists()) return;
    const std::string name = button->text().toStdString();
    HVApplicationQt* app = HVApplicationQt::instance();
    for (int i = 0; i < app->window_count(); ++i) {
        HVDBManagerQt* window = app->window(i);
        // The button's text is compared with names worked out afresh, so a window whose file has
        // changed since the page was filled is no longer found.
        if (!window || window_file_name(window) != name) continue;
        // Closed once, so the opener hears of it once; every match is raised.
        if (!is_closing()) close_dialog(HVErrC_ok, false);
        window->raise();
    }
}

void HVAppPageQt::refresh_pressed() {
    if (!HVApplicationQt::exists()) return;
    HVApplicationQt* app = HVApplicationQt::instance();
    for (int i = 0; i < app->window_count(); ++i) {
        HVDBManagerQt* window = app->window(i);
        // A result of 2 or more ends the round: if the second of three windows returns 2, the
        // third is not updated. Results of 0 and 1 let it go on.
        if (window && guard_slot([window] { return window->update_after_edit(); }, HV_LOCATION) >= 2) return;
    }
}
