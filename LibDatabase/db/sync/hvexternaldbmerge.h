#ifndef HVEXTERNALDBMERGE_H
#define HVEXTERNALDBMERGE_H

#include "LibDate/date/hvdate.h"
#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>

// One writing host of a linked copy: the write time of that host's data that
// this database took in last.
class HVExternalDBMerge : public HVObject {
public:
    HVExternalDBMerge();
    HVExternalDBMerge(const std::string& host, const HVDate& write);
    HVExternalDBMerge(const HVExternalDBMerge& other);
    ~HVExternalDBMerge() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;
    static int create(HVObject** out, const HVObject* source);

    const std::string& host() const { return m_host; }
    const HVDate& write_time() const { return m_write; }
    void set_write_time(const HVDate& write) { m_write = write; }

    HVExternalDBMerge& operator=(const HVExternalDBMerge&) = delete;

private:
    std::string m_host;
    HVDate m_write;
};

#endif
