#ifndef HVQUERYPROMPT_H
#define HVQUERYPROMPT_H

#include "LibObject/object/hvobject.h"

#include <string>

// One question a stored query asks before it runs: "$<" + title + ">" in the
// query text stands for the answer.
class HVQueryPrompt : public HVObject {
public:
    HVQueryPrompt();
    HVQueryPrompt(const std::string& title, const std::string& value);
    HVQueryPrompt(const HVQueryPrompt& other);
    ~HVQueryPrompt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;

    HVQueryPrompt& operator=(const HVQueryPrompt& other) = default;
    static int create(HVObject** out, const HVObject* source);

    const std::string& title() const { return m_title; }
    const std::string& value() const { return m_value; }
    void set_value(const std::string& value);
    bool supplied() const { return m_supplied; }

    // An answer as the query language reads it back as one value, whatever it
    // holds: '\' and '"' escaped, in double quotes unless the reference already
    // stands inside a quoted string. So an answer holding ',', ';' or a line end
    // cannot end its value and start statements of its own.
    static std::string quote_answer(const std::string& answer, bool withinQuotes);

private:
    std::string m_title;
    std::string m_value;
    bool m_supplied;
};

#endif
