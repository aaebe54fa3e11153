// The reader of the drive's listing replies: the live files, newest per title.
#include "LibComms/web/hvdrivelisting.h"

#include "LibComms/cloud/hvcloudservice.h"

#include "LibDate/date/hvdateconvert.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace {

// Turns the JSON text of a listing page into HVDriveItem records, then reduces gathered records to
// one per title. parse_page appends to the caller's vector and hands back the token for the next
// request, so several pages can collect in one vector before it goes to newest_per_title. An entry
// that read_item rejects is skipped without failing its page.
const int kLocalZone = 90000;

bool read_item(const QJsonObject& object, HVDriveItem& item) {
    if (object.value("explicitlyTrashed").toBool(false)) return false;
    if (object.value("downloadUrl").toString().isEmpty()) return false;
    item.title = object.value("title").toString().toStdString();
    item.id = object.value("id").toString().toStdString();
    if (item.id.empty() || !HVCloudService::is_plain_name(item.title)) return false;
    const QDateTime modified = QDateTime::fromString(object.value("modifiedDate").toString(), Qt::ISODateWithMs);
    if (!modified.isValid()) return false;
    bool sized = false;
    const long long size = object.value("fileSize").toString().toLongLong(&sized);
    // The size arrives as a JSON string and is parsed as text: "2048" gives 2048, while a missing,
    // non-numeric or negative one gives -1.
    item.size = sized && size >= 0 ? size : -1;
    item.md5 = object.value("md5Checksum").toString().toLower().toStdString();
    hvdate_from_qdatetime(item.modified, modified);
    item.modified.set_zone(kLocalZone);
    return item.modified.is_valid();
}

}  // namespace

bool HVDriveListing::parse_page(const QByteArray& body, std::vector<HVDriveItem>& items, std::string& nextPage) {
    // Cleared first, so a false return cannot leave an earlier page's token with the caller.
    nextPage.clear();
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) return false;
    const QJsonObject top = document.object();
    const QJsonValue list = top.value("items");
    if (!list.isArray()) return false;
    for (const QJsonValue element : list.toArray()) {
        HVDriveItem item;
        if (element.isObject() && read_item(element.toObject(), item)) items.push_back(item);
    }
    nextPage = top.value("nextPageToken").toString().toStdString();
    return true;
}

std::vector<HVDriveItem> HVDriveListing::newest_per_title(const std::vector<HVDriveItem>& items) {
    std::vector<HVDriveItem> newest;
    // Holds each title's index in newest. Entries are replaced in place and not removed, so an
    // index stays right as the vector grows.
    std::map<std::string, size_t> placeOf;
    for (const HVDriveItem& item : items) {
        const auto known = placeOf.find(item.title);
        if (known == placeOf.end()) {
            placeOf.emplace(item.title, newest.size());
            newest.push_back(item);
        } else if (item.modified > newest[known->second].modified) {
            newest[known->second] = item;
        }
    }
    return newest;
}
