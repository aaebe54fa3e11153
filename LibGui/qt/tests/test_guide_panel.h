#ifndef TEST_GUIDE_PANEL_H
#define TEST_GUIDE_PANEL_H

#include <QObject>

namespace hvguitest {

// A window's slot behind a button it adds to a guide.
class GuideReceiver : public QObject {
    Q_OBJECT
public:
    int starts = 0;
public slots:
    void start_praying() { ++starts; }
};

}  // namespace hvguitest

#endif
