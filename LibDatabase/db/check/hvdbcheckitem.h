#ifndef HVDBCHECKITEM_H
#define HVDBCHECKITEM_H

#include <iosfwd>
#include <string>

class HVDBObject;

// One finding of the consistency checker: the record it is about, the code
// that names its kind, a short title (what the user is shown) and the full
// explanation.
class HVDBCheckItem {
public:
    HVDBCheckItem(const HVDBObject* record, int errorCode, const std::string& shortMessage,
                  const std::string& message);
    virtual ~HVDBCheckItem();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    int object_id() const { return m_id; }
    int error_code() const { return m_errorCode; }
    const std::string& short_message() const { return m_shortMessage; }
    const std::string& message() const { return m_message; }

private:
    int m_id;
    int m_errorCode;
    std::string m_shortMessage;
    std::string m_message;
};

#endif
