#ifndef HVSETTINGSENTRY_H
#define HVSETTINGSENTRY_H

#include <iosfwd>
#include <string>
#include <vector>

class HVFormItemQt;

// One plain setting of the settings dialog's own form: the store key, the
// label that also matches the form's changes, the value as text and the kind
// of form item. The value stays in its stored form until the user changes it.
class HVSettingsEntry {
public:
    HVSettingsEntry(const std::string& key, const std::string& label, const std::string& value, int type);
    virtual ~HVSettingsEntry();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    const std::string& key() const { return m_key; }
    const std::string& label() const { return m_label; }
    const std::string& value() const { return m_value; }
    int type() const { return m_type; }
    const std::vector<std::string>& choices() const { return m_choices; }
    bool changed() const { return m_changed; }

    // A change from the form.
    void set_value(const std::string& value);
    // The types 0 to 9 have a form item.
    bool has_item() const { return m_type >= 0 && m_type <= 9; }
    // The form item for the type, null for a type without one.
    HVFormItemQt* make_item() const;
    // The text to store: the value as read unless the user changed it; a
    // changed whole number in plain decimal digits.
    std::string stored_value() const;

private:
    std::string m_key;
    std::string m_label;
    std::string m_value;
    int m_type;
    std::vector<std::string> m_choices;
    bool m_changed;
};

#endif
