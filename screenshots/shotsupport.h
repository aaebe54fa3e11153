#ifndef SHOTSUPPORT_H
#define SHOTSUPPORT_H

// What every picture of the screenshot program needs: waiting for the event
// loop, showing, focusing, grabbing and saving. Each returns false, having said
// why on the error stream, when the step did not happen.
#include <QPixmap>

#include <functional>
#include <string>
#include <vector>

class HVDialogQt;
class HVWidgetMgrQt;
class QLabel;
class QWidget;

namespace hvshots {

// Runs the event loop until done() holds; false when ten seconds pass first.
bool wait_until(const std::function<bool()>& done);
bool shown_and_exposed(QWidget* widget);
// Gives the focus to the first field of the widget and waits until it has it.
bool focus_and_wait(QWidget* widget);
bool save_picture(const QPixmap& picture, const std::string& folder, const char* name);
// The pictures in a row, a gap between them.
bool save_side_by_side(const std::vector<QPixmap>& pictures, const std::string& folder, const char* name);
// Shows the dialog where it stands, without the geometry kept from an earlier
// run, and draws it once its display is refreshed.
bool grab_dialog(HVDialogQt* dialog, QPixmap& picture);
// Runs open(), which shows a modal dialog and returns once it has closed: the
// dialog is drawn (after prepare(dialog), when given) into picture and closed.
bool grab_modal(const std::function<void()>& open, QPixmap& picture,
                const std::function<void(QWidget*)>& prepare = nullptr);
// Runs open(), which opens a window embedded over the window's manager, and draws
// the whole window once the opened one is in place; then closes what is open.
bool draw_over(QWidget& window, HVWidgetMgrQt* manager, const std::function<int()>& open, const std::string& folder,
               const char* name);
// Embedded, a dialog has no title bar: a picture names its part itself.
QLabel* heading(const char* text);

}  // namespace hvshots

#endif
