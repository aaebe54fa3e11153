// The home page's settings page: the listed and graphed targets, the graph's days and hints.
#include "LibVezaz/qt/cal/hvdcalsettingsqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <set>

namespace {

// Loads the targets and numbers of the home page into a form and writes them back when applied.
// update_display copies the manager's values into the two tick lists, the fields and m_mainHome.
// Until apply_settings runs, changes live only in those widgets and in m_mainHome, which
// graph_ticked keeps in step with the ticks of the graph list. This helper turns a list's ticks
// into a set, so that apply_settings can look up each target's id directly.
std::set<int> ticked_ids(const HVTreeWidgetQt* list) {
    const std::vector<int> ids = list->m_tickedIds.ids();
    return std::set<int>(ids.begin(), ids.end());
}

// Text that is no base-10 integer counts as 0.
int field_number(const HVLineEditQt* field) { return field->text().trimmed().toInt(nullptr, 10); }

}  // namespace

HVDCalSettingsQt::HVDCalSettingsQt(HVVezaz* vezaz, QWidget* parent)
    : HVSettingsFormQt(parent), m_vezaz(vezaz), m_mainHome(-1) {
    // The order matters: the other two calls use the widgets that setupUi creates, and setupUi
    // sets no texts itself.
    setupUi(this);
    retranslateUi(this);
    init_widgets();
}

HVDCalSettingsQt::~HVDCalSettingsQt() {}

// Every widget is given a parent here or joins one through a layout, so Qt deletes them with the
// form and the destructor has nothing to do.
void HVDCalSettingsQt::setupUi(QWidget* form) {
    if (form->objectName().isEmpty()) form->setObjectName("HVDCalSettingsQt");
    form->resize(321, 399);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(3);
    verticalLayout->setContentsMargins(3, 3, 3, 3);
    targetList = new HVTreeWidgetQt(form);
    targetList->setObjectName("targetList");
    verticalLayout->addWidget(targetList);
    graphList = new HVTreeWidgetQt(form);
    graphList->setObjectName("graphList");
    verticalLayout->addWidget(graphList);
    fieldFrame = new QFrame(form);
    fieldFrame->setObjectName("fieldFrame");
    fieldFrame->setFrameShape(QFrame::StyledPanel);
    fieldFrame->setFrameShadow(QFrame::Raised);
    gridLayout = new QGridLayout(fieldFrame);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(3);
    gridLayout->setContentsMargins(3, 3, 3, 3);
    daysField = new HVLineEditQt(fieldFrame);
    daysField->setObjectName("daysField");
    // The height is Qt's own upper limit, so only the width is restricted.
    daysField->setMaximumSize(QSize(50, 16777215));
    // This is only a hint to on-screen keyboards and input methods; other text can still be
    // entered, and field_number then reads it as 0. The length limit below keeps the number to
    // 99999 at most.
    daysField->setInputMethodHints(Qt::ImhDigitsOnly);
    daysField->setMaxLength(5);
    gridLayout->addWidget(daysField, 1, 0);
    daysLabel = new QLabel(fieldFrame);
    daysLabel->setObjectName("daysLabel");
    gridLayout->addWidget(daysLabel, 1, 1);
    suggestField = new HVLineEditQt(fieldFrame);
    suggestField->setObjectName("suggestField");
    suggestField->setMaximumSize(QSize(50, 16777215));
    gridLayout->addWidget(suggestField, 2, 0);
    suggestLabel = new QLabel(fieldFrame);
    suggestLabel->setObjectName("suggestLabel");
    gridLayout->addWidget(suggestLabel, 2, 1);
    goalCheck = new QCheckBox(fieldFrame);
    goalCheck->setObjectName("goalCheck");
    gridLayout->addWidget(goalCheck, 4, 0, 1, 2);
    verticalLayout->addWidget(fieldFrame);
    // This looks for slots named after child objects, so it has to follow the setObjectName calls.
    // graph_ticked has no such name and is connected in init_widgets.
    QMetaObject::connectSlotsByName(form);
}

void HVDCalSettingsQt::retranslateUi(QWidget* form) {
    form->setWindowTitle(QCoreApplication::translate("HVDCalSettingsQt", "Form"));
    targetList->headerItem()->setText(0, QCoreApplication::translate("HVDCalSettingsQt", "Show target on home page."));
    graphList->headerItem()->setText(0, QCoreApplication::translate("HVDCalSettingsQt", "Show target on home graph."));
    daysField->setPlaceholderText(QString());
    daysLabel->setText(QCoreApplication::translate("HVDCalSettingsQt", "Number of days for home graph"));
    suggestLabel->setText(QCoreApplication::translate("HVDCalSettingsQt", "Number of suggestions to show"));
    goalCheck->setText(QCoreApplication::translate("HVDCalSettingsQt", "Show food/exercise goals in list"));
}

void HVDCalSettingsQt::init_widgets() {
    for (HVTreeWidgetQt* list : {targetList, graphList}) {
        list->m_columnSpec.set_mode(1);
        list->set_mode(2, 0);
    }
    daysField->set_select_on_focus(true);
    // Only the graph list is connected, because its ticks decide the main target. Ticks in the
    // other list are simply read on apply.
    connect(graphList, &HVTreeWidgetQt::tick_changed, this, &HVDCalSettingsQt::graph_ticked);
}

std::ostream& HVDCalSettingsQt::dump(std::ostream& out, int indent) const {
    HVDump d("HomeSettingsQt", &out, indent);
    d.write_line("Base Class");
    HVSettingsFormQt::dump(out, indent + 1);
    d.flush();
    return out;
}

int HVDCalSettingsQt::update_display() {
    if (!m_vezaz) return HVErrC_ok;
    HVCalMgr* mgr = m_vezaz->cal_mgr();
    // Reloading drops a main target that was chosen but not yet applied.
    m_mainHome = mgr->main_home();
    const HVPtrArray<HVDCalTarget> targets = mgr->targets_in_order();
    for (HVTreeWidgetQt* list : {targetList, graphList}) {
        list->begin_fill();
        list->m_tickedIds.clear();
        for (int i = 0; i < targets.size(); ++i) {
            const HVDCalTarget* target = targets.at(i);
            // The tick and the row use the same id, which is what ties them together.
            if (list == targetList ? target->show_home() : target->show_graph())
                list->m_tickedIds.add_unique(target->make_id(-1));
            list->add_item(target->make_id(-1), target->name());
        }
        list->end_fill();
    }
    // The rows were added with plain names, so the mark can only be put on once they exist.
    label_graph_rows();
    daysField->set_text(std::to_string(mgr->home_days()), false, false);
    goalCheck->setChecked(mgr->target_goals());
    suggestField->set_text(std::to_string(mgr->suggest_count()), false, false);
    return HVErrC_ok;
}

// The main target's row reads "*" and its name.
void HVDCalSettingsQt::label_graph_rows() {
    HVCalMgr* mgr = m_vezaz->cal_mgr();
    // Each text is built afresh from the target's name, so the mark moves instead of piling up:
    // when the main target changes from 7 to 9, row 7 loses its "*" and row 9 gains one.
    for (QTreeWidgetItem* row : graphList->all_items()) {
        const HVDCalTarget* target = mgr->find_target(graphList->item_id(row).m_id);
        // A row whose target can no longer be found keeps the text it has.
        if (!target) continue;
        const std::string text = (target->id() == m_mainHome ? "*" : "") + target->name();
        row->setText(0, QString::fromStdString(text));
    }
}

int HVDCalSettingsQt::apply_settings() {
    if (!m_vezaz) return HVErrC_ok;
    HVCalMgr* mgr = m_vezaz->cal_mgr();
    const std::set<int> home = ticked_ids(targetList);
    const std::set<int> graph = ticked_ids(graphList);
    // The loop covers all the manager's targets and not just the ticked ones, so that removing a
    // tick switches the setting off.
    for (int i = 0; i < mgr->target_count(); ++i) {
        HVDCalTarget* target = mgr->target_at(i);
        target->set_show_home(home.count(target->id()) > 0);
        target->set_show_graph(graph.count(target->id()) > 0);
    }
    // An empty field is written as 0, as is the number of suggestions below.
    mgr->set_home_days(field_number(daysField));
    mgr->set_target_goals(goalCheck->isChecked());
    mgr->set_suggest_count(field_number(suggestField));
    mgr->set_main_home(m_mainHome);
    return HVErrC_ok;
}

// The last target ticked becomes the main one; it is written with the rest on Ok.
void HVDCalSettingsQt::graph_ticked() {
    if (!m_vezaz) return;
    const HVIdList& ticked = graphList->m_tickedIds;
    // This relies on the order of the ticked ids: with 4, 9, 2 the main target is 2, and with no
    // ticks left it is -1.
    m_mainHome = ticked.size() > 0 ? ticked.at(ticked.size() - 1).m_id : -1;
    label_graph_rows();
}
