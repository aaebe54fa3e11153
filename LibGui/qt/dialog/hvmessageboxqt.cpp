// The desktop message box: its form, its buttons from their specifications, the details and
// the answer handed to the asker.
#include "LibGui/qt/dialog/hvmessageboxqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpacerItem>
#include <QTextBrowser>

#include <algorithm>

namespace {
// Side of the square icon label, which is also the size asked of the icon.
const int kIconSide = 60;
// The most of the screen's width a box takes, in percent: a margin stays around it.
const int kScreenShare = 90;

QString qt_text(const std::string& text) { return QString::fromStdString(text); }

// A text shorter than the prefix simply compares as different, since compare() clamps the length.
bool starts_with(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The caption of a specification; empty for an unused button.
std::string caption_of(const std::vector<std::string>& pieces) { return pieces.empty() ? std::string() : pieces[0]; }

QFrame* plain_frame(const char* name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}
}  // namespace

HVMessageBoxQt::HVMessageBoxQt(const HVIdList& ids, const std::string& key, const std::string& title,
                               const std::string& text, const std::string& details, const std::string& spec1,
                               const std::string& spec2, const std::string& spec3, const std::string& spec4,
                               const QIcon& icon, QWidget* parent)
    : QDialog(parent),
      m_spec1(spec1),
      m_spec2(spec2),
      m_spec3(spec3),
      m_spec4(spec4),
      m_ids(ids),
      m_key(key),
      m_iconLabel(nullptr),
      m_messageField(nullptr),
      m_detailsField(nullptr),
      m_button1(nullptr),
      m_button2(nullptr),
      m_button3(nullptr),
      m_button4(nullptr) {
    // Creates the widgets, so it precedes every use of their pointers.
    setup_form();
    setWindowTitle(qt_text(title));
    // Messages and details carry data, shown as it is, never as markup.
    m_messageField->setText(qt_text(text));
    m_detailsField->setPlainText(qt_text(details));
    m_detailsField->hide();
    // The groups are found by the object names that add_button_group() gives them, so both places
    // must use the same names.
    setup_button(m_button1, findChild<QWidget*>("button1group"), spec1);
    setup_button(m_button2, findChild<QWidget*>("button2group"), spec2);
    setup_button(m_button3, findChild<QWidget*>("button3group"), spec3);
    setup_button(m_button4, findChild<QWidget*>("button4group"), spec4);
    // The label's size is fixed in setup_form(), so it can be read here before any layout has run.
    m_iconLabel->setPixmap(icon.pixmap(m_iconLabel->size()));
    // Comes last, because the message, the hidden details and the hidden button groups all affect
    // the measured size.
    fit_to_screen();
}

// As wide as the message on one line, but no wider than the screen the box
// opens on: a longer message wraps and the box grows in height to show it.
void HVMessageBoxQt::fit_to_screen() {
    // Measured while word wrap is still off, so the message counts with its full unwrapped width.
    // Turning wrap on first would give a much narrower figure.
    const int natural = minimumSizeHint().width();
    m_messageField->setWordWrap(true);
    // Lifts the limit of 60 set in setup_form(), which would cut off a message that wraps to
    // several lines.
    m_messageField->setMaximumHeight(QWIDGETSIZE_MAX);
    // The layouts measured the message on one line so far.
    m_messageField->parentWidget()->layout()->activate();
    // The inner layout is renewed before the outer one, which takes the message's height from it.
    m_messageField->parentWidget()->updateGeometry();
    layout()->activate();
    const QScreen* shownOn = screen();
    // On a screen 1920 wide the limit is 1728: a box that needs 400 stays at 400, while one that
    // needs 2500 gets 1728 and wraps. With no screen known, the natural width stands.
    const int widest = shownOn != nullptr ? shownOn->availableGeometry().width() * kScreenShare / 100 : natural;
    const int width = std::min(natural, widest);
    const int height = heightForWidth(width);
    // heightForWidth() gives -1 when the layout has no height that depends on the width; the
    // minimum hint then serves instead.
    resize(width, height > 0 ? height : minimumSizeHint().height());
}

HVMessageBoxQt::~HVMessageBoxQt() = default;

std::ostream& HVMessageBoxQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVMessageBoxQt", &out, indent);
    return d.flush();
}

// Stacks the message row, an expanding spacer, the details and the button row. It creates
// everything empty; the constructor puts in texts, icon and captions afterwards.
void HVMessageBoxQt::setup_form() {
    if (objectName().isEmpty()) setObjectName("HVMessageBoxQt");
    resize(473, 107);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMaximumHeight(1000000);
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    QFrame* messageFrame = plain_frame("messageFrame", this);
    auto* messageRow = new QHBoxLayout(messageFrame);
    messageRow->setSpacing(10);
    // The text keeps as clear of the right edge as of the icon on its left.
    messageRow->setContentsMargins(5, 5, 15, 0);
    m_iconLabel = new QLabel(messageFrame);
    m_iconLabel->setObjectName("iconLabel");
    m_iconLabel->setFixedSize(kIconSide, kIconSide);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    messageRow->addWidget(m_iconLabel);
    m_messageField = new QLabel(messageFrame);
    m_messageField->setObjectName("messageField");
    m_messageField->setMaximumHeight(60);
    // Without this, QLabel guesses the format and would render a message that looks like HTML as
    // rich text.
    m_messageField->setTextFormat(Qt::PlainText);
    messageRow->addWidget(m_messageField);
    layout->addWidget(messageFrame);

    layout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_detailsField = new QTextBrowser(this);
    m_detailsField->setObjectName("detailsField");
    m_detailsField->setFrameShape(QFrame::Box);
    m_detailsField->setLineWidth(2);
    // Focus by click only keeps the details out of the Tab order, so the keyboard moves among the
    // buttons.
    m_detailsField->setFocusPolicy(Qt::ClickFocus);
    m_detailsField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_detailsField, 1);

    QFrame* buttonFrame = plain_frame("buttonFrame", this);
    auto* buttonRow = new QHBoxLayout(buttonFrame);
    buttonRow->setSpacing(0);
    buttonRow->setContentsMargins(0, 5, 0, 10);
    // Added from 4 down to 1, so in a left-to-right layout the first button stands at the right
    // end.
    add_button_group(buttonRow, m_button4, 4);
    add_button_group(buttonRow, m_button3, 3);
    add_button_group(buttonRow, m_button2, 2);
    add_button_group(buttonRow, m_button1, 1);
    layout->addWidget(buttonFrame);

    // The answer is taken on pressed, when the mouse button goes down, not on clicked.
    // QAbstractButton::click() emits pressed too, so the Escape shortcut reaches the same slots.
    connect(m_button1, &QAbstractButton::pressed, this, &HVMessageBoxQt::on_button1_pressed);
    connect(m_button2, &QAbstractButton::pressed, this, &HVMessageBoxQt::on_button2_pressed);
    connect(m_button3, &QAbstractButton::pressed, this, &HVMessageBoxQt::on_button3_pressed);
    connect(m_button4, &QAbstractButton::pressed, this, &HVMessageBoxQt::on_button4_pressed);
}

// A group centres its button between two stretches.
QWidget* HVMessageBoxQt::add_button_group(QLayout* row, QAbstractButton*& button, int number) {
    auto* group = new QWidget(this);
    group->setObjectName(QString("button%1group").arg(number));
    auto* layout = new QHBoxLayout(group);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* push = new QPushButton(group);
    push->setObjectName(QString("button%1").arg(number));
    push->setStyleSheet("QPushButton\n{\ncolor: darkgreen\n}");
    // Push buttons in a dialog are auto-default unless told otherwise, and the focused one would
    // then take over the Enter key. Switched off, only a button marked "Default" becomes the
    // default.
    push->setAutoDefault(false);
    push->setDefault(false);
    push->setFlat(false);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(push);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(group);
    // Hands the button to the caller's member; the group owns it as its parent.
    button = push;
    return group;
}

// The first piece is the caption and the others are markers in any order; an unknown marker is
// passed over. "No#Escape#Shortcut:n" sets the caption "No", ties Escape to the button and makes N
// its shortcut.
int HVMessageBoxQt::setup_button(QAbstractButton* button, QWidget* group, const std::string& spec) {
    const std::vector<std::string> pieces = split_text(spec, '#');
    const std::string caption = caption_of(pieces);
    if (caption.empty()) {
        (group != nullptr ? group : button)->hide();
        return HVErrC_ok;
    }
    // The caption must be set before the markers are read: QAbstractButton::setText() resets the
    // shortcut from the text's mnemonic and would wipe out one set by a marker.
    button->setText(qt_text(caption));
    for (size_t i = 1; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        if (piece == DefaultTag) {
            if (auto* push = qobject_cast<QPushButton*>(button)) push->setDefault(true);
        } else if (piece == EscapeTag) {
            // The shortcut clicks the button, so Escape gives this button's answer instead of
            // closing the dialog without one.
            auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), button);
            connect(escape, &QShortcut::activated, button, &QAbstractButton::click);
        } else if (starts_with(piece, TooltipTag)) {
            button->setToolTip(qt_text(piece.substr(TooltipTag.size())));
        } else if (starts_with(piece, ShortcutTag)) {
            button->setShortcut(QKeySequence::fromString(qt_text(piece.substr(ShortcutTag.size())),
                                                         QKeySequence::PortableText));
        }
    }
    return HVErrC_ok;
}

// Each slot passes on the specification as given, not the caption, since that is what the asker
// receives.
void HVMessageBoxQt::on_button1_pressed() { button_pressed(m_spec1); }
void HVMessageBoxQt::on_button2_pressed() { button_pressed(m_spec2); }
void HVMessageBoxQt::on_button3_pressed() { button_pressed(m_spec3); }
void HVMessageBoxQt::on_button4_pressed() { button_pressed(m_spec4); }

void HVMessageBoxQt::button_pressed(const std::string& spec) {
    m_result = spec;
    // Compared by caption alone, so a details button may carry markers of its own. The press is
    // still recorded in m_result, but it neither closes the box nor sends an answer.
    if (caption_of(split_text(spec, '#')) == DetailsText) {
        toggle_details();
        return;
    }
    // The signals go out while the dialog is still running; done() then ends exec(). Its result is
    // 1 for whichever button was pressed, so the choice itself travels only in the signals.
    complete();
    done(1);
}

void HVMessageBoxQt::toggle_details() {
    if (m_detailsField->isVisible()) {
        m_detailsField->hide();
        return;
    }
    // The limits are set before the field is shown, so the layout gives it between 200 and 300
    // pixels from the start.
    m_detailsField->setMinimumHeight(200);
    m_detailsField->setMaximumHeight(300);
    m_detailsField->show();
}

// Emits the one answer in several forms, and a listener connects to the form it needs. The
// single-id form is left out when the list is empty or has several ids.
void HVMessageBoxQt::complete() {
    if (m_ids.size() == 1) emit sig_complete_id(m_result, m_ids.first());
    emit sig_complete_idlist(m_result, m_ids);
    emit sig_complete_key(m_result, m_key);
}

QIcon HVMessageBoxQt::standard_icon(QStyle::StandardPixmap kind) { return QApplication::style()->standardIcon(kind); }

void HVMessageBoxQt::run_and_release(HVMessageBoxQt* box) {
    // A parent deleted while the box was open took the box with it.
    QPointer<HVMessageBoxQt> guard(box);
    box->exec();
    // deleteLater() leaves the deletion to the event loop. Answers already queued are not lost
    // with the box, as Qt posts them to the receiver with copies of their arguments.
    if (guard) guard->deleteLater();
}

// Carries no ids or key and connects nothing: the call just returns once the box is closed.
void HVMessageBoxQt::show_message(const std::string& title, const std::string& text, QWidget* parent) {
    run_and_release(new HVMessageBoxQt(HVIdList(), std::string(), title, text, std::string(), ButtonOk,
                                       std::string(), std::string(), std::string(),
                                       standard_icon(QStyle::SP_MessageBoxInformation), parent));
}
