#ifndef HVDESKTOPURLOPENERQT_H
#define HVDESKTOPURLOPENERQT_H

#include "LibComms/email/hvurlopener.h"

// The desktop's own way of opening a URL, installed while it lives; the opener
// it replaced comes back when it goes.
class HVDesktopUrlOpenerQt : public HVUrlOpener {
public:
    HVDesktopUrlOpenerQt();
    ~HVDesktopUrlOpenerQt() override;
    bool open_url(const QUrl& url) override;

    HVDesktopUrlOpenerQt(const HVDesktopUrlOpenerQt&) = delete;
    HVDesktopUrlOpenerQt& operator=(const HVDesktopUrlOpenerQt&) = delete;

private:
    HVUrlOpener* m_former;
};

#endif
