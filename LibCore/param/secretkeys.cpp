// Masking tokens, secrets and passwords in every value and argument shown.
#include "LibCore/param/secretkeys.h"

#include "LibCore/textstr/extract.h"

#include <cctype>

namespace {
const char* const kSecretWords[] = {"TOKEN", "SECRET", "PASSWORD", "PASSWD"};
// One fixed length for every value, so the mask doesn't tell how long the hidden text is.
const char* const kMask = "********";

// Where the first secret word of the upper-case text ends; npos when none.
std::string::size_type secret_word_end(const std::string& upper) {
    std::string::size_type first = std::string::npos;
    std::string::size_type end = std::string::npos;
    for (const std::string word : kSecretWords) {
        const std::string::size_type at = upper.find(word);
        // A word not found gives npos, which is never below first, so only an earlier match
        // replaces the one held.
        if (at < first) {
            first = at;
            end = at + word.size();
        }
    }
    return end;
}

// The cast keeps std::isalnum defined for negative chars.
bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }
bool is_gap_char(char c) { return c == ' ' || c == '\t' || c == '=' || c == ':'; }

// An argument with '=' carries its own value, so the one after it isn't taken for a secret.
bool is_option_word(const std::string& argument) {
    return !argument.empty() && argument[0] == '-' && argument.find('=') == std::string::npos;
}
}  // namespace

bool names_secret(const std::string& key) { return secret_word_end(upper_case_copy(key)) != std::string::npos; }

std::string masked_text(const std::string& text) {
    // The offset found in the upper-case copy is used on the text itself, so both must have the
    // same length.
    std::string::size_type end = secret_word_end(upper_case_copy(text));
    if (end == std::string::npos) return text;
    while (end < text.size() && is_word_char(text[end])) ++end;
    while (end < text.size() && is_gap_char(text[end])) ++end;
    // In "tokens: abc" end goes from 5 past the "s" to 6, then past the gap to 8, giving "tokens:
    // ********"; with nothing left to hide, as in "--password=", the text returns unchanged.
    return end < text.size() ? text.substr(0, end) + kMask : text;
}

std::string shown_value(const std::string& name, const std::string& value) {
    // Under a secret name even an empty value shows as the mask.
    return names_secret(name) ? kMask : masked_text(value);
}

std::vector<std::string> shown_arguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> shown;
    shown.reserve(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        const bool secretValue = i > 0 && is_option_word(arguments[i - 1]) && names_secret(arguments[i - 1]);
        shown.push_back(secretValue ? kMask : masked_text(arguments[i]));
    }
    return shown;
}
