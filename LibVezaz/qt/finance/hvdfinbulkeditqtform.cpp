// The bulk change dialog's form: the change chooser, the from and to rows
// and the lock warning between its two button bars.
#include "LibVezaz/qt/finance/hvdfinbulkeditqt.h"

#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

// Builds the widget tree from the top down and stores each widget in its member, so it must run
// before any code that reads or fills the form. The outer vertical layout stacks button bar, frame
// and button bar in the order they are added. The frame and its grid have to exist before
// add_value_row, which uses both for the From and To rows. No signals are connected and no widget
// is hidden here.
void HVDFinBulkEditQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDFinBulkEditQt");
    resize(365, 208);
    setWindowTitle("Bulk Change");
    setWindowIcon(QIcon(":/HVVezazImages/images/128/BulkEdit.png"));
    verticalLayout = new_tight_layout(this, "verticalLayout");
    mButtonBox = new_raised_button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    mainFrame = new_raised_frame(this, "mainFrame");
    gridLayout = named(new QGridLayout(mainFrame), "gridLayout");
    changeLabel = named(new QLabel("Change", mainFrame), "changeLabel");
    gridLayout->addWidget(changeLabel, 0, 0);
    changeCombo = named(new HVComboBoxQt(mainFrame), "changeCombo");
    gridLayout->addWidget(changeCombo, 0, 1);
    add_value_row(1, fromLabel, "fromLabel", "From", horizontalLayout, "horizontalLayout", fromField, "fromField",
                  fromCombo, "fromCombo");
    // The From text can be read but not typed over; the To field stays editable.
    fromField->setReadOnly(true);
    add_value_row(2, toLabel, "toLabel", "To", horizontalLayout_2, "horizontalLayout_2", toField, "toField", toCombo,
                  "toCombo");
    // Row 3 takes the spare height, keeping rows 0 to 2 at the top and the warning in row 4 at the
    // bottom.
    gridLayout->addItem(new QSpacerItem(20, 113, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    warningIcon = named(new QLabel(mainFrame), "warningIcon");
    warningIcon->setPixmap(QPixmap(":/LibGui/images/32/Warning.png"));
    gridLayout->addWidget(warningIcon, 4, 0);
    warningText = named(new HVLabelQt(mainFrame), "warningText");
    warningText->setWordWrap(true);
    warningText->setText("The warning");
    gridLayout->addWidget(warningText, 4, 1);
    verticalLayout->addWidget(mainFrame);
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
}

// The pointers are taken by reference so that one routine can set the members of either row. Edit
// and combo share a single grid cell: for row 1 the label goes to (1, 0) and the pair to (1, 1).
void HVDFinBulkEditQt::add_value_row(int row, QLabel*& label, const char* labelName, const char* text,
                                     QHBoxLayout*& layout, const char* layoutName, HVLineEditQt*& field,
                                     const char* fieldName, HVComboBoxQt*& combo, const char* comboName) {
    label = named(new QLabel(text, mainFrame), labelName);
    gridLayout->addWidget(label, row, 0);
    // Made without a parent, the layout gets its owner from addLayout below.
    layout = named(new QHBoxLayout(), layoutName);
    field = named(new HVLineEditQt(mainFrame), fieldName);
    layout->addWidget(field);
    combo = named(new HVComboBoxQt(mainFrame), comboName);
    layout->addWidget(combo);
    gridLayout->addLayout(layout, row, 1);
}
