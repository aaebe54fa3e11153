// A quick note: a short text to be turned into a proper record later.
#include "LibDatabase/db/hvdbnote.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"

#include <ostream>

namespace {

// Adds a text to the stored record and carries it through the text form, while the note's state
// and kind live in memory only. Setting a different text or kind stamps the record through
// mark_modified.
const HVObjectRegistrar kRegistrar("HVDBNote", &HVDBNote::create);

}  // namespace

HVDBNote::HVDBNote() : m_active(kClosed), m_type(-1) {
    // The base constructor's own register_class call reaches only HVDBObject's version, so the
    // note registers itself once its base is built.
    register_class();
}

HVDBNote::HVDBNote(const HVDBNote& source)
    : HVDBObject(source), m_text(source.m_text), m_active(source.m_active), m_type(source.m_type) {
    register_class();
}

HVDBNote::~HVDBNote() = default;

int HVDBNote::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDBNote>(out, source, "HVDBNote");
}

void HVDBNote::register_class() {
    HVObject::register_class("HVDBNote", &HVDBNote::create);
}

int HVDBNote::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                        int version) {
    if (is_error(serialise_string(in, out, prefix, "t", m_text, false)))
        return trace_error(HV_LOCATION);
    // The base fields go under the prefix "HVDBObject", not the caller's, which is used for the
    // text alone.
    if (is_error(HVDBObject::serialise(in, out, "HVDBObject", version)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDBNote::set_text(const std::string& text) {
    // An equal text neither moves the modify time nor uses up a pending skip of the next mark.
    if (text == m_text) return;
    m_text = text;
    mark_modified(HV_LOCATION, true);
}

void HVDBNote::set_type(int kind) {
    if (kind == m_type) return;
    m_type = kind;
    mark_modified(HV_LOCATION, true);
}

std::ostream& HVDBNote::dump(std::ostream& out, int indent) const {
    {
        // The inner block ends this HVDump before the base class dumps to the same stream.
        HVDump dump("HVDBNote", &out, indent);
        dump.add("m_text", m_text);
        dump.add("m_active", dump_text(m_active));
        dump.add("m_type", dump_text(m_type));
        dump.write_line("Base Class");
    }
    return HVDBObject::dump(out, indent + 1);
}
