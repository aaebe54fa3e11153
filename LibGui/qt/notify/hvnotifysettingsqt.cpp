// The reminder settings page: each kind's response and the tray icon choice.
#include "LibGui/qt/notify/hvnotifysettingsqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/base/hvnotifylist.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/notify/hvnotifylistqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

// Lets the user edit how reminders show: one row per scheme with a box of responses, and a check
// box for the tray icon. set_notify_list() has to come first, since update_display() and
// apply_settings() do nothing without a list. update_display() fills the rows in scheme order, and
// apply_settings() reads them back by the same index before saving. The page does not own the
// list, which must outlive its use here.
HVNotifySettingsQt::HVNotifySettingsQt(QWidget* parent)
    : HVSettingsFormQt(parent), m_verticalLayout(nullptr), m_schemeList(nullptr), m_systemTrayCheck(nullptr),
      m_list(nullptr) {
    build_widgets();
}

HVNotifySettingsQt::~HVNotifySettingsQt() = default;

void HVNotifySettingsQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVNotifySettingsQt");
    resize(400, 300);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName("verticalLayout");
    m_schemeList = new HVTreeWidgetQt(this);
    m_schemeList->setObjectName("schemeList");
    auto* header = new QTreeWidgetItem();
    header->setText(0, "1");
    header->setText(1, "2");
    m_schemeList->setHeaderItem(header);
    m_schemeList->setColumnCount(2);
    // The header texts are never seen, as the header is hidden. Column 0 holds the scheme's name
    // and column 1 its choice box.
    m_schemeList->header()->setVisible(false);
    m_verticalLayout->addWidget(m_schemeList);
    m_systemTrayCheck = new QCheckBox(this);
    m_systemTrayCheck->setObjectName("systemTrayCheck");
    m_verticalLayout->addWidget(m_systemTrayCheck);
    setWindowTitle(QCoreApplication::translate("HVNotifySettingsQt", "Form"));
    setAccessibleName(QCoreApplication::translate("HVNotifySettingsQt", "Reminders"));
    m_systemTrayCheck->setText(QCoreApplication::translate("HVNotifySettingsQt", "Show system tray icon"));
    m_schemeList->setAccessibleName(QCoreApplication::translate("HVNotifySettingsQt", "How each kind of reminder shows"));
}

std::ostream& HVNotifySettingsQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVNotifySettingsQt", &out, indent);
    d.write_line("Base Class");
    return HVSettingsFormQt::dump(out, indent + 1);
}

// Only stores the pointer; the rows change with the next update_display().
int HVNotifySettingsQt::set_notify_list(HVNotifyList* list) {
    m_list = list;
    return HVErrC_ok;
}

bool HVNotifySettingsQt::tray_available() const {
    // The cast gives null both for a missing list and for one that is no HVNotifyListQt, and
    // either way there is no tray to offer.
    const auto* list = dynamic_cast<const HVNotifyListQt*>(m_list);
    return list != nullptr && list->tray_port() != nullptr && list->tray_port()->available();
}

// m_list needs no null check of its own, because tray_available() is already false for null and
// stops the evaluation.
bool HVNotifySettingsQt::tray_choice_shown() const { return tray_available() && m_list->has_tray_icon(); }

int HVNotifySettingsQt::update_display() {
    if (m_list == nullptr) return HVErrC_ok;
    // Emptied first, so that a repeated call does not double the rows. Choices not yet applied are
    // lost with them.
    m_schemeList->clear();
    for (int i = 0; i < m_list->scheme_count(); ++i) {
        const HVNotifyScheme* scheme = m_list->scheme_at(i);
        // No scheme is skipped, so row i always stands for scheme i; apply_settings() relies on
        // this.
        auto* row = new QTreeWidgetItem(m_schemeList);
        row->setText(0, QString::fromStdString(scheme->name()));
        auto* choice = new HVComboBoxQt(m_schemeList);
        choice->fill_choices(scheme->response_choices(), HVId(scheme->response(), -1, -1));
        m_schemeList->setItemWidget(row, 1, choice);
    }
    m_schemeList->resizeColumnToContents(0);
    if (tray_choice_shown()) {
        m_systemTrayCheck->show();
        m_systemTrayCheck->setChecked(m_list->use_tray());
    } else {
        m_systemTrayCheck->hide();
    }
    return HVErrC_ok;
}

int HVNotifySettingsQt::apply_settings() {
    if (m_list == nullptr) return HVErrC_ok;
    try {
        for (int i = 0; i < m_list->scheme_count(); ++i) {
            QTreeWidgetItem* row = m_schemeList->topLevelItem(i);
            auto* choice = row ? qobject_cast<HVComboBoxQt*>(m_schemeList->itemWidget(row, 1)) : nullptr;
            // A scheme without a row or choice box keeps its response: with four schemes and three
            // rows, topLevelItem(3) is null and the fourth stays unchanged.
            if (choice) m_list->scheme_at(i)->set_response(choice->current_id().m_id);
        }
        // A box the user was not shown leaves the flag as it was.
        if (tray_choice_shown()) m_list->set_use_tray(m_systemTrayCheck->isChecked());
        // Saved once, after all the responses and the tray flag have been set on the list.
        if (is_error(m_list->save_settings())) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}
