// The about box: its frames for the program, the build and the maker; its links.
#include "LibGui/qt/dialog/hvaboutboxqt.h"

#include "LibComms/email/hvurlopener.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdetailsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The anchor in the text is what makes QLabel emit linkActivated; wire connects that signal, so a
// text without an href would leave its slot with nothing to react to.
const char* const kQtText =
    "<html><head/><body><p>Made by Harvolt with <a href=\"https://www.qt.io\"><span style=\" "
    "text-decoration: underline; color:#0000ff;\">Qt</span></a></p></body></html>";
const char* const kEmailText =
    "<html><head/><body><p><a href=\"mailto:support@harvolt.com\"><span style=\" text-decoration: "
    "underline; color:#0000ff;\">support@harvolt.com</span></a></p></body></html>";
const char* const kWebText =
    "<html><head/><body><p><a href=\"https://www.harvolt.com\"><span style=\" text-decoration: "
    "underline; color:#0000ff;\">www.harvolt.com</span></a></p></body></html>";

// The style has no selector, so Qt applies it to the frame's children as well: labels and buttons
// placed inside turn white along with the frame.
QFrame* new_white_frame(QWidget* parent, const char* name) {
    QFrame* frame = new_raised_frame(parent, name);
    frame->setStyleSheet("background-color: white");
    return frame;
}

// Works on a copy of the widget's font and sets it back, so family and weight stay as they were.
// The size must be above 0, as Qt refuses other point sizes.
void set_point_size(QWidget* widget, int points) {
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

// Label is the widget class to create, QLabel or HVLabelQt here. A points value of 0 skips the
// font change and keeps the font the widget starts with: 20 makes the application name large, 0
// leaves the description at its normal size. The parent owns the new label.
template <class Label>
Label* new_label(QWidget* parent, const char* name, int points, const char* text) {
    auto* label = new Label(parent);
    label->setObjectName(name);
    if (points > 0) set_point_size(label, points);
    label->setText(text);
    return label;
}

// The fixed size keeps the button square whatever room the grid cell offers. The icon argument is
// a Qt resource path, so the image has to be compiled into the program's resources under that
// name.
QPushButton* new_link_button(QWidget* parent, const char* name, const char* icon, const char* tip) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(24, 24);
    button->setIcon(QIcon(icon));
    button->setToolTip(tip);
    return button;
}

// Shared by the email button and the email link, so both use the same address and subject. The
// address is read at the click, not when the box is built.
void open_support_mail() {
    HVUrlOpener::open(QUrl(QString::fromStdString("mailto:" + HVApplication::instance()->email() + "?subject=Query")));
}

// The web text is passed on as it stands, with no scheme put in front of it, unlike the mail
// address above.
void open_web() { HVUrlOpener::open(QUrl(QString::fromStdString(HVApplication::instance()->web()))); }

}  // namespace

// The pointers start as null and build_widgets fills them. It has to run before wire, which uses
// the button boxes, buttons and labels straight away.
HVAboutBoxQt::HVAboutBoxQt(QWidget* parent)
    : HVDialogQt(parent),
      m_mButtonBox(nullptr),
      m_mainFrame(nullptr),
      m_applicationLabel(nullptr),
      m_descriptionLabel(nullptr),
      m_appIcon(nullptr),
      m_buildField(nullptr),
      m_dateField(nullptr),
      m_copyrightField(nullptr),
      m_qtLabel(nullptr),
      m_emailButton(nullptr),
      m_emailLabel(nullptr),
      m_webButton(nullptr),
      m_webLabel(nullptr),
      m_buttonBox(nullptr) {
    build_widgets();
    wire();
}

HVAboutBoxQt::~HVAboutBoxQt() = default;

// Stacks a button box, the main frame and a second button box from top to bottom. The texts set
// while building are placeholders that update_display replaces with the application's data.
void HVAboutBoxQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVAboutBoxQt");
    resize(346, 530);
    QVBoxLayout* outer = new_tight_layout(this, "verticalLayout_4");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    outer->addWidget(m_mButtonBox);
    m_mainFrame = new_raised_frame(this, "mainFrame");
    auto* main = new QVBoxLayout(m_mainFrame);
    main->setObjectName("verticalLayout_2");
    main->setSpacing(5);
    main->setContentsMargins(5, 5, 5, 5);
    QFrame* applicationFrame = new_white_frame(m_mainFrame, "applicationFrame");
    build_application_frame(applicationFrame);
    main->addWidget(applicationFrame);
    QFrame* buildFrame = new_white_frame(m_mainFrame, "buildFrame");
    build_build_frame(buildFrame);
    main->addWidget(buildFrame);
    QFrame* harvoltFrame = new_white_frame(m_mainFrame, "harvoltFrame");
    build_harvolt_frame(harvoltFrame);
    main->addWidget(harvoltFrame);
    // The stretch of 1 gives spare height to the main frame, while the two button boxes, added
    // with no stretch, stay near their preferred height.
    outer->addWidget(m_mainFrame, 1);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    outer->addWidget(m_buttonBox);
    setWindowTitle(tr("Dialog"));
}

// Name, description and picture are stacked in one column. The picture is added with a stretch of
// 1, so it takes the height left over by the two labels.
void HVAboutBoxQt::build_application_frame(QFrame* frame) {
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName("verticalLayout_3");
    m_applicationLabel = new_label<HVLabelQt>(frame, "applicationLabel", 20, "Application");
    m_applicationLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_applicationLabel);
    m_descriptionLabel = new_label<HVLabelQt>(frame, "descriptionLabel", 0, "Description");
    m_descriptionLabel->setAlignment(Qt::AlignCenter);
    m_descriptionLabel->setWordWrap(true);
    layout->addWidget(m_descriptionLabel);
    m_appIcon = new_label<QLabel>(frame, "appIcon", 16, "");
    // An explicit minimum replaces the one QLabel derives from its pixmap. Without it the layout
    // could not make the label smaller than the picture it currently holds, and the dialog would
    // resist being shrunk.
    m_appIcon->setMinimumSize(10, 10);
    m_appIcon->setMaximumSize(1000, 1000);
    // A starting picture; showEvent and resizeEvent call fit_logo on this label with the
    // application's own logo.
    m_appIcon->setPixmap(QPixmap(":/LibGui/images/128/Harvolt.png"));
    // With scaling off the label draws the pixmap at its own size and centres it, rather than
    // stretching it out of proportion to fill the label.
    m_appIcon->setScaledContents(false);
    m_appIcon->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_appIcon, 1);
}

void HVAboutBoxQt::build_build_frame(QFrame* frame) {
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    auto* grid = new QGridLayout();
    grid->setObjectName("gridLayout");
    grid->addWidget(new_label<QLabel>(frame, "buildLabel", 0, "Build"), 0, 0);
    m_buildField = new_label<HVLabelQt>(frame, "buildField", 0, "Tag");
    m_buildField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_buildField, 0, 1);
    grid->addWidget(new_label<QLabel>(frame, "dateLabel", 0, "Date"), 1, 0);
    m_dateField = new_label<HVLabelQt>(frame, "dateField", 0, "Date");
    m_dateField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_dateField, 1, 1);
    // Column 1 takes the spare width, so the captions stay narrow and the right-aligned values end
    // at the frame's edge.
    grid->setColumnStretch(1, 1);
    // The grid was created without a parent; this call hands it to the outer layout, which then
    // owns it. The labels in it already belong to the frame.
    layout->addLayout(grid);
    m_copyrightField = new_label<QLabel>(frame, "copyrightField", 0, "Copyright");
    layout->addWidget(m_copyrightField);
}

// The grid has three rows and three columns: the icon fills column 0 over rows 0 to 2, the Qt text
// covers columns 1 and 2 of row 0, and rows 1 and 2 each hold a button in column 1 with its link
// in column 2.
void HVAboutBoxQt::build_harvolt_frame(QFrame* frame) {
    auto* grid = new QGridLayout(frame);
    grid->setObjectName("gridLayout_2");
    auto* harvoltIcon = new QLabel(frame);
    harvoltIcon->setObjectName("harvoltIcon");
    harvoltIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    harvoltIcon->setFixedSize(64, 64);
    harvoltIcon->setPixmap(QPixmap(":/LibGui/images/64/Harvolt.png"));
    grid->addWidget(harvoltIcon, 0, 0, 3, 1);
    m_qtLabel = new_label<QLabel>(frame, "qtLabel", 12, kQtText);
    grid->addWidget(m_qtLabel, 0, 1, 1, 2);
    m_emailButton = new_link_button(frame, "emailButton", ":/LibGui/images/16/Email.png",
                                    "<html><head/><body><p>Send an email to Harvolt.</p></body></html>");
    grid->addWidget(m_emailButton, 1, 1);
    m_emailLabel = new_label<QLabel>(frame, "emailLabel", 12, kEmailText);
    grid->addWidget(m_emailLabel, 1, 2);
    m_webButton = new_link_button(frame, "webButton", ":/LibGui/images/16/Web.png",
                                  "<html><head/><body><p>Visit the Harvolt website.</p></body></html>");
    grid->addWidget(m_webButton, 2, 1);
    m_webLabel = new_label<QLabel>(frame, "webLabel", 12, kWebText);
    grid->addWidget(m_webLabel, 2, 2);
}

// Connects the finished widgets to the slots. Each address can be reached by a button or by its
// link, and both ways end in the same helper.
void HVAboutBoxQt::wire() {
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_close_button_connected(this, &HVAboutBoxQt::close_pressed, "Close the about box.", false);
    // The button is added just when there is something to show. The test runs once, during
    // construction, so an attribution set while the box is open does not bring the button in.
    if (!HVApplication::instance()->attribution().empty())
        m_buttonBox->add_button_connected("Acknowledgements",
                                          "Display acknowledgements for other shared IP used by this app.", true,
                                          true, this, &HVAboutBoxQt::view_acknowledgements, std::string());
    connect(m_emailButton, &QPushButton::clicked, this, &HVAboutBoxQt::email_pressed);
    connect(m_webButton, &QPushButton::clicked, this, &HVAboutBoxQt::web_pressed);
    connect(m_qtLabel, &QLabel::linkActivated, this, &HVAboutBoxQt::qt_link_pressed);
    connect(m_emailLabel, &QLabel::linkActivated, this, &HVAboutBoxQt::email_link_pressed);
    connect(m_webLabel, &QLabel::linkActivated, this, &HVAboutBoxQt::web_link_pressed);
}

// Hands a new box to run_dialog and keeps no pointer to it afterwards. A status that is not an
// error goes back to the caller unchanged, while errors and exceptions have this location traced
// first.
int HVAboutBoxQt::open(QWidget* parent) {
    try {
        const int status = run_dialog(new HVAboutBoxQt(parent));
        if (is_error(status)) return trace_error(HV_LOCATION);
        return status;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVAboutBoxQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVAboutBoxQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// Reads the application's data afresh on each call, so calling it again picks up changed texts.
// The logo in the window's title bar is set here, but the large picture is left to the show and
// resize events, because its fit depends on the label's size.
int HVAboutBoxQt::update_display() {
    HVApplication* app = HVApplication::instance();
    setWindowTitle(QString::fromStdString(app->application_name()));
    setWindowIcon(QIcon(QString::fromStdString(app->logo())));
    HVLabelQt::set_text(m_buildField, app->tag());
    HVLabelQt::set_text(m_dateField, app->date());
    HVLabelQt::set_text(m_applicationLabel, app->version_name());
    HVLabelQt::set_text(m_descriptionLabel, app->description());
    HVLabelQt::set_text(m_copyrightField, app->copyright());
    return HVErrC_ok;
}

// The picture is fitted again after each size change, since the label itself does not scale it.
void HVAboutBoxQt::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fit_logo(m_appIcon, HVApplication::instance()->logo());
}

// Fitting on show as well covers a box that appears without its size having changed since the last
// fit.
void HVAboutBoxQt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fit_logo(m_appIcon, HVApplication::instance()->logo());
}

// Opens Qt's own message box on top of this one and returns when the user closes it.
void HVAboutBoxQt::aboutQt_pressed() { QMessageBox::aboutQt(this, QString()); }

void HVAboutBoxQt::email_pressed() { open_support_mail(); }

void HVAboutBoxQt::web_pressed() { open_web(); }

void HVAboutBoxQt::close_pressed() { close_dialog(0, false); }

// The link's own target is not followed: Qt's about box says it all.
void HVAboutBoxQt::qt_link_pressed(QString /*link*/) { aboutQt_pressed(); }

// The address written in the label is not used; the about data's is.
void HVAboutBoxQt::email_link_pressed(QString /*link*/) { open_support_mail(); }

void HVAboutBoxQt::web_link_pressed(QString /*link*/) { open_web(); }

// The work runs as a lambda inside guard_slot, which also receives the location, because an
// exception must not leave a slot and travel into Qt's event loop. The attribution text is read
// when the button is pressed, though whether the button exists was decided in wire.
void HVAboutBoxQt::view_acknowledgements() {
    guard_slot(
        [this] {
            return HVDetailsQt::open("Acknowledgements", HVApplication::instance()->attribution(), false, false,
                                     HVSlotQt(), false, this);
        },
        HV_LOCATION);
}
