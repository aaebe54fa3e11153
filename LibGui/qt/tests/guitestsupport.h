#ifndef GUITESTSUPPORT_H
#define GUITESTSUPPORT_H

#include "LibGui/qt/window/hvscreenqt.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace hvguitest {

// Answers modal dialogs for the call it runs: each time a modal widget is open
// the next answer is handed the widget (it clicks, types or closes it). The
// call fails the test when a modal widget stays open after the answers run out.
class ModalAnswerer {
public:
    typedef std::function<void(QWidget* modal)> Answer;

    ModalAnswerer& then(Answer answer);
    // Runs the call, answering the dialogs it opens; the number of answers used.
    int run(const std::function<void()>& call);
    // The window titles of the modal widgets met, in order.
    const std::vector<QString>& titles() const { return m_titles; }

private:
    void answer_open_modal();

    std::vector<Answer> m_answers;
    std::vector<QString> m_titles;
    size_t m_used = 0;
};

// Every screen is one of 1920 x 1080 pixels and the given physical size in
// millimetres while it is installed, so that a window of 600 pixels on a
// 480 mm wide screen is 150 mm wide.
class FixedScreen : public HVScreenQt {
public:
    explicit FixedScreen(QSizeF millimetres = QSizeF(480, 270))
        : m_millimetres(millimetres), m_former(HVScreenQt::install(this)) {}
    ~FixedScreen() override { HVScreenQt::install(m_former); }
    QRect primary_geometry() const override { return QRect(0, 0, 1920, 1080); }
    QRect geometry_of(const QWidget* /*w*/) const override { return primary_geometry(); }
    QSizeF physical_size_of(const QWidget* /*w*/) const override { return m_millimetres; }

    FixedScreen(const FixedScreen&) = delete;
    FixedScreen& operator=(const FixedScreen&) = delete;

private:
    QSizeF m_millimetres;
    HVScreenQt* m_former;
};

// Takes, in place of the desktop, the links opened for its schemes while it lives,
// each as its fully encoded text; nothing reaches a real browser or mail program.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    explicit UrlRecorder(std::vector<const char*> schemes = {"http", "https", "mailto", "tel", "sms", "file"});
    ~UrlRecorder() override;
    std::vector<std::string> urls;

public slots:
    void take(const QUrl& url);

private:
    std::vector<const char*> m_schemes;
};

// An answer that closes the modal widget (as its window's close button does).
ModalAnswerer::Answer close_it();

}  // namespace hvguitest

#endif
