// The chooser's form: its frames, fields and tab order.
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Builds the chooser's widgets from top to bottom: a button box, the guide form, the white main
// frame with the plan radios, search row and tree, then a second button box. setupUi creates the
// main frame's layout before it calls build_plan_frame, which adds to that layout and makes the
// radios that the tab order needs. Slots are matched to widgets by object name at the end, once
// the children exist.
QString tr_text(const char* text) { return QCoreApplication::translate("HVDInputSelectQt", text); }

QRadioButton* new_radio(QWidget* parent, const char* name, const char* text, const char* icon) {
    auto* radio = named(new QRadioButton(tr_text(text), parent), name);
    radio->setIcon(QIcon(icon));
    return radio;
}

}  // namespace

void HVDInputSelectQt::setupUi(QDialog* dialog) {
    // A name given to the dialog beforehand is kept.
    if (dialog->objectName().isEmpty()) dialog->setObjectName("HVDInputSelectQt");
    dialog->resize(613, 573);
    dialog->setWindowIcon(QIcon(":/images/original/HarvoltNibbla.png"));
    // The QFrame selector also matches subclasses, so labels turn white along with the plain
    // frames.
    dialog->setStyleSheet("QFrame { background-color: white; }");
    verticalLayout_3 = new_tight_layout(dialog, "verticalLayout_3");
    mButtonBox = named(new HVButtonBoxQt(dialog), "mButtonBox");
    verticalLayout_3->addWidget(mButtonBox);
    guideForm = named(new HVGuideFormQt(dialog), "guideForm");
    guideForm->setMaximumHeight(100);
    verticalLayout_3->addWidget(guideForm);
    mainFrame = named(new QFrame(dialog), "mainFrame");
    verticalLayout_2 = named(new QVBoxLayout(mainFrame), "verticalLayout_2");
    // Only the top margin changes, to 10; the other three are read back from the layout and set
    // again as they were.
    verticalLayout_2->setContentsMargins(verticalLayout_2->contentsMargins().left(), 10,
                                         verticalLayout_2->contentsMargins().right(),
                                         verticalLayout_2->contentsMargins().bottom());
    build_plan_frame(mainFrame);
    // Made without a parent; addLayout below hands it to verticalLayout_2.
    gridLayout = named(new QGridLayout(), "gridLayout");
    gridLayout->setHorizontalSpacing(5);
    gridLayout->setVerticalSpacing(0);
    searchLabel = named(new QLabel(tr_text("Search"), mainFrame), "searchLabel");
    gridLayout->addWidget(searchLabel, 0, 0);
    searchField = named(new HVLineEditQt(mainFrame), "searchField");
    searchField->setToolTip(tr_text("Type the name of the food or exercise into this field to find it in the list."));
    searchField->setPlaceholderText(tr_text("Start typing here to search for a food..."));
    gridLayout->addWidget(searchField, 0, 1);
    verticalLayout_2->addLayout(gridLayout);
    inputList = named(new HVTreeWidgetQt(mainFrame), "inputList");
    inputList->setFocusPolicy(Qt::WheelFocus);
    inputList->setToolTip(tr_text("The list of foods/exercises that you can select from."));
    // The stretch of 1 here and on mainFrame below work together: spare height goes to the frame,
    // and inside it to the tree.
    verticalLayout_2->addWidget(inputList, 1);
    verticalLayout_3->addWidget(mainFrame, 1);
    buttonBox = named(new HVButtonBoxQt(dialog), "buttonBox");
    verticalLayout_3->addWidget(buttonBox);
    dialog->setWindowTitle(tr_text("Food Select"));
    // The three pairs form one chain, search field, Planned, Actual, tree, so each call starts
    // from the widget the previous one placed.
    QWidget::setTabOrder(searchField, planRadio);
    QWidget::setTabOrder(planRadio, actualRadio);
    QWidget::setTabOrder(actualRadio, inputList);
    QMetaObject::connectSlotsByName(dialog);
}

// Sharing planFrame as parent makes the two radios exclusive. Neither is checked here.
void HVDInputSelectQt::build_plan_frame(QWidget* parent) {
    planFrame = named(new QFrame(parent), "planFrame");
    planLayout = named(new QHBoxLayout(planFrame), "planLayout");
    planRadio = new_radio(planFrame, "planRadio", "Planned", ":/images/32/Todo.png");
    planLayout->addWidget(planRadio);
    actualRadio = new_radio(planFrame, "actualRadio", "Actual", ":/images/32/TodoComplete.png");
    planLayout->addWidget(actualRadio);
    verticalLayout_2->addWidget(planFrame);
}
