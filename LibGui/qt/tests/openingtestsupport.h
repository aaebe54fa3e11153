#ifndef OPENINGTESTSUPPORT_H
#define OPENINGTESTSUPPORT_H

#include "LibGui/qt/window/hvdialogqt.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace hvguitest {

// Set on a dialog when it has finished opening and redrawn itself.
constexpr const char* kFinishedOpening = "hvtestFinishedOpening";

// Marks every dialog shown as it finishes opening. An answer handed a dialog by
// a poll may come after the dialog's opening timer on a loaded machine; the mark
// tells it that the signal it would wait for has gone already.
class OpeningMarker : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<HVDialogQt*>(object) : nullptr;
        if (dialog != nullptr && !dialog->property(kWatched).toBool()) {
            dialog->setProperty(kWatched, true);
            QObject::connect(dialog, &HVDialogQt::finish_opening100, dialog,
                             [dialog] { dialog->setProperty(kFinishedOpening, true); });
        }
        return false;
    }

private:
    static constexpr const char* kWatched = "hvtestOpeningWatched";
};

// Runs the steps once the dialog has finished opening and redrawn itself: after
// its finish_opening100, or at once when that came before this call.
inline void after_opening(HVDialogQt* dialog, const std::function<void()>& steps) {
    if (dialog->property(kFinishedOpening).toBool()) {
        QTimer::singleShot(0, dialog, steps);
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(dialog, &HVDialogQt::finish_opening100, dialog, [once, steps] {
        QObject::disconnect(*once);
        steps();
    }, Qt::QueuedConnection);
}

}  // namespace hvguitest

#endif
