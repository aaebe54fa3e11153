// The manual page shown inside a window: its buttons, and whether the reader closed it for good.
#include "LibGui/qt/help/hvguideformqt.h"

#include "LibCore/application/hvhelp.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cctype>
#include <cstdlib>

namespace {
// Shows a manual page above a bar of buttons and remembers for each page whether the reader is
// done with it. That state is one text in the settings store under guide_key: empty, a count of
// showings or the word in kDismissed; m_closed caches the answer for m_page. set_page asks
// is_closed, hides or shows the panel, counts the showing and loads the page. do_close stores the
// dismissal and tells listeners through guide_closed.
const char* const kDismissed = "Close";
// A closable page retires itself on its fifth showing.
const int kLastCountedShowing = 4;

QString qt_text(const std::string& text) { return QString::fromUtf8(text.c_str(), int(text.size())); }
}  // namespace

std::string guide_key(const std::string& page) { return "Guide." + page; }

// m_closed starts at -1, not yet looked up, so the first is_closed reads the store even for an
// empty page name, which equals the initial m_page.
HVGuideFormQt::HVGuideFormQt(QWidget* parent)
    : QWidget(parent), m_closed(-1), m_guideText(nullptr), m_buttonBox(nullptr) {
    setup_ui();
    m_url = HVHelp::instance()->home_path();
}

HVGuideFormQt::~HVGuideFormQt() {}

std::ostream& HVGuideFormQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVGuideFormQt", &out, indent);
    d.add("m_url", m_url);
    return d.flush();
}

void HVGuideFormQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVGuideFormQt");
    resize(400, 300);
    QVBoxLayout* column = new_tight_layout(this, "verticalLayout");
    m_guideText = new HVTextBrowserQt(this);
    m_guideText->setObjectName("guideText");
    m_guideText->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_guideText);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    m_buttonBox->setStyleSheet("background-color: rgb(255, 163, 167);");
    column->addWidget(m_buttonBox);
    retranslate_ui();
}

void HVGuideFormQt::retranslate_ui() { setWindowTitle(QCoreApplication::translate("HVGuideFormQt", "Form")); }

bool HVGuideFormQt::is_closed(const std::string& page) {
    // Besides refreshing the cache this makes the page current. set_page relies on that:
    // count_showing builds its key from m_page before set_page assigns it.
    if (page != m_page || m_closed == -1) {
        m_page = page;
        m_closed = HVParam::instance()->system_value(guide_key(page), "") == kDismissed ? 1 : 0;
    }
    return m_closed == 1;
}

int HVGuideFormQt::set_page(const std::string& page, bool closable) {
    const bool dismissed = is_closed(page);
    // A dismissed page is still shown when the caller doesn't allow closing.
    if (dismissed && closable) {
        hide();
        m_buttonBox->clear_buttons();
    } else {
        show();
        // A window asks on every refresh: a page counts once while this panel
        // shows it, not once per redraw.
        if (closable && page != m_countedPage) {
            m_countedPage = page;
            count_showing();
        }
        // Buttons of the page before must go, or they would pile up with each call.
        m_buttonBox->clear_buttons();
        if (!closable) m_buttonBox->hide();
    }
    if (closable) {
        m_buttonBox->show();
        // The leading 1 is what Qt's SLOT macro puts before a slot's signature.
        m_buttonBox->add_button("Ok, Got It", "", "Close this guide.", false, true, "1do_close( )", "", this);
    }
    m_page = page;
    m_url = QUrl::fromLocalFile(qt_text(HVHelp::instance()->page_path(page))).toString().toUtf8().toStdString();
    m_guideText->setStyleSheet("background-color: rgb(255,240,240);");
    m_buttonBox->setStyleSheet("background-color: rgb(255,163,163);");
    m_guideText->setSource(QUrl(qt_text(m_url)));
    return HVErrC_ok;
}

// Empty becomes "1"; a count goes up to "4", then the page is retired; any
// other value is the user's own and stays.
void HVGuideFormQt::count_showing() {
    HVParam* settings = HVParam::instance();
    const std::string key = guide_key(m_page);
    const std::string value = settings->system_value(key, "");
    if (value.empty()) {
        settings->set_system_value(key, "1");
    } else if (std::isdigit(static_cast<unsigned char>(value[0]))) {
        const long count = std::strtol(value.c_str(), nullptr, 10);
        // A stored "3" becomes "4", and the showing after that writes kDismissed. m_closed isn't
        // touched, so the page stays up now and counts as closed once is_closed reads the store
        // again.
        settings->set_system_value(key, count >= kLastCountedShowing ? kDismissed : std::to_string(count + 1));
    }
}

void HVGuideFormQt::do_close() {
    // The cache is set along with the store, so is_closed answers true for this page without
    // another lookup.
    m_closed = 1;
    HVParam::instance()->set_system_value(guide_key(m_page), kDismissed);
    hide();
    emit guide_closed();
}

void HVGuideFormQt::add_button(const std::string& label, const std::string& slot, QObject* receiver) {
    // set_page hides the bar for a page that can't be closed, so panel and bar are shown again for
    // the new button.
    show();
    m_buttonBox->show();
    QPushButton* button = m_buttonBox->add_button(label, "", "", false, false, "", "", nullptr);
    // Connected before the receiver: Qt runs directly connected slots in the order of connection,
    // so the page is already dismissed and hidden when the receiver's slot runs.
    connect(button, &QPushButton::clicked, this, &HVGuideFormQt::do_close);
    // The 2 marks a signal as Qt's SIGNAL macro does; the slot text must likewise carry the
    // leading 1 of SLOT.
    if (!slot.empty() && receiver) QObject::connect(button, "2clicked()", receiver, slot.c_str());
}
