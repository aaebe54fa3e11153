#ifndef HVDBNOTE_H
#define HVDBNOTE_H

#include "LibDatabase/db/hvdbobject.h"

#include <string>

// A short text jotted down quickly, to be turned into a proper record later.
// Only the text is stored: a note read back is closed and meant for any kind.
class HVDBNote : public HVDBObject {
public:
    HVDBNote();
    HVDBNote(const HVDBNote& source);
    ~HVDBNote() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;
    using HVObject::register_class;

    static int create(HVObject** out, const HVObject* source);

    const std::string& text() const { return m_text; }
    void set_text(const std::string& text);
    // 2 closed; 0 active and deleted once used; 1 active and kept, then closed.
    int active() const { return m_active; }
    void set_active(int value) { m_active = value; }
    // The kind letter of the entry the active note is meant for; -1 any kind.
    int type() const { return m_type; }
    void set_type(int kind);

    static const int kClosed = 2;

private:
    std::string m_text;
    int m_active;
    int m_type;
};

#endif
