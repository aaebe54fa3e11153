#ifndef HVPARAMOPTION_H
#define HVPARAMOPTION_H

#include "LibCore/param/hvparambase.h"

// A named switch of the command line or the configuration file, which may take
// a value and may have a second (equivalent) name.
class HVParamOption : public HVParamBase {
public:
    HVParamOption(const std::string& name, const std::string& description, bool* flag,
                  const std::string& equivalent);
    HVParamOption(const std::string& name, const std::string& description, bool multipleValues,
                  bool takesValue, bool mandatory, const std::string& equivalent);
    HVParamOption(const HVParamOption& other);
    HVParamOption& operator=(const HVParamOption& other);
    ~HVParamOption() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int validate() const override;

    bool takes_value() const;
    const std::string& equivalent() const;

    // The option name an argument carries; empty for a positional argument.
    static std::string option_name(const std::string& argument);
    bool matches(const std::string& argument) const;
    std::string option_spec(bool trailingSpace) const;
    std::string usage_line(const std::string& prefix, int width, const std::string& separator) const;

private:
    bool m_setOptionValue;
    std::string m_equivalent;
};

#endif
