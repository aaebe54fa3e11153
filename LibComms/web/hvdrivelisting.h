#ifndef HVDRIVELISTING_H
#define HVDRIVELISTING_H

#include "LibDate/date/hvdate.h"

#include <QtGlobal>

#include <cstddef>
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
    // A listing is taken only within these: the pages followed, the items and
    // the bytes of all its pages (a mirror holds a copy for each computer and
    // file). A store that never ends its pages, or floods them, stops there.
    static const int kMostPages = 100;
    static const size_t kMostItems = 10000;
    static const qint64 kMostBytes = qint64(16) << 20;
};

#endif
