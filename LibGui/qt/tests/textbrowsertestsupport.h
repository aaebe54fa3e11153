#ifndef TEXTBROWSERTESTSUPPORT_H
#define TEXTBROWSERTESTSUPPORT_H

#include "LibComms/email/hvurlopener.h"

#include <QUrl>

#include <vector>

namespace hvguitest {

// Takes the place of the desktop's URL opener while it lives and records
// what it was asked to open.
class RecordingUrlOpener : public HVUrlOpener {
public:
    RecordingUrlOpener() : m_former(HVUrlOpener::install(this)) {}
    ~RecordingUrlOpener() override { HVUrlOpener::install(m_former); }
    bool open_url(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<QUrl> opened;

    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

private:
    HVUrlOpener* m_former;
};

}  // namespace hvguitest

#endif
