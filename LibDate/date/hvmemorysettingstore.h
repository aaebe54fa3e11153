/*
 * Keeps settings as text in a map owned by the object: storing a key again replaces its value, and
 * nothing outlives the object.
 */
#ifndef HVMEMORYSETTINGSTORE_H
#define HVMEMORYSETTINGSTORE_H

#include "LibDate/date/hvsettingstore.h"

#include <iosfwd>
#include <map>

class HVMemorySettingStore : public HVSettingStore {
public:
    std::string setting(const std::string& key) const override;
    int set_setting(const std::string& key, const std::string& value) override;
    void clear();
    virtual void dump(std::ostream& out, int indent = 0) const;

private:
    std::map<std::string, std::string> m_values;
};

#endif
