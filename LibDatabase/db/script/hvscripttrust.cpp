// Which script texts may run on this computer, kept by digest outside the data file.
#include "LibDatabase/db/script/hvscripttrust.h"

#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/fileutils/standardfolders.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/script/hvscripthooks.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <sstream>

namespace {

// A digest per line: a quarter of a million trusted scripts.
const size_t kMaxFileBytes = 16u << 20;
const int kLockTimeoutMs = 5000;
const size_t kDigestLength = 64;

// Capitals are refused because lookups compare the text exactly and digest writes lower case.
bool is_digest(const std::string& line) {
    if (line.size() != kDigestLength) return false;
    for (char c : line)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The digests the file holds; lines of any other form are passed over.
std::set<std::string> read_digests(const std::string& path) {
    std::set<std::string> digests;
    std::string text;
    if (is_error(read_file_text(path, text, kMaxFileBytes))) trace_error(HV_LOCATION);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline leaves the carriage return of a CRLF line ending; with it a digest would count
        // 65 characters and be passed over.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (is_digest(line)) digests.insert(line);
    }
    return digests;
}

// Since texts is a set, a script text shared by several owners is taken once. A null owner adds
// nothing.
void add_scripts_of(const HVDBObject* owner, std::set<std::string>& texts) {
    if (owner == nullptr) return;
    for (int i = 0; i < owner->script_count(); ++i)
        if (const HVDBScript* script = owner->script_at(i)) texts.insert(script->script());
}

}  // namespace

HVScriptTrust::HVScriptTrust() : m_loaded(false) {}

HVScriptTrust& HVScriptTrust::instance() {
    static HVScriptTrust trust;
    return trust;
}

std::string HVScriptTrust::digest(const std::string& text) {
    // fromRawData makes no copy: the hash reads the caller's text in place, which outlives the
    // call.
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray::fromRawData(text.data(), static_cast<int>(text.size())), QCryptographicHash::Sha256);
    return hash.toHex().toStdString();
}

std::string HVScriptTrust::file_path() {
    return standard_config_dir() + "/trusted-scripts";
}

void HVScriptTrust::load() {
    if (m_loaded) return;
    m_trusted = read_digests(file_path());
    m_loaded = true;
}

// A refusal kept in m_declined plays no part here; it only keeps offer_held from asking again.
bool HVScriptTrust::is_trusted(const std::string& text) {
    load();
    const std::string key = digest(text);
    return m_builtin.count(key) > 0 || m_trusted.count(key) > 0;
}

void HVScriptTrust::add_builtin(const std::string& text) {
    m_builtin.insert(digest(text));
}

int HVScriptTrust::trust(const std::string& text) {
    return store({digest(text)});
}

int HVScriptTrust::trust_scripts_of(const HVDBObject& owner) {
    std::set<std::string> texts;
    add_scripts_of(&owner, texts);
    std::set<std::string> digests;
    for (const std::string& text : texts) digests.insert(digest(text));
    return store(digests);
}

// Read, merge and write under the file's lock, so that two running copies
// of the program do not lose each other's digests.
int HVScriptTrust::store(const std::set<std::string>& digests) {
    // Must come before the insert: load assigns m_trusted as a whole and would throw the new
    // digests away.
    load();
    // From here on the texts are trusted in this run, even when a later step fails and its error
    // is returned.
    m_trusted.insert(digests.begin(), digests.end());
    HVSaveFile file(file_path());
    file.set_permissions(0600);
    if (is_error(file.lock(kLockTimeoutMs))) return trace_error(HV_LOCATION);
    // Read again because another copy may have written since load: with digest a added here and b
    // added there, both a and b are written back.
    const std::set<std::string> stored = read_digests(file_path());
    m_trusted.insert(stored.begin(), stored.end());
    if (is_error(file.open())) return trace_error(HV_LOCATION);
    for (const std::string& key : m_trusted) file.write(key + "\n");
    if (is_error(file.commit())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::set<std::string> HVScriptTrust::held_scripts(const HVDatabase& database) {
    std::set<std::string> texts;
    if (!HVDBObject::any_holds_scripts()) return texts;
    for (int i = 0; i < database.specs()->object_spec_count(); ++i) add_scripts_of(database.specs()->object_spec_at(i), texts);
    for (int i = 0; i < database.object_slot_count(); ++i) add_scripts_of(database.object_at(i), texts);
    std::set<std::string> held;
    // Each distinct text is checked once, however many records carry it, as every check hashes the
    // whole text.
    for (const std::string& text : texts)
        if (!is_trusted(text)) held.insert(text);
    return held;
}

int HVScriptTrust::offer_held(const HVDatabase& database) {
    const std::set<std::string> held = held_scripts(database);
    std::set<std::string> unasked;
    // The unasked texts decide only whether to ask. With three held and two of them refused
    // earlier, the user is asked about three, and the answer covers all three.
    for (const std::string& text : held)
        if (m_declined.count(digest(text)) == 0) unasked.insert(text);
    HVScriptHooks* hooks = script_hooks();
    // Without hooks nothing is marked as declined, so a later call with hooks installed still
    // asks.
    if (unasked.empty() || hooks == nullptr) return static_cast<int>(held.size());
    if (!hooks->allow_held_scripts(static_cast<int>(held.size()))) {
        for (const std::string& text : held) m_declined.insert(digest(text));
        return static_cast<int>(held.size());
    }
    std::set<std::string> digests;
    for (const std::string& text : held) digests.insert(digest(text));
    // A failed store is only traced: the digests are in m_trusted by then, so none of these texts
    // stays held in this run.
    if (is_error(store(digests))) trace_error(HV_LOCATION);
    return 0;
}

// Built-in texts stay trusted, as reading the file would not bring them back; refusals are
// dropped, so offer_held may ask about the same texts again.
void HVScriptTrust::forget() {
    m_loaded = false;
    m_trusted.clear();
    m_declined.clear();
}
