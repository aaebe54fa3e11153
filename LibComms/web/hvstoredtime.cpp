#include "LibComms/web/hvstoredtime.h"

#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"

#include <QDateTime>
#include <QRegularExpression>

std::string HVStoredTime::text(const HVDate& date) {
    if (!date.is_valid()) return std::string();
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(date.to_unix_seconds(), Qt::UTC);
    return utc.toString("yyyy-MM-dd'T'HH:mm:ss'Z'").toStdString();
}

bool HVStoredTime::from_text(const std::string& text, HVDate& date) {
    static const QRegularExpression shape("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$");
    const QString value = QString::fromStdString(text);
    if (!shape.match(value).hasMatch()) return false;
    QDateTime utc = QDateTime::fromString(value.left(value.size() - 1), "yyyy-MM-dd'T'HH:mm:ss");
    if (!utc.isValid()) return false;
    utc.setTimeSpec(Qt::UTC);
    date.set_from_unix_seconds(utc.toSecsSinceEpoch(), HVDate::now().zone());
    return true;
}

HVDate HVStoredTime::read_setting(const std::string& key) {
    const std::string stored = HVParam::instance()->system_value(key, "");
    HVDate date = HVDate::end_of_time();
    if (stored.empty() || from_text(stored, date)) return date;
    date = HVDate::parse_expression(stored);
    if (date.is_valid() && is_error(write_setting(key, date))) HVError::instance()->clear_details();
    return date;
}

int HVStoredTime::write_setting(const std::string& key, const HVDate& date) {
    return HVParam::instance()->set_system_value(key, text(date));
}
