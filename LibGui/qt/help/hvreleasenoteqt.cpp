// The "New Features" dialog and the reading of its notes file.
#include "LibGui/qt/help/hvreleasenoteqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibMarkup/html/hvhtmlrenderer.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"

#include <QFrame>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <fstream>

HVReleaseNoteQt::HVReleaseNoteQt(QWidget* parent)
    : HVDialogQt(parent),
      m_mButtonBox(nullptr),
      m_mainFrame(nullptr),
      m_releaseLabel(nullptr),
      m_textBrowser(nullptr),
      m_buttonBox(nullptr) {
    build_widgets();
}

HVReleaseNoteQt::~HVReleaseNoteQt() = default;

// Stacks a button box, the frame with heading and notes, and a second button box. The heading and
// the notes stay empty until update_display() fills them.
void HVReleaseNoteQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVReleaseNoteQt");
    resize(394, 515);
    QVBoxLayout* outer = new_tight_layout(this, "verticalLayout");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    outer->addWidget(m_mButtonBox);
    m_mainFrame = new_raised_frame(this, "mainFrame");
    QVBoxLayout* inner = new_tight_layout(m_mainFrame, "verticalLayout_2");
    m_releaseLabel = new QLabel(m_mainFrame);
    m_releaseLabel->setObjectName("releaseLabel");
    QFont font = m_releaseLabel->font();
    font.setPointSize(15);
    font.setItalic(true);
    m_releaseLabel->setFont(font);
    m_releaseLabel->setStyleSheet("background: lightgreen;");
    m_releaseLabel->setAlignment(Qt::AlignCenter);
    m_releaseLabel->setWordWrap(false);
    m_releaseLabel->setMargin(8);
    m_releaseLabel->setTextFormat(Qt::PlainText);
    inner->addWidget(m_releaseLabel);
    m_textBrowser = new QTextBrowser(m_mainFrame);
    m_textBrowser->setObjectName("textBrowser");
    inner->addWidget(m_textBrowser);
    outer->addWidget(m_mainFrame);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    outer->addWidget(m_buttonBox);
    setWindowTitle(tr("New Features"));
}

// The constructor only creates the two boxes; the link between them and the Close button come from
// here. Code that builds the dialog without open() must therefore call this as well.
void HVReleaseNoteQt::set_up(bool initialise) {
    if (initialise) initialise_dialog();
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_close_button_connected(this, &HVReleaseNoteQt::close_pressed, "Close this dialog.", false);
}

// Failure reaches the caller in two ways: an error status is traced and returned, while an
// exception is traced and thrown on. Any status that is_error() does not count as an error is
// replaced by HVErrC_ok.
int HVReleaseNoteQt::open(QWidget* parent) {
    try {
        auto* notes = new HVReleaseNoteQt(parent);
        notes->set_up(false);
        if (is_error(run_dialog(notes))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// No separator is added before the file name, so help_dir() has to end with one.
std::string HVReleaseNoteQt::notes_path() { return HVApplication::instance()->help_dir() + "LatestChanges.txt"; }

void HVReleaseNoteQt::read_notes(const std::string& path, HVMarkupPage& page) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Notes written on Windows end their lines with "\r\n".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto* paragraph = new HVMarkupParagraph(line, 0, 0);
        // Only the very first character decides: "- Faster search" stays plain, while "Search" and
        // an indented " - Faster search" become bold. An empty line is kept as an empty paragraph.
        paragraph->m_bold = line.empty() || line[0] != '-';
        page.add(paragraph);
    }
}

std::ostream& HVReleaseNoteQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVReleaseNoteQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// The page is built afresh and setHtml() replaces the whole text, so repeated redraws do not pile
// up notes. With the name "App" and release "5.2" the heading reads "New Features in App 5.2."; it
// appears even when the notes file is missing.
int HVReleaseNoteQt::update_display() {
    const HVApplication* app = HVApplication::instance();
    m_releaseLabel->setText(
        QString::fromStdString("New Features in " + app->application_name() + " " + app->release() + "."));
    HVMarkupPage page(false);
    read_notes(notes_path(), page);
    m_textBrowser->setHtml(QString::fromStdString(HVHtmlRenderer::page_to_html(page)));
    return HVErrC_ok;
}

void HVReleaseNoteQt::close_pressed() { close_dialog(HVErrC_ok, false); }
