#ifndef HVTEXTBROWSERQT_H
#define HVTEXTBROWSERQT_H

#include "LibGui/qt/window/hvgesturehandlerqt.h"

#include <QTextBrowser>

#include <iosfwd>
#include <string>

class HVMarkupPage;
class QContextMenuEvent;

// The read-only rich-text view of record views, reports, details and the
// manual: keeps the reader's place when its content is replaced, lets text be
// selected and copied, reports context requests with the link under the
// pointer and turns swipes into signals.
//
// Links never make it navigate by itself, except inside a local page (the
// manual): http, https, mailto and the program's own scheme go to the desktop
// through the URL opener, a record link (a decimal id) is only signalled by
// anchorClicked for the window, and every other link is ignored.
class HVTextBrowserQt : public QTextBrowser, public HVGestureHandlerQt {
    Q_OBJECT
public:
    explicit HVTextBrowserQt(QWidget* parent);
    ~HVTextBrowserQt() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    bool swipe(HVSwipeGesture* gesture) override;

    void set_markup_keep_scroll(const HVMarkupPage& page);
    // Rich or plain, as the toolkit judges the text.
    void set_text_keep_scroll(const std::string& text);

signals:
    void swipe_left();
    void swipe_right();
    void swipe_up();
    void swipe_down();
    void contextRequested(QString anchor, QPoint pos);

public slots:
    void copy_pressed();
    void select_all_pressed();
    void copy_available(bool available);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void menu_made(HVPlatformMenuQt& made) const override;

private:
    enum LinkAction { SignalOnly, OpenOnDesktop, FollowInPage };

    void init_browser();
    LinkAction link_action(const QUrl& link) const;
    bool shows_local_page() const;
    void follow_link(const QUrl& link);
    void request_context(QPoint position);
    // Replaces the content through the setter, the slider kept in place.
    void keep_scroll(const QString& text, void (QTextEdit::*setter)(const QString&));
};

#endif
