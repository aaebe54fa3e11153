#ifndef HVSHA256_H
#define HVSHA256_H

#include <string>
#include <string_view>

// The SHA-256 digest of a text as 64 lower-case hex digits. Whole files are
// digested when they are read and saved, so the processor's own SHA
// instructions are used where it has them (unless useInstructions is false).
std::string sha256_hex(std::string_view text, bool useInstructions = true);

#endif
