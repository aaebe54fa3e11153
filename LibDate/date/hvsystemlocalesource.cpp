// The system's regional settings as the toolkit reports them.
#include "LibDate/date/hvsystemlocalesource.h"

#include <QLocale>
#include <QString>

namespace {
// QString holds UTF-16; toStdString encodes it as UTF-8, so a symbol such as the euro sign takes
// several bytes in the result.
std::string text_of(const QString& text) {
    return text.toStdString();
}

QLocale::FormatType format_type(bool shortName) {
    return shortName ? QLocale::ShortFormat : QLocale::LongFormat;
}
}  // namespace

// The base class only declares its destructor, and this is the definition, so a program using
// another source needs this file linked too.
HVLocaleSource::~HVLocaleSource() = default;

std::string HVSystemLocaleSource::short_date_format() const {
    return text_of(QLocale::system().dateFormat(QLocale::ShortFormat));
}

std::string HVSystemLocaleSource::short_time_format() const {
    return text_of(QLocale::system().timeFormat(QLocale::ShortFormat));
}

// Qt::DayOfWeek already counts Monday 1 to Sunday 7, as the interface does, so the cast needs no
// mapping.
int HVSystemLocaleSource::first_day_of_week() const {
    return static_cast<int>(QLocale::system().firstDayOfWeek());
}

std::string HVSystemLocaleSource::weekday_name(int day, bool shortName) const {
    int qtDay = day == 0 ? 7 : day;  // the toolkit counts Monday 1 ... Sunday 7
    return text_of(QLocale::system().dayName(qtDay, format_type(shortName)));
}

std::string HVSystemLocaleSource::month_name(int month, bool shortName) const {
    // The interface counts months from 0 and the toolkit from 1: month 0 asks for 1, January, and
    // month 11 for 12, December.
    return text_of(QLocale::system().monthName(month + 1, format_type(shortName)));
}

std::string HVSystemLocaleSource::currency_symbol() const {
    return text_of(QLocale::system().currencySymbol());
}

std::string HVSystemLocaleSource::group_separator() const {
    return text_of(QString(QLocale::system().groupSeparator()));
}

std::string HVSystemLocaleSource::decimal_point() const {
    return text_of(QString(QLocale::system().decimalPoint()));
}

bool HVSystemLocaleSource::uses_metric_system() const {
    // False for both the US and the UK imperial systems.
    return QLocale::system().measurementSystem() == QLocale::MetricSystem;
}
