#ifndef HVDATABUFFER_H
#define HVDATABUFFER_H

#include <string>

class HVDatabase;

// The buffer that programs of one device share to hand a whole database to
// each other under a buffer name. This platform has none, so nothing is
// installed and the exchange is refused with kMissingText; a platform that has
// one, and the tests' recording double, install theirs.
class HVDataBuffer {
public:
    static const char* const kMissingText;

    virtual ~HVDataBuffer();

    virtual int export_database(HVDatabase& database, const std::string& bufferName) = 0;
    virtual int import_database(HVDatabase& database, const std::string& bufferName, int mode) = 0;

    // Returns the buffer it replaced; null removes it. Not owned.
    static HVDataBuffer* install(HVDataBuffer* buffer);
    static HVDataBuffer* installed();
    static bool available() { return installed() != nullptr; }
};

#endif
