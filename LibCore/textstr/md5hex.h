#ifndef MD5HEX_H
#define MD5HEX_H

#include <string>

// 32 lower-case hexadecimal digits of the MD5 digest of the text, taken as
// UTF-8 and converted to Latin-1 first ('?' for characters outside it).
std::string md5_hex(const std::string& text);

#endif
