#ifndef HVDBSCRIPT_H
#define HVDBSCRIPT_H

#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>

class HVDBObject;

// A JavaScript program stored on a record or an object spec: its name (event
// scripts are "on_" and the event), its source, the shortcut text the script
// windows show, and the line and text of the error of its last run, which are
// never stored.
class HVDBScript : public HVObject {
public:
    HVDBScript();
    HVDBScript(const std::string& name, const std::string& script, const std::string& shortcut);
    HVDBScript(const HVDBScript& other);
    ~HVDBScript() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;

    HVDBScript& operator=(const HVDBScript& other);
    // The error of the last run takes no part.
    bool operator==(const HVDBScript& other) const;
    static int create(HVObject** out, const HVObject* source);

    std::string name() const;
    std::string script() const;
    std::string shortcut() const;
    // -1 when the last run ended without an uncaught exception.
    int error_line() const;
    const std::string& error_text() const;

    void set_name(std::string name);
    void set_script(std::string script);
    void set_shortcut(std::string shortcut);
    void reset();
    void clear_error();
    // What a run that ended in an uncaught exception keeps: its line and text.
    void set_error(int line, std::string text);

    // Runs the script for the record (see the engine) when its text is
    // trusted here; a held script does not run and answers the bare
    // HVErrC_okFailed. A failing run answers HVErrC_okCancel and keeps its
    // error; neither is an error of the caller. With saveAfter the changes of
    // a loaded database are saved under "Run Script " and the name.
    int run(HVDBObject* object, bool saveAfter);

private:
    std::string m_name;
    std::string m_script;
    std::string m_shortcut;
    int m_errorLine;
    std::string m_errorText;
};

#endif
