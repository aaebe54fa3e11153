#ifndef HVQTAPP_H
#define HVQTAPP_H

#include <QApplication>

class HVApplicationQt;
class HVDesktopUrlOpenerQt;

// The gesture type of the program's swipe recogniser, registered by HVQtApp.
extern Qt::GestureType swipe_gesture_type;

// The program's QApplication: hands file-open requests from the desktop to the
// application object and installs the GUI's hooks into the lower layers.
class HVQtApp : public QApplication {
    Q_OBJECT

public:
    HVQtApp(int& argc, char** argv);
    ~HVQtApp() override;

    void set_application(HVApplicationQt* applicationQt);
    HVApplicationQt* application_qt() const { return m_applicationQt; }

    bool event(QEvent* event) override;

    HVQtApp(const HVQtApp&) = delete;
    HVQtApp& operator=(const HVQtApp&) = delete;

private:
    void open_requested(QEvent* event);

    HVApplicationQt* m_applicationQt;
    HVDesktopUrlOpenerQt* m_urlOpener;
};

#endif
