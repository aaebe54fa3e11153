// The file chooser's own dialog: one folder's entries, the name field and the answer.
#include "LibGui/qt/dialog/hvfileselectqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QFrame>
#include <QVBoxLayout>

namespace {
// Joins a folder and a name with one separator, whichever the folder ends with.
std::string join_path(const std::string& folder, const std::string& name) {
    // An empty folder gets no separator, so a bare name stays relative instead of turning into a
    // path from the root. "/data" with "a.txt" gives "/data/a.txt", and "/data/" with "a.txt"
    // gives the same.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
    return folder + "/" + name;
}
}  // namespace

// Builds and wires the chooser without reading the folder: m_listing only takes the directory
// here, and the rows arrive with update_display(). The name field is filled and shown for saving
// alone; when opening, the picked row is the whole answer.
HVFileSelectQt::HVFileSelectQt(bool save, const std::string& title, const std::string& directory,
                               const std::string& fileName, const std::string& filter, bool isDir, QWidget* parent)
    : HVDialogQt(parent),
      m_save(save),
      m_directory(directory),
      m_listing(directory),
      m_filter(filter),
      m_isDir(isDir),
      m_mainFrame(nullptr),
      m_fileLabel(nullptr),
      m_nameField(nullptr),
      m_fileList(nullptr),
      m_mButtonBox(nullptr),
      m_buttonBox(nullptr) {
    // Has to come first: the widget pointers are null until then, and the lines below all use
    // them.
    build_widgets();
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_ok_cancel_connected(this, &HVFileSelectQt::ok_pressed, this, &HVFileSelectQt::cancel_pressed);
    // A rejection signalled by the base dialog ends the same way as the Cancel button, with the
    // same result code.
    connect(this, &HVDialogQt::reject_dialog, this, &HVFileSelectQt::cancel_pressed);
    connect(m_fileList, &HVTreeWidgetQt::idSelected, this, &HVFileSelectQt::list_selected);
    // Columns without rules of their own keep their width instead of fitting their content.
    m_fileList->m_columnSpec.set_mode(1);
    HVLabelQt::set_text(m_fileLabel, title);
    if (m_save)
        m_nameField->set_text(fileName, false, false);
    else
        m_nameField->hide();
}

HVFileSelectQt::~HVFileSelectQt() = default;

// The order of the addWidget() calls is the order on screen: button box, main frame with label,
// name and list, button box. The label's text is a placeholder that the constructor replaces with
// the title.
void HVFileSelectQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVFileSelectQt");
    resize(395, 395);
    setWindowTitle("Select File");
    QVBoxLayout* outer = new_tight_layout(this, "verticalLayout_2");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    m_mainFrame = new_raised_frame(this, "mainFrame");
    auto* inner = new QVBoxLayout(m_mainFrame);
    inner->setObjectName("verticalLayout");
    inner->setSpacing(5);
    inner->setContentsMargins(0, 0, 0, 0);
    m_fileLabel = new HVLabelQt(m_mainFrame);
    m_fileLabel->setObjectName("fileLabel");
    m_fileLabel->setWordWrap(true);
    m_fileLabel->setText("TextLabel");
    m_nameField = new HVLineEditQt(m_mainFrame);
    m_nameField->setObjectName("nameField");
    m_fileList = new HVTreeWidgetQt(m_mainFrame);
    m_fileList->setObjectName("fileList");
    // The header is hidden, so these labels serve only to give the list its two columns, the name
    // and the modification time.
    m_fileList->setHeaderLabels({"1", "2"});
    m_fileList->setHeaderHidden(true);
    inner->addWidget(m_fileLabel);
    inner->addWidget(m_nameField);
    inner->addWidget(m_fileList);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    outer->addWidget(m_mButtonBox);
    outer->addWidget(m_mainFrame);
    outer->addWidget(m_buttonBox);
}

std::ostream& HVFileSelectQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVFileSelectQt", &out, indent);
    d.add("m_save", dump_text(m_save));
    d.add("m_directory", m_directory);
    d.add("m_filter", m_filter);
    d.add("m_isDir", dump_text(m_isDir));
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// A failed scan keeps the rows of the last one.
int HVFileSelectQt::update_display() {
    // The scan comes before begin_fill(), so that a failure returns while the list is still
    // untouched.
    if (is_error(m_listing.scan(m_filter, false))) return trace_error(HV_LOCATION);
    m_fileList->begin_fill();
    for (int i = 0; i < m_listing.size(); ++i) {
        const HVFile* entry = m_listing.file_at(i);
        // A row's id is the entry's index in m_listing. list_selected() passes it back to
        // file_at(), so rows and listing must keep the same order.
        m_fileList->add_item(HVId(i, -1, -1), file_name_part(entry->path_name()),
                             entry->modified_time().format(""));
    }
    m_fileList->end_fill();
    return HVErrC_ok;
}

void HVFileSelectQt::list_selected() {
    const int index = m_fileList->m_selectedIds.first_id();
    // A negative id is no index into the listing; the path picked earlier then stays as it was.
    if (index < 0) return;
    const HVFile* entry = m_listing.file_at(index);
    if (entry == nullptr) return;
    m_selectedPath = entry->path_name();
    // When saving, the name must be copied into the field, because apply() builds the path anew
    // from the field and overwrites the one set here.
    if (m_save) m_nameField->set_text(file_name_part(m_selectedPath), false, false);
}

// In save mode the typed name wins over any picked row.
int HVFileSelectQt::apply(bool ok) {
    if (m_save) m_selectedPath = join_path(m_directory, m_nameField->get_text());
    // With ok false the path is brought up to date, but nobody is told.
    if (ok) emit file_selected(m_selectedPath);
    return HVErrC_ok;
}

// The dialog's own apply-then-close (as a closing swipe does): a failure is
// shown, and only a warning or worse keeps the chooser open.
void HVFileSelectQt::ok_pressed() { swipe_close(); }

// Closes without going through apply(), so file_selected() is not emitted and the callback stays
// silent.
void HVFileSelectQt::cancel_pressed() { close_dialog(HVErrC_okCancel, false); }
