#ifndef HVSTOREDTIME_H
#define HVSTOREDTIME_H

#include "LibDate/date/hvdate.h"

#include <string>

// A time the program keeps in its settings for itself (a token's expiry, the
// last synchronisation): ISO 8601 in UTC to the second
// ("2026-12-01T16:47:43Z"), whatever the user's date style. The user's style
// is for display only: an older release stored it, so such a text is still
// read, in the style of today, and rewritten.
class HVStoredTime {
public:
    // "" for a date that is not valid.
    static std::string text(const HVDate& date);
    // The setting's time, rewritten in the fixed form when it was in the
    // user's style; not valid when absent or unreadable.
    static HVDate read_setting(const std::string& key);
    static int write_setting(const std::string& key, const HVDate& date);
    // The instant of a text in the fixed form; false for any other text.
    static bool from_text(const std::string& text, HVDate& date);
};

#endif
