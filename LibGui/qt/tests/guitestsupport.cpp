// The GUI tests' helpers: answering the modal dialogs a call opens, and recording the URLs
// handed to the desktop.
#include "LibGui/qt/tests/guitestsupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace hvguitest {

namespace {
const int kPollMs = 10;
}  // namespace

ModalAnswerer& ModalAnswerer::then(Answer answer) {
    m_answers.push_back(std::move(answer));
    return *this;
}

// Polled from the event loop the modal dialog runs, so it never blocks.
void ModalAnswerer::answer_open_modal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && m_used < m_answers.size()) {
        m_titles.push_back(modal->windowTitle());
        m_answers[m_used++](modal);
    } else if (modal) {
        ADD_FAILURE() << "A modal widget stayed open: " << modal->windowTitle().toStdString();
        modal->close();
    }
}

int ModalAnswerer::run(const std::function<void()>& call) {
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, [this] { answer_open_modal(); });
    poll.start();
    call();
    poll.stop();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "A modal widget is still open: " << modal->windowTitle().toStdString();
        modal->close();
    }
    return static_cast<int>(m_used);
}

ModalAnswerer::Answer close_it() {
    return [](QWidget* modal) { modal->close(); };
}

UrlRecorder::UrlRecorder(std::vector<const char*> schemes) : m_schemes(std::move(schemes)) {
    for (const char* scheme : m_schemes) QDesktopServices::setUrlHandler(scheme, this, "take");
}

UrlRecorder::~UrlRecorder() {
    for (const char* scheme : m_schemes) QDesktopServices::unsetUrlHandler(scheme);
}

void UrlRecorder::take(const QUrl& url) { urls.push_back(url.toString(QUrl::FullyEncoded).toStdString()); }

}  // namespace hvguitest
