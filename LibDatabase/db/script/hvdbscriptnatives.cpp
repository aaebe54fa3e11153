// The natives a stored script calls: values, prompts, calls of other scripts,
// searches, dates and links.
#include "LibDatabase/db/script/hvdbscriptnatives.h"

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/hvid.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/script/hvdbactionmgr.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/script/hvdbscripts.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/script/hvscripthooks.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDate/date/hvdate.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace {

// The text a missing argument arrives as. native_gui_call compares against it, so a script that
// passes this very word is treated as having passed nothing.
const char kUndefined[] = "undefined";

// Sets the kind together with the text: a reply starts as FirstArgument, and that kind stands for
// the script's own first argument, not m_text.
void answer_text(HVScriptReply& reply, const std::string& text) {
    reply.m_kind = HVScriptReply::Text;
    reply.m_text = text;
}

// On an unknown tag the error is already in the reply when null comes back, so callers only have
// to return.
HVVariable* own_variable(const HVScriptCaller& caller, const std::string& tag, HVScriptReply& reply) {
    HVVariable* variable = caller.m_object->find_variable(tag, false);
    if (variable == nullptr) reply.m_error = "Unknown variable " + tag;
    return variable;
}

// The quiet way to run a script: a record without one is passed over. Used where many records are
// visited or the target may not exist; run_or_refuse is the strict counterpart, for calls aimed at
// one definite record.
void run_if_found(HVDBObject* object, const std::string& name) {
    if (HVDBScript* script = object->find_script(name)) script->run(object, false);
}

void run_or_refuse(HVDBObject* object, const std::string& name, HVScriptReply& reply) {
    HVDBScript* script = object->find_script(name);
    if (script == nullptr) {
        reply.m_error = "Could not find script " + name;
        return;
    }
    script->run(object, false);
}

// Records that may be walked by the natives that visit the whole database.
bool is_spec(const HVDBObject* object) {
    return dynamic_cast<const HVObjectSpec*>(object) != nullptr;
}

// The item dialog of the prompt natives, or what it answers on cancel when
// no window can show it.
void prompt_choice(const HVScriptCaller& caller, const std::string& label,
                   const std::vector<std::string>& items, const std::string& current, bool editable,
                   HVScriptReply& reply) {
    const auto found = std::find(items.begin(), items.end(), current);
    // A current value that is not among the items starts the dialog at the first one. With items
    // red, green, blue, "green" gives 1 and "pink" gives 0. An empty list also gives 0, which is
    // why the branch without hooks tests for empty before it indexes.
    const int start = found == items.end() ? 0 : static_cast<int>(found - items.begin());
    HVScriptHooks* hooks = script_hooks();
    if (hooks != nullptr)
        answer_text(reply, hooks->prompt_choice(caller.m_scriptName, label, items, start, editable));
    else
        answer_text(reply, items.empty() ? std::string() : items[start]);
}

void native_get(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply& reply) {
    if (HVVariable* variable = own_variable(caller, args.m_text[0], reply)) answer_text(reply, variable->value());
}

void native_set(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply& reply) {
    // The lookup serves only as a check: an unknown tag becomes a script error before anything is
    // changed. On success the reply keeps its starting kind, so the script gets the tag back.
    if (own_variable(caller, args.m_text[0], reply) == nullptr) return;
    caller.m_object->set_variable(args.m_text[0], args.m_text[1], false);
    caller.m_object->evaluate_variables();
}

void native_set_spec(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply& reply) {
    const std::string& name = args.m_text[0];
    HVDatabase* database = caller.m_object->database();
    if (database == nullptr) {
        reply.m_error = "Could not locate the overall database.";
        return;
    }
    HVObjectSpec* spec = database->specs()->spec_for_object(caller.m_object);
    if (spec == nullptr) {
        reply.m_error = "Object does not have an object spec";
        return;
    }
    // A script may move its record only to a spec named in the family list of the spec it has now.
    // Any other name is refused here, even when a spec of that name exists.
    const std::vector<std::string> names = database->specs()->spec_family_names(spec, false, false);
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        reply.m_error = "Cannot set the spec to " + name + ".";
        return;
    }
    if (HVObjectSpec* chosen = database->specs()->find_spec_by_name(name))
        database->apply_spec(caller.m_object, chosen->id(), true);
}

void native_prompt_text(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply& reply) {
    HVScriptHooks* hooks = script_hooks();
    // With no hooks installed nobody can be asked, and the answer is an empty text.
    answer_text(reply, hooks == nullptr ? std::string()
                                        : hooks->prompt_text(caller.m_scriptName, args.m_text[0], args.m_text[1]));
}

void native_prompt_choice(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply& reply) {
    std::vector<std::string> items = split_text(args.m_text[1], ',');
    // Empty pieces are dropped, so "red,,blue," offers just red and blue. A list of nothing but
    // commas becomes empty, which prompt_choice allows for.
    items.erase(std::remove(items.begin(), items.end(), std::string()), items.end());
    prompt_choice(caller, args.m_text[0], items, args.m_text[2], args.m_flag[3], reply);
}

void native_prompt_db(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply& reply) {
    HVDatabase* database = caller.m_object->database();
    // The reply is left as it started, so without a database the script gets its first argument,
    // the label, back.
    if (database == nullptr) return;
    std::vector<std::string> items;
    // Builds a reference from the second and third arguments: "Name" and "Person" become "${Name}
    // $<Person>". What it collects becomes the list of choices.
    database->collect_reference("${" + args.m_text[1] + "} $<" + args.m_text[2] + ">", items);
    prompt_choice(caller, args.m_text[0], items, args.m_text[3], args.m_flag[4], reply);
}

void native_gui_call(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply&) {
    HVDatabase* database = caller.m_object->database();
    HVDBActionMgr* manager = database == nullptr ? nullptr : database->scripts()->action_manager();
    if (manager == nullptr) return;
    std::string texts[4];
    // Argument 0 is passed on its own, so texts[0] to texts[3] come from arguments 1 to 4. Missing
    // ones arrive as the word "undefined" and are passed on as empty texts.
    for (int i = 0; i < 4; ++i) texts[i] = args.m_text[i + 1] == kUndefined ? std::string() : args.m_text[i + 1];
    manager->gui_call(caller.m_scriptName, HVId(), args.m_text[0], texts[0], texts[1], texts[2], texts[3]);
}

void native_call_self(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply& reply) {
    run_or_refuse(caller.m_object, args.m_text[0], reply);
}

void native_call_parent(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply& reply) {
    HVDBObject* parent = caller.m_object->parent();
    if (parent == nullptr) {
        reply.m_error = "Object does not have a parent.";
        return;
    }
    run_or_refuse(parent, args.m_text[0], reply);
}

// Has two modes, chosen by the third argument. Above zero, the script runs on every child with the
// member tag, and children without that script are skipped quietly. Otherwise, also when the
// argument is missing and reads as 0, only the first child is called, and a missing child or
// script is an error.
void native_call_child(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply& reply) {
    const std::string& name = args.m_text[0];
    const std::string& memberTag = args.m_text[1];
    HVPtrArray<HVDBObject> children(false);
    // The children are gathered once, before any script runs, unlike the walk in native_call_all,
    // which reads its count again.
    caller.m_object->collect_children_by_member_tag(memberTag, children);
    if (args.m_integer[2] > 0) {
        for (int i = 0; i < children.size(); ++i) run_if_found(children.at(i), name);
        return;
    }
    if (children.size() == 0) {
        reply.m_error = "Could not find child " + memberTag;
        return;
    }
    run_or_refuse(children.at(0), name, reply);
}

void native_call_all(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply&) {
    HVDatabase* database = caller.m_object->database();
    if (database == nullptr) return;
    // The count is read again after each run: a script may add records.
    for (int i = 0; i < database->object_slot_count(); ++i) {
        HVDBObject* object = database->object_at(i);
        if (object == nullptr || is_spec(object)) continue;
        HVDBScript* script = object->find_script(args.m_text[0]);
        if (script == nullptr) continue;
        script->run(object, false);
        // Below 1, which includes a missing argument, the walk ends after the first record that
        // had the script. Records without it do not count, so with the script on slots 4 and 9
        // only slot 4 runs; with 1 both do.
        if (args.m_integer[1] < 1) return;
    }
}

void native_call_id(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply&) {
    HVDatabase* database = caller.m_object->database();
    // The id is the second argument, after the script's name. An id that finds no record is passed
    // over without an error, as is a record without the script.
    HVDBObject* object = database == nullptr ? nullptr : database->find_object(args.m_integer[1]);
    if (object != nullptr) run_if_found(object, args.m_text[0]);
}

// Stops at the first value that matches, so native_search_db lists a record once however many of
// its variables match.
bool any_own_value_matches(const HVDBObject& object, const std::string& pattern) {
    for (int i = 0; i < object.variable_count(false); ++i) {
        const HVVariable* variable = object.variable_at(i, false);
        if (variable != nullptr && regex_match(pattern, variable->value(), true, false)) return true;
    }
    return false;
}

void native_search_db(const HVScriptCaller& caller, const HVScriptArgs& args, HVScriptReply& reply) {
    // Set before the database is checked, so a search that cannot run still answers an empty array
    // and the script can loop over the result either way.
    reply.m_kind = HVScriptReply::Ids;
    HVDatabase* database = caller.m_object->database();
    if (database == nullptr) return;
    const std::string& specName = args.m_text[0];
    const std::string& tag = args.m_text[1];
    const std::string& pattern = args.m_text[2];
    for (int i = 0; i < database->object_slot_count(); ++i) {
        const HVDBObject* object = database->object_at(i);
        // Empty slots, records in state 'D' and the specs, which share the table with the records,
        // are never reported.
        if (object == nullptr || object->state() == 'D' || is_spec(object)) continue;
        // "*" takes records of any spec, also those whose spec cannot be found. Any other name
        // must equal the spec's name exactly, upper and lower case included.
        if (specName != "*") {
            const HVObjectSpec* spec = database->find_object_spec(object->spec_id());
            if (spec == nullptr || spec->name() != specName) continue;
        }
        bool matches = false;
        // "*" tries the values of all the variables the record lists; a named tag tries that one
        // alone, and a record lacking it does not match.
        if (tag == "*") {
            matches = any_own_value_matches(*object, pattern);
        } else {
            const HVVariable* variable = object->find_variable(tag, false);
            matches = variable != nullptr && regex_match(pattern, variable->value(), true, false);
        }
        if (matches) reply.m_ids.push_back(object->id());
    }
}

// An operator outside these five, such as "!=" or "=", compares as false, so HVDateCompare answers
// 0 for it whatever the dates are.
bool compare_dates(const HVDate& first, const std::string& op, const HVDate& second) {
    if (op == "==") return first == second;
    if (op == "<") return first < second;
    if (op == "<=") return first <= second;
    if (op == ">") return first > second;
    if (op == ">=") return first >= second;
    return false;
}

void native_date_compare(const HVScriptCaller&, const HVScriptArgs& args, HVScriptReply& reply) {
    // The script receives the number 1 or 0, not a boolean: the same date on both sides gives 1
    // for "<=" and 0 for "<".
    reply.m_kind = HVScriptReply::Integer;
    reply.m_integer = compare_dates(HVDate::parse_expression(args.m_text[0]), args.m_text[1],
                                    HVDate::parse_expression(args.m_text[2]))
                          ? 1
                          : 0;
}

void native_date_eval(const HVScriptCaller&, const HVScriptArgs& args, HVScriptReply& reply) {
    const HVDate date = HVDate::parse_expression(args.m_text[0]);
    // A date that is not set answers an empty text, which a script can test for, and is never
    // handed to format.
    answer_text(reply, date.is_not_set() ? std::string() : date.format(std::string()));
}

// Some mail programs attach a file named in a mail link, or copy the message to a
// hidden address: a link from a script keeps only the fields a person reads before
// sending.
QUrl with_visible_mail_fields(QUrl url) {
    // Web links, and mail links without a query, pass through unchanged.
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0 || !url.hasQuery()) return url;
    static const QStringList kept = {"to", "cc", "subject", "body"};
    QString query;
    // Names and values are read decoded, so a field name written with percent codes is still
    // recognised. Lowering the case below makes "BCC" and "Bcc" one name, and neither is in the
    // kept list.
    for (const auto& item : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        const QString key = item.first.toLower();
        if (!kept.contains(key)) continue;
        if (!query.isEmpty()) query += '&';
        // The value must be encoded again, because a decoded "&" or "=" would start a new field.
        // The subject "a%26bcc=x" is read as "a&bcc=x" and written as "a%26bcc%3Dx", still one
        // subject. "@" is left as it is, so addresses stay readable.
        query += key + '=' + QString::fromLatin1(QUrl::toPercentEncoding(item.second, "@"));
    }
    // A null string removes the query together with its "?", while an empty but non-null one would
    // leave a bare "?" at the end of the link.
    url.setQuery(query.isEmpty() ? QString() : query);
    return url;
}

void native_open_url(const HVScriptCaller&, const HVScriptArgs& args, HVScriptReply& reply) {
    const QUrl url(QString::fromUtf8(args.m_text[0].c_str()), QUrl::TolerantMode);
    // A link without a scheme, such as "page.html", has an empty one and is refused too. The
    // scheme is lowered first because script_may_open_scheme compares exactly.
    if (!url.isValid() || !script_may_open_scheme(url.scheme().toLower().toStdString())) {
        reply.m_error = "Cannot open " + args.m_text[0] +
                        ": scripts open only http, https, mailto and harvoltprayer links.";
        return;
    }
    // The link handed on is the one that was checked.
    if (HVScriptHooks* hooks = script_hooks())
        hooks->open_url(with_visible_mail_fields(url).toString(QUrl::FullyEncoded).toStdString());
}

}  // namespace

// Expects the scheme in lower case and without its colon. The error text in native_open_url names
// the same four schemes, so a change here has to be made there as well.
bool script_may_open_scheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "harvoltprayer";
}

// The table is built on the first call and lives until the program ends, so references to it stay
// valid. Each row gives the script's name for the native, its body, the kind answered in an engine
// that is not a record's, and whether it waits for the user. That last flag is true for the three
// prompts only; a new native that opens a dialog needs it too, or the user's thinking time counts
// against the script's limit.
const std::vector<HVScriptNative>& script_natives() {
    static const std::vector<HVScriptNative> natives = {
        {"HVGet", &native_get, HVScriptReply::FirstArgument, false},
        {"HVSet", &native_set, HVScriptReply::FirstArgument, false},
        {"HVSetSpec", &native_set_spec, HVScriptReply::FirstArgument, false},
        {"HVPromptText", &native_prompt_text, HVScriptReply::FirstArgument, true},
        {"HVPromptChoice", &native_prompt_choice, HVScriptReply::FirstArgument, true},
        {"HVPromptDB", &native_prompt_db, HVScriptReply::FirstArgument, true},
        {"HVGuiCall", &native_gui_call, HVScriptReply::FirstArgument, false},
        {"HVCallSelf", &native_call_self, HVScriptReply::FirstArgument, false},
        {"HVCallParent", &native_call_parent, HVScriptReply::FirstArgument, false},
        {"HVCallChild", &native_call_child, HVScriptReply::FirstArgument, false},
        {"HVCallAll", &native_call_all, HVScriptReply::FirstArgument, false},
        {"HVCallID", &native_call_id, HVScriptReply::FirstArgument, false},
        {"HVSearchDB", &native_search_db, HVScriptReply::Ids, false},
        {"HVDateCompare", &native_date_compare, HVScriptReply::Integer, false},
        {"HVDateEval", &native_date_eval, HVScriptReply::FirstArgument, false},
        {"HVOpenUrl", &native_open_url, HVScriptReply::FirstArgument, false},
    };
    return natives;
}
