// The manual viewer: a page with its history and home, and the search through the whole manual.
#include "LibGui/qt/help/hvhelpviewerqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

#include <fstream>

namespace {
// Shows manual pages in a text browser with history buttons, a home button and a search that runs
// on through the manual. open_viewer makes a viewer and show_page loads its first page; from then
// on a change in the browser's history arrives in on_textBrowser_historyChanged, which has
// update_display set the title and the buttons. The search keeps its state in m_helpFiles,
// gathered from the home page's links, and in m_searchPosition, the index of the last file tried.
// Back, forward, home and the search button set that index to -1, so the walk starts over.
QString qt_text(const std::string& text) { return QString::fromUtf8(text.c_str(), int(text.size())); }

std::string std_text(const QString& text) { return text.toUtf8().toStdString(); }

// The program's name as its own windows write it ("Harvolt Prayer").
std::string program_name() {
    const HVApplication* application = HVApplication::instance();
    return application->title().empty() ? application->application_name() : application->title();
}

// current_source also writes its address through QUrl::toString, which is what lets it be compared
// with m_home as plain text.
std::string local_file_url(const std::string& path) { return std_text(QUrl::fromLocalFile(qt_text(path)).toString()); }

// The search reads only the manual's own pages, never a web or mail address.
bool is_local_target(const QUrl& url) { return url.scheme().isEmpty() || url.isLocalFile(); }

// Every target of href="..." in the line, in order (to the line's end when the
// closing quote is missing).
void add_link_targets(const std::string& line, std::vector<std::string>& out) {
    static const std::string opening = "href=\"";
    // In a line with href="a.html" and later href="b.html", the first pass adds a.html and moves
    // behind its closing quote, and the next find starts there. Only this lower-case spelling with
    // double quotes is matched.
    for (size_t at = line.find(opening); at != std::string::npos; at = line.find(opening, at)) {
        at += opening.size();
        const size_t end = line.find('"', at);
        out.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
}
}  // namespace

HVHelpViewerQt::HVHelpViewerQt(QWidget* parent)
    : HVDialogQt(parent),
      m_forwardButton(nullptr),
      m_backButton(nullptr),
      m_homeButton(nullptr),
      m_searchField(nullptr),
      m_findNextButton(nullptr),
      m_centralWidget(nullptr),
      m_mButtonBox(nullptr),
      m_titleLabel(nullptr),
      m_textBrowser(nullptr),
      m_searchBox(nullptr),
      m_searchPosition(-1) {
    setup_ui();
    HVApplication* application = HVApplication::instance();
    // Comes after setup_ui, whose retranslate_ui sets the title to "Dialog".
    setWindowTitle(qt_text(program_name() + " Help"));
    if (!application->logo().empty()) setWindowIcon(QIcon(qt_text(application->logo())));
    add_buttons();
    // The search bar stays out of sight until search_pressed shows it.
    m_searchBox->hide();
    connect(m_searchField, &HVLineEditQt::focused, this, &HVHelpViewerQt::search_focused);
}

HVHelpViewerQt::~HVHelpViewerQt() {}

std::ostream& HVHelpViewerQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVHelpViewerQt", &out, indent);
    d.add("m_url", m_url);
    d.add("m_home", m_home);
    d.add("m_homeFile", m_homeFile);
    for (size_t i = 0; i < m_helpFiles.size(); ++i) d.add("m_helpFiles", m_helpFiles[i], int(i));
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

void HVHelpViewerQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVHelpViewerQt");
    resize(813, 802);
    QVBoxLayout* outer = new_tight_layout(this, "verticalLayout_2");
    m_centralWidget = new QWidget(this);
    m_centralWidget->setObjectName("centralwidget");
    QVBoxLayout* column = new_tight_layout(m_centralWidget, "verticalLayout");
    m_mButtonBox = new_raised_button_box(m_centralWidget, "mButtonBox");
    column->addWidget(m_mButtonBox);
    m_titleLabel = new QLabel(m_centralWidget);
    m_titleLabel->setObjectName("titleLabel");
    QFont font;
    font.setBold(true);
    font.setWeight(75);
    m_titleLabel->setFont(font);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setMargin(5);
    // Page titles are shown as they are written, never read as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    column->addWidget(m_titleLabel);
    m_textBrowser = new HVTextBrowserQt(m_centralWidget);
    m_textBrowser->setObjectName("textBrowser");
    // Without the focus the browser doesn't take Left, Right and Down for itself, the keys
    // add_buttons gives to Forward, Back and Find Next.
    m_textBrowser->setFocusPolicy(Qt::NoFocus);
    m_textBrowser->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::TextSelectableByMouse);
    column->addWidget(m_textBrowser);
    m_searchBox = new_raised_button_box(m_centralWidget, "searchBox");
    column->addWidget(m_searchBox);
    outer->addWidget(m_centralWidget);
    retranslate_ui();
    // Links the browser's historyChanged signal to on_textBrowser_historyChanged through the
    // object name "textBrowser". The children must exist and be named by now, and renaming the
    // object or the slot breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void HVHelpViewerQt::retranslate_ui() {
    setWindowTitle(QCoreApplication::translate("HVHelpViewerQt", "Dialog"));
    m_titleLabel->setText(QCoreApplication::translate("HVHelpViewerQt", "TextLabel"));
}

// Left buttons each go to the start of their bar, so they are added right to left.
void HVHelpViewerQt::add_buttons() {
    m_mButtonBox->add_close_button("1close_pressed( )", "Close the user manual", false, this);
    m_mButtonBox->add_button("", ":/LibGui/images/32/Find.png", "Search in the user manual.", true, false,
                             "1search_pressed( )", "Ctrl+F", this);
    m_homeButton = m_mButtonBox->add_button("", ":/LibGui/images/32/Home.png", "Go to the index page.", true, false,
                                            "1home_pressed( )", "Alt+Home", this);
    m_forwardButton =
        m_mButtonBox->add_button("", ":/LibGui/images/32/Forward.png", "Go forward to before you pressed back.", true,
                                 false, "1forward_pressed( )", "Right", this);
    m_backButton = m_mButtonBox->add_button("", ":/LibGui/images/32/Back.png", "Go back to the last page.", true, false,
                                            "1back_pressed( )", "Left", this);

    m_findNextButton = m_searchBox->add_button("Find Next", "", "Find the next instance.", true, true,
                                               "1next_pressed( )", "Down", this);
    QLineEdit* field =
        m_searchBox->add_line_edit("The text to search for.", true, false, "", "", "1search_enter_pressed( )", this);
    // The cast isn't checked at run time, so add_line_edit has to return an HVLineEditQt.
    m_searchField = static_cast<HVLineEditQt*>(field);
    m_searchField->add_clear_button();
    m_searchBox->add_button("", ":/LibGui/images/32/Close.png", "Close the search bar.", false, false,
                            "1search_closed( )", "Ctrl+Alt+F", this);
}

int HVHelpViewerQt::show_page(const std::string& pagePath, const std::string& homePath) {
    m_url = local_file_url(pagePath);
    m_home = local_file_url(homePath);
    // The home page is kept twice: m_home is an address to go to and compare with, m_homeFile the
    // path collect_help_files opens.
    m_homeFile = homePath;
    m_textBrowser->setSource(QUrl(qt_text(m_url)));
    // Nothing refers to a viewer once it is closed.
    apply_delete_on_close();
    fit_to_screen(this);
    // The viewer isn't modal: this returns at once and the window stays open.
    QWidget::show();
    // Now with the frame the desktop drew.
    fit_to_screen(this);
    return HVErrC_ok;
}

// The new viewer isn't handed back, since show_page has it deleted on closing. A parent that is
// not a widget turns into null in the cast, which gives a window without a parent.
int HVHelpViewerQt::open_viewer(const std::string& pagePath, const std::string& homePath, QObject* parent) {
    auto* viewer = new HVHelpViewerQt(qobject_cast<QWidget*>(parent));
    const int status = viewer->show_page(pagePath, homePath);
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::string HVHelpViewerQt::current_source() const { return std_text(m_textBrowser->source().toString()); }

int HVHelpViewerQt::update_display() {
    std::string title = program_name() + " User Manual";
    // Index 0 of the history is the page now showing. A page without a title leaves the heading
    // without the colon.
    const std::string pageTitle = std_text(m_textBrowser->historyTitle(0));
    if (!pageTitle.empty()) title += ": " + pageTitle;
    m_titleLabel->setText(qt_text(title));
    m_backButton->setEnabled(m_textBrowser->isBackwardAvailable());
    m_forwardButton->setEnabled(m_textBrowser->isForwardAvailable());
    // The whole address is compared, so the home page with an anchor behind its address counts as
    // another place and the button stays enabled.
    m_homeButton->setEnabled(current_source() != m_home);
    return HVErrC_ok;
}

void HVHelpViewerQt::back_pressed() {
    // The reader has moved, so the walk through the files starts again at the first one.
    m_searchPosition = -1;
    m_textBrowser->backward();
}

void HVHelpViewerQt::forward_pressed() {
    m_searchPosition = -1;
    m_textBrowser->forward();
}

void HVHelpViewerQt::home_pressed() {
    m_searchPosition = -1;
    if (current_source() != m_home) m_textBrowser->setSource(QUrl(qt_text(m_home)));
}

void HVHelpViewerQt::close_pressed() { display_error_status(close_dialog(1, false), 2); }

void HVHelpViewerQt::search_pressed() {
    m_searchPosition = -1;
    m_searchBox->show();
    m_searchField->setFocus();
}

void HVHelpViewerQt::search_closed() { m_searchBox->hide(); }

void HVHelpViewerQt::search_focused() {
    QTextCursor cursor = m_textBrowser->textCursor();
    // Only the selection goes; the cursor keeps its position, so the next find carries on from
    // there. textCursor returns a copy, which is why it has to be set again.
    cursor.clearSelection();
    m_textBrowser->setTextCursor(cursor);
}

void HVHelpViewerQt::search_enter_pressed() { next_pressed(); }

// The search runs from the cursor to the end of the page without wrapping and selects what it
// finds, so repeated calls step from match to match.
bool HVHelpViewerQt::find_in_page() { return m_textBrowser->find(m_searchField->text()); }

// The current page on from the cursor, then the manual's pages in turn; a page
// without a match is left again, so the reader stays where the match is.
void HVHelpViewerQt::next_pressed() {
    if (m_searchField->text().isEmpty()) return;
    // Gathered on the first search and then kept. The list holds at least the home page, even if
    // that file can't be opened, so this runs only once.
    if (m_helpFiles.empty()) collect_help_files();
    if (find_in_page()) return;
    // The index stays on the page with the match, so the next press searches the rest of that page
    // and then goes on behind it. With three files the loop tries 0, 1 and 2 and ends at 3; after
    // that only the current page is searched until the index is reset.
    while (++m_searchPosition < int(m_helpFiles.size())) {
        const std::string& entry = m_helpFiles[size_t(m_searchPosition)];
        // The first entry is the home page file, a path; the rest are links as written.
        const QUrl target = m_searchPosition == 0 ? QUrl::fromLocalFile(qt_text(entry)) : QUrl(qt_text(entry));
        if (!is_local_target(target)) continue;
        // A page that is already showing adds no history step to take back.
        const int before = m_textBrowser->backwardHistoryCount();
        m_textBrowser->setSource(target);
        // If the target was already showing, its cursor may stand anywhere, so it goes to the top
        // to have the whole page searched.
        QTextCursor cursor = m_textBrowser->textCursor();
        cursor.movePosition(QTextCursor::Start);
        m_textBrowser->setTextCursor(cursor);
        if (find_in_page()) return;
        // A count of 2 before and 3 after means one step to take back. With 2 and 2 the target was
        // already showing, and going back would leave the reader's own page.
        if (m_textBrowser->backwardHistoryCount() > before) m_textBrowser->backward();
    }
}

void HVHelpViewerQt::collect_help_files() {
    m_helpFiles.clear();
    // Must be the first entry, because next_pressed reads index 0 as a path and the others as
    // links. Only links on the home page itself are gathered, in file order and with repeats.
    m_helpFiles.push_back(m_homeFile);
    std::ifstream in(m_homeFile);
    std::string line;
    while (std::getline(in, line)) {
        // getline stops at the line feed, so a file with Windows line ends leaves a carriage
        // return, which would end up in a target whose closing quote is missing.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        add_link_targets(line, m_helpFiles);
    }
}

// Runs for pages opened by a link, a button or the search alike, so those paths don't refresh the
// title and buttons themselves.
void HVHelpViewerQt::on_textBrowser_historyChanged() {
    int status = update_display();
    if (is_error(status)) status = trace_error(HV_LOCATION);
    display_error_status(status, 2);
}
