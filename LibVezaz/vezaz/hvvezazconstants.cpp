// The names, container tags and default specs the vezaz files its records under.
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include "LibDate/date/rules/hvdaterepeat.h"

namespace {
// Has to stand above the tags: strings in one file are made from top to bottom, and the two "All"
// tags are built from it.
const std::string kAllOfTag = "DB:";
}

// No two tags are alike, so a look-up by member tag can tell the containers apart. A new record
// kind needs a tag not yet in this list.
const std::string HVVezazTag_Person = "p";
const std::string HVVezazTag_Group = "g";
const std::string HVVezazTag_Prayer = "y";
const std::string HVVezazTag_PrayerType = "z";
const std::string HVVezazTag_Shortcut = "s";
const std::string HVVezazTag_Journal = "j";
// Gives "DB:j". The plain journal tag must be defined above this line, or an unmade string would
// be read.
const std::string HVVezazTag_AllJournals = kAllOfTag + HVVezazTag_Journal;
const std::string HVVezazTag_Event = "a";
const std::string HVVezazTag_AllEvents = kAllOfTag + HVVezazTag_Event;
const std::string HVVezazTag_Account = "c";
const std::string HVVezazTag_Budget = "b";
const std::string HVVezazTag_Transaction = "n";
const std::string HVVezazTag_CalTarget = "q";
const std::string HVVezazTag_Meal = "m";
const std::string HVVezazTag_Input = "i";
const std::string HVVezazTag_Record = "x";
const std::string HVVezazTag_Measurement = "v";

const std::string HVVezazSpec_DefaultPrayer = "DefaultPrayer";
// The person manager looks the spec up by this name when it adds a person, so the name must match
// that of the installed spec.
const std::string HVVezazSpec_DefaultPerson = "DefaultPerson";
const std::string HVVezazSpec_DefaultGroup = "DefaultGroup";
const std::string HVVezazSpec_DefaultEvent = "DefaultEvent";
const std::string HVVezazSpec_DefaultJournal = "DefaultJournal";

const std::string HVVezaz_AppType = "HarvoltVezaz";

const std::string HVVezazVar_FirstName = "$<FirstName>";
const std::string HVVezazVar_LastName = "$<LastName>";
const std::string HVVezazVar_FullName = "$<FullName>";
const std::string HVVezazVar_Email = "$<Email>";
const std::string HVVezazVar_Details = "$<Details>";

// The rule is made on the first call and lives until the program ends, so callers may keep the
// reference. Being const, it can be shared by all entries without a repeat.
const HVDateRepeat& hvvezaz_empty_repeat() {
    static const HVDateRepeat s_none;
    return s_none;
}
