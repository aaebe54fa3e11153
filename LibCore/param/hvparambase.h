#ifndef HVPARAMBASE_H
#define HVPARAMBASE_H

#include <iosfwd>
#include <string>

template <class T>
class HVPtrArray;
class HVParamBaseImpl;

// Base of every parameter declaration (option, option group, value, mode):
// its name, help text, flags, the values gathered for it and the program
// variables that receive them.
class HVParamBase {
public:
    HVParamBase(const std::string& name, const std::string& description, bool multipleValues,
                bool mandatory);
    HVParamBase(const HVParamBase& other);
    HVParamBase& operator=(const HVParamBase& other);
    virtual ~HVParamBase();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int validate() const;

    void reset();

    const std::string& name() const;
    const std::string& description() const;
    const std::string& latest_source() const;
    bool multiple_values() const;
    bool mandatory() const;
    bool hidden() const;
    void set_hidden(bool hidden);

    int value_count() const;
    const std::string& value(int index) const;
    void set_value(const std::string& value, const std::string& source);
    void clear_values();

    int set_tag_value(const std::string& tag, const std::string& value);
    std::string tag_value(const std::string& key) const;
    // The value of the first key=value entry with that key; false when none has it.
    bool find_tag_value(const std::string& key, std::string& value) const;

    void apply() const;
    int write_values(std::ostream& out) const;

    bool changed_since(int stamp) const;
    static int next_stamp();

    // The name as written on the command line: "-x" for one character, "--name" otherwise.
    static std::string written_name(const std::string& name);

protected:
    // prefix, then spaces so that text ends at column width when it fits, then text.
    static std::string aligned(const std::string& prefix, int width, const std::string& text);

    std::string* m_valueTarget;
    HVPtrArray<std::string>* m_listTarget;
    bool* m_flagTarget;

private:
    void copy_from(const HVParamBase& other);
    void renew_stamp();

    HVParamBaseImpl* impl;
    int m_changeStamp;
};

// A declaration's whole dump at level 0, as the value of a holder's dump entry.
std::string param_dump_text(const HVParamBase& declaration);

#endif
