// The feedback invitation: its offers to write to support or review the program, and the
// periodic prompt that opens it.
#include "LibGui/qt/dialog/hvfeedbackqt.h"

#include "LibComms/email/hvemail.h"
#include "LibComms/email/hvurlopener.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

#include <string>

namespace {

// Decides from a date in the system configuration whether to invite the user to give feedback, and
// shows the invitation. check_feedback schedules a first date when none can be read; once that
// date is reached it stores the next one and calls open. open builds the dialog, wires it through
// set_up and runs it. Each of the three buttons closes the dialog with the same status, so the
// choice is not reported back.
const char* const kDateKey = "FeedbackDate";

// The month is written in English whatever the locale, so the stored date
// reads back after the user switched languages.
std::string stored_form(const HVDate& date) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // For March, "%m" gives "03", stoi makes it 3, and index 2 is "Mar", so the seventh is stored
    // in the form 07-Mar-2024. stoi throws if the text holds no number, which check_feedback's
    // catch then passes on.
    const int month = std::stoi(date.format("%m"));
    return date.format("%d-") + kMonths[(month - 1) % 12] + date.format("-%Y");
}

QSpacerItem* horizontal_spacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

QSpacerItem* vertical_spacer() { return new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding); }

}  // namespace

HVFeedbackQt::HVFeedbackQt(QWidget* parent)
    : HVDialogQt(parent),
      m_mButtonBox(nullptr),
      m_mainFrame(nullptr),
      m_appIcon(nullptr),
      m_feedbackLabel(nullptr),
      m_emailFrame(nullptr),
      m_emailButton(nullptr),
      m_appStoreFrame(nullptr),
      m_appStoreButton(nullptr),
      m_buttonBox(nullptr) {
    // Replaces the null pointers above with real widgets. set_up relies on them and so may only
    // run after the constructor.
    build_widgets();
}

HVFeedbackQt::~HVFeedbackQt() = default;

// Stacks a button bar, the white main frame and a second button bar. The frame alone has a stretch
// factor, so it takes the extra height when the window grows.
void HVFeedbackQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVFeedbackQt");
    resize(344, 352);
    QVBoxLayout* outer = new_tight_layout(this, "verticalLayout_4");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    outer->addWidget(m_mButtonBox);
    m_mainFrame = new_raised_frame(this, "mainFrame");
    m_mainFrame->setStyleSheet("background: white;");
    auto* main = new QVBoxLayout(m_mainFrame);
    main->setObjectName("verticalLayout_3");
    main->setSpacing(3);
    main->setContentsMargins(3, 3, 3, 3);
    auto* iconLayout = new QHBoxLayout();
    iconLayout->setObjectName("iconLayout");
    iconLayout->addItem(horizontal_spacer());
    m_appIcon = new QLabel(m_mainFrame);
    m_appIcon->setObjectName("appIcon");
    // With at least 100 pixels each way, the lower bound of fit_logo is not reached here, and the
    // logo is drawn between 100 and 256 pixels square.
    m_appIcon->setMinimumSize(100, 100);
    m_appIcon->setAlignment(Qt::AlignCenter);
    m_appIcon->setMargin(2);
    // Stands in until set_up puts the application's logo in its place.
    m_appIcon->setPixmap(QPixmap(":/LibGui/images/64/Web.png"));
    iconLayout->addWidget(m_appIcon);
    iconLayout->addItem(horizontal_spacer());
    main->addLayout(iconLayout, 1);
    main->addItem(vertical_spacer());
    m_feedbackLabel = new QLabel(m_mainFrame);
    m_feedbackLabel->setObjectName("feedbackLabel");
    QFont font = m_feedbackLabel->font();
    font.setPointSize(22);
    font.setItalic(true);
    m_feedbackLabel->setFont(font);
    m_feedbackLabel->setAlignment(Qt::AlignCenter);
    m_feedbackLabel->setWordWrap(true);
    m_feedbackLabel->setText(tr("We would love your feedback..."));
    main->addWidget(m_feedbackLabel);
    main->addItem(vertical_spacer());
    // The call returns the frame and also fills m_emailButton, its last argument. m_mainFrame must
    // exist by now, because it becomes the frame's parent.
    m_emailFrame = build_offer_frame(
        "emailFrame", "verticalLayout", "emailLabel",
        "If you need support, want to report a bug, or have a feature request/suggestion, please email us.",
        "horizontalLayout", "emailButton", "Email", m_emailButton);
    main->addWidget(m_emailFrame);
    m_appStoreFrame = build_offer_frame("appStoreFrame", "verticalLayout_2", "appStoreLabel",
                                        "Do you love using this app?   If you do, it would be awesome if you could "
                                        "leave feedback on the App Store.",
                                        "horizontalLayout_2", "appStoreButton", "App Store", m_appStoreButton);
    main->addWidget(m_appStoreFrame);
    outer->addWidget(m_mainFrame, 1);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    outer->addWidget(m_buttonBox);
    setWindowTitle(tr("Feedback"));
}

// Builds one offer: a centred text above a centred button. The button comes back through the
// reference so that set_up can connect it, while the label stays reachable only by its object
// name.
QFrame* HVFeedbackQt::build_offer_frame(const char* frameName, const char* layoutName, const char* labelName,
                                        const char* text, const char* buttonLayoutName, const char* buttonName,
                                        const char* buttonText, QPushButton*& button) {
    QFrame* frame = new_raised_frame(m_mainFrame, frameName);
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(layoutName);
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* label = new QLabel(frame);
    label->setObjectName(labelName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setText(tr(text));
    layout->addWidget(label);
    auto* row = new QHBoxLayout();
    row->setObjectName(buttonLayoutName);
    // Equal expanding spacers on both sides keep the button in the middle at its own width.
    row->addItem(horizontal_spacer());
    button = new QPushButton(frame);
    button->setObjectName(buttonName);
    button->setMinimumWidth(120);
    button->setText(tr(buttonText));
    row->addWidget(button);
    row->addItem(horizontal_spacer());
    layout->addLayout(row);
    return frame;
}

// Must run once for each dialog, since every further call would add the connections and the Close
// button again.
void HVFeedbackQt::set_up(bool initialise) {
    if (initialise) initialise_dialog();
    // The logo goes in unscaled here; the show and resize handlers then fit it to the label.
    m_appIcon->setPixmap(QPixmap(QString::fromStdString(HVApplication::instance()->logo())));
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_close_button_connected(this, &HVFeedbackQt::close_pressed, "Close this dialog.", false);
    connect(m_emailButton, &QPushButton::clicked, this, &HVFeedbackQt::email_pressed);
    connect(m_appStoreButton, &QPushButton::clicked, this, &HVFeedbackQt::app_store_pressed);
}

// The status of storing is not looked at: an unwritable configuration still
// lets the prompt open.
void HVFeedbackQt::schedule(const char* expression) {
    // The expression is resolved now and only the day is stored. "Now +5 Days" on 28 January is
    // written as 2 February, without a time.
    HVParam::instance()->set_system_value(kDateKey, stored_form(HVDate::parse_expression(expression)));
}

// Opens the invitation when it is due. HVErrC_ok does not tell whether it was shown: it also
// stands for a first scheduling, a date still ahead and a skipped check. With skipCheck set, a
// missing or unreadable date is still scheduled.
int HVFeedbackQt::check_feedback(QWidget* parent, bool skipCheck) {
    try {
        const std::string stored = HVParam::instance()->system_value(kDateKey, std::string());
        // An empty text is not parsed; the default date only fills the variable, as the test below
        // stops at stored.empty().
        const HVDate due = stored.empty() ? HVDate() : HVDate::parse_expression(stored);
        // A text that does not read as a date is scheduled afresh, or the
        // prompt would never come again.
        if (stored.empty() || due.is_not_set()) {
            schedule("Now +5 Days");
            return HVErrC_ok;
        }
        // A date without a time reads with the current time of day: from the
        // start of the stored day on, the prompt is due.
        if (skipCheck || !(due.start_of_day() < HVDate::now())) return HVErrC_ok;
        // The next date is stored before the dialog runs. If opening fails or the program ends
        // meanwhile, the prompt does not come back at the next start.
        schedule("Now +8 Months");
        if (is_error(open(parent))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Shows the dialog without looking at the stored date or changing it, so a direct call does not
// move the next prompt.
int HVFeedbackQt::open(QWidget* parent) {
    try {
        auto* feedback = new HVFeedbackQt(parent);
        // false leaves out initialise_dialog and does only the wiring.
        feedback->set_up(false);
        if (is_error(run_dialog(feedback))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::ostream& HVFeedbackQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVFeedbackQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVFeedbackQt::update_display() {
    // Without a store link the button would have nothing to open, so the whole offer is hidden,
    // text included.
    if (HVApplication::instance()->store_link().empty()) m_appStoreFrame->hide();
    return HVErrC_ok;
}

// The base class handles the event first, then the logo is scaled to the label's current size.
void HVFeedbackQt::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fit_logo(m_appIcon, HVApplication::instance()->logo());
}

// Fits the logo on showing as well, so the unscaled one from set_up is replaced even if no resize
// follows.
void HVFeedbackQt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fit_logo(m_appIcon, HVApplication::instance()->logo());
}

// What the hand-over returned does not keep the dialog open.
void HVFeedbackQt::email_pressed() {
    const HVApplication* app = HVApplication::instance();
    // The subject is the application name followed by " Feedback"; the body is left empty for the
    // user to write.
    HVEMail::send_email(app->application_name() + " Feedback", app->email(), std::string(), std::string(), true);
    close_dialog(HVErrC_ok, false);
}

// Closes whether or not the link could be opened, just as the e-mail button does.
void HVFeedbackQt::app_store_pressed() {
    HVUrlOpener::open(QUrl(QString::fromStdString(HVApplication::instance()->store_link())));
    close_dialog(HVErrC_ok, false);
}

void HVFeedbackQt::close_pressed() { close_dialog(HVErrC_ok, false); }
