// Choosing a date's zone: keep it, the system's local time, or a GMT offset
// with or without daylight saving.
#include "LibDate/qt/hvtimezoneqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvzonecode.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cctype>
#include <cstdlib>

namespace {

// Twelve hours in seconds: 12 * 3600.
const long long kHalfDay = 43200;

QString translated(const char* text) { return QCoreApplication::translate("HVTimezoneQt", text); }

// Typed offsets start with their sign; "10" means GMT+10.
std::string offset_expression(std::string offset) {
    // Text that brings its sign is left as it is, so "-3:30" gives "GMT-3:30", and an empty field
    // gives plain "GMT". The cast is needed because isdigit() is undefined for negative char
    // values.
    if (!offset.empty() && std::isdigit(static_cast<unsigned char>(offset[0]))) offset.insert(0, "+");
    return "GMT" + offset;
}

// Whether the typed offset (sign, hours, optional ":" and minutes) lies beyond
// the zones that have a code: past twelve hours, or twelve hours with daylight
// saving. The date expression would quietly read such an offset as another zone.
bool beyond_zone_range(const std::string& offset, bool dst) {
    // The sign is skipped, so the limit is the same on both sides of GMT.
    const char* text = offset.c_str();
    if (*text == '+' || *text == '-') ++text;
    // Text with no digit here is not judged as a range error and goes on to the date expression.
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    char* end = nullptr;
    const long long hours = std::strtoll(text, &end, 10);
    // After the hours, end stands on the first character that is no digit, so "5:30" gives 5 and
    // 30, and "5" gives 5 and 0.
    const long long minutes = *end == ':' ? std::strtoll(end + 1, nullptr, 10) : 0;
    const long long limit = kHalfDay / 3600;
    // Tested before the multiplication: strtoll() returns its largest value for a very long
    // number, and that times 3600 would overflow.
    if (hours > limit) return true;
    const long long seconds = hours * 3600 + minutes * 60;
    // "12:00" makes 43200 seconds, which passes without daylight saving and is refused with it.
    // "11:30" makes 41400 and passes either way, while "12:30" makes 45000 and never does.
    return seconds > kHalfDay || (dst && seconds == kHalfDay);
}

}  // namespace

HVTimezoneQt::HVTimezoneQt(int currentZone, QWidget* parent)
    : HVDialogQt(parent),
      m_currentZone(currentZone),
      m_zone(currentZone),
      m_inRange(true),
      m_choices(nullptr),
      m_keepCurrentCheck(nullptr),
      m_localZoneCheck(nullptr),
      m_otherZoneCheck(nullptr),
      m_offsetField(nullptr),
      m_dstCheck(nullptr),
      m_zoneLabel(nullptr),
      m_okButton(nullptr),
      m_cancelButton(nullptr) {
    // The order matters: the first choice is checked before the slots are connected, so no toggled
    // slot runs during the set-up and update_display() is called by hand. Connecting by name finds
    // the widgets by the object names given in form(), which must match the middle part of the
    // on_..._... slots.
    form();
    m_keepCurrentCheck->setChecked(true);
    update_display();
    QMetaObject::connectSlotsByName(this);
}

HVTimezoneQt::~HVTimezoneQt() = default;

// Needs the dialog's layout and m_choices, so form() creates both before the first choice.
QRadioButton* HVTimezoneQt::add_choice(const char* name, const char* text) {
    auto* choice = new QRadioButton(translated(text), this);
    choice->setObjectName(name);
    m_choices->addButton(choice);
    layout()->addWidget(choice);
    return choice;
}

void HVTimezoneQt::form() {
    if (objectName().isEmpty()) setObjectName("HVTimezoneQt");
    setWindowTitle(translated("Timezone"));
    auto* vertical = new QVBoxLayout(this);
    vertical->setObjectName("verticalLayout");
    // A button group is exclusive by default, so checking one choice unchecks the other. Both then
    // emit toggled and recompute() runs for each, which does no harm as it reads only the present
    // state of the widgets.
    m_choices = new QButtonGroup(this);
    m_choices->setObjectName("choiceGroup");
    m_keepCurrentCheck = add_choice("keepCurrentCheck", "Keep the current timezone");
    m_localZoneCheck = add_choice("localZoneCheck", "Local time");
    m_otherZoneCheck = add_choice("otherZoneCheck", "Another timezone");
    auto* offsetRow = new QHBoxLayout();
    offsetRow->setObjectName("offsetLayout");
    auto* offsetLabel = new QLabel(translated("Offset from GMT (hours:minutes)"), this);
    offsetLabel->setObjectName("offsetLabel");
    m_offsetField = new HVLineEditQt(this);
    m_offsetField->setObjectName("offsetField");
    m_dstCheck = new QCheckBox(translated("Daylight saving"), this);
    m_dstCheck->setObjectName("dstCheck");
    offsetRow->addWidget(offsetLabel);
    offsetRow->addWidget(m_offsetField);
    offsetRow->addWidget(m_dstCheck);
    vertical->addLayout(offsetRow);
    m_zoneLabel = new QLabel(this);
    m_zoneLabel->setObjectName("zoneLabel");
    // Keeps the label from treating a text that looks like markup as rich text.
    m_zoneLabel->setTextFormat(Qt::PlainText);
    vertical->addWidget(m_zoneLabel);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName("buttonLayout");
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_okButton = new QPushButton(translated("Ok"), this);
    m_okButton->setObjectName("okButton");
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(translated("Cancel"), this);
    m_cancelButton->setObjectName("cancelButton");
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    vertical->addLayout(buttons);
}

std::ostream& HVTimezoneQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVTimezoneQt", &out, indent);
    d.add("m_currentZone", std::to_string(m_currentZone));
    d.add("m_zone", std::to_string(m_zone));
    d.add("m_inRange", m_inRange ? "true" : "false");
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVTimezoneQt::update_display() {
    // While the offset is out of range the message stands in for the name, and m_zone still holds
    // the last zone taken.
    const std::string name = m_inRange ? zone_code_name(m_zone, m_currentZone) : "The offset is out of range.";
    m_zoneLabel->setText(QString::fromStdString(name));
    return HVErrC_ok;
}

// The zone of the typed offset; false, leaving the zone alone, for an offset
// that no zone code can hold.
bool HVTimezoneQt::other_zone(int& zone) const {
    const std::string offset = m_offsetField->get_text();
    const bool dst = m_dstCheck->isChecked();
    if (beyond_zone_range(offset, dst)) return false;
    // Only the zone of the parsed date is used; its day and time are dropped. The daylight saving
    // part comes from the check box, not from the typed text.
    const HVDate date = HVDate::parse_expression(offset_expression(offset));
    zone = set_zone_dst(date.zone(), dst);
    return true;
}

int HVTimezoneQt::recompute() {
    // Reset first, since only the third choice can fail: going back to the current or local zone
    // clears the message left by a bad offset.
    m_inRange = true;
    if (m_keepCurrentCheck->isChecked())
        m_zone = m_currentZone;
    else if (m_localZoneCheck->isChecked())
        m_zone = HVZoneSystemLocal;
    else
        m_inRange = other_zone(m_zone);
    if (is_error(update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Editing the offset or the daylight saving box implies the third choice, so the user need not
// select it first.
void HVTimezoneQt::choose_other_zone() {
    // Selecting it runs its toggled slot, which recomputes already.
    if (!m_otherZoneCheck->isChecked()) {
        m_otherZoneCheck->setChecked(true);
        return;
    }
    // The choice was already selected, so no toggled signal would come and the new offset has to
    // be read here.
    guard_slot([this] { return recompute(); }, HV_LOCATION);
}

void HVTimezoneQt::on_keepCurrentCheck_toggled(bool) { guard_slot([this] { return recompute(); }, HV_LOCATION); }

void HVTimezoneQt::on_localZoneCheck_toggled(bool) { guard_slot([this] { return recompute(); }, HV_LOCATION); }

void HVTimezoneQt::on_otherZoneCheck_toggled(bool) { guard_slot([this] { return recompute(); }, HV_LOCATION); }

void HVTimezoneQt::on_offsetField_textChanged(QString) { choose_other_zone(); }

void HVTimezoneQt::on_dstCheck_toggled(bool) { choose_other_zone(); }

// The dialog's result is the zone code itself, so Cancel gives a caller the same result as Ok with
// the current zone kept.
void HVTimezoneQt::on_okButton_pressed() { close_dialog(m_zone, false); }

void HVTimezoneQt::on_cancelButton_pressed() { close_dialog(m_currentZone, false); }
