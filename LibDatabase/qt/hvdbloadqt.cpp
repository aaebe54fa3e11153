// The open-and-create wizard: its panel, its start and how a run ends.
#include "LibDatabase/qt/hvdbloadqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibDatabase/qt/hvdbunloadqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

// Creating starts out off even in create mode: m_createFile turns true only in the step that
// settles on a new file, so a run that ends earlier never asks the open to create one. The layout
// pointers stay null until setup_ui() fills them.
HVDBLoadQt::HVDBLoadQt(HVDatabase* database, const std::string& fileName, const std::string& fallbackFile,
                       bool createMode, bool createIfMissing, bool unloadFirst, HVDBManagerQt* window)
    : HVWidgetQt(window),
      m_verticalLayout_2(nullptr),
      m_horizontalLayout(nullptr),
      m_loadLabel(nullptr),
      m_database(database),
      m_window(window),
      m_fileName(fileName),
      m_fallbackFile(fallbackFile),
      m_createMode(createMode),
      m_createIfMissing(createIfMissing),
      m_createFile(false),
      m_unloadFirst(unloadFirst),
      m_openFailure(0),
      m_choiceAwaited(false) {
    // close() then posts the deletion instead of deleting at once, so the wizard must live on the
    // heap and nobody may keep its pointer after a terminal signal.
    setAttribute(Qt::WA_DeleteOnClose);
    setup_ui();
}

HVDBLoadQt::~HVDBLoadQt() = default;

std::ostream& HVDBLoadQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBLoadQt", &out, indent);
    d.add("m_fileName", m_fileName);
    d.add("m_fallbackFile", m_fallbackFile);
    d.add("m_templateFile", m_templateFile);
    // Only the number of label and file pairs is written, not the pairs themselves.
    d.add("m_templates", dump_text(m_templates.size()));
    d.add("m_createMode", dump_text(m_createMode));
    d.add("m_createIfMissing", dump_text(m_createIfMissing));
    d.add("m_createFile", dump_text(m_createFile));
    d.add("m_unloadFirst", dump_text(m_unloadFirst));
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

void HVDBLoadQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDBLoadQt");
    resize(585, 463);
    // The selector matches by object name, so the tint reaches this panel and not its children;
    // under another object name the panel would get no background.
    setStyleSheet("QWidget#HVDBLoadQt\n{\n  background: rgba(255, 255, 255, 55);\n}");
    // A plain QWidget paints its style sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    m_verticalLayout_2 = new QVBoxLayout(this);
    m_verticalLayout_2->setObjectName("verticalLayout_2");
    m_verticalLayout_2->addItem(new QSpacerItem(20, 184, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName("horizontalLayout");
    m_horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_loadLabel = new QLineEdit(this);
    m_loadLabel->setObjectName("loadLabel");
    m_loadLabel->setMinimumSize(QSize(0, 40));
    m_loadLabel->setStyleSheet(
        " QLineEdit {\n     border: 1px solid black;\n     border-radius: 5px;\n"
        "     padding: 0 8px;\n     background: white;\n }\n");
    m_loadLabel->setAlignment(Qt::AlignCenter);
    m_loadLabel->setReadOnly(true);
    m_horizontalLayout->addWidget(m_loadLabel);
    m_horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The side spacers share the spare width equally and the label has stretch 0, which keeps it
    // centred.
    m_horizontalLayout->setStretch(0, 1);
    m_horizontalLayout->setStretch(2, 1);
    m_verticalLayout_2->addLayout(m_horizontalLayout);
    m_verticalLayout_2->addItem(new QSpacerItem(20, 183, QSizePolicy::Minimum, QSizePolicy::Expanding));
    retranslate_ui();
}

void HVDBLoadQt::retranslate_ui() {
    setWindowTitle(QCoreApplication::translate("HVDBLoadQt", "Form"));
    m_loadLabel->setText(QCoreApplication::translate("HVDBLoadQt", "Loading..."));
    // A read-only field as a sign: a screen reader says what it shows.
    m_loadLabel->setAccessibleName(m_loadLabel->text());
}

// HVErrC_ok means only that the run has started; how it ended reaches the caller through the four
// targets.
int HVDBLoadQt::start_load(HVDatabase* database, const std::string& fileName, const std::string& fallbackFile,
                           bool createIfMissing, bool unloadFirst, HVDBManagerQt* window, const HVSlotQt& complete,
                           const HVSlotQt& create, const HVSlotQt& failedTarget, const HVSlotQt& cancelledTarget) {
    auto* wizard = new HVDBLoadQt(database, fileName, fallbackFile, false, createIfMissing, unloadFirst, window);
    // The leading 2 is the mark Qt's SIGNAL macro puts before a signature. do_create is queued, so
    // its target runs only after load_step2(), which closes the panel and then emits, has
    // returned.
    if (is_error(connect_wizard_targets(wizard, {{complete, "2load_complete( string )", Qt::AutoConnection},
                                                 {create, "2do_create( string )", Qt::QueuedConnection},
                                                 {failedTarget, "2load_failed( )", Qt::AutoConnection},
                                                 {cancelledTarget, "2load_cancelled( )", Qt::AutoConnection}})))
        return trace_error(HV_LOCATION);
    wizard->show_over_window(&HVDBLoadQt::load_step1);
    return HVErrC_ok;
}

// There is no target for do_create because only load_step2() emits it, and a create run never
// passes there: it begins at create_step1(), and a fallback joins the open path later, at
// load_step4().
int HVDBLoadQt::start_create(HVDatabase* database, const std::string& fileName, const std::string& fallbackFile,
                             bool unloadFirst, HVDBManagerQt* window, const HVSlotQt& complete,
                             const HVSlotQt& failedTarget, const HVSlotQt& cancelledTarget) {
    auto* wizard = new HVDBLoadQt(database, fileName, fallbackFile, true, true, unloadFirst, window);
    if (is_error(connect_wizard_targets(wizard, {{complete, "2load_complete( string )", Qt::AutoConnection},
                                                 {failedTarget, "2load_failed( )", Qt::AutoConnection},
                                                 {cancelledTarget, "2load_cancelled( )", Qt::AutoConnection}})))
        return trace_error(HV_LOCATION);
    wizard->show_over_window(&HVDBLoadQt::create_step1);
    return HVErrC_ok;
}

void HVDBLoadQt::show_over_window(void (HVDBLoadQt::*step)()) {
    show();
    // Child coordinates start at the window's top left, so a window of 1200 by 800 inside its
    // frame gets a panel at 0,0 of the same size. Without a window the size from setup_ui() stays.
    if (m_window) setGeometry(QRect(QPoint(0, 0), m_window->window()->geometry().size()));
    raise();
    // Queued, so that the panel is laid out and shown before the first step
    // works, without a fixed wait in front of every open.
    QMetaObject::invokeMethod(this, step, Qt::QueuedConnection);
}

void HVDBLoadQt::finish() { close(); }

// Runs load_step4() before it returns, so by then the run may already have ended or be waiting for
// an answer; callers must do nothing more after true.
bool HVDBLoadQt::take_fallback() {
    if (m_fallbackFile.empty()) return false;
    m_fileName = m_fallbackFile;
    // Cleared before the restart, because load_step4() can fail straight back into here. With a.db
    // and fallback b.db, a failing a.db leads to b.db; if that fails too, the name is empty and
    // the run ends instead of looping.
    m_fallbackFile.clear();
    load_step4();
    return true;
}

// After true the caller must return at once, since failed() has closed the panel or restarted with
// the fallback. A result below 2, such as a warning, lets the step go on.
bool HVDBLoadQt::stopped(int status) {
    if (display_error_status(status, 2) < 2) return false;
    failed();
    return true;
}

// The slot receives the whole spec of the pressed button, shortcut marks included, so handlers
// compare against the same string they passed here. An empty spec stands for an unused button.
void HVDBLoadQt::ask(const std::string& title, const std::string& text, const std::string& spec1,
                     const std::string& spec2, const std::string& spec3, const std::string& spec4,
                     void (HVDBLoadQt::*answer)(string)) {
    // A box closed without a button answers nothing: the slot takes that as
    // a refusal rather than leave the panel over the window.
    if (!wizard_ask(this, answer, title, text, spec1, spec2, spec3, spec4, m_window))
        QMetaObject::invokeMethod(
            this, [this, answer] { (this->*answer)(std::string()); }, Qt::QueuedConnection);
}

// A null database counts as not loaded.
bool HVDBLoadQt::is_loaded() const { return m_database && m_database->is_loaded(); }

// The name may differ from the one the run started with, after a fallback, a chosen file or a
// first-run install. Reading it after finish() works because the deletion is deferred.
void HVDBLoadQt::complete() {
    finish();
    emit load_complete(m_fileName);
}

// Even a cancel by the user tries the fallback first; load_cancelled goes out only when none is
// left.
void HVDBLoadQt::cancelled() {
    if (take_fallback()) return;
    finish();
    emit load_cancelled();
}

void HVDBLoadQt::failed() {
    if (take_fallback()) return;
    finish();
    emit load_failed();
}

// Without a fallback this changes nothing: the panel stays and no signal is sent.
void HVDBLoadQt::reload() { take_fallback(); }
