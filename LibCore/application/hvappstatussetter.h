#ifndef HVAPPSTATUSSETTER_H
#define HVAPPSTATUSSETTER_H

#include <string>

// Announces a long operation for the setter's lifetime: the message is pushed
// when it is made and removed when it goes out of scope, however that happens.
class HVAppStatusSetter {
public:
    HVAppStatusSetter(const std::string& text, bool foreground, int delayMicroseconds);
    virtual ~HVAppStatusSetter();

    HVAppStatusSetter(const HVAppStatusSetter&) = delete;
    HVAppStatusSetter& operator=(const HVAppStatusSetter&) = delete;

private:
    std::string m_text;
    bool m_foreground;
};

#endif
