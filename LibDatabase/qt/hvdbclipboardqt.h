#ifndef HVDBCLIPBOARDQT_H
#define HVDBCLIPBOARDQT_H

#include "LibDatabase/db/hvdbclipboard.h"

#include <iosfwd>

class HVDatabase;

// The clipboard of copied records that a database window keeps for its
// database: the engine's clipboard under the window's own dump.
class HVDBClipboardQt : public HVDBClipboard {
public:
    explicit HVDBClipboardQt(HVDatabase* database);
    ~HVDBClipboardQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    HVDBClipboardQt(const HVDBClipboardQt&) = delete;
    HVDBClipboardQt& operator=(const HVDBClipboardQt&) = delete;
};

#endif
