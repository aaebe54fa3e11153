#ifndef HVPARAMSETTINGSTORE_H
#define HVPARAMSETTINGSTORE_H

#include "LibDate/date/hvsettingstore.h"

// The user settings of the parameter store (the "System" values of the user's
// configuration file) as the locale reads and writes them. It asks the store
// registered at each call, so a store replaced at start-up is followed.
class HVParamSettingStore : public HVSettingStore {
public:
    std::string setting(const std::string& key) const override;
    int set_setting(const std::string& key, const std::string& value) override;

    // The one adapter the run sequence installs.
    static HVParamSettingStore* shared();
};

#endif
