// What scripts ask of the windows on the desktop: prompts, links and whether held scripts may run.
#include "LibDatabase/qt/hvscripthooksqt.h"

#include "LibComms/email/hvurlopener.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"

#include <QApplication>
#include <QInputDialog>
#include <QStringList>
#include <QUrl>

namespace {

// Gives scripts modal Qt dialogs in place of whatever hooks were set before. Creating the object
// puts it in the shared hook slot and keeps the former hooks, and destroying it puts them back.
// Each dialog blocks its caller until the user answers, so the answer is simply the return value.
const char* const kHeldTitle = "Scripts From Elsewhere";
const char* const kAllow = "Let Them Run";
const char* const kKeepHeld = "Keep Them Held";

// Script strings are read as UTF-8, and c_str() ends the text at the first zero byte.
QString qt_text(const std::string& text) { return QString::fromUtf8(text.c_str()); }

}  // namespace

// Installed while it lives, in place of the hooks there were.
HVScriptHooksQt::HVScriptHooksQt() : m_former(set_script_hooks(this)) {}

HVScriptHooksQt::~HVScriptHooksQt() {
    // If other hooks were set in the meantime, they stay; restoring the former ones here would
    // drop them.
    if (script_hooks() == this) set_script_hooks(m_former);
}

std::string HVScriptHooksQt::prompt_text(const std::string& title, const std::string& label,
                                         const std::string& text) {
    bool ok = false;
    const QString typed = QInputDialog::getText(QApplication::activeWindow(), qt_text(title), qt_text(label),
                                                QLineEdit::Normal, qt_text(text), &ok);
    // Cancel and an accepted empty line both return an empty string.
    return ok ? typed.toStdString() : std::string();
}

std::string HVScriptHooksQt::prompt_choice(const std::string& title, const std::string& label,
                                           const std::vector<std::string>& items, int current, bool editable) {
    QStringList choices;
    for (const std::string& item : items) choices << qt_text(item);
    // With three items and current 5, the dialog starts at item 0 and Cancel returns an empty
    // string; with current 1, Cancel returns items[1].
    const bool inRange = current >= 0 && current < choices.size();
    bool ok = false;
    const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), qt_text(title), qt_text(label),
                                                 choices, inRange ? current : 0, editable, &ok);
    if (ok) return chosen.toStdString();
    return inRange ? items[static_cast<std::size_t>(current)] : std::string();
}

void HVScriptHooksQt::open_url(const std::string& url) { HVUrlOpener::open(QUrl(qt_text(url))); }

std::string HVScriptHooksQt::held_question(int count) {
    const std::string scripts = count == 1 ? "1 script" : std::to_string(count) + " scripts";
    return "This file holds " + scripts +
           " written on another computer. A script can change or delete what the file holds. "
           "Let them run?";
}

// Keeping them held is the default and what Escape answers.
bool HVScriptHooksQt::allow_held_scripts(int count) {
    HVMessageBoxQt box(HVIdList(), std::string(), kHeldTitle, held_question(count), std::string(), kAllow,
                       std::string(kKeepHeld) + "#Escape#Default", std::string(), std::string(),
                       HVMessageBoxQt::standard_icon(QStyle::SP_MessageBoxWarning), QApplication::activeWindow());
    box.exec();
    // The answer is the button's own label, so any other way out of the box counts as a refusal.
    return box.answer() == kAllow;
}
