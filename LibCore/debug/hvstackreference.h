#ifndef HVSTACKREFERENCE_H
#define HVSTACKREFERENCE_H

#include <iosfwd>
#include <string>

// A timing frame's record of another frame that called it or that it called:
// the number of calls and the seconds spent.
class HVStackReference {
public:
    HVStackReference();
    explicit HVStackReference(const std::string& name, int calls = 0, double spent = 0.0);
    virtual ~HVStackReference();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Adds the other's calls and seconds; returns the new seconds spent.
    double add(const HVStackReference& other);

    const std::string& name() const { return m_name; }
    int calls() const { return m_calls; }
    double spent() const { return m_spent; }

private:
    std::string m_name;
    int m_calls;
    double m_spent;
};

#endif
