#ifndef HVERRCODE_H
#define HVERRCODE_H

#include <cstdio>
#include <string>

// One registered error code: its number (the registry index), its name (the
// same text as its variable) and its message.
class HVErrCode {
public:
    HVErrCode(int code, const std::string& name, const std::string& description);
    virtual ~HVErrCode();
    virtual void dump(FILE* out, int indent) const;

    int code() const { return m_code; }
    const std::string& name() const { return m_name; }
    const std::string& description() const { return m_description; }

private:
    int m_code;
    std::string m_name;
    std::string m_description;
};

#endif
