// The read-only rich-text view: replacing its content in place, copying, context requests
// and where each kind of link goes.
#include "LibGui/qt/widget/hvtextbrowserqt.h"

#include "LibComms/email/hvurlopener.h"
#include "LibCore/debug/hvdump.h"
#include "LibGui/qt/window/hvplatformmenuqt.h"
#include "LibGui/qt/window/hvswipesignalsqt.h"
#include "LibMarkup/html/hvhtmlrenderer.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QScrollBar>
#include <QUrl>

namespace {
const int kReadOnlyMenu = 0;

// Shared by every browser: the read-only state from before a selection made
// one editable.
bool s_savedReadOnly = true;

const Qt::TextInteractionFlags kBrowserInteraction = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                                     Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;

// Record views name their links by the record's decimal id.
bool is_record_link(const QUrl& link) {
    const QString text = link.toString();
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
}  // namespace

// The pop-up menu is made when first shown: most views never show it.
HVTextBrowserQt::HVTextBrowserQt(QWidget* parent)
    : QTextBrowser(parent), HVGestureHandlerQt(kReadOnlyMenu, this, true) {
    init_browser();
}

HVTextBrowserQt::~HVTextBrowserQt() = default;

std::ostream& HVTextBrowserQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVTextBrowserQt", &out, indent);
    d.write_line("Base Class");
    return HVGestureHandlerQt::dump(out, indent + 1);
}

bool HVTextBrowserQt::swipe(HVSwipeGesture* gesture) {
    return emit_swipe_or_pass(this, gesture, [this](const QMetaMethod& signal) { return isSignalConnected(signal); });
}

void HVTextBrowserQt::set_markup_keep_scroll(const HVMarkupPage& page) {
    const std::string html = HVHtmlRenderer::page_to_html(page);
    keep_scroll(QString::fromUtf8(html.c_str()), &QTextEdit::setHtml);
}

void HVTextBrowserQt::set_text_keep_scroll(const std::string& text) {
    keep_scroll(QString::fromUtf8(text.c_str()), &QTextEdit::setText);
}

void HVTextBrowserQt::copy_pressed() { copy(); }

void HVTextBrowserQt::select_all_pressed() { selectAll(); }

// No keyboard grab: under X11 it would take every key from every other
// program for as long as a selection exists.
void HVTextBrowserQt::copy_available(bool available) {
    if (available) {
        s_savedReadOnly = isReadOnly();
        setReadOnly(false);
        return;
    }
    setReadOnly(s_savedReadOnly);
    // Read-only mode alone would drop selecting by keyboard.
    if (s_savedReadOnly) setTextInteractionFlags(kBrowserInteraction);
}

bool HVTextBrowserQt::event(QEvent* event) {
    if (handle_gesture(event, pos(), hasFocus(), true)) return true;
    if (event->type() == QEvent::ScrollPrepare || event->type() == QEvent::Scroll) event->accept();
    return QTextBrowser::event(event);
}

void HVTextBrowserQt::contextMenuEvent(QContextMenuEvent* event) {
    request_context(event->pos());
    event->accept();
}

void HVTextBrowserQt::request_context(QPoint position) { emit contextRequested(anchorAt(position), position); }

void HVTextBrowserQt::init_browser() {
    // Scroll bar style, kinetic scrolling and the gesture grabs belong to the
    // touch layout, which this build does not have.
    connect(this, &QTextEdit::copyAvailable, this, &HVTextBrowserQt::copy_available);
    setTextInteractionFlags(kBrowserInteraction);
    // Links are judged here, never followed by the toolkit on its own.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HVTextBrowserQt::follow_link);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // With the custom policy the toolkit reports a right-click only by its
    // signal, never through contextMenuEvent: the request with its link
    // follows that signal too.
    connect(this, &QWidget::customContextMenuRequested, this, &HVTextBrowserQt::request_context);
    set_menu_enabled(true);
}

void HVTextBrowserQt::menu_made(HVPlatformMenuQt& made) const {
    connect(&made, &HVPlatformMenuQt::copy_selected, this, &HVTextBrowserQt::copy_pressed);
    connect(&made, &HVPlatformMenuQt::select_all_selected, this, &HVTextBrowserQt::select_all_pressed);
}

HVTextBrowserQt::LinkAction HVTextBrowserQt::link_action(const QUrl& link) const {
    if (is_record_link(link)) return SignalOnly;
    const QString scheme = link.scheme().toLower();
    if (HVUrlOpener::is_stored_data_scheme(scheme)) return OpenOnDesktop;
    const bool inPage = scheme.isEmpty() || scheme == "file";
    return inPage && shows_local_page() ? FollowInPage : SignalOnly;
}

// A page set from a file: as a file URL, or as a bare path, which the toolkit
// also loads from disk.
bool HVTextBrowserQt::shows_local_page() const {
    const QUrl shown = source();
    return shown.isLocalFile() || (shown.scheme().isEmpty() && !shown.path().isEmpty());
}

void HVTextBrowserQt::follow_link(const QUrl& link) {
    switch (link_action(link)) {
    case OpenOnDesktop: HVUrlOpener::open(link); break;
    case FollowInPage: setSource(source().resolved(link)); break;
    case SignalOnly: break;
    }
}

void HVTextBrowserQt::keep_scroll(const QString& text, void (QTextEdit::*setter)(const QString&)) {
    QScrollBar* bar = verticalScrollBar();
    const int position = bar->sliderPosition();
    (this->*setter)(text);
    bar->setSliderPosition(position);
}
