// The fasting page: its fast days, the energy of a fast day, and their apply.
#include "LibVezaz/qt/cal/hvdcalfastqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The value id by which both the energy target and its list of units are looked up.
const int kEnergyValue = 0;
const int kDaysInWeek = 7;

QString tr_text(const char* text) { return QCoreApplication::translate("HVDCalFastQt", text); }

}  // namespace

HVDCalFastQt::HVDCalFastQt(QWidget* parent) : HVWidgetQt(parent), m_vezaz(nullptr) {
    setup_ui();
    // Connected after setup_ui, which creates the checkbox. A toggle before set_vezaz is ignored
    // by fast_toggled.
    connect(fastCheckbox, &QCheckBox::toggled, this, &HVDCalFastQt::fast_toggled);
}

HVDCalFastQt::~HVDCalFastQt() = default;

void HVDCalFastQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDCalFastQt");
    resize(400, 406);
    verticalLayout_2 = new_tight_layout(this, "verticalLayout_2");
    mainFrame = new_raised_frame(this, "mainFrame");
    mainFrame->setStyleSheet("background: white;");
    verticalLayout_2->addWidget(mainFrame);
    verticalLayout = named(new QVBoxLayout(mainFrame), "verticalLayout");
    fastCheckbox = named(new QCheckBox(mainFrame), "fastCheckbox");
    verticalLayout->addWidget(fastCheckbox);
    daysList = named(new HVSelectListQt(mainFrame), "daysList");
    daysList->setColumnCount(2);
    verticalLayout->addWidget(daysList);
    energyLabel = named(new QLabel(mainFrame), "energyLabel");
    verticalLayout->addWidget(energyLabel);
    // Created without a parent; addLayout below gives it to verticalLayout.
    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    energyField = named(new HVLineEditQt(mainFrame), "energyField");
    horizontalLayout->addWidget(energyField);
    unitsCombo = named(new HVComboBoxQt(mainFrame), "unitsCombo");
    unitsCombo->setMinimumWidth(120);
    horizontalLayout->addWidget(unitsCombo);
    verticalLayout->addLayout(horizontalLayout);
    remindCheckbox = named(new QCheckBox(mainFrame), "remindCheckbox");
    verticalLayout->addWidget(remindCheckbox);
    retranslate_ui();
    QMetaObject::connectSlotsByName(this);
}

void HVDCalFastQt::retranslate_ui() {
    setWindowTitle(tr_text("Form"));
    fastCheckbox->setText(tr_text("Do you use fasting on set days"));
    daysList->setHeaderLabels({QString(), tr_text("Fast on these days")});
    energyLabel->setText(tr_text("Maximum energy intake"));
    remindCheckbox->setText(tr_text("Remind me each week to set fasting days."));
}

std::ostream& HVDCalFastQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDCalFastQt", &out, indent);
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

int HVDCalFastQt::set_vezaz(HVVezaz* vezaz) {
    m_vezaz = vezaz;
    // m_fast is the page's working copy: toggling and apply change it, and this page replaces the
    // manager's fast only in apply(true), so Cancel leaves that one as it was.
    if (vezaz != nullptr) m_fast = vezaz->cal_mgr()->fast();
    return HVErrC_ok;
}

void HVDCalFastQt::fast_toggled(bool checked) {
    if (m_vezaz == nullptr) return;
    m_fast.set_enabled(checked, m_vezaz->cal_mgr()->is_male());
    display_error_status(update_display(), 2);
}

int HVDCalFastQt::update_display() {
    if (m_vezaz == nullptr) return HVErrC_ok;
    {
        // setChecked emits toggled when the state changes, which would call fast_toggled and enter
        // update_display again in mid-redraw. The blocker ends with this block, so the user's own
        // clicks are still heard.
        const QSignalBlocker quiet(fastCheckbox);
        fastCheckbox->setChecked(m_fast.is_enabled());
    }
    if (!m_fast.is_enabled()) {
        energyField->set_text(std::string(), true, false);
        // The empty list is also the sign that makes the next redraw a fresh one, so switching
        // fasting off and on again shows the days and energy held in m_fast, not what was ticked
        // or typed before.
        daysList->clear();
        daysList->m_tickedIds.clear();
        return HVErrC_ok;
    }
    // Drawn afresh the form shows the fast; a redraw keeps what the user ticked, typed and chose.
    const bool fresh = daysList->topLevelItemCount() == 0;
    show_energy(m_vezaz->cal_mgr()->target_for_value(kEnergyValue), fresh);
    if (is_error(fill_days(fresh))) return trace_error(HV_LOCATION);
    if (fresh) remindCheckbox->setChecked(m_fast.do_review());
    return HVErrC_ok;
}

// Without an energy target there is no unit to show or read, so both fields are emptied and
// disabled. On a redraw that is not fresh the typed text stays and just the unit choices are
// filled again.
void HVDCalFastQt::show_energy(const HVDCalTarget* energy, bool fresh) {
    energyField->setEnabled(energy != nullptr);
    unitsCombo->setEnabled(energy != nullptr);
    if (energy == nullptr) {
        energyField->set_text(std::string(), true, false);
        unitsCombo->clear();
        return;
    }
    if (fresh)
        energyField->set_text(HVUnits::format_unit_value(m_fast.energy(), energy->units(), 0, true, false), true,
                              false);
    // The chosen unit is read before fill_choices replaces the choices, so that it can be selected
    // again.
    const HVId unit = fresh ? HVId(energy->units(), -1, -1) : unitsCombo->current_id();
    unitsCombo->fill_choices(m_vezaz->cal_mgr()->unit_list(kEnergyValue), unit);
}

int HVDCalFastQt::fill_days(bool fresh) {
    const HVLocale& locale = *HVLocale::instance();
    // ticked_days reads the rows of the list, so it has to run before the refill begins.
    const std::vector<int> ticked = fresh ? m_fast.days() : ticked_days();
    daysList->begin_fill();
    for (int i = 0; i < kDaysInWeek; ++i) {
        // Starts the list at the locale's first day: with first_day 1 the rows hold days 1, 2, 3,
        // 4, 5, 6 and, from (6 + 1) % 7, 0. The id is the day number, not the row, so a tick stays
        // with its day if the order changes.
        const int day = (i + locale.first_day()) % kDaysInWeek;
        daysList->add_choice(HVId(day, -1, -1), locale.weekday_name(day, false), false);
    }
    daysList->set_selected_ids(ticked);
    if (is_error(daysList->end_fill())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Gives the days in row order: with first day 1 and days 0 and 3 ticked, the result is 3, 0. A
// list without rows gives an empty result.
std::vector<int> HVDCalFastQt::ticked_days() const {
    std::vector<int> days;
    for (int row = 0; row < daysList->topLevelItemCount(); ++row) {
        const HVId id = daysList->item_id(daysList->topLevelItem(row));
        if (daysList->m_tickedIds.contains(id)) days.push_back(id.m_id);
    }
    return days;
}

int HVDCalFastQt::apply(bool ok) {
    if (m_vezaz == nullptr) return HVErrC_ok;
    // The form is taken into m_fast whatever ok says. With fasting off the list has no rows, so
    // the days are stored empty.
    m_fast.set_days(ticked_days());
    // Fast days without an Energy target have no unit to read a limit in.
    const bool noUnit = m_fast.is_enabled() && m_vezaz->cal_mgr()->target_for_value(kEnergyValue) == nullptr;
    // Without a unit the energy already in m_fast is kept.
    if (!noUnit)
        m_fast.set_energy(HVUnits::parse_unit_value(energyField->get_text(), unitsCombo->current_id().m_id, true));
    m_fast.set_do_review(remindCheckbox->isChecked());
    if (ok) {
        // Marked before the copy, so that the mark reaches the manager's fast too.
        m_fast.mark_reviewed();
        m_vezaz->cal_mgr()->edit_fast() = m_fast;
    }
    return HVErrC_ok;
}
