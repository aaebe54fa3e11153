#ifndef HVDRIVELISTING_H
#define HVDRIVELISTING_H

#include "LibDate/date/hvdate.h"

#include <string>
#include <vector>

class QByteArray;

// One live file of the drive's listing.
struct HVDriveItem {
    std::string title;
    std::string id;
    HVDate modified;
    // What the store says of its content, to check a download by: the size
    // (-1 when not given) and the MD5 in hex ("" when not given).
    long long size = -1;
    std::string md5;
};

// The reader of the drive's listing replies, which come from the network.
class HVDriveListing {
public:
    // One page: the live items whose title is a plain name (trashed ones,
    // ones without a download address or a date, and any other name are
    // left out) and the token of the next page ("" on the last). False when
    // the body is not an object with an "items" array.
    static bool parse_page(const QByteArray& body, std::vector<HVDriveItem>& items, std::string& nextPage);
    // The newest item of each title, in the order the titles first appear;
    // of items equally new, the first.
    static std::vector<HVDriveItem> newest_per_title(const std::vector<HVDriveItem>& items);
    // Pages followed in one listing at most; a store that never ends its
    // pages stops there.
    static const int kMostPages = 1000;
};

#endif
