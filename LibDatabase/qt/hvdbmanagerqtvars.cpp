// A record's variables as the fields of a generated form, and edited fields
// written back in their stored form.
#include "LibDatabase/qt/hvdbmanagerqt.h"

#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvgeopoint.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/vezaz/hvdentry.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

bool is_flagged(const HVVariable& variable) { return variable.is_private(); }

// Sets the field by the variable's constraint letter; a letter without a
// field of its own sets nothing.
int set_typed_field(HVDatabase* database, const HVVariable& variable, HVFormItemQt& item, bool isNew,
                    bool noCompletions) {
    const std::string& tag = variable.tag();
    const std::string& value = variable.value();
    const std::string& param = variable.constraint_param();
    switch (variable.constraint()) {
    case 'b':
        item.set_check(tag, text_to_bool(value, false));
        break;
    case 'c':
        item.set_choice(tag, value, split_text(param, ','));
        break;
    case 'd':
        item.set_date(tag, value);
        break;
    case 'f':
        item.set_real(tag, text_to_double(value, 0.0), param);
        break;
    case 'i':
        item.set_integer(tag, static_cast<int>(text_to_long(value, 0)), param);
        break;
    case 'l':
        item.set_location(tag, HVGeoPoint(value));
        break;
    case 'n':
    case 'w':
        if (isNew && !noCompletions) {
            std::vector<std::string> values;
            if (is_error(database->collect_variable_values(tag, values))) return trace_error(HV_LOCATION);
            item.set_text_with_completions(tag, value, values);
        } else {
            item.set_text(tag, value);
        }
        break;
    case 'p':
        item.set_file(tag, value, true, std::string(), std::string());
        break;
    case 'r': {
        std::vector<std::string> choices = item.choices();
        if (isNew) {
            choices.clear();
            if (is_error(database->collect_reference(param, choices))) return trace_error(HV_LOCATION);
        }
        item.set_choice(tag, value, choices);
        break;
    }
    case 'u':
        item.set_duration(tag, HVDuration::from_user_text(value));
        break;
    default:
        break;
    }
    return HVErrC_ok;
}

// A number in the user's locale, the whole text read; false when it is not one.
bool read_real(const std::string& text, double& value) {
    const std::string plain = HVLocale::instance()->to_plain_number(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtod(plain.c_str(), &end);
    return !plain.empty() && end != nullptr && *end == '\0' && errno == 0;
}

bool read_integer(const std::string& text, long& value) {
    const std::string plain = HVLocale::instance()->to_plain_number(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtol(plain.c_str(), &end, 10);
    return !plain.empty() && end != nullptr && *end == '\0' && errno == 0;
}

bool invalid(const std::string& text, const char* kind, std::string& error) {
    error = text + " is not a valid " + kind + ".";
    return false;
}

// The typed text in the stored form of the constraint; an empty text stays
// empty, a text that does not read as its kind is refused with the reason.
bool stored_form(const HVVariable& variable, const std::string& text, std::string& out, std::string& error) {
    out = text;
    if (text.empty()) return true;
    switch (variable.constraint()) {
    case 'd': {
        const HVDate date = HVDate::parse_expression(text);
        if (!date.is_valid()) return invalid(text, "date", error);
        out = date.format(std::string());
        return true;
    }
    case 'f': {
        double value = 0.0;
        if (!read_real(text, value)) return invalid(text, "number", error);
        format_double_unless(out, value, variable.constraint_param(), std::numeric_limits<double>::max());
        return true;
    }
    case 'i': {
        long value = 0;
        if (!read_integer(text, value)) return invalid(text, "number", error);
        long_to_text(out, value, variable.constraint_param());
        return true;
    }
    case 'l': {
        const HVGeoPoint point(text);
        if (point.is_blank()) return invalid(text, "location", error);
        out = point.to_text();
        return true;
    }
    case 'u': {
        // The reader takes any text; one without a number names no length.
        if (text.find_first_of("0123456789") == std::string::npos) return invalid(text, "duration", error);
        out = HVDuration::from_user_text(text).to_clock_text(true);
        return true;
    }
    default:
        return true;
    }
}

// Whether the record takes the text for the variable (a system value as it
// is), and in what stored form.
bool takes_text(const HVDBObject& object, const std::string& tag, const HVVariable* variable,
                const std::string& text, std::string& stored, std::string& error) {
    stored = text;
    if (!object.validate_variable(tag, text, error)) return false;
    return variable == nullptr || variable->is_sys_value() || stored_form(*variable, text, stored, error);
}

// A text the user typed that the record could not take: it stays in its
// field through a redraw, for Ok to refuse as it does without one.
bool holds_refused_text(const HVDBObject& object, const HVVariable& variable, const HVFormItemQt& item) {
    const HVLineEditQt* field = item.line_edit();
    if (field == nullptr || !field->isModified()) return false;
    std::string stored, error;
    return !takes_text(object, variable.tag(), &variable, field->text().toStdString(), stored, error);
}

}  // namespace

int HVDBManagerQt::add_variable_item(HVDatabase* database, HVDBObject* object, bool searchParents,
                                     const std::string& tag, const std::string& description, bool includeFlagged,
                                     HVFormQt* form, bool readOnly, bool noCompletions) {
    if (object == nullptr || form == nullptr) return HVErrC_ok;
    const HVVariable* variable = object->find_variable(tag, searchParents);
    if (variable == nullptr || (is_flagged(*variable) && !includeFlagged)) return HVErrC_ok;
    HVFormItemQt* item = form->find_item(tag);
    const bool isNew = item == nullptr;
    if (isNew) {
        item = new HVFormItemQt();
        form->add_item(item, -1);
    }
    if (variable->is_derived() || object->provides_variable(tag) || readOnly) {
        item->set_read_only(tag, variable->value());
    } else if (isNew || !holds_refused_text(*object, *variable, *item)) {
        if (is_error(set_typed_field(database, *variable, *item, isNew, noCompletions))) return trace_error(HV_LOCATION);
    }
    if (!description.empty()) item->set_tooltip(description);
    return HVErrC_ok;
}

int HVDBManagerQt::add_variable_items(HVDatabase* database, HVDBObject* object, bool searchParents,
                                      bool includeSystem, bool includeFlagged, HVFormQt* form) {
    if (object == nullptr) return HVErrC_ok;
    const int count = object->variable_count(searchParents);
    for (int i = 0; i < count; ++i) {
        const HVVariable* variable = object->variable_at(i, searchParents);
        if (variable == nullptr || (variable->is_sys_value() && !includeSystem) ||
            (is_flagged(*variable) && !includeFlagged))
            continue;
        if (is_error(add_variable_item(database, object, searchParents, variable->tag(), std::string(),
                                       includeFlagged, form, false, false)))
            return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDBManagerQt::set_variable_from_text(const std::string& tag, const std::string& text, HVDEntry* entry,
                                          bool searchParents, std::string& error) {
    error.clear();
    if (entry == nullptr) return HVErrC_ok;
    const HVVariable* variable = entry->find_variable(tag, searchParents);
    std::string stored;
    if (!takes_text(*entry, tag, variable, text, stored, error)) return HVErrC_InvalidValue;
    if (variable != nullptr && !variable->is_sys_value()) entry->set_variable(tag, stored, searchParents);
    if (is_error(entry->evaluate_variables())) return trace_error(HV_LOCATION);
    return entry->validate_variables(error) ? HVErrC_ok : HVErrC_InvalidValue;
}
