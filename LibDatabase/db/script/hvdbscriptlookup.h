#ifndef HVDBSCRIPTLOOKUP_H
#define HVDBSCRIPTLOOKUP_H

#include <string>

class HVDatabase;
class HVDBObject;
class HVDBScript;

// Finds the script of one name for a record: its own, then its spec's, then
// the database record's and that record's spec's. A walk over many records
// keeps what the places they share answered; after a script has run it must
// forget them, since a script may change any record or spec.
class HVDBScriptLookup {
public:
    HVDBScriptLookup(const HVDatabase* database, const std::string& name);

    HVDBScript* find(const HVDBObject& record);
    void forget();

private:
    HVDBScript* spec_script(int specId);
    HVDBScript* database_script();

    const HVDatabase* m_database;
    const std::string& m_name;
    bool m_specKnown = false;
    int m_specId = 0;
    HVDBScript* m_specScript = nullptr;
    bool m_databaseKnown = false;
    HVDBScript* m_databaseScript = nullptr;
};

#endif
