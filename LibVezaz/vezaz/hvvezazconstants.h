#ifndef HVVEZAZCONSTANTS_H
#define HVVEZAZCONSTANTS_H

#include <string>

class HVDateRepeat;

// Names the whole vezaz library files its records and specs under, made before main.

// Container tags of the records filed under the vezaz object. The "All" forms are
// the database's containers that index every record of the tag, wherever filed.
extern const std::string HVVezazTag_Person;       // "p"
extern const std::string HVVezazTag_Group;        // "g"
extern const std::string HVVezazTag_Prayer;       // "y"
extern const std::string HVVezazTag_PrayerType;   // "z"
extern const std::string HVVezazTag_Shortcut;     // "s"
extern const std::string HVVezazTag_Journal;      // "j"
extern const std::string HVVezazTag_AllJournals;  // "DB:j"
extern const std::string HVVezazTag_Event;        // "a"
extern const std::string HVVezazTag_AllEvents;    // "DB:a"
extern const std::string HVVezazTag_Account;      // "c"
extern const std::string HVVezazTag_Budget;       // "b"
extern const std::string HVVezazTag_Transaction;  // "n"
extern const std::string HVVezazTag_CalTarget;    // "q"
extern const std::string HVVezazTag_Meal;         // "m"
extern const std::string HVVezazTag_Input;        // "i"
extern const std::string HVVezazTag_Record;       // "x"
extern const std::string HVVezazTag_Measurement;  // "v"

// Default specification of each record kind, and the top-level one.
extern const std::string HVVezazSpec_DefaultPrayer;
extern const std::string HVVezazSpec_DefaultPerson;
extern const std::string HVVezazSpec_DefaultGroup;
extern const std::string HVVezazSpec_DefaultEvent;
extern const std::string HVVezazSpec_DefaultJournal;

// The application type of a vezaz made as an empty copy.
extern const std::string HVVezaz_AppType;  // "HarvoltVezaz"

// Variables a person's contact address template may contain.
extern const std::string HVVezazVar_FirstName;  // "$<FirstName>"
extern const std::string HVVezazVar_LastName;   // "$<LastName>"
extern const std::string HVVezazVar_FullName;   // "$<FullName>"
extern const std::string HVVezazVar_Email;      // "$<Email>"
extern const std::string HVVezazVar_Details;    // "$<Details>"

// The one repeat rule without any repeat, answered by every entry that has none.
const HVDateRepeat& hvvezaz_empty_repeat();

#endif
