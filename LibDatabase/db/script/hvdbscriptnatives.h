#ifndef HVDBSCRIPTNATIVES_H
#define HVDBSCRIPTNATIVES_H

#include <string>
#include <vector>

class HVDBObject;

// The arguments of one native call, each read in the three ways a native may
// want it: its text (UTF-8; a missing argument is "undefined"), its integer
// (0 when missing) and its flag (false when missing).
struct HVScriptArgs {
    static constexpr int kCount = 5;
    std::string m_text[kCount];
    int m_integer[kCount] = {};
    bool m_flag[kCount] = {};
};

// What a native answers: its first argument unchanged, a text, an integer or
// a new array of record ids; or a script error to throw.
struct HVScriptReply {
    enum Kind { FirstArgument, Text, Integer, Ids };
    Kind m_kind = FirstArgument;
    std::string m_text;
    int m_integer = 0;
    std::vector<int> m_ids;
    std::string m_error;
};

// Who a native works for: the record the script runs for (never null) and
// the running script's name.
struct HVScriptCaller {
    HVDBObject* m_object;
    const std::string& m_scriptName;
};

// The body of a native, run on the thread that owns the database.
typedef void (*HVScriptNativeBody)(const HVScriptCaller& caller, const HVScriptArgs& args,
                                   HVScriptReply& reply);

struct HVScriptNative {
    const char* m_name;
    HVScriptNativeBody m_body;
    // What the native answers in an engine that is not a record's.
    HVScriptReply::Kind m_fallback;
    // The native waits for the user; that time does not count to the limit.
    bool m_waitsForUser;
};

// The sixteen natives in the order they are added to a script's globals.
const std::vector<HVScriptNative>& script_natives();

// The schemes HVOpenUrl opens: http, https, mailto and the program's own.
bool script_may_open_scheme(const std::string& scheme);

#endif
