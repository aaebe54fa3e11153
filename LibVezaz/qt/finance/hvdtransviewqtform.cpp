// The transaction view's form, its buttons and its registration as the
// paging entry view's page for transactions.
#include "LibVezaz/qt/finance/hvdtransviewqt.h"

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"

#include <QFrame>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the transaction page's form and registers the page with the paging entry view. During
// static initialisation register_pages receives make_page and set_up_page under the letter N,
// which lets the view create and fill the page through the base class. When a page is made, its
// constructor runs setup_ui and then connect_buttons; that order matters, because the buttons go
// into the bar that the form creates.
HVDEntryViewBaseQt* make_page(QWidget* parent) { return new HVDTransViewQt(parent); }

// False means that the entry or the page is of another type, and status is then left as it was.
// True means that set_entry has run, even if it failed, so its result must be read from status.
bool set_up_page(HVDEntryViewBaseQt& page, HVVezaz* database, HVDEntry* entry, int index, int count,
                 HVDEntryViewQt* owner, int& status) {
    auto* transaction = dynamic_cast<HVDTransaction*>(entry);
    auto* transPage = dynamic_cast<HVDTransViewQt*>(&page);
    if (transaction == nullptr || transPage == nullptr) return false;
    status = transPage->set_entry(database, transaction, index, count, owner);
    return true;
}

// The pages "transPage1" and "transPage2".
const bool s_registered =
    HVDEntryViewQt::register_pages('N', HVDEntryViewQt::PageKind{"trans", &make_page, &set_up_page});

}  // namespace

void HVDTransViewQt::setup_ui(QWidget* page) {
    // A name given by the owner is kept; the class name is a fallback for a page without one.
    if (page->objectName().isEmpty()) page->setObjectName("HVDTransViewQt");
    page->resize(585, 628);
    page->setWindowTitle("Form");
    verticalLayout_2 = new_tight_layout(page, "verticalLayout_2");
    buttonBox = new_raised_button_box(page, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
    mainFrame = new_raised_frame(page, "mainFrame");
    verticalLayout = new_tight_layout(mainFrame, "verticalLayout");
    detailsField = named(new HVTextBrowserQt(mainFrame), "detailsField");
    // The order of the addWidget calls is the order on the page from the top: the button bar, the
    // frame with the details, then the second button box.
    detailsField->setStyleSheet(QString());
    verticalLayout->addWidget(detailsField);
    verticalLayout_2->addWidget(mainFrame);
    mButtonBox = new_raised_button_box(page, "mButtonBox");
    verticalLayout_2->addWidget(mButtonBox);
    // Qt looks the children up by object name here, so this has to follow the creation and naming
    // of the widgets.
    QMetaObject::connectSlotsByName(page);
}

// Each button goes in front of the one before, so the bar reads Help, Edit,
// Delete, Estimate, Paid, Clear, Un-Clear from the left.
void HVDTransViewQt::connect_buttons() {
    HVButtonBoxQt* bar = buttonBox;
    // Kept in a member, as are the other action buttons, because update_display enables or hides
    // them one by one.
    unclearButton = bar->add_button_connected(":/HVVezazImages/images/32/Unclear.png", "Un-Clear the transaction.",
                                              true, true, this, &HVDTransViewQt::unclear_pressed, "");
    clearButton = bar->add_button_connected(":/HVVezazImages/images/32/Clear.png", "Clear the transaction.", true,
                                            false, this, &HVDTransViewQt::clear_pressed, "");
    paidButton = bar->add_button_connected(":/HVVezazImages/images/32/TodoComplete.png", "Mark as paid.", true, false,
                                           this, &HVDTransViewQt::paid_pressed, "P");
    estimateButton = bar->add_button_connected(":/HVVezazImages/images/32/CloseEstimate.png",
                                               "Mark as not an estimate.", true, false, this,
                                               &HVDTransViewQt::estimate_pressed, "E");
    deleteButton = bar->add_button_connected(":/LibGui/images/32/Delete.png", "Delete this transaction.", true, false,
                                             this, &HVDTransViewQt::delete_pressed, "Del");
    editButton = bar->add_button_connected(":/LibGui/images/32/Edit.png", "Edit this transaction.", true, false, this,
                                           &HVDTransViewQt::edit_pressed, "Ctrl+E");
    // Added last, which puts Help at the far left.
    bar->add_help_button(this, "fin_transactions.html", "Lets you view the details of a transaction.");
    // A click on a link in the details goes to anchor_clicked, which passes the address on to
    // follow_record_link.
    connect(detailsField, &QTextBrowser::anchorClicked, this, &HVDTransViewQt::anchor_clicked);
}
