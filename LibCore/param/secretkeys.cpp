#include "LibCore/param/secretkeys.h"

#include "LibCore/textstr/extract.h"

namespace {
const char* const kSecretWords[] = {"TOKEN", "SECRET", "PASSWORD", "PASSWD"};
const char* const kMask = "********";
}  // namespace

bool names_secret(const std::string& key) {
    const std::string upper = upper_case_copy(key);
    for (const char* word : kSecretWords) {
        if (upper.find(word) != std::string::npos) return true;
    }
    return false;
}

std::string shown_value(const std::string& name, const std::string& value) {
    if (names_secret(name)) return kMask;
    const std::string::size_type equals = value.find('=');
    if (equals == std::string::npos) return value;
    const std::string key = value.substr(0, equals);
    return names_secret(key) ? key + "=" + kMask : value;
}
