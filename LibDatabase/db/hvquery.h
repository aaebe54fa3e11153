#ifndef HVQUERY_H
#define HVQUERY_H

#include "LibDatabase/db/hvdbobject.h"

#include <string>

// A stored query: its name, its text and where it was defined. Its language
// and its runs are not built yet: parsing answers so.
class HVQuery : public HVDBObject {
public:
    HVQuery();
    HVQuery(const HVQuery& other);
    ~HVQuery() override;

    bool uses_specs() const override;

    const std::string& name() const { return m_name; }
    void set_name(const std::string& name);
    const std::string& text() const { return m_text; }
    void set_text(const std::string& text);
    void set_source(const std::string& fileName, int line);
    int parse(bool keepPrompts, int* errorLine);

    HVQuery& operator=(const HVQuery&) = delete;

private:
    std::string m_name;
    std::string m_text;
    std::string m_fileName;
    int m_fileLine;
};

#endif
