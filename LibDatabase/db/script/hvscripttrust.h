#ifndef HVSCRIPTTRUST_H
#define HVSCRIPTTRUST_H

#include <set>
#include <string>

class HVDatabase;
class HVDBObject;

// Which script texts may run on this computer. Scripts travel inside database
// files, so a script runs only when its text is trusted here: a built-in text
// of the program, or a text stored through the program on this computer (or
// allowed by the user after a load). Trust is kept outside the data file, as
// the SHA-256 of each trusted text, one per line, in a file of the user's
// configuration folder readable by the user only; a changed script has
// another digest and is held again. Used on the thread that owns the
// databases.
class HVScriptTrust {
public:
    static HVScriptTrust& instance();

    // 64 lower-case hex digits.
    static std::string digest(const std::string& text);
    static std::string file_path();

    bool is_trusted(const std::string& text);
    // A text the program itself defines; trusted for this run, never stored.
    void add_builtin(const std::string& text);
    // Trusts the text and stores its digest.
    int trust(const std::string& text);
    // What the script and spec editors call when they store: every script of
    // the owner becomes trusted.
    int trust_scripts_of(const HVDBObject& owner);
    // The distinct held texts among the scripts of the database's records,
    // specs and its own record.
    std::set<std::string> held_scripts(const HVDatabase& database);
    // After a load: asks the installed hooks once whether the held scripts
    // may run and trusts them when the user agrees. Without hooks, or with a
    // refusal, they stay held, and the same texts are not asked about again
    // in this run. Answers how many stay held.
    int offer_held(const HVDatabase& database);
    // Drops what was read, so that the file is read again on next use.
    void forget();

    HVScriptTrust(const HVScriptTrust&) = delete;
    HVScriptTrust& operator=(const HVScriptTrust&) = delete;

private:
    HVScriptTrust();
    void load();
    int store(const std::set<std::string>& digests);

    bool m_loaded;
    std::set<std::string> m_builtin;
    std::set<std::string> m_trusted;
    std::set<std::string> m_declined;
};

#endif
