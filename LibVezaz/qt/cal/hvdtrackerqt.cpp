// The fitness-tracker page: its groups of choices, what they show, and their apply.
#include "LibVezaz/qt/cal/hvdtrackerqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/qt/cal/hvcaltrackervalues.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalnames.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <vector>

namespace {

// Moves tracker settings between a private copy and a form whose visible groups depend on the
// choices made so far. A toggle of a connected control runs option_toggled, which reads the
// controls into the copy through apply(false), normalises it and redraws; only apply(true) writes
// the copy to the HVCalMgr. Drawing blocks the buttons' signals, as a redraw that toggled them
// would otherwise re-enter the handler. One table of record boxes serves building, reading,
// drawing and target set-up alike.
const int kFromExercise = 1;
const int kActiveFromTracker = 2;
const int kAllFromTracker = 3;
const int kScrollMargin = 50;

// A record check box: its form name and text, the flag it edits, the value the
// flag records, and whether ticking it redraws the page.
struct RecordBox {
    const char* name;
    // Kept untranslated here; retranslate_ui passes it through tr_text when the box is labelled.
    const char* text;
    // Member pointers let read_controls and draw handle the boxes in one loop each, so a new flag
    // needs a table row and a higher kRecordCount, not new code there.
    bool (HVDTracker::*get)() const;
    void (HVDTracker::*set)(bool);
    // set_up_targets matches this against a target's value_id() to find the targets the flag
    // concerns.
    int valueId;
    // When false, set_up leaves the box unconnected, and its tick reaches m_tracker only when
    // read_controls next runs.
    bool redraws;
};

// The index of a row is also the index into m_recordBoxes, so the order here sets the order on the
// form. The array size is fixed by kRecordCount: a missing row would leave null member pointers,
// which the loops call without a check.
const RecordBox kRecordBoxes[HVDTrackerQt::kRecordCount] = {
    {"recordStepsCheckbox", "Steps", &HVDTracker::record_steps, &HVDTracker::set_record_steps, hvcaltracker::kSteps,
     true},
    {"recordActiveCheckbox", "Active Energy For Day", &HVDTracker::record_active, &HVDTracker::set_record_active,
     hvcaltracker::kActiveEnergy, true},
    {"recordTotalCheckbox", "Total Energy For Day", &HVDTracker::record_total, &HVDTracker::set_record_total,
     hvcaltracker::kMeasuredEnergy, true},
    {"recordSleepCheckbox", "Sleep", &HVDTracker::record_sleep, &HVDTracker::set_record_sleep, hvcaltracker::kSleep,
     true},
    {"recordHeartrateCheckbox", "Resting Heartrate", &HVDTracker::record_hr, &HVDTracker::set_record_hr,
     hvcaltracker::kRestHR, true},
    {"recordFloorsCheckbox", "Floors Climbed", &HVDTracker::record_floors, &HVDTracker::set_record_floors,
     hvcaltracker::kFloors, true},
    {"recordATimeCheckbox", "Active Time", &HVDTracker::record_active_time, &HVDTracker::set_record_active_time,
     hvcaltracker::kActiveTime, true},
    {"recordVO2Max", "VO2 Max", &HVDTracker::record_vo2max, &HVDTracker::set_record_vo2max, hvcaltracker::kVO2Max,
     false},
    {"recordBloodOX", "Blood Oxygenation", &HVDTracker::record_blood_ox, &HVDTracker::set_record_blood_ox,
     hvcaltracker::kBloodOxygen, false},
};

// Names the translation context outright, because the class has no Q_OBJECT of its own and tr()
// would look under a base class's context.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDTrackerQt", text); }

// Checks the button without its own or its partner's toggles reaching the handler.
void set_quietly(QAbstractButton* button, bool checked, QAbstractButton* partner = nullptr) {
    const QSignalBlocker quiet(button);
    // Checking one radio makes Qt uncheck its exclusive partner, which then emits toggled itself,
    // so both need blocking. Without a partner the same button is blocked twice, which does no
    // harm: each blocker restores the state it found.
    const QSignalBlocker quietPartner(partner != nullptr ? partner : button);
    button->setChecked(checked);
}

// One of two exclusive radios checked, neither telling the handler.
void choose_quietly(QRadioButton* first, QRadioButton* second, bool chooseFirst) {
    // The chosen radio is checked rather than the other one unchecked, because Qt ignores
    // setChecked(false) on the checked button of an exclusive group.
    set_quietly(chooseFirst ? first : second, true, chooseFirst ? second : first);
}

}  // namespace

// The widgets must exist before set_up connects them. Until set_vezaz supplies a database the page
// works on a default m_tracker, and apply(true) stores nothing.
HVDTrackerQt::HVDTrackerQt(QWidget* parent) : HVWidgetQt(parent), m_vezaz(nullptr), m_drawn(false) {
    setup_ui();
    set_up(false);
}

HVDTrackerQt::~HVDTrackerQt() = default;

void HVDTrackerQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDTrackerQt");
    resize(400, 717);
    verticalLayout = new_tight_layout(this, "verticalLayout");
    scrollArea = named(new QScrollArea(this), "scrollArea");
    scrollArea->setStyleSheet("background: white;");
    scrollArea->setWidgetResizable(true);
    verticalLayout->addWidget(scrollArea);
    // Created without a parent; scrollArea->setWidget below takes ownership of it once its layout
    // is filled.
    scrollAreaWidgetContents = named(new QWidget(), "scrollAreaWidgetContents");
    contentsLayout = named(new QVBoxLayout(scrollAreaWidgetContents), "contentsLayout");
    build_tracker_group(scrollAreaWidgetContents, contentsLayout);
    // Radios are exclusive among siblings, so each pair gets a group box of its own; in a shared
    // parent, choosing a total would uncheck the choice of use.
    useGroup = new_group(scrollAreaWidgetContents, "useGroup", contentsLayout);
    useExerciseRadio = new_radio(useGroup, "useExerciseRadio");
    useDayRadio = new_radio(useGroup, "useDayRadio");
    recordGroup = new_group(scrollAreaWidgetContents, "recordGroup", contentsLayout);
    for (int i = 0; i < kRecordCount; ++i) {
        m_recordBoxes[i] = named(new QCheckBox(recordGroup), kRecordBoxes[i].name);
        recordGroup->layout()->addWidget(m_recordBoxes[i]);
    }
    totalGroup = new_group(scrollAreaWidgetContents, "totalGroup", contentsLayout);
    totalTrackerRadio = new_radio(totalGroup, "totalTrackerRadio");
    totalHarvoltRadio = new_radio(totalGroup, "totalHarvoltRadio");
    activeGroup = new_group(scrollAreaWidgetContents, "activeGroup", contentsLayout);
    activeTrackerRadio = new_radio(activeGroup, "activeTrackerRadio");
    activeExerciseRadio = new_radio(activeGroup, "activeExerciseRadio");
    totalLabel = named(new HVLabelQt(scrollAreaWidgetContents), "totalLabel");
    totalLabel->setWordWrap(true);
    contentsLayout->addWidget(totalLabel);
    // The expanding spacer takes up the spare height, which keeps the groups together at the top
    // when some of them are hidden.
    contentsLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scrollArea->setWidget(scrollAreaWidgetContents);
    retranslate_ui();
    QMetaObject::connectSlotsByName(this);
}

void HVDTrackerQt::build_tracker_group(QWidget* parent, QVBoxLayout* column) {
    trackerGroup = named(new QGroupBox(parent), "trackerGroup");
    trackerLayout = named(new QGridLayout(trackerGroup), "trackerLayout");
    trackerCheckbox = named(new QCheckBox(trackerGroup), "trackerCheckbox");
    trackerLayout->addWidget(trackerCheckbox, 0, 0, 1, 2);
    nameLabel = named(new QLabel(trackerGroup), "nameLabel");
    trackerLayout->addWidget(nameLabel, 1, 0);
    nameField = named(new HVLineEditQt(trackerGroup), "nameField");
    trackerLayout->addWidget(nameField, 1, 1);
    column->addWidget(trackerGroup);
}

// The QVBoxLayout installs itself on the group it is constructed with, so no pointer to it is
// kept; new_radio and the record box loop reach it through group->layout().
QGroupBox* HVDTrackerQt::new_group(QWidget* parent, const char* name, QVBoxLayout* column) {
    auto* group = named(new QGroupBox(parent), name);
    new QVBoxLayout(group);
    column->addWidget(group);
    return group;
}

QRadioButton* HVDTrackerQt::new_radio(QGroupBox* group, const char* name) {
    auto* radio = named(new QRadioButton(group), name);
    group->layout()->addWidget(radio);
    return radio;
}

void HVDTrackerQt::retranslate_ui() {
    setWindowTitle(tr_text("Form"));
    trackerGroup->setTitle(tr_text("Fitness Tracker Details"));
    trackerCheckbox->setText(tr_text("I use a fitness tracker."));
    nameLabel->setText(tr_text("Tracker Name"));
    useGroup->setTitle(tr_text("How I Use The Tracker"));
    useExerciseRadio->setText(tr_text("Just during exercise"));
    useDayRadio->setText(tr_text("All day"));
    recordGroup->setTitle(tr_text("What My Tracker Records"));
    for (int i = 0; i < kRecordCount; ++i) m_recordBoxes[i]->setText(tr_text(kRecordBoxes[i].text));
    totalGroup->setTitle(tr_text("How I Record Total Energy"));
    totalTrackerRadio->setText(tr_text("From Tracker"));
    totalHarvoltRadio->setText(tr_text("Calculated by Harvolt Nibbla"));
    activeGroup->setTitle(tr_text("How I Record Active Energy"));
    activeTrackerRadio->setText(tr_text("From Tracker"));
    activeExerciseRadio->setText(tr_text("Total Energy from Exercise"));
}

void HVDTrackerQt::set_up(bool again) {
    if (again) grab_swipe_gesture(this);
    // The partner radio of each pair toggles its connected one, so every choice reaches the handler.
    for (QAbstractButton* button : std::vector<QAbstractButton*>{trackerCheckbox, useDayRadio, totalTrackerRadio,
                                                                  activeTrackerRadio})
        connect(button, &QAbstractButton::toggled, this, &HVDTrackerQt::option_toggled);
    // Boxes that can change which groups show or what the calculation text says have to redraw at
    // once; the others can wait for the next read.
    for (int i = 0; i < kRecordCount; ++i)
        if (kRecordBoxes[i].redraws)
            connect(m_recordBoxes[i], &QAbstractButton::toggled, this, &HVDTrackerQt::option_toggled);
}

std::ostream& HVDTrackerQt::dump(std::ostream& out, int indent) const {
    HVDump d("TrackerQt", &out, indent);
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

// Takes a fresh copy of the stored settings and drops unsaved edits. A null vezaz leaves the old
// copy in place, but apply(true) then has nowhere to store it.
int HVDTrackerQt::set_vezaz(HVVezaz* vezaz) {
    m_vezaz = vezaz;
    if (vezaz != nullptr) m_tracker = vezaz->cal_mgr()->tracker();
    // Without this the next update_display would read the old controls over the copy just taken.
    m_drawn = false;
    return HVErrC_ok;
}

void HVDTrackerQt::option_toggled(bool /*checked*/) {
    // apply(false) updates the working copy only. A status of 2 or more leaves the page as it
    // stands, without a redraw.
    if (display_error_status(apply(false), 2) >= 2) return;
    draw();
    // Groups above the label may have just appeared or vanished and moved it, so the result of the
    // choice is scrolled back into view.
    scrollArea->ensureWidgetVisible(totalLabel, kScrollMargin, kScrollMargin);
}

// Reads hidden controls as well as visible ones, so choices in a group that is out of sight are
// kept.
void HVDTrackerQt::read_controls() {
    m_tracker.set_use_tracker(trackerCheckbox->isChecked());
    m_tracker.set_name(nameField->get_text());
    m_tracker.set_all_day(useDayRadio->isChecked());
    for (int i = 0; i < kRecordCount; ++i) (m_tracker.*kRecordBoxes[i].set)(m_recordBoxes[i]->isChecked());
    // Two radio pairs fold into one mode, with the total taking precedence: totalTrackerRadio
    // gives 3 whatever the active pair says, otherwise activeTrackerRadio gives 2, and with
    // neither checked the mode is 1.
    m_tracker.set_calc_mode(totalTrackerRadio->isChecked()    ? kAllFromTracker
                            : activeTrackerRadio->isChecked() ? kActiveFromTracker
                                                              : kFromExercise);
}

int HVDTrackerQt::apply(bool ok) {
    read_controls();
    m_tracker.normalise();
    if (!ok || m_vezaz == nullptr) return HVErrC_ok;
    HVCalMgr& manager = *m_vezaz->cal_mgr();
    // Has to compare before the assignment below: afterwards both sides would agree and switching
    // the tracker on would go unnoticed.
    if (!manager.tracker().use_tracker() && m_tracker.use_tracker()) set_up_targets();
    manager.edit_tracker() = m_tracker;
    return HVErrC_ok;
}

// Works in two passes, so that nothing is changed until every target has been checked for an
// existing daily category.
void HVDTrackerQt::set_up_targets() {
    const HVCalMgr& manager = *m_vezaz->cal_mgr();
    for (int i = 0; i < manager.target_count(); ++i) {
        const HVDCalTarget* target = manager.target_at(i);
        // A single target that already counts daily exercise records ends the whole set-up, which
        // leaves the existing arrangement of categories alone.
        if (target != nullptr && target->applies_to(false, true, HVCalName_Daily)) return;
    }
    for (int i = 0; i < manager.target_count(); ++i) {
        HVDCalTarget* target = manager.target_at(i);
        // A target under another editor's backup would lose the change to that editor's commit or Cancel.
        if (target == nullptr || target->is_locked()) continue;
        for (const RecordBox& box : kRecordBoxes) {
            // Only targets whose value the tracker is ticked as recording are changed; with Steps
            // and Sleep ticked, a target for floors climbed stays as it was.
            if (target->value_id() != box.valueId || !(m_tracker.*box.get)()) continue;
            target->change_category(HVCalName_Daily, true);
            if (box.valueId == hvcaltracker::kSteps) target->change_category(HVCalName_DaySoFar, true);
        }
    }
}

int HVDTrackerQt::update_display() {
    // Saves typed but unapplied input, such as the name, from being overwritten by draw. Before
    // the first draw the controls hold only their initial state, which must not replace the copy.
    if (m_drawn) read_controls();
    draw();
    return HVErrC_ok;
}

void HVDTrackerQt::draw() {
    m_drawn = true;
    set_quietly(trackerCheckbox, m_tracker.use_tracker());
    nameField->set_text(m_tracker.name(), true, false);
    choose_quietly(useDayRadio, useExerciseRadio, m_tracker.is_all_day());
    for (int i = 0; i < kRecordCount; ++i) set_quietly(m_recordBoxes[i], (m_tracker.*kRecordBoxes[i].get)());
    show_choices();
    show_groups();
    HVLabelQt::set_text(totalLabel, m_tracker.calculation_text());
}

// The reverse of the folding in read_controls. Mode 3 checks totalTrackerRadio and
// activeExerciseRadio, mode 2 totalHarvoltRadio and activeTrackerRadio, mode 1 totalHarvoltRadio
// and activeExerciseRadio.
void HVDTrackerQt::show_choices() {
    choose_quietly(totalTrackerRadio, totalHarvoltRadio, m_tracker.calc_mode() == kAllFromTracker);
    choose_quietly(activeTrackerRadio, activeExerciseRadio, m_tracker.calc_mode() == kActiveFromTracker);
}

// Each condition builds on the one before, so switching the tracker off hides all four groups. The
// active energy group also needs a mode other than 3: when the total comes from the tracker there
// is no separate active figure to choose.
void HVDTrackerQt::show_groups() {
    const bool on = m_tracker.use_tracker();
    const bool allDay = on && m_tracker.is_all_day();
    const bool total = allDay && m_tracker.record_total();
    useGroup->setVisible(on);
    recordGroup->setVisible(allDay);
    totalGroup->setVisible(total);
    activeGroup->setVisible(total && m_tracker.record_active() && m_tracker.calc_mode() != kAllFromTracker);
}
