// The praying screen's opening and redraw: the delay before a prayer counts as prayed, and
// the lists and types it prays through.
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shows the prayers of a list of ids, one per screen, and controls when a prayer may count as
// prayed. An opener gives the screen its list, position and limit, then starts the delay that ends
// in allow_timer_expired. A screen opened by link first waits for a key, a click or a touch in its
// own window, and the delay starts from there. Each redraw finds the current prayer by its id and
// renews the text, the buttons and the counter. A screen opened past the first position on top of
// another praying screen tells that one when it has closed.
const char kTranslucent[] = "rgba(255,255,255,150)";
const int kMaxDelaySeconds = 3600;

}  // namespace

HVDPrayerPrayQt::HVDPrayerPrayQt(HVVezaz* database, const HVIdList& ids, QWidget* parent)
    : HVDialogQt(parent),
      m_database(database),
      m_ids(ids),
      m_index(0),
      m_immediate(false),
      m_maxCount(-1),
      m_allowNext(false),
      m_awaitingPerson(false),
      m_verticalLayout2(nullptr),
      m_mButtonBox(nullptr),
      m_mainFrame(nullptr),
      m_verticalLayout(nullptr),
      m_prayerField(nullptr),
      m_createdLabel(nullptr),
      m_xButtonBox(nullptr),
      m_buttonBox(nullptr),
      m_focusTimer(new QTimer(this)) {
    // The form comes first, since setup_screen links, connects and colours the widgets it creates.
    setup_form();
    setup_screen();
}

// The timer is a child of this dialog, but deleting it here is not a double deletion: a destroyed
// QObject removes itself from its parent.
HVDPrayerPrayQt::~HVDPrayerPrayQt() { delete m_focusTimer; }

void HVDPrayerPrayQt::setup_form() {
    if (objectName().isEmpty()) setObjectName("HVDPrayerPrayQt");
    resize(426, 572);
    setWindowTitle("Prayer View");
    m_verticalLayout2 = new_tight_layout(this, "verticalLayout_2");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    m_verticalLayout2->addWidget(m_mButtonBox);
    m_mainFrame = new_raised_frame(this, "mainFrame");
    m_mainFrame->setStyleSheet("QFrame\n{\nbackground: white\n}");
    m_verticalLayout = new QVBoxLayout(m_mainFrame);
    m_verticalLayout->setObjectName("verticalLayout");
    m_verticalLayout->setSpacing(2);
    m_verticalLayout->setContentsMargins(20, 20, 20, 20);
    m_prayerField = new HVTextBrowserQt(m_mainFrame);
    m_prayerField->setObjectName("prayerField");
    // The text field refuses the focus so that keys reach the screen itself, which setup_screen
    // allows to take it.
    m_prayerField->setFocusPolicy(Qt::NoFocus);
    m_prayerField->setToolTip("<html><head/><body><p>The details (and history) of the prayer.</p></body></html>");
    m_verticalLayout->addWidget(m_prayerField);
    m_createdLabel = new HVLabelQt(m_mainFrame);
    m_createdLabel->setObjectName("createdLabel");
    QFont font = m_createdLabel->font();
    font.setPointSize(10);
    m_createdLabel->setFont(font);
    // This text stands until the first redraw that finds a prayer, when counter_text replaces it.
    m_createdLabel->setText("Created:");
    m_verticalLayout->addWidget(m_createdLabel);
    m_verticalLayout2->addWidget(m_mainFrame);
    m_xButtonBox = new_raised_button_box(this, "xButtonBox");
    m_verticalLayout2->addWidget(m_xButtonBox);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    m_verticalLayout2->addWidget(m_buttonBox);
}

void HVDPrayerPrayQt::setup_screen() {
    setFocusPolicy(Qt::StrongFocus);
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->set_min_button_width(60);
    connect(this, &HVDialogQt::swipe_left, this, &HVDPrayerPrayQt::next_pressed);
    connect(this, &HVDialogQt::swipe_right, this, &HVDPrayerPrayQt::prev_pressed);
    connect(m_focusTimer, &QTimer::timeout, this, &HVDPrayerPrayQt::focus_timer);
    // A single-shot timer fires once for each start and does not repeat.
    m_focusTimer->setSingleShot(true);
    set_background_image(this, ":/HVVezazImages/images/original/Clouds.png");
    // An alpha of 0 lets the picture behind the frame show through. The parts that carry text or
    // buttons get 150 of 255, which leaves the picture faintly visible but the text readable.
    set_background_colour(m_mainFrame, "rgba(255,255,255,0)");
    set_background_colour(m_buttonBox, kTranslucent);
    set_background_colour(m_mButtonBox, kTranslucent);
    set_background_colour(m_prayerField, kTranslucent);
}

std::ostream& HVDPrayerPrayQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerViewQt", &out, indent);
    d.add("m_immediate", m_immediate ? "true" : "false");
    d.add("m_maxCount", std::to_string(m_maxCount));
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// The delay is held between none and one hour: -5 gives 0, 90 stays 90 and 5000 gives 3600.
int HVDPrayerPrayQt::clamp_delay(int seconds) { return std::min(std::max(seconds, 0), kMaxDelaySeconds); }

// ---------------------------------------------------------------- openers

int HVDPrayerPrayQt::open(HVVezaz* database, const HVIdList& ids, int index, bool immediate, int maxCount,
                          QWidget* parent, bool byLink) {
    if (ids.size() == 0) return HVErrC_ok;
    QPointer<HVDPrayerPrayQt> screen = new HVDPrayerPrayQt(database, ids, parent);
    // These fields must be set before the delay is armed, because arm_delay reads m_immediate, and
    // before the window opens and is drawn.
    screen->m_index = index;
    screen->m_immediate = immediate;
    // The limit never exceeds the list: 3 ids with a limit of 10 give 3, and 20 ids give 10. A
    // limit of -1 passes through unchanged, and list_end and counter_text take it as no limit.
    screen->m_maxCount = ids.size() < maxCount ? ids.size() : maxCount;
    if (byLink)
        screen->await_person();
    else
        screen->arm_delay();
    if (is_error(HVWidgetMgrQt::open_widget(screen, true, index > 0))) {
        const int status = trace_error(HV_LOCATION);
        // The screen may already have been destroyed during the failed opening, in which case the
        // QPointer is null.
        if (screen) screen->deleteLater();
        return status;
    }
    // The screen takes the keyboard as it opens: Right and Esc work at once.
    if (screen) screen->setFocus(Qt::OtherFocusReason);
    // The parent can be any window, so the cast finds out whether it is another praying screen. At
    // index 0 nothing is connected even if it is one.
    auto* below = dynamic_cast<HVDPrayerPrayQt*>(parent);
    if (screen && index > 0 && below != nullptr)
        connect(screen.data(), &HVDialogQt::finished_closing, below, &HVDPrayerPrayQt::recent_closed);
    return HVErrC_ok;
}

void HVDPrayerPrayQt::arm_delay() {
    if (m_immediate) {
        allow_timer_expired();
        // Set after the call, so that it ends up true whatever allow_timer_expired does with it.
        m_allowNext = true;
        return;
    }
    m_allowNext = false;
    const int delay = clamp_delay(m_database->prayer_mgr()->delay());
    // With this screen as the receiver, Qt drops the call if the screen is destroyed before the
    // time is up. The clamp keeps the product at 3,600,000 milliseconds or less, which an int
    // holds easily.
    QTimer::singleShot(delay * 1000, this, &HVDPrayerPrayQt::allow_timer_expired);
}

void HVDPrayerPrayQt::await_person() {
    m_allowNext = false;
    m_awaitingPerson = true;
    // The filter sits on the application and not on the screen, because a click on a button or in
    // the text goes to that child widget and not to the dialog.
    QCoreApplication::instance()->installEventFilter(this);
}

namespace {

// A key, a click or a touch: what only a person at the computer gives.
bool is_persons_act(const QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        // Qt sends this event before it tries a key as a shortcut, so a key that triggers a
        // shortcut counts even if no KeyPress follows.
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin: return true;
        default: return false;
    }
}

}  // namespace

// The first act anywhere in the screen's window starts the delay; the act
// itself goes on as usual (Close as the first act closes with nothing marked).
bool HVDPrayerPrayQt::eventFilter(QObject* watched, QEvent* event) {
    auto* target = qobject_cast<QWidget*>(watched);
    // The application filter sees events for all windows and for objects that are not widgets.
    // Comparing the windows keeps an act elsewhere in the program from starting this delay.
    if (m_awaitingPerson && is_persons_act(event) && target != nullptr && target->window() == window()) {
        // Clearing the flag and removing the filter make this happen once, so later keys and
        // clicks do not start the delay again.
        m_awaitingPerson = false;
        QCoreApplication::instance()->removeEventFilter(this);
        arm_delay();
    }
    return HVDialogQt::eventFilter(watched, event);
}

int HVDPrayerPrayQt::pray_type(HVVezaz* database, int typeId, bool immediate, int maxCount, QWidget* parent) {
    // A type without prayers opens no screen and succeeds, as open does for an empty list.
    if (is_error(open(database, database->prayer_mgr()->prayers_of_type(typeId), 0, immediate, maxCount, parent)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDPrayerPrayQt::pray_types(HVVezaz* database, std::vector<int> typeIds, bool immediate, int maxCount,
                                QWidget* parent, bool byLink) {
    if (is_error(open(database, database->prayer_mgr()->prayers_of_types(typeIds), 0, immediate, maxCount, parent,
                      byLink)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- drawing

HVDPrayer* HVDPrayerPrayQt::prayer() const {
    // An index outside the list and an id whose prayer is gone both give null, so callers must
    // test for it.
    if (m_index < 0 || m_index >= m_ids.size()) return nullptr;
    return m_database->prayer_mgr()->find_prayer(m_ids.at(m_index).m_id);
}

int HVDPrayerPrayQt::list_end() const {
    // With 20 ids, a limit of 5 ends the list at 5, while a limit of 0, -1 or 30 ends it at 20.
    return m_maxCount > 0 && m_maxCount < m_ids.size() ? m_maxCount : m_ids.size();
}

// The prayer must not be null, since its creation time is read without a test. The index counts
// from 0 and the display from 1, so index 2 of 12 prayers reads 3/12.
std::string HVDPrayerPrayQt::counter_text(const HVDPrayer* prayer) const {
    const int total = m_maxCount > 0 ? m_maxCount : m_ids.size();
    std::string text = std::to_string(m_index + 1) + "/" + std::to_string(total);
    const HVDate& created = prayer->create_time();
    // A prayer without a valid creation time shows the counter alone.
    if (created.is_valid()) text += "  Created: " + created.format("%c");
    return text;
}

int HVDPrayerPrayQt::update_display() {
    const HVDPrayer* current = prayer();
    // Without a current prayer the screen keeps what it last showed.
    if (current == nullptr) return HVErrC_ok;
    m_prayerField->set_text_keep_scroll(m_database->prayer_mgr()->share_text(current, true));
    QTextCursor cursor = m_prayerField->textCursor();
    cursor.clearSelection();
    // textCursor returns a copy, so clearing the selection has no effect on the field until the
    // cursor is set back.
    m_prayerField->setTextCursor(cursor);
    if (is_error(draw_buttons(current))) return trace_error(HV_LOCATION);
    m_createdLabel->setText(QString::fromUtf8(counter_text(current).c_str()));
    return HVErrC_ok;
}
