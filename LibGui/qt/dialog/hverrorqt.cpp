// The error dialog: the user text, the details on request, and the report mailed to support.
#include "LibGui/qt/dialog/hverrorqt.h"

#include "LibComms/email/hvemail.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QSysInfo>

namespace {
// Presents one failure on two stacked pages: the message with its optional details, and a form
// that mails a report. The constructor builds both pages and then wires the buttons;
// update_display fills in the texts, icons and title from the stored error. Report and Cancel only
// switch pages, while Ok and Send close the dialog. If the severity reaches the limit given to the
// constructor, those two buttons also queue the end of the program.
QString tr_error(const char* text) { return QCoreApplication::translate("HVErrorQt", text); }

QPushButton* named_button(const char* name, const char* text, QWidget* parent) {
    auto* button = new QPushButton(tr_error(text), parent);
    button->setObjectName(name);
    return button;
}

// The layout is created without a parent, so the caller has to pass it to setLayout or addLayout
// to give it an owner. A spacing of -1 makes Qt take the spacing from the parent layout or, at the
// top, from the style. The one margin value applies to all four sides.
QBoxLayout* named_layout(QBoxLayout::Direction direction, const char* name, int spacing, int margins) {
    auto* layout = new QBoxLayout(direction);
    layout->setObjectName(name);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins, margins, margins, margins);
    return layout;
}

void add_stretch(QBoxLayout* layout) { layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum)); }

// Data shown as it is, never as markup, with the reader's place kept.
void set_plain_keep_scroll(QTextBrowser* browser, const std::string& text) {
    // setPlainText sends the view back to the top, so the position is read before it. If the new
    // text is shorter, the scroll bar limits the restored value to its new range.
    const int position = browser->verticalScrollBar()->value();
    browser->setPlainText(QString::fromStdString(text));
    browser->verticalScrollBar()->setValue(position);
}
}  // namespace

// The dialog keeps its own HVErrDetails, so its handlers don't depend on the caller's object. The
// form must be built first, because connect_buttons uses the buttons and hides the details field.
HVErrorQt::HVErrorQt(const HVErrDetails& details, int quitSeverity, QWidget* parent)
    : HVDialogQt(parent, Qt::WindowFlags()), m_details(details), m_quitSeverity(quitSeverity) {
    setup_form();
    connect_buttons(false);
}

HVErrorQt::~HVErrorQt() = default;

int HVErrorQt::show_error(const HVErrDetails& details, int quitSeverity, QWidget* parent) {
    // The caller learns nothing of the button; the dialog's own run status is
    // not an error of the action that failed.
    run_dialog(new HVErrorQt(details, quitSeverity, parent));
    return HVErrC_ok;
}

// Passes no parent, so the dialog is a top-level window, and drops the status, which show_error
// sets to HVErrC_ok in any case.
void HVErrorQt::present_error(const HVErrDetails& details, int quitSeverity) {
    show_error(details, quitSeverity, nullptr);
}

std::ostream& HVErrorQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVErrorQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

void HVErrorQt::setup_form() {
    if (objectName().isEmpty()) setObjectName("HVErrorQt");
    resize(527, 289);
    setWindowTitle(tr_error("Dialog"));
    QBoxLayout* outer = named_layout(QBoxLayout::TopToBottom, "verticalLayout_3", 0, 5);
    setLayout(outer);

    auto* frame = new QFrame(this);
    frame->setObjectName("frame");
    QFont bold = frame->font();
    bold.setBold(true);
    bold.setWeight(75);
    // Child widgets inherit the font, which makes the application name in this frame bold without
    // a setting of its own.
    frame->setFont(bold);
    frame->setStyleSheet("background: white;");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    QBoxLayout* heading = named_layout(QBoxLayout::LeftToRight, "horizontalLayout_4", 5, 5);
    frame->setLayout(heading);
    m_appIcon = new QLabel(frame);
    m_appIcon->setObjectName("appIcon");
    m_appIcon->setFixedSize(64, 64);
    m_appIcon->setAlignment(Qt::AlignCenter);
    heading->addWidget(m_appIcon);
    m_appLabel = new QLabel(tr_error("TextLabel"), frame);
    m_appLabel->setObjectName("appLabel");
    m_appLabel->setAlignment(Qt::AlignCenter);
    heading->addWidget(m_appLabel);
    outer->addWidget(frame);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName("stack");
    m_mainPage = setup_main_page();
    m_reportPage = setup_report_page();
    m_stack->addWidget(m_mainPage);
    m_stack->addWidget(m_reportPage);
    // The main page was added first and so has index 0. The handlers switch by page pointer
    // instead, which keeps them independent of the order.
    m_stack->setCurrentIndex(0);
    outer->addWidget(m_stack);
}

QWidget* HVErrorQt::setup_main_page() {
    auto* page = new QWidget(this);
    page->setObjectName("mainPage");
    // The selector limits the white background to the page itself. A bare "background: white;"
    // would reach the buttons and fields inside it too.
    page->setStyleSheet("QWidget#mainPage\n{\n  background: white;\n}");
    QBoxLayout* pageLayout = named_layout(QBoxLayout::TopToBottom, "verticalLayout_2", 5, 0);
    page->setLayout(pageLayout);

    QBoxLayout* messageRow = named_layout(QBoxLayout::LeftToRight, "horizontalLayout_2", -1, 0);
    m_iconLabel = new QLabel(page);
    m_iconLabel->setObjectName("iconLabel");
    m_iconLabel->setFixedSize(60, 60);
    messageRow->addWidget(m_iconLabel);
    QBoxLayout* texts = named_layout(QBoxLayout::TopToBottom, "verticalLayout", -1, 0);
    m_errorField = new HVLabelQt(page);
    m_errorField->setObjectName("errorField");
    m_errorField->setWordWrap(true);
    // Messages may contain angle brackets or ampersands. QLabel's default is to guess the format
    // and could read such a text as markup.
    m_errorField->setTextFormat(Qt::PlainText);
    m_errorField->setText(tr_error("TextLabel"));
    texts->addWidget(m_errorField);
    m_detailsField = new HVTextBrowserQt(page);
    m_detailsField->setObjectName("detailsField");
    texts->addWidget(m_detailsField);
    messageRow->addLayout(texts);
    pageLayout->addLayout(messageRow);

    QBoxLayout* buttons = named_layout(QBoxLayout::LeftToRight, "horizontalLayout", 5, 0);
    m_reportButton = named_button("reportButton", "Report", page);
    m_detailsButton = named_button("detailsButton", "Details", page);
    m_okButton = named_button("okButton", "OK", page);
    buttons->addWidget(m_reportButton);
    // A stretch on either side of Details puts Report at the left edge, Details between and OK at
    // the right edge.
    add_stretch(buttons);
    buttons->addWidget(m_detailsButton);
    add_stretch(buttons);
    buttons->addWidget(m_okButton);
    pageLayout->addLayout(buttons);
    return page;
}

// Builds the form for the user's own remarks. Its widgets are stored in members because
// connect_buttons wires the two buttons and report_body reads the text field later.
QWidget* HVErrorQt::setup_report_page() {
    auto* page = new QWidget(this);
    page->setObjectName("reportPage");
    QBoxLayout* pageLayout = named_layout(QBoxLayout::TopToBottom, "verticalLayout_5", 5, 0);
    page->setLayout(pageLayout);
    QBoxLayout* column = named_layout(QBoxLayout::TopToBottom, "verticalLayout_4", -1, 0);
    m_reportLabel = new QLabel(page);
    m_reportLabel->setObjectName("reportLabel");
    m_reportLabel->setWordWrap(true);
    m_reportLabel->setText(
        tr_error("<html><head/><body><p>Please enter any extra information (such as what you were doing when the "
                 "error ocurred), then press Send to send the details as an email.</p></body></html>"));
    column->addWidget(m_reportLabel);
    m_reportField = new HVTextEditQt(page);
    m_reportField->setObjectName("reportField");
    column->addWidget(m_reportField);
    QBoxLayout* buttons = named_layout(QBoxLayout::LeftToRight, "horizontalLayout_3", -1, 0);
    m_sendButton = named_button("sendButton", "Send", page);
    m_reportCancelButton = named_button("reportCancelButton", "Cancel", page);
    buttons->addWidget(m_sendButton);
    add_stretch(buttons);
    buttons->addWidget(m_reportCancelButton);
    column->addLayout(buttons);
    pageLayout->addLayout(column);
    return page;
}

// The limit itself counts: with a limit of 4, severity 4 quits and 3 does not. A lower limit makes
// more errors end the program.
bool HVErrorQt::quits() const { return m_details.severity() >= m_quitSeverity; }

// Runs once, from the constructor. Qt adds a connection with each connect, so a second run would
// fire every handler twice; details_pressed would then show the field and hide it again in one
// click.
void HVErrorQt::connect_buttons(bool initialise) {
    if (initialise) initialise_dialog();
    connect(m_okButton, &QPushButton::clicked, this, &HVErrorQt::ok_pressed);
    connect(m_detailsButton, &QPushButton::clicked, this, &HVErrorQt::details_pressed);
    connect(m_sendButton, &QPushButton::clicked, this, &HVErrorQt::send_pressed);
    connect(m_reportCancelButton, &QPushButton::clicked, this, &HVErrorQt::cancel_pressed);
    if (quits()) {
        // Queued, so the program ends once the dialog has closed; the exit
        // carries the detail's status, so the program ends as failed. The
        // application object is the context: the dialog is gone by then.
        const int status = m_details.status();
        // The status is captured by value and the dialog not at all, so the call still works after
        // the dialog has been destroyed.
        auto quit = [status] { HVWindowQt::exit_application(status); };
        connect(m_okButton, &QPushButton::clicked, qApp, quit, Qt::QueuedConnection);
        connect(m_sendButton, &QPushButton::clicked, qApp, quit, Qt::QueuedConnection);
    }
    connect(m_reportButton, &QPushButton::clicked, this, &HVErrorQt::report_pressed);
    // The technical text starts hidden, and details_pressed toggles it.
    m_detailsField->hide();
}

// Sets texts, icons and title anew from the stored error on each call, so it can be called
// repeatedly. It leaves the details field shown or hidden as it was, and keeps its scroll
// position.
int HVErrorQt::update_display() {
    HVLabelQt::set_text(m_errorField, m_details.message(1));
    set_plain_keep_scroll(m_detailsField, "\n\nDetails: " + m_details.message(0) + "\n\nLocation: " +
                                              m_details.location());
    // Warning is the starting choice, and only severities 3 and 4 replace it: 3 gives the critical
    // icon with "Error", 4 the same icon with "Fatal Error". Any other value stays a warning.
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxWarning;
    QString title = tr_error("Warning");
    if (m_details.severity() == 3 || m_details.severity() == 4) {
        icon = QStyle::SP_MessageBoxCritical;
        title = tr_error(m_details.severity() == 3 ? "Error" : "Fatal Error");
    }
    setWindowTitle(title);
    // setFixedSize also sets the minimum size, so this is 60 by 60 even before the layout has run.
    m_iconLabel->setPixmap(style()->standardIcon(icon).pixmap(m_iconLabel->minimumSize()));
    const QPixmap logo(QString::fromStdString(HVApplication::instance()->logo()));
    // A logo that could not be loaded is set as a null pixmap, which leaves the label empty,
    // because Qt warns when a null pixmap is scaled. A 200 by 100 logo becomes 48 by 24 and fits
    // inside the fixed 64 by 64 label.
    m_appIcon->setPixmap(logo.isNull() ? logo : logo.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    HVLabelQt::set_text(m_appLabel, HVApplication::instance()->application_name());
    return HVErrC_ok;
}

void HVErrorQt::ok_pressed() { close_dialog(HVErrC_ok, false); }

// isHidden tells whether the field itself was hidden. isVisible would also be false while a parent
// is not shown, and could not drive the toggle then.
void HVErrorQt::details_pressed() { m_detailsField->setVisible(m_detailsField->isHidden()); }

void HVErrorQt::report_pressed() { m_stack->setCurrentWidget(m_reportPage); }

// The typed text is not cleared, so it is still there when the user opens the report page again.
void HVErrorQt::cancel_pressed() { m_stack->setCurrentWidget(m_mainPage); }

std::string HVErrorQt::platform_description() {
    // The system name is fixed text and only the architecture is looked up, giving for example
    // "Linux:x86_64".
    return "Linux:" + QSysInfo::currentCpuArchitecture().toStdString();
}

std::string HVErrorQt::report_subject() const { return HVApplication::instance()->version_name() + " Error Report"; }

// Joins the sections in a fixed order, each under its own heading: message(1) is the reported text
// and message(0) the system one, the same two that update_display shows. The information section
// is left out entirely when the user typed nothing.
std::string HVErrorQt::report_body() const {
    std::string body = "Tag " + HVApplication::instance()->tag() + " " + "L" + "\n";
    body += "OS: " + platform_description() + "\n";
    body += "-- Reported Details\n" + m_details.message(1);
    body += "\n-- System Details\n" + m_details.message(0);
    body += "\n-- Location\n" + m_details.location() + "\n" + m_details.extra() + "\n";
    const std::string information = m_reportField->get_text();
    if (!information.empty()) body += "--Information\n" + information;
    return body;
}

// The body is put together before the dialog closes, since it reads the report field. When the
// error quits the program, the queued exit runs after this handler.
void HVErrorQt::send_pressed() {
    // The mail program's hand-over is not examined: the dialog closes either way.
    HVEMail::send_email(report_subject(), HVApplication::instance()->email(), report_body(), std::string(), true);
    close_dialog(HVErrC_ok, false);
}
