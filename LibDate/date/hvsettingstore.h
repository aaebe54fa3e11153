#ifndef HVSETTINGSTORE_H
#define HVSETTINGSTORE_H

#include <string>

// The user settings as text by key: what the locale keeps between runs. The
// parameter store implements it in the program; an in-memory store
// (HVMemorySettingStore) serves until one is installed, and in tests.
class HVSettingStore {
public:
    virtual ~HVSettingStore();
    // The stored text, empty when the key has none.
    virtual std::string setting(const std::string& key) const = 0;
    // A failing status (with its error detail) when the value could not be stored.
    virtual int set_setting(const std::string& key, const std::string& value) = 0;
};

#endif
