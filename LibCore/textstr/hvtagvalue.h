#ifndef HVTAGVALUE_H
#define HVTAGVALUE_H

#include <iosfwd>
#include <map>
#include <string>

// An ordered tag-to-value map, such as the key=value pairs of the program's own URLs.
class HVTagValue {
public:
    HVTagValue();
    virtual ~HVTagValue();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void set(const std::string& tag, const std::string& value);
    std::string& get(std::string& output, const std::string& tag,
                     const std::string& defaultText) const;
    int get_int(const std::string& tag, int defaultValue) const;

private:
    std::map<std::string, std::string> m_values;
};

#endif
