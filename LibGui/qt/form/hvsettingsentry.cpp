// One plain setting of the settings dialog: its form item and the value it stores.
#include "LibGui/qt/form/hvsettingsentry.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/maths/hvgeopoint.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/form/hvformitemqt.h"

#include <cstdlib>

// Holds one setting as text, turns it into a form item and gives back the text to store. make_item
// picks the kind of item from m_type and parses m_value for it; an edit returns through set_value,
// which raises m_changed, and stored_value looks at that flag to decide whether to convert. A
// value nobody edited leaves exactly as it came in.
HVSettingsEntry::HVSettingsEntry(const std::string& key, const std::string& label, const std::string& value,
                                 int type)
    : m_key(key), m_label(label), m_value(value), m_type(type), m_changed(false) {}

HVSettingsEntry::~HVSettingsEntry() = default;

std::ostream& HVSettingsEntry::dump(std::ostream& out, int indent) const {
    HVDump d("HVSettingsEntry", &out, indent);
    d.add("m_key", m_key);
    d.add("m_label", m_label);
    d.add("m_value", m_value);
    d.add("m_type", dump_text(m_type));
    for (size_t i = 0; i < m_choices.size(); ++i) d.add("m_choices", m_choices[i], static_cast<int>(i));
    return d.flush();
}

// The flag is raised even when the text is the same as before, and it is not lowered again.
void HVSettingsEntry::set_value(const std::string& value) {
    m_value = value;
    m_changed = true;
}

// The caller gets a new item and must delete it or hand it to an owner, as HVSettingsQt::fill_form
// does with add_item.
HVFormItemQt* HVSettingsEntry::make_item() const {
    auto* item = new HVFormItemQt;
    switch (m_type) {
    case 0:
    case 1:
        item->set_text(m_label, m_value);
        break;
    case 2:
        item->set_check(m_label, std::strtol(m_value.c_str(), nullptr, 10) != 0);
        break;
    case 3:
        item->set_integer(m_label, static_cast<int>(std::strtol(m_value.c_str(), nullptr, 10)), "%d");
        break;
    case 4:
        // Read as a double, so "0.5" ticks the box, whereas the strtol of type 2 would make it 0.
        item->set_check(m_label, std::strtod(m_value.c_str(), nullptr) != 0);
        break;
    case 5:
        item->set_date(m_label, HVDate::parse_expression(m_value).format(HVLocale::instance()->date_format()));
        break;
    case 6:
        item->set_duration(m_label, HVDuration::from_user_text(m_value));
        break;
    case 7:
        item->set_location(m_label, HVGeoPoint(m_value));
        break;
    case 8:
        item->set_file(m_label, m_value, true, std::string(), std::string());
        break;
    case 9:
        item->set_choice(m_label, m_value, m_choices);
        break;
    default:
        // The item was made before the switch, so it has to be deleted here.
        delete item;
        return nullptr;
    }
    return item;
}

std::string HVSettingsEntry::stored_value() const {
    // Only an edited type 3 goes through the locale's integer parser; other texts are stored as
    // they stand.
    if (!m_changed || m_type != 3) return m_value;
    return std::to_string(HVLocale::instance()->parse_integer(m_value));
}
