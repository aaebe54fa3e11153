#ifndef SECRETKEYS_H
#define SECRETKEYS_H

#include <string>

// Settings whose key names a token, secret or password never show their value
// in dumps or error texts.
bool names_secret(const std::string& key);

// The text to show for a value of the declaration `name`: masked when the name,
// or the key of a key=value entry, names a secret.
std::string shown_value(const std::string& name, const std::string& value);

#endif
