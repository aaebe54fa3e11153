#include "LibComms/email/hvurlopener.h"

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
