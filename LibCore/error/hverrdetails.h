#ifndef HVERRDETAILS_H
#define HVERRDETAILS_H

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "LibDate/date/hvdate.h"

// One error detail: code, severity, the technical (aspect 0) and user
// (aspect 1) texts, the trail of locations, extra facts and the time. Also
// the exception type of the system, thrown by value.
class HVErrDetails {
public:
    HVErrDetails();
    HVErrDetails(const HVErrDetails& other);
    HVErrDetails& operator=(const HVErrDetails& other);
    virtual ~HVErrDetails();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void reset();
    int status() const;

    int code() const { return m_code; }
    void set_code(int code) { m_code = code; }
    int severity() const { return m_severity; }
    void set_severity(int severity) { m_severity = severity; }

    // Aspect 0 or 1; any other aspect gives an empty text.
    const std::string& message(int aspect) const;
    // Aspect 0 or 1, or 2 for both; any other aspect does nothing.
    void set_message(const std::string& text, int aspect);
    void append_message(const std::string& text, int aspect);

    const std::string& location() const { return m_location; }
    void set_location(const std::string& location) { m_location = location; }
    // Appends ", " and the location, also to an empty trail.
    void add_location(const std::string& location);

    // Every fact as "name: value", joined by ", ".
    std::string extra() const;
    // The value of the fact last added under the name; empty when there is none.
    std::string extra(const std::string& name) const;
    void add_extra(const std::string& name, const std::string& value);

    const HVDate& time() const { return m_time; }
    void set_time(const HVDate& time) { m_time = time; }

private:
    std::string m_details[2];
    int m_code;
    int m_severity;
    HVDate m_time;
    std::string m_location;
    // Each fact's name and value, in the order added.
    std::vector<std::pair<std::string, std::string>> m_extras;
};

#endif
