// The schema dialog's window, its refresh and its width-dependent layout.
#include "LibDatabase/qt/hvspeclistqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/qt/hvdefeditqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The dialog gives the list and the details a panel each above this width.
const int kNarrowWidth = 700;

// Shared by both close buttons, the one beside the details and the one in the build results.
const char* const kCloseIcon = ":/LibGui/images/32/Close.png";

// The layout is made without a parent, so the caller has to install it with setLayout, which then
// takes ownership. Zero spacing and margins let the contents reach the edges of their frame.
QVBoxLayout* new_tight_vbox(const char* name) {
    auto* layout = new QVBoxLayout();
    layout->setObjectName(name);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The button shows its icon alone: retranslate_ui sets its text to empty and gives it the tooltip
// that explains it.
QPushButton* new_close_button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMaximumSize(24, 24);
    button->setIcon(QIcon(kCloseIcon));
    return button;
}

HVButtonBoxQt* new_bar(QWidget* parent, const char* name) {
    auto* bar = new HVButtonBoxQt(parent);
    bar->setObjectName(name);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFrameShadow(QFrame::Raised);
    return bar;
}

}  // namespace

// Construction only sets the pointers to null. The widgets come from setup_ui, the kept buttons
// from add_buttons and the database from open, so methods such as update_display must not run
// before those three steps.
HVSpecListQt::HVSpecListQt(QWidget* parent, Qt::WindowFlags flags)
    : HVDialogQt(parent, flags),
      verticalLayout_4(nullptr),
      mButtonBox(nullptr),
      horizontalLayout_2(nullptr),
      specList(nullptr),
      specDetails(nullptr),
      closeButtonFrame(nullptr),
      verticalLayout_3(nullptr),
      closeDetailsButton(nullptr),
      buildBox(nullptr),
      verticalLayout_2(nullptr),
      horizontalLayout(nullptr),
      resultsText(nullptr),
      verticalLayout(nullptr),
      buildCloseButton(nullptr),
      buttonBox(nullptr),
      m_database(nullptr),
      m_needApply(false),
      m_cloneButton(nullptr),
      m_editButton(nullptr),
      m_deleteButton(nullptr),
      m_buildButton(nullptr),
      m_applyButton(nullptr) {}

// The child widgets are deleted by Qt through their parent; the database is only pointed to and
// outlives the dialog.
HVSpecListQt::~HVSpecListQt() = default;

// The order of steps matters: the database is stored first because show_script_errors reads it,
// setup_ui makes the widgets that set_up wires, and set_up adds the buttons that the first display
// shows or hides. The callback is connected before the dialog runs, so that it is in place when
// the closing signal comes.
int HVSpecListQt::open(HVDatabase* database, int specId, HVSlotQt callback, QWidget* parent) {
    auto* dialog = new HVSpecListQt(parent, Qt::WindowFlags());
    dialog->m_database = database;
    dialog->setup_ui();
    int status = dialog->set_up(false);
    // The leading 2 is the code that Qt's SIGNAL macro puts before a signature; the slots named
    // elsewhere in this class carry the 1 of SLOT.
    if (!is_error(status)) status = callback.connect(dialog, "2finished_closing( int )", Qt::AutoConnection);
    // Needed even when specId is -1, as this call also fills the list for the first time.
    if (!is_error(status)) status = dialog->show_script_errors(specId);
    if (is_error(status)) {
        // A dialog that failed before it was run is deleted here; once run_dialog has been called,
        // this function no longer deletes it, even on an error.
        delete dialog;
        return trace_error(HV_LOCATION);
    }
    status = HVDialogQt::run_dialog(dialog);
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Builds the fixed widgets from top to bottom: a button bar, the row of list, details and close
// strip, the build results, and a second button bar. Both bars stay empty until set_up links them
// and calls add_buttons.
void HVSpecListQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVSpecListQt");
    // The starting width of 874 is above kNarrowWidth, so the dialog asks for the layout with both
    // panels.
    resize(874, 600);
    setWindowIcon(QIcon(":/LibGui/images/32/DB.png"));
    verticalLayout_4 = new_tight_layout(this, "verticalLayout_4");
    mButtonBox = new_bar(this, "mButtonBox");
    verticalLayout_4->addWidget(mButtonBox);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->setSpacing(0);
    specList = new HVTreeWidgetQt(this);
    specList->setObjectName("specList");
    specList->headerItem()->setText(0, "1");
    specList->setHeaderHidden(true);
    specList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    horizontalLayout_2->addWidget(specList);
    specDetails = new HVTextBrowserQt(this);
    specDetails->setObjectName("specDetails");
    QFont courier("Courier");
    specDetails->setFont(courier);
    horizontalLayout_2->addWidget(specDetails);
    closeButtonFrame = new_raised_frame(this, "closeButtonFrame");
    verticalLayout_3 = new_tight_vbox("verticalLayout_3");
    closeButtonFrame->setLayout(verticalLayout_3);
    // The expanding spacer takes the free height and pushes the close button to the bottom of the
    // strip.
    verticalLayout_3->addItem(new QSpacerItem(10, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    closeDetailsButton = new_close_button(closeButtonFrame, "closeDetailsButton");
    verticalLayout_3->addWidget(closeDetailsButton);
    horizontalLayout_2->addWidget(closeButtonFrame);
    verticalLayout_4->addLayout(horizontalLayout_2);

    buildBox = new QGroupBox(this);
    buildBox->setObjectName("buildBox");
    // The height limits here and on the results text leave the remaining height to the list and
    // the details.
    buildBox->setMaximumHeight(120);
    verticalLayout_2 = new_tight_vbox("verticalLayout_2");
    buildBox->setLayout(verticalLayout_2);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    resultsText = new QTextBrowser(buildBox);
    resultsText->setObjectName("resultsText");
    resultsText->setMaximumHeight(100);
    horizontalLayout->addWidget(resultsText);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->addItem(new QSpacerItem(10, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buildCloseButton = new_close_button(buildBox, "buildCloseButton");
    verticalLayout->addWidget(buildCloseButton);
    horizontalLayout->addLayout(verticalLayout);
    verticalLayout_2->addLayout(horizontalLayout);
    verticalLayout_4->addWidget(buildBox);

    buttonBox = new_bar(this, "buttonBox");
    verticalLayout_4->addWidget(buttonBox);
    retranslate_ui();
    // Must come after the widgets exist and have their object names: Qt finds
    // on_specList_itemActivated by matching "specList" against the children. Renaming that object
    // or the slot breaks double-click editing without a compile error.
    QMetaObject::connectSlotsByName(this);
}

// Needs the widgets to exist, so setup_ui calls it near its end. The texts of the bar buttons are
// not set here but passed in by add_buttons.
void HVSpecListQt::retranslate_ui() {
    setWindowTitle(tr("Database Schema"));
    specList->setToolTip(tr("The list of existing object specs and queries."));
    specDetails->setToolTip(tr("The details of the selected spec."));
    closeDetailsButton->setText(QString());
    closeDetailsButton->setToolTip(tr("Close the details view."));
    buildBox->setTitle(tr("Build Results"));
    resultsText->setToolTip(tr("The results of the building all of the specs."));
    buildCloseButton->setText(QString());
    buildCloseButton->setToolTip(tr("Close the build results view."));
}

// Each button goes in front of the ones before it; Apply and Delete open a
// group of their own. The keys written with "-" are read as the editors read them.
void HVSpecListQt::add_buttons() {
    buttonBox->add_close_button_connected(this, &HVSpecListQt::close_pressed, "Close this dialog.", false);
    // The buttons whose pointers are kept are those that arrange_panels shows or hides; the others
    // are left alone by it.
    m_applyButton = buttonBox->add_button_connected(":/LibGui/images/32/Tick.png", "Apply all specs to the database.",
                                                    true, true, this, &HVSpecListQt::apple_pressed, HVDefEditQt::key_sequence_text("Ctrl-Shift-B"));
    m_buildButton = buttonBox->add_button_connected(":/LibGui/images/32/Refresh.png", "Test build the spec.", true,
                                                    false, this, &HVSpecListQt::build_pressed, HVDefEditQt::key_sequence_text("Ctrl-B"));
    buttonBox->add_button_connected(":/LibGui/images/32/Export.png", "Export specs and queries to an external file.",
                                    true, false, this, &HVSpecListQt::export_pressed, std::string());
    buttonBox->add_button_connected(":/LibGui/images/32/Import.png", "Import specs and queries from an external file.",
                                    true, false, this, &HVSpecListQt::import_pressed, std::string());
    m_deleteButton = buttonBox->add_button_connected(":/LibGui/images/32/Delete.png", "Delete the selected spec/query",
                                                     true, true, this, &HVSpecListQt::delete_pressed, "Del");
    m_editButton = buttonBox->add_button_connected(":/LibGui/images/32/Edit.png", "Edit the selected spec/query", true,
                                                   false, this, &HVSpecListQt::edit_pressed, "Ctrl+E");
    m_cloneButton = buttonBox->add_button_connected(":/LibGui/images/32/Copy.png", "Clone the selected spec/query",
                                                    true, false, this, &HVSpecListQt::clone_pressed, HVDefEditQt::key_sequence_text("Ctrl-Shift-C"));
    buttonBox->add_button_connected(":/LibGui/images/32/Add.png", "Add a new spec/query", true, false, this,
                                    &HVSpecListQt::add_pressed, "Ctrl+I");
    buttonBox->add_help_button(this, "vezaz_dbschema.html",
                               "This dialog lets you change the structure of underneath the application by adding "
                               "extra data or adding queries.");
}

// Requires setup_ui to have run, and must itself run before update_display, since arrange_panels
// uses the button pointers that add_buttons fills in.
int HVSpecListQt::set_up(bool again) {
    if (again) initialise_dialog();
    m_latestCompile.clear();
    m_needApply = false;
    buttonBox->set_linked_box(mButtonBox);
    add_buttons();
    connect(buildCloseButton, &QPushButton::clicked, this, &HVSpecListQt::build_close_pressed);
    connect(specList, &HVTreeWidgetQt::idSelected, this, &HVSpecListQt::selection_changed);
    connect(closeDetailsButton, &QPushButton::clicked, this, &HVSpecListQt::details_close_pressed);
    // A rejected dialog takes the same path as the Close button, so the question about unapplied
    // spec changes is asked there too.
    connect(this, &HVDialogQt::reject_dialog, this, &HVSpecListQt::close_pressed);
    // Hidden until there is something to read; show_script_errors, which runs later, may show it
    // again.
    buildBox->hide();
    return HVErrC_ok;
}

std::ostream& HVSpecListQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVSpecListQt", &out, indent);
    d.add("m_latestCompile", m_latestCompile);
    d.add("m_needApply", m_needApply ? "1" : "0");
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// Selects the given spec, gathers the errors of its scripts and then refreshes the display. The
// selection is set first because the refresh reads it to choose the details text and the panels. A
// negative id skips straight to the refresh.
int HVSpecListQt::show_script_errors(int specId) {
    if (specId >= 0) {
        specList->m_selectedIds.add_unique(HVId(specId, -1, m_database->load_id()));
        const HVObjectSpec* spec = m_database->find_object_spec(specId);
        // An id that names no spec gives a null pointer, which ends the loop before its first
        // pass.
        for (int i = 0; spec && i < spec->script_count(); ++i) {
            const HVDBScript* script = spec->script_at(i);
            if (script->error_text().empty()) continue;
            m_latestCompile += "\n" + spec->name() + ": Script " + script->name() + " line " +
                               std::to_string(script->error_line()) + ": " + script->error_text();
            buildBox->show();
        }
    }
    if (is_error(update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Specs ("OS: ") sort before queries ("Q: "), each group by name.
int HVSpecListQt::update_display() {
    if (is_error(specList->begin_fill())) return trace_error(HV_LOCATION);
    for (int i = 0; i < m_database->specs()->object_spec_count(); ++i) {
        const HVObjectSpec* spec = m_database->specs()->object_spec_at(i);
        specList->add_item(spec->make_id(-1), "OS: " + spec->name());
    }
    for (int i = 0; i < m_database->queries_and_notes()->query_count(); ++i) {
        const HVQuery* query = m_database->queries_and_notes()->query_at(i);
        specList->add_item(query->make_id(-1), "Q: " + query->name());
    }
    // Sorting has to follow both loops, and works on the shown text, prefix included.
    specList->sortItems(0, Qt::AscendingOrder);
    if (is_error(specList->end_fill())) return trace_error(HV_LOCATION);
    // Set as plain text so that characters such as "<" in an error message are shown and not read
    // as markup. The text stays until a later build, apply or set_up replaces it.
    resultsText->setPlainText(QString::fromStdString(m_latestCompile));
    if (is_error(show_details()) || is_error(arrange_panels())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The list allows several selected rows; the details and the layout follow the first id only. A
// negative result is treated as no selection.
int HVSpecListQt::selected_id() const { return specList->m_selectedIds.first_id(); }

// The limit itself counts as narrow: 700 gives one panel, 701 gives two.
bool HVSpecListQt::is_narrow() const { return width() <= kNarrowWidth; }

// Used by fail_build to point at the definition that failed. It does not refresh the details or
// the panels; that is left to a following update_display.
void HVSpecListQt::select_only(int id) {
    specList->clear_selection();
    specList->m_selectedIds.add_unique(HVId(id, -1, m_database->load_id()));
}

// Looks the id up among the specs first and then among the queries. When neither has it, as with
// no selection, the text stays empty and the details are cleared.
int HVSpecListQt::show_details() {
    const int id = selected_id();
    std::string text;
    if (const HVObjectSpec* spec = m_database->find_object_spec(id))
        text = spec->text();
    else if (const HVQuery* query = m_database->queries_and_notes()->find_query(id))
        text = query->text();
    specDetails->set_text_keep_scroll(text);
    return HVErrC_ok;
}

// Wide, both panels and all five kept buttons show and the close strip is hidden. Narrow, the
// selection decides: at width 600 with nothing selected there is the list with Build and Apply;
// with a spec selected there are its details, the close strip, and Clone, Edit and Delete.
int HVSpecListQt::arrange_panels() {
    const bool wide = !is_narrow();
    const bool selected = selected_id() >= 0;
    specList->setVisible(wide || !selected);
    specDetails->setVisible(wide || selected);
    closeButtonFrame->setVisible(!wide && selected);
    // These three act on the selection, the two below on the whole database, so a narrow dialog
    // offers only the group that fits the visible panel.
    for (QPushButton* button : {m_cloneButton, m_editButton, m_deleteButton}) button->setVisible(wide || selected);
    for (QPushButton* button : {m_buildButton, m_applyButton}) button->setVisible(wide || !selected);
    return HVErrC_ok;
}

void HVSpecListQt::selection_changed() {
    if (!is_error(show_details())) arrange_panels();
}

// Clearing the selection is what brings the list back in a narrow dialog; with a row still
// selected, arrange_panels would show the details again.
void HVSpecListQt::details_close_pressed() {
    specList->clear_selection();
    arrange_panels();
}

// Only hides the box: the results text is kept and can be seen again when a build shows the box.
void HVSpecListQt::build_close_pressed() { buildBox->hide(); }

// Connected by name in setup_ui, so activating a row does the same as the Edit button.
void HVSpecListQt::on_specList_itemActivated(QTreeWidgetItem*) { edit_pressed(); }

// Common last step of slots such as import and export, which have no caller to return a status to
// and so must display it themselves.
void HVSpecListQt::end_slot(int status) { display_error_status(status, 2); }
