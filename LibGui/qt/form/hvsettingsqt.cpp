// The "Preferences" dialog: its tabs, the plain settings form, and storing every page on Ok.
#include "LibGui/qt/form/hvsettingsqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/application/hvhelp.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformqt.h"
#include "LibGui/qt/notify/hvnotifysettingsqt.h"
#include "LibGui/qt/form/hvsettingsformqt.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QSpacerItem>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Runs a tabbed preferences dialog over the parameter store. Settings are registered with
// add_setting and pages with add_form, then show_settings runs the dialog; update_display makes
// form items from the entries and draws the pages. Edits travel from the form to form_modified,
// which puts them into the entries by label. They stay there until ok_pressed writes the entries
// to the store and then has the pages apply their own changes.
bool is_resource_icon(const std::string& text) {
    return !text.empty() && text[0] == ':' && text.find(".png") != std::string::npos;
}

// What a screen reader calls a tab that shows only its icon: the page's own
// name, else the icon's file name.
QString icon_tab_name(const QWidget* page, const std::string& icon) {
    if (!page->accessibleName().isEmpty()) return page->accessibleName();
    return QFileInfo(QString::fromStdString(icon)).completeBaseName();
}

}  // namespace

HVSettingsQt::HVSettingsQt(QWidget* parent)
    : HVDialogQt(parent, Qt::WindowFlags()), m_entry(true), m_form(false), m_drawnPages(0), m_mButtonBox(nullptr),
      m_tabWidget(nullptr), m_settingsTab(nullptr), m_settingsForm(nullptr), m_buttonBox(nullptr) {
    // Has to come first: the lines below connect and label widgets that are null until
    // build_layout has made them.
    build_layout();
    connect(m_settingsForm, &HVFormQt::value_changed, this, &HVSettingsQt::form_modified);
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_ok_cancel_connected(this, &HVSettingsQt::ok_pressed, this, &HVSettingsQt::cancel_pressed);
    m_tabWidget->setTabIcon(0, QIcon(QString::fromStdString(HVApplication::instance()->logo())));
    m_settingsTab->setAccessibleName("Settings");
    m_tabWidget->tabBar()->setAccessibleTabName(0, m_settingsTab->accessibleName());
}

// The pages are the tab widget's children; only the entries are owned here.
HVSettingsQt::~HVSettingsQt() = default;

void HVSettingsQt::build_layout() {
    if (objectName().isEmpty()) setObjectName("HVSettingsQt");
    resize(320, 430);
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    setWindowTitle(tr("Preferences"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setContentsMargins(0, 0, 0, 0);
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    layout->addWidget(m_mButtonBox);
    layout->addItem(new QSpacerItem(20, 12, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName("tabWidget");
    m_tabWidget->setAccessibleName(windowTitle());
    m_tabWidget->setStyleSheet(QString());
    m_tabWidget->setIconSize(QSize(24, 24));
    m_tabWidget->setDocumentMode(false);
    // With a single tab the bar hides itself, so plain settings without further pages look like
    // one simple form.
    m_tabWidget->setTabBarAutoHide(true);
    m_settingsTab = new QWidget();
    m_settingsTab->setObjectName("settingsTab");
    m_settingsTab->setStyleSheet("QWidget#settingsTab\n{\nbackground: white\n}");
    auto* grid = new QGridLayout(m_settingsTab);
    grid->setObjectName("gridLayout_2");
    m_settingsForm = new HVFormQt(m_settingsTab);
    m_settingsForm->setObjectName("form");
    m_settingsForm->setStyleSheet("QForm\n{\nbackground: white;\n}");
    grid->addWidget(m_settingsForm, 0, 0);
    // The spacer in row 1 takes up the spare height, which the form in row 0 can't use because its
    // own height is pinned.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    // The title is empty because the constructor gives tab 0 an icon instead. That index holds
    // only while this is the first tab added.
    m_tabWidget->addTab(m_settingsTab, QString());
    layout->addWidget(m_tabWidget);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    layout->addWidget(m_buttonBox);
    m_tabWidget->setCurrentIndex(0);
}

std::ostream& HVSettingsQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVSettingsQt", &out, indent);
    for (int i = 0; i < m_form.size(); ++i) {
        d.write_line("m_form", i);
        m_form.at(i)->dump(out, indent + 1);
    }
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// A page may also be added after the first draw: its index then lies at or beyond m_drawnPages, so
// the next update_display draws it.
int HVSettingsQt::add_form(HVSettingsFormQt* page, const std::string& iconOrTitle) {
    if (page == nullptr) return report_null_entry(HV_LOCATION);
    m_form.add(page);
    // ":/LibGui/images/32/Warning.png" passes the test and becomes an icon, while a plain word
    // such as "Mail" becomes the tab's title.
    if (is_resource_icon(iconOrTitle)) {
        const int tab = m_tabWidget->addTab(page, QIcon(QString::fromStdString(iconOrTitle)), QString());
        m_tabWidget->tabBar()->setAccessibleTabName(tab, icon_tab_name(page, iconOrTitle));
    } else {
        m_tabWidget->addTab(page, QString::fromStdString(iconOrTitle));
    }
    return HVErrC_ok;
}

int HVSettingsQt::add_notify_settings(HVNotifyList* list) {
    try {
        auto* page = new HVNotifySettingsQt(this);
        // The second call runs only if the first succeeded, so a page that can't take its list
        // gets no tab.
        if (is_error(page->set_notify_list(list)) || is_error(add_form(page, ":/LibGui/images/32/Warning.png")))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// The value is read here, once, so a change made to the store later doesn't reach the entry.
void HVSettingsQt::add_setting(const std::string& key, const std::string& label, int type) {
    m_entry.add(new HVSettingsEntry(key, label, HVParam::instance()->system_value(key, ""), type));
}

int HVSettingsQt::set_help_page(const std::string& page) {
    m_helpPage = page;
    m_buttonBox->add_help_button(this, page, "This dialog lets you edit the settings for the application.");
    return HVErrC_ok;
}

int HVSettingsQt::show_settings(int mode) {
    // Must precede run_dialog, because the form looks at the mode when it is built.
    m_settingsForm->set_layout_mode(mode);
    const int status = run_dialog(this);
    return is_error(status) ? trace_error(HV_LOCATION) : status;
}

int HVSettingsQt::update_display() {
    try {
        // Items are made anew only when their number is off, so an ordinary refresh keeps the ones
        // already there.
        if (m_settingsForm->count() != item_count()) fill_form();
        if (is_error(m_settingsForm->build())) return trace_error(HV_LOCATION);
        // Without plain settings the first tab is taken out. indexOf gives -1 once it is gone, so
        // further refreshes leave the tabs alone. removeTab doesn't delete the page, and
        // m_settingsForm therefore stays valid for the next build.
        if (m_entry.size() == 0) {
            const int tab = m_tabWidget->indexOf(m_settingsTab);
            if (tab >= 0) m_tabWidget->removeTab(tab);
        }
        // The counter moves on only after a page has drawn without error, so the next call starts
        // again at the page that failed and skips those before it.
        for (; m_drawnPages < m_form.size(); ++m_drawnPages)
            if (is_error(m_form.at(m_drawnPages)->update_display())) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// Entries of an unknown type get no item: counting all entries would refill
// the form, adding every item again, on each refresh.
int HVSettingsQt::item_count() const {
    int count = 0;
    // Entries of types 0, 3 and 12 count as 2, which is also the number of items fill_form makes
    // from them.
    for (int i = 0; i < m_entry.size(); ++i) count += m_entry.at(i)->has_item() ? 1 : 0;
    return count;
}

// One item per entry, in entry order, in place of any made before.
void HVSettingsQt::fill_form() {
    // The old items must go first, or the new ones would be appended behind them.
    m_settingsForm->clear();
    for (int i = 0; i < m_entry.size(); ++i)
        if (HVFormItemQt* item = m_entry.at(i)->make_item()) m_settingsForm->add_item(item, -1);
}

void HVSettingsQt::form_modified(QString label, QString value) {
    const std::string name = label.toStdString();
    const std::string text = value.toStdString();
    // The form reports changes by label and not by key, so entries that share a label all take the
    // same text. A label no entry has changes nothing.
    for (int i = 0; i < m_entry.size(); ++i)
        if (m_entry.at(i)->label() == name) m_entry.at(i)->set_value(text);
}

// Entries are written first, edited or not, then the pages apply theirs. The first result of 2 or
// more ends the run with the dialog still open; what was stored before that stays stored.
void HVSettingsQt::ok_pressed() {
    for (int i = 0; i < m_entry.size(); ++i) {
        const HVSettingsEntry* entry = m_entry.at(i);
        if (guard_slot([entry] { return HVParam::instance()->set_system_value(entry->key(), entry->stored_value()); },
                       HV_LOCATION) >= 2)
            return;
    }
    for (int i = 0; i < m_form.size(); ++i) {
        HVSettingsFormQt* page = m_form.at(i);
        if (guard_slot([page] { return page->apply_settings(); }, HV_LOCATION) >= 2) return;
    }
    close_fixed(HVErrC_ok);
}

void HVSettingsQt::cancel_pressed() { close_fixed(HVErrC_okCancel); }

// Minimum and maximum are both set to the present size, so the window can't change size while
// close_dialog runs.
void HVSettingsQt::close_fixed(int result) {
    setMinimumSize(size());
    setMaximumSize(size());
    close_dialog(result, false);
}

void HVSettingsQt::help_pressed() {
    if (!m_helpPage.empty()) HVHelp::instance()->show(m_helpPage, this);
}
