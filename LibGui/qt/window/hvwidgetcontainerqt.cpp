// The dialog around one page, opened on its own with Ok and Cancel or embedded.
#include "LibGui/qt/window/hvwidgetcontainerqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"

#include <QVBoxLayout>

namespace {

// Puts one page between two button boxes and passes the dialog's calls on to it. open_widget
// builds the container, hands it the page and then embeds it through HVWidgetMgrQt or runs it as a
// dialog. Ok and Cancel reach the page through apply and cancel_changes before the dialog closes,
// while a page that closes itself comes in through widget_closed with its own result. Error
// statuses from the page are traced on their way to the caller.
int traced_status(int status) { return is_error(status) ? trace_error(HV_LOCATION) : status; }

}  // namespace

HVWidgetContainerQt::HVWidgetContainerQt(QWidget* parent)
    : HVDialogQt(parent, Qt::WindowFlags()), m_page(nullptr), m_mButtonBox(nullptr), m_container(nullptr),
      m_buttonBox(nullptr), m_refreshing(false) {
    // Has to run first: it creates the two boxes that the next statements link and connect.
    build_form();
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_ok_cancel_connected(this, &HVWidgetContainerQt::ok_pressed, this,
                                         &HVWidgetContainerQt::cancel_pressed);
}

HVWidgetContainerQt::~HVWidgetContainerQt() = default;

void HVWidgetContainerQt::build_form() {
    if (objectName().isEmpty()) setObjectName("HVWidgetContainerQt");
    resize(376, 357);
    setWindowTitle("Dialog");
    QVBoxLayout* layout = new_tight_layout(this, "verticalLayout");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    layout->addWidget(m_mButtonBox);
    m_container = new QWidget(this);
    m_container->setObjectName("container");
    // The stretch of 1 gives spare height to the page's area rather than to the button boxes.
    layout->addWidget(m_container, 1);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    layout->addWidget(m_buttonBox);
}

int HVWidgetContainerQt::set_page(const std::string& title, HVWidgetQt* page, bool hideButtons) {
    m_page = page;
    // Meant to run once for each container, as a QWidget takes no second layout while it has one.
    auto* layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    if (page != nullptr) {
        layout->addWidget(page);
        connect(page, &HVWidgetQt::widget_closed, this, &HVWidgetContainerQt::container_closed);
        if (!page->manual().empty()) m_buttonBox->add_help_button(this, page->manual(), page->help_text());
    }
    setWindowTitle(QString::fromStdString(title));
    if (hideButtons) {
        m_mButtonBox->hide();
        m_buttonBox->hide();
    }
    return HVErrC_ok;
}

int HVWidgetContainerQt::open_widget(const std::string& title, HVWidgetQt* page, bool embed, bool fullWidth,
                                     bool hideButtons) {
    // The page's parent is read before set_page, whose layout moves the page into the container.
    auto* container = new HVWidgetContainerQt(page ? page->parentWidget() : nullptr);
    container->set_page(title, page, hideButtons);
    if (page != nullptr) page->set_container(true, container);
    // The opening reports its own failures; the caller is not told.
    if (embed)
        HVWidgetMgrQt::open_widget(container, fullWidth, false);
    else
        run_dialog(container);
    return HVErrC_ok;
}

std::ostream& HVWidgetContainerQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVWidgetContainerQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVWidgetContainerQt::apply(bool ok) { return traced_status(m_page ? m_page->apply(ok) : HVErrC_ok); }

int HVWidgetContainerQt::cancel_changes() { return traced_status(m_page ? m_page->cancel_changes() : HVErrC_ok); }

int HVWidgetContainerQt::update_display() {
    // A refresh that comes back from the page while one is running ends here with HVErrC_ok
    // instead of recursing.
    if (m_page == nullptr || m_refreshing) return HVErrC_ok;
    m_refreshing = true;
    int status = HVErrC_ok;
    // The flag must also fall when the page throws; left set, it would turn later refreshes into
    // no-ops.
    try {
        status = m_page->update_display();
    } catch (...) {
        m_refreshing = false;
        rethrow_traced_error(HV_LOCATION);
    }
    m_refreshing = false;
    return traced_status(status);
}

bool HVWidgetContainerQt::keeps_menus_enabled() { return m_page ? m_page->keeps_menus_enabled() : false; }

void HVWidgetContainerQt::ok_pressed() {
    if (!can_apply()) return;
    // At 2 or more from guard_slot the dialog stays open with the page's changes still in it; a
    // lower result lets it close.
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    close_dialog(HVErrC_ok, false);
}

void HVWidgetContainerQt::cancel_pressed() {
    if (guard_slot([this] { return cancel_changes(); }, HV_LOCATION) >= 2) return;
    // Closes with HVErrC_okCancel, which tells this end from the HVErrC_ok of ok_pressed.
    close_dialog(HVErrC_okCancel, false);
}

// The page has already ended by itself, so its result is passed on without another apply or
// cancel_changes from here.
void HVWidgetContainerQt::container_closed(int result) { close_dialog(result, false); }
