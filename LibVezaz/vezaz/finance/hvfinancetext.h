#ifndef HVFINANCETEXT_H
#define HVFINANCETEXT_H

#include <string>

// Texts that the finance views, reports and reminders show.

// The amount in the locale's currency and "%.2f" form; magnitudes below 0.005 as 0.
std::string hv_finance_money(double value);

// A record's text as a report page takes it: names, descriptions and notes can
// come from another computer's copy, so the escape byte (27), after which the
// renderer writes a byte unescaped, is left out.
std::string hv_finance_plain_text(const std::string& text);

#endif
