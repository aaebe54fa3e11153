// Times the program keeps in its settings for itself, in ISO 8601 UTC, older styles still read.
#include "LibComms/web/hvstoredtime.h"

#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibDate/date/hvzonecode.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace {
const char* const kFormat = "yyyy-MM-dd'T'HH:mm:ss";

// Qt 5 writes a format in the user's locale, digits included: an older release
// stored the expiry in Arabic-Indic digits under ar_EG. Such digits are read as
// the ones they stand for.
QString with_ascii_digits(const QString& text) {
    QString ascii = text;
    for (QChar& c : ascii)
        if (c.isDigit()) c = QChar('0' + c.digitValue());
    return ascii;
}
}  // namespace

std::string HVStoredTime::text(const HVDate& date) {
    if (!date.is_valid()) return std::string();
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(date.to_unix_seconds(), Qt::UTC);
    return QLocale::c().toString(utc, QString(kFormat) + "'Z'").toStdString();
}

bool HVStoredTime::from_text(const std::string& text, HVDate& date) {
    static const QRegularExpression shape("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$");
    const QString value = with_ascii_digits(QString::fromStdString(text));
    if (!shape.match(value).hasMatch()) return false;
    QDateTime utc = QLocale::c().toDateTime(value.left(value.size() - 1), kFormat);
    if (!utc.isValid()) return false;
    utc.setTimeSpec(Qt::UTC);
    date.set_from_unix_seconds(utc.toSecsSinceEpoch(), HVZoneDefault);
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
