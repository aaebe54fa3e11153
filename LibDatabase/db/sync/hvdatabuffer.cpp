// The installed buffer through which programs of one device hand each other a whole database.
#include "LibDatabase/db/sync/hvdatabuffer.h"

namespace {
HVDataBuffer*& current_buffer() {
    static HVDataBuffer* buffer = nullptr;
    return buffer;
}
}  // namespace

const char* const HVDataBuffer::kMissingText = "There is no shared data buffer on this platform.";

HVDataBuffer::~HVDataBuffer() = default;

HVDataBuffer* HVDataBuffer::install(HVDataBuffer* buffer) {
    HVDataBuffer* former = current_buffer();
    current_buffer() = buffer;
    return former;
}

HVDataBuffer* HVDataBuffer::installed() { return current_buffer(); }
