// What the definition editors share: the button bar, the test build and its
// results, the question before a cancel.
#include "LibDatabase/qt/hvdefeditqt.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/textstr/textconvert.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTextCursor>
#include <QVBoxLayout>

const std::string HVDefEditQt::kCancelTitle = "Cancel Edit";
const std::string HVDefEditQt::kCancelText =
    "If you Cancel, you will lose your changes. Are you sure you want to cancel?";
// answer_cancel compares the answer with this whole string, options included, so the question and
// the comparison have to share this one constant.
const std::string HVDefEditQt::kYes = "Yes#Default#Shortcut:y";
const std::string HVDefEditQt::kNo = "No#Escape#Shortcut:n";

// The three build widgets stay null until new_build_box is called. An editor without a results box
// can still use the shared steps, because show_build_box and show_build_results test the pointers
// first.
HVDefEditQt::HVDefEditQt(HVDatabase* database, QWidget* parent)
    : HVDialogQt(parent),
      m_database(database),
      m_changed(false),
      m_buildBox(nullptr),
      m_buildText(nullptr),
      m_buildCloseButton(nullptr),
      m_editingExternally(false) {}

HVDefEditQt::~HVDefEditQt() = default;

// The edit must have begun before make builds the dialog, and the callback is connected before the
// dialog runs so that its closing result is not missed. A callback that cannot be connected is
// only traced; the dialog still opens.
int HVDefEditQt::run_editor(HVDatabase* database, HVDBObject* record, bool creating, const char* missing,
                            const std::function<HVDefEditQt*()>& make, const HVSlotQt& callback) {
    if (record == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "%s", missing);
    // A record made for this edit is not left behind when its edit cannot begin.
    const auto drop_made = [&] {
        if (creating) database->delete_object(record->id(), "Cancel object creation");
    };
    try {
        if (is_error(database->begin_edit(record->id(), creating, -1))) {
            // The status is taken before the made record is deleted, so the caller gets the
            // failure of begin_edit, not the outcome of the clean-up.
            const int status = trace_error(HV_LOCATION);
            drop_made();
            return status;
        }
    } catch (const HVErrDetails&) {
        drop_made();
        throw;
    }
    HVDefEditQt* dialog = make();
    // The leading "2" is the mark Qt's SIGNAL macro puts before a signature; a string-based
    // connection does not recognise the signal without it.
    if (is_error(callback.connect(dialog, "2finished_closing( int )", Qt::AutoConnection)))
        trace_error(HV_LOCATION);
    if (is_error(run_dialog(dialog))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Qt reads "Ctrl-B" as no key at all; the keys of the bar are written with "-".
std::string HVDefEditQt::key_sequence_text(const std::string& keys) {
    std::string text = keys;
    // The first and last characters are left out, so a "-" that is itself the key survives:
    // "Ctrl-B" becomes "Ctrl+B", and "Ctrl--" becomes "Ctrl+-".
    for (size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '-' && text[i - 1] != '-' && text[i - 1] != '+') text[i] = '+';
    return text;
}

void HVDefEditQt::link_bars(HVButtonBoxQt* top, HVButtonBoxQt* bottom, bool again) {
    if (again) initialise_dialog();
    bottom->set_linked_box(top);
}

void HVDefEditQt::add_ok_cancel(HVButtonBoxQt* bar) {
    bar->add_ok_cancel_connected(this, &HVDefEditQt::ok_pressed, this, &HVDefEditQt::cancel_pressed);
}

void HVDefEditQt::add_help(HVButtonBoxQt* bar, const std::string& page, const std::string& text) {
    bar->add_help_button(this, page, text);
}

void HVDefEditQt::add_build_and_external(HVButtonBoxQt* bar) {
    bar->add_button_connected(":/LibGui/images/32/Refresh.png", "Test build the spec.", true, false, this,
                              &HVDefEditQt::build_pressed, key_sequence_text("Ctrl-B"));
    // The setting is read when the bar is built. external_edit reads it again and returns false if
    // it has been emptied since.
    if (editor_command().empty()) return;
    bar->add_button_connected(":/LibGui/images/32/Edit.png", "Edit using the external editor.", true, false, this,
                              &HVDefEditQt::edit_pressed, key_sequence_text("Ctrl-E"));
}

// closeEvent only emits reject_dialog, so it is this connection that takes the close box to
// cancel_pressed. UniqueConnection keeps a repeated call from running Ok or Cancel twice for one
// signal.
void HVDefEditQt::connect_accept_reject() {
    connect(this, &HVDialogQt::reject_dialog, this, &HVDefEditQt::cancel_pressed, Qt::UniqueConnection);
    connect(this, &HVDialogQt::accept_dialog, this, &HVDefEditQt::ok_pressed, Qt::UniqueConnection);
}

QLabel* HVDefEditQt::new_field_label(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setMargin(5);
    return label;
}

HVLineEditQt* HVDefEditQt::new_field(QWidget* parent, const char* name, const char* toolTip) {
    auto* field = new HVLineEditQt(parent);
    field->setObjectName(name);
    field->setToolTip(toolTip);
    return field;
}

HVTextEditQt* HVDefEditQt::new_text_box(QWidget* parent, const char* name, const char* toolTip, bool courier) {
    auto* box = new HVTextEditQt(parent);
    box->setObjectName(name);
    box->setToolTip(toolTip);
    // On the box as well as its current format: a format reset by moving the
    // cursor in an empty box would otherwise lose it.
    if (courier) {
        QFont font = box->font();
        font.setFamily("Courier");
        box->setFont(font);
        box->setFontFamily("Courier");
    }
    box->setAcceptRichText(false);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setVerticalStretch(1);
    box->setSizePolicy(policy);
    return box;
}

void HVDefEditQt::set_text_quietly(HVTextEditQt* box, const std::string& text) {
    // Holds back the box's own signals, such as textChanged, until the function returns. The
    // document inside the box is a separate object and still emits its own.
    const QSignalBlocker block(box);
    box->setAcceptRichText(false);
    box->setPlainText(QString::fromStdString(text));
}

void HVDefEditQt::show_working_text(HVTextEditQt* box, const std::string& text) {
    std::string shown;
    // Only the box's side goes through make_quotes_plain; text is compared as given. A caller
    // passing text in another form would get a mismatch on each refresh, and the box would be
    // rewritten under the user's cursor.
    if (make_quotes_plain(shown, box->toPlainText().toStdString()) != text) set_text_quietly(box, text);
}

// Visibility is not set here; reset_build_state hides the box. The caller places the returned box
// in its own layout. With 120 pixels at most for the box and 100 for the text, 20 remain for title
// and margins.
QGroupBox* HVDefEditQt::new_build_box(QWidget* parent, const std::string& toolTip) {
    m_buildBox = new QGroupBox(parent);
    m_buildBox->setObjectName("buildBox");
    m_buildBox->setTitle("Build Results");
    m_buildBox->setMaximumHeight(120);
    auto* row = new QHBoxLayout(m_buildBox);
    m_buildText = new HVTextBrowserQt(m_buildBox);
    m_buildText->setObjectName("buildText");
    m_buildText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_buildText->setMaximumHeight(100);
    m_buildText->setToolTip(QString::fromStdString(toolTip));
    row->addWidget(m_buildText);
    auto* column = new QVBoxLayout();
    // The expanding spacer comes before the button and so pushes it to the bottom of the column.
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_buildCloseButton = new QPushButton(m_buildBox);
    m_buildCloseButton->setObjectName("buildCloseButton");
    m_buildCloseButton->setFlat(true);
    m_buildCloseButton->setIcon(QIcon(":/LibGui/images/32/Close.png"));
    m_buildCloseButton->setMaximumSize(24, 24);
    m_buildCloseButton->setToolTip("Close the build results window.");
    column->addWidget(m_buildCloseButton);
    row->addLayout(column);
    connect(m_buildCloseButton, &QPushButton::clicked, this, &HVDefEditQt::build_close_pressed);
    return m_buildBox;
}

// Once m_changed is cleared, ask_cancel closes without a question until mark_changed is called.
// The text widget is not emptied, so it keeps the previous results, hidden, until
// show_build_results replaces them.
void HVDefEditQt::reset_build_state() {
    m_testResults.clear();
    m_changed = false;
    show_build_box(false);
}

void HVDefEditQt::show_build_box(bool show) {
    if (m_buildBox) m_buildBox->setVisible(show);
}

void HVDefEditQt::build_close_pressed() { show_build_box(false); }

// Results are data: never read as markup.
int HVDefEditQt::show_build_results() {
    if (m_buildText) m_buildText->setPlainText(QString::fromStdString(m_testResults));
    return HVErrC_ok;
}

// The build's own status is returned on each path, so the caller can tell a pass, an ordinary
// failure and a severe one apart. Only the first two replace m_testResults; a severe failure
// leaves the results and the cursor alone and is left for the caller to show.
int HVDefEditQt::run_test_build(const std::function<int(int*)>& build, HVTextEditQt* textBox) {
    int line = -1;
    const int status = build(&line);
    if (!is_error(status)) {
        m_testResults = "Passed";
        return status;
    }
    trace_error(HV_LOCATION);
    if (is_severe_error(status)) return status;
    // The message is copied before pop_detail, because afterwards the detail it comes from is no
    // longer the current one.
    m_testResults = current_user_message();
    HVError::instance()->pop_detail();
    textBox->setFocus(Qt::OtherFocusReason);
    textBox->moveCursor(QTextCursor::Start);
    // By text lines: a line wrapped in the box is still one line of the text.
    for (int i = 1; i < line; ++i) textBox->moveCursor(QTextCursor::NextBlock);
    return status;
}

bool HVDefEditQt::build_for_ok(const std::function<int()>& testBuild, const std::string& kind) {
    int status = HVErrC_ok;
    // Two values are in play: slot_step returns the severity shown, while the lambda keeps the
    // build's own status for the test that follows. At 3 or more the user has already seen the
    // error, so no build results are offered.
    if (slot_step([&] { return status = testBuild(); }, HV_LOCATION, 3) >= 3) return false;
    if (!is_error(status)) return true;
    refuse_name(m_testResults, kind);
    return false;
}

void HVDefEditQt::refuse_name(const std::string& message, const std::string& kind) {
    // build_for_ok passes m_testResults itself as the message; assigning a std::string to itself
    // leaves it unchanged.
    m_testResults = message;
    const int shown = slot_step([this] { return show_build_results(); }, HV_LOCATION, 3);
    show_build_box(true);
    // The results box is made visible before this message refers to it. The message is left out
    // when filling the box failed at severity 3 or more, since that error was already shown.
    if (shown < 3)
        HVMessageBoxQt::show_message("Build Error", "There is an error in this " + kind + " (see build results).",
                                     this);
}

// An answer other than Yes changes nothing: the edit stays open and so does the dialog.
void HVDefEditQt::answer_cancel(const std::string& answer, int objectId) {
    if (answer == kYes) end_edit_and_close(objectId);
}

void HVDefEditQt::end_edit_and_close(int objectId) {
    // The edit is cancelled first. If that fails at severity 2 or more the dialog stays open, so
    // the user is not left with a running edit and no window for it.
    if (slot_step([&] { return m_database->cancel_edit(objectId); }, HV_LOCATION, 2) >= 2) return;
    slot_step([this] { return close_dialog(-1, false); }, HV_LOCATION, 2);
}

// Expects out to outlive the dialog, as it is filled after the editor ends, when the dialog may be
// gone. In that case false is returned even though out may hold the edited text.
bool HVDefEditQt::external_edit(int objectId, const std::string& text, std::string& out) {
    if (m_editingExternally || editor_command().empty()) return false;
    QPointer<HVDefEditQt> self(this);
    // Set before the editor starts so that a second call returns at once and closeEvent stays
    // quiet. HVErrDetails is caught below, so such a failure still reaches the line that clears
    // the flag.
    m_editingExternally = true;
    int status = HVErrC_ok;
    try {
        status = edit_in_external_editor(m_database, objectId, text, out);
    } catch (const HVErrDetails&) {
        status = trace_error(HV_LOCATION);
    }
    // The dialog may have gone with its window while the editor ran.
    if (!self) {
        // No member may be touched from here on, not even the flag, since the object no longer
        // exists.
        display_error_status(status, 2);
        return false;
    }
    m_editingExternally = false;
    if (!is_error(status)) return true;
    trace_error(HV_LOCATION);
    display_error_status(status, 2);
    return false;
}

// Turns both ways of failing, an error status and a thrown HVErrDetails, into one traced status
// and returns the severity displayed, which callers compare with 2 or 3. Exceptions of other types
// pass through.
int HVDefEditQt::slot_step(const std::function<int()>& step, const std::string& location, int mode) {
    int status = HVErrC_ok;
    try {
        status = step();
        if (is_error(status)) status = trace_error(location);
    } catch (const HVErrDetails&) {
        status = trace_error(location);
    }
    return display_error_status(status, mode);
}

// The close box goes through Cancel, which may ask first, so the window is
// only closed by the dialog itself; while the external editor runs nothing
// closes it.
void HVDefEditQt::closeEvent(QCloseEvent* event) {
    // Set once the dialog is closing itself; without this test its own close would be ignored as
    // well.
    if (is_closing()) return HVDialogQt::closeEvent(event);
    event->ignore();
    if (!m_editingExternally) emit reject_dialog();
}
