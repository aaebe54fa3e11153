#ifndef HVID_H
#define HVID_H

#include <iosfwd>
#include <string>

class QLine;

// Names one object: a record number, optionally narrowed by a sequence and a group
// number. A negative sequence or group is a wildcard in matches().
class HVId {
public:
    HVId(int id = -1, int seq = -1, int group = -1);
    HVId(const HVId& other) = default;
    explicit HVId(const QLine& line);
    explicit HVId(const std::string& text);
    virtual ~HVId();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVId& operator=(const HVId& other) = default;
    bool operator==(const HVId& other) const;
    bool operator!=(const HVId& other) const { return !(*this == other); }

    void clear();
    QLine to_qline() const;
    bool has_id(int number) const { return m_id == number; }
    bool matches(const HVId& other) const;

    int m_id;
    int m_seq;
    int m_group;
};

// The text form: each number followed by "/".
std::ostream& operator<<(std::ostream& out, const HVId& id);
std::istream& operator>>(std::istream& in, HVId& id);

#endif
