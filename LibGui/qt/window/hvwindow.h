#ifndef HVWINDOW_H
#define HVWINDOW_H

#include <iosfwd>
#include <string>

// The part of every window that knows nothing of the toolkit: its help page and
// the heading of its quick tour.
class HVWindow {
public:
    HVWindow();
    virtual ~HVWindow();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void set_help(const std::string& manual, const std::string& helpText);
    const std::string& manual() const { return m_manual; }
    const std::string& help_text() const { return m_helpText; }

private:
    std::string m_manual;
    std::string m_helpText;
};

#endif
