// The wizard's widgets, built as the form compiler builds them: every child
// named, every visible text set in retranslate_ui.
#include "LibGui/qt/dialog/hvtavrenloadqt.h"

#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The ":/" prefix names a Qt resource built into the program, not a file on disk. Three buttons
// share this icon.
const char* const kCloudIcon = ":/LibGui/images/32/CloudDown.png";

// The stack takes ownership of the page and appends it, so the order of the calls decides the
// page's index.
QWidget* new_page(QStackedWidget* stack, const char* name) {
    auto* page = new QWidget(stack);
    page->setObjectName(name);
    stack->addWidget(page);
    return page;
}

// The page's styled frame, filling the page.
QFrame* new_page_frame(QWidget* page, const char* name) {
    QVBoxLayout* outer = new_tight_layout(page, "");
    QFrame* frame = new_raised_frame(page, name);
    outer->addWidget(frame);
    return frame;
}

// Makes the button without a text. retranslate_ui has to supply it, so a new button needs a line
// there too. A null icon gives a button with text only, as for Back and Next.
QPushButton* new_button(QWidget* parent, const char* name, const char* icon) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    if (icon != nullptr) {
        button->setIcon(QIcon(icon));
        // Matches the 32-pixel pictures; the style's default icon size is often smaller and would
        // shrink them.
        button->setIconSize(QSize(32, 32));
    }
    return button;
}

// A template because the welcome label is an HVLabelQt and the others are plain QLabels. Label
// needs a constructor that takes the parent.
template <class Label>
Label* new_label(QWidget* parent, const char* name) {
    auto* label = new Label(parent);
    label->setObjectName(name);
    // Without wrapping, a long sentence would force the whole dialog to be as wide as its text.
    label->setWordWrap(true);
    return label;
}

// Starts from the label's own font, so the family stays as it was and only size, weight and slant
// change.
void set_heading_font(QLabel* label, int points, bool bold) {
    QFont font = label->font();
    font.setPointSize(points);
    font.setBold(bold);
    // Comes after setBold, which also sets a weight, so this value is the one that counts.
    font.setWeight(bold ? 75 : 50);
    font.setItalic(true);
    label->setFont(font);
    label->setStyleSheet("color:#800080");
    label->setAlignment(Qt::AlignCenter);
}

// Grows in height only. Each call must make a new item, because a layout owns and deletes what is
// added to it; one shared item would be deleted twice.
QSpacerItem* vertical_spacer() { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); }
QSpacerItem* horizontal_spacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

// A row of buttons with a spacer after the first (or alone when only one).
QHBoxLayout* button_row(QPushButton* left, QPushButton* right) {
    // Created without a parent, so the caller has to pass the row to addLayout, which takes it
    // over.
    auto* row = new QHBoxLayout();
    row->addWidget(left);
    row->addItem(horizontal_spacer());
    if (right != nullptr) row->addWidget(right);
    return row;
}


// The text goes into the markup as it is, so it must already be valid HTML: a "<" in a translation
// would be read as the start of a tag.
QString emphasised(const QString& text) {
    return "<span style=\" font-weight:600; color:#fd8008;\">" + text + "</span>";
}

// Takes finished HTML, so the result of emphasised can be part of it.
QString paragraph(const QString& html) { return "<p>" + html + "</p>"; }

}  // namespace

// The order matters: the builders add their pages to the stack, so it must exist first, and
// retranslate_ui sets texts on widgets from all the pages, so it comes after the last builder.
void HVTavrenLoadQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVTavrenLoadQt");
    resize(434, 499);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMaximumSize(1000000, 1000000);
    // A sheet without a selector also applies to the child widgets, so the pages turn white too.
    setStyleSheet("background: white\n");
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName("horizontalLayout");
    layout->setSpacing(0);
    // With no margins or spacing the stack reaches the edges of the dialog.
    layout->setContentsMargins(0, 0, 0, 0);
    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName("stackedWidget");
    layout->addWidget(m_stackedWidget);
    // Each builder returns its page and stores the page's labels and buttons in members on the
    // way. The calls give the pages the indexes 0 to 5, but show_page selects by pointer, so they
    // can be reordered.
    m_introPage = build_intro_page();
    m_cloudPage1 = build_cloud_page1();
    m_cloudPage2 = build_cloud_page2();
    m_fileListPage = build_file_list_page();
    m_cloudPage3 = build_cloud_page3();
    m_waitListPage = build_wait_list_page();
    retranslate_ui();
    // Stays in view until dialog_started chooses a page by the mode.
    m_stackedWidget->setCurrentWidget(m_introPage);
}

QWidget* HVTavrenLoadQt::build_intro_page() {
    QWidget* page = new_page(m_stackedWidget, "introPage");
    m_introFrame = new_page_frame(page, "introFrame");
    auto* layout = new QVBoxLayout(m_introFrame);
    m_appIcon = new QLabel(m_introFrame);
    m_appIcon->setObjectName("appIcon");
    m_appIcon->setAlignment(Qt::AlignCenter);
    // Only a first picture: scale_app_icon passes this label and the application's logo to
    // fit_logo on every show and resize.
    m_appIcon->setPixmap(QPixmap(":/LibGui/images/128/Web.png"));
    // The icon is the only item here with a stretch factor, so spare height goes to it before the
    // spacers.
    layout->addWidget(m_appIcon, 1);
    m_welcomeLabel = new_label<HVLabelQt>(m_introFrame, "welcomeLabel");
    // Shows the application's name literally, even if it contains characters that would otherwise
    // be taken for markup.
    m_welcomeLabel->setTextFormat(Qt::PlainText);
    set_heading_font(m_welcomeLabel, 19, true);
    layout->addWidget(m_welcomeLabel);
    layout->addItem(vertical_spacer());
    m_label = new_label<QLabel>(m_introFrame, "label");
    set_heading_font(m_label, 18, false);
    layout->addWidget(m_label);
    layout->addItem(vertical_spacer());
    m_initNewButton = new_button(m_introFrame, "initNewButton", ":/LibGui/images/32/Add.png");
    layout->addWidget(m_initNewButton);
    layout->addItem(vertical_spacer());
    m_initCloudButton = new_button(m_introFrame, "initCloudButton", kCloudIcon);
    m_initCloudButton->setFlat(false);
    layout->addWidget(m_initCloudButton);
    return page;
}

QWidget* HVTavrenLoadQt::build_cloud_page1() {
    QWidget* page = new_page(m_stackedWidget, "cloudPage1");
    QFrame* frame = new_page_frame(page, "cloudFrame1");
    auto* layout = new QVBoxLayout(frame);
    m_cloudLabel1 = new_label<QLabel>(frame, "cloudLabel1");
    // retranslate_ui gives this label HTML. Naming the format saves Qt from having to guess it
    // from the text.
    m_cloudLabel1->setTextFormat(Qt::RichText);
    // The stretch lets the text fill the page and keeps the buttons at the bottom edge.
    layout->addWidget(m_cloudLabel1, 1);
    m_cloudBackButton1 = new_button(frame, "cloudBackButton1", nullptr);
    m_cloudNextButton1 = new_button(frame, "cloudNextButton1", nullptr);
    layout->addLayout(button_row(m_cloudBackButton1, m_cloudNextButton1));
    return page;
}

// The two equal spacers share the spare height, which holds the service buttons midway between the
// heading and Back.
QWidget* HVTavrenLoadQt::build_cloud_page2() {
    QWidget* page = new_page(m_stackedWidget, "cloudPage2");
    QFrame* frame = new_page_frame(page, "cloudFrame2");
    auto* layout = new QVBoxLayout(frame);
    m_cloudLabel2 = new_label<QLabel>(frame, "cloudLabel2");
    layout->addWidget(m_cloudLabel2);
    layout->addItem(vertical_spacer());
    m_googleButton = new_button(frame, "googleButton", kCloudIcon);
    layout->addWidget(m_googleButton);
    m_cloudShareButton = new_button(frame, "cloudShareButton", kCloudIcon);
    layout->addWidget(m_cloudShareButton);
    layout->addItem(vertical_spacer());
    m_cloudBackButton2 = new_button(frame, "cloudBackButton2", nullptr);
    // With no second button the spacer still fills the row, so Back keeps its own width at the
    // left.
    layout->addLayout(button_row(m_cloudBackButton2, nullptr));
    return page;
}

// Unlike the other pages this one has no styled frame: the list lies directly on the page and
// takes all the height that Back leaves. It is built without rows.
QWidget* HVTavrenLoadQt::build_file_list_page() {
    QWidget* page = new_page(m_stackedWidget, "fileListPage");
    auto* layout = new QVBoxLayout(page);
    m_fileList = new HVTreeWidgetQt(page);
    m_fileList->setObjectName("fileList");
    layout->addWidget(m_fileList, 1);
    m_fileListBack = new_button(page, "fileListBack", nullptr);
    layout->addLayout(button_row(m_fileListBack, nullptr));
    return page;
}

// Shown for the wait for the file itself; the wait for the list of files has its own page and
// label, so each keeps its own text.
QWidget* HVTavrenLoadQt::build_cloud_page3() {
    QWidget* page = new_page(m_stackedWidget, "cloudPage3");
    QFrame* frame = new_page_frame(page, "cloudFrame3");
    auto* layout = new QVBoxLayout(frame);
    m_cloudWaitLabel = new_label<QLabel>(frame, "cloudWaitLabel");
    m_cloudWaitLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_cloudWaitLabel, 1);
    m_cloudBackButton3 = new_button(frame, "cloudBackButton3", nullptr);
    layout->addLayout(button_row(m_cloudBackButton3, nullptr));
    return page;
}

// Built like cloudPage3, but with a tight layout inside the frame. The members ending in 4 belong
// to this page, although its name has no number.
QWidget* HVTavrenLoadQt::build_wait_list_page() {
    QWidget* page = new_page(m_stackedWidget, "waitListPage");
    QFrame* frame = new_page_frame(page, "cloudFrame4");
    QVBoxLayout* layout = new_tight_layout(frame, "");
    m_cloudWaitLabel4 = new_label<QLabel>(frame, "cloudWaitLabel4");
    m_cloudWaitLabel4->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_cloudWaitLabel4, 1);
    m_cloudBackButton4 = new_button(frame, "cloudBackButton4", nullptr);
    layout->addLayout(button_row(m_cloudBackButton4, nullptr));
    return page;
}

// tr() looks up the translation at the time of the call, so running this again after a change of
// language renews the texts. It creates nothing and can be repeated.
void HVTavrenLoadQt::retranslate_ui() {
    setWindowTitle(tr("Database Load"));
    m_label->setText(tr("How would you like to set up your data?"));
    // The leading spaces set the text off from the icon. They are part of the source text by which
    // a translation is found, so changing them here loses the existing translation.
    m_initNewButton->setText(tr("    Create a new file"));
    m_initCloudButton->setText(tr("    Sync from another device"));
    // The tags stay outside tr(), so translators see only words. The pieces are joined without
    // anything between them, so each must bring its own spaces: "- Go to ", "Preferences", ", then
    // ", "Cloud" and "." read as "- Go to Preferences, then Cloud."
    m_cloudLabel1->setText(
        "<html><head/><body>" +
        paragraph(tr("If you run this app on another device, you can share data between your devices using the "
                     "cloud.")) +
        paragraph(tr("To do this, your other device needs to sync to a cloud service (iCloud if all your devices "
                     "are Apple devices, or Google Drive for everything else). If you already do this, you should "
                     "be ready to go.")) +
        paragraph(tr("If you are not set up yet:")) +
        paragraph(tr("- Go to your other device and start this app.")) +
        paragraph(tr("- Go to ") + emphasised(tr("Preferences")) + tr(", then ") + emphasised(tr("Cloud")) + ".") +
        paragraph(tr("If the apps were all downloaded from the Apple App Store, then select ") +
                  emphasised(tr("iCloud")) + tr(", otherwise select ") + emphasised(tr("Google Drive")) +
                  tr(".  You can also choose to use a Shared Folder for another cloud provider.")) +
        paragraph(tr("Once you are ready, press ") + emphasised(tr("Next")) + "...") + paragraph("<br />") +
        paragraph("<br />") + "</body></html>");
    m_cloudBackButton1->setText(tr("Back"));
    m_cloudNextButton1->setText(tr("Next"));
    m_cloudLabel2->setText(tr("Select the cloud service to use..."));
    m_googleButton->setText(tr("    Use Google Drive"));
    m_cloudShareButton->setText(tr("    Use Cloud Share Folder"));
    m_cloudBackButton2->setText(tr("Back"));
    // One label for the one column of the list; here the header stays visible and serves as the
    // page's heading.
    m_fileList->setHeaderLabels({tr("Select the file to load...")});
    m_fileListBack->setText(tr("Back"));
    m_cloudWaitLabel->setText(tr("Waiting for the file to download..."));
    m_cloudBackButton3->setText(tr("Back"));
    m_cloudWaitLabel4->setText(tr("Waiting for the file list..."));
    m_cloudBackButton4->setText(tr("Back"));
}
