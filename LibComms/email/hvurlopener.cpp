// The installed opener that hands a URL to the desktop, and the program's own stored-data scheme.
#include "LibComms/email/hvurlopener.h"

#include <QCoreApplication>
#include <QString>

namespace {
HVUrlOpener* s_opener = nullptr;
}  // namespace

HVUrlOpener::~HVUrlOpener() = default;

HVUrlOpener* HVUrlOpener::install(HVUrlOpener* opener) {
    HVUrlOpener* former = s_opener;
    s_opener = opener;
    return former;
}

bool HVUrlOpener::open(const QUrl& url) { return s_opener != nullptr && s_opener->open_url(url); }

// The program's own scheme is its application name in lower case, which the
// application object hands to Qt (asking the object itself would make a plain
// one where none exists).
bool HVUrlOpener::is_stored_data_scheme(const QString& scheme) {
    if (scheme == "http" || scheme == "https" || scheme == "mailto") return true;
    const QString own = QCoreApplication::applicationName().toLower();
    return !own.isEmpty() && scheme == own;
}
