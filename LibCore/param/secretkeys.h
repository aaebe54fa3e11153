#ifndef SECRETKEYS_H
#define SECRETKEYS_H

#include <string>
#include <vector>

// Tokens, secrets and passwords never show in dumps or error texts: every
// value, argument and configuration line shown there passes through here.

// The key names a token, secret or password (any case, anywhere in it).
bool names_secret(const std::string& key);

// The text with everything after its first word that names a secret masked,
// with the blanks, '=' and ':' right after that word kept:
// "--password=hunter2" shows as "--password=********", "System=MailToken=x"
// as "System=MailToken=********", "password hunter2" as "password ********".
std::string masked_text(const std::string& text);

// The text to show for a value of the declaration `name`: masked whole when
// the name names a secret, else masked_text of the value.
std::string shown_value(const std::string& name, const std::string& value);

// The arguments as they may be shown: each through masked_text, and the one
// after an option word that names a secret and has no value of its own
// ("--token value") masked whole.
std::vector<std::string> shown_arguments(const std::vector<std::string>& arguments);

#endif
