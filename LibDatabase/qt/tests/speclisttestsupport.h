#ifndef SPECLISTTESTSUPPORT_H
#define SPECLISTTESTSUPPORT_H

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/qt/hvspeclistqt.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace schematest {

const std::string kPlaceText = "$<Place> = init();\n";

// A database with the specs Default, TopLevel, Visit (used by two records and
// by the database's own), Twin (Visit's text), Base inherited by Call, Spare
// (used by nothing) and the queries Overdue and Late.
struct Schema {
    std::unique_ptr<HVDatabase> database;
    int defaultSpec = -1, topLevel = -1, visit = -1, twin = -1, base = -1, call = -1, spare = -1;
    int overdue = -1, late = -1;
    std::vector<int> visitRecords;
};

inline int add_spec(HVDatabase& database, const std::string& name, const std::string& text) {
    EXPECT_EQ(database.define_spec_text(name, text, false), HVErrC_ok);
    return database.specs()->spec_id_by_name(name);
}

inline int add_query(HVDatabase& database, const std::string& name, const std::string& text) {
    HVQuery* query = database.new_query();
    query->set_name(name);
    query->set_text(text);
    EXPECT_EQ(database.queries_and_notes()->add_query(query), HVErrC_ok);
    return query->id();
}

// With a file name the database is written there, so that its changes are
// saved as undoable steps.
inline Schema make_schema(const std::string& fileName = std::string()) {
    Schema s;
    if (fileName.empty()) {
        s.database = hvtest::loaded_database();
    } else {
        s.database.reset(new HVDatabase("HarvoltTest"));
        EXPECT_EQ(s.database->create(fileName, false), HVErrC_ok);
    }
    HVDatabase& db = *s.database;
    s.defaultSpec = db.specs()->spec_id_by_name("Default");
    s.topLevel = db.specs()->spec_id_by_name("TopLevel");
    s.visit = add_spec(db, "Visit", kPlaceText);
    s.twin = add_spec(db, "Twin", kPlaceText);
    s.base = add_spec(db, "Base", "$<Note> = init();\n");
    s.call = add_spec(db, "Call", "inherits Base;\n$<Who> = init();\n");
    s.spare = add_spec(db, "Spare", "$<Extra> = init();\n");
    s.overdue = add_query(db, "Overdue", "Field: Title=Place, From=Visit, Value=Place;\n");
    s.late = add_query(db, "Late", "Field: Title=Who, From=Call, Value=Who;\n");
    EXPECT_EQ(db.definitions()->resolve_all_specs(false), HVErrC_ok);
    for (int i = 0; i < 2; ++i) {
        const int id = hvtest::add_node(db, nullptr);
        EXPECT_EQ(db.apply_spec(db.find_object(id), s.visit, false), HVErrC_ok);
        s.visitRecords.push_back(id);
    }
    EXPECT_EQ(db.apply_spec(&db, s.visit, false), HVErrC_ok);
    return s;
}

// What reaches the opener of the dialog (a slot "closed( int )").
class Opener;

typedef std::function<void(HVSpecListQt*)> DialogStep;

// An answer for the dialog itself (the modal widget must be the dialog).
inline hvguitest::ModalAnswerer::Answer on_dialog(DialogStep step) {
    return [step](QWidget* modal) {
        auto* dialog = qobject_cast<HVSpecListQt*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->windowTitle().toStdString();
        step(dialog);
    };
}

// The visible push button of a box whose text is the label.
inline QPushButton* labelled_button(QWidget* box, const QString& label) {
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text() == label && button->isVisible()) return button;
    return nullptr;
}

// An answer for a message box: remembers its title and text, presses the
// button with that label (none: closes the box without a button).
struct BoxSeen {
    std::string title;
    std::string text;
};

inline hvguitest::ModalAnswerer::Answer on_box(const char* label, BoxSeen* seen = nullptr) {
    return [label, seen](QWidget* box) {
        if (seen) {
            seen->title = box->windowTitle().toStdString();
            QLabel* message = box->findChild<QLabel*>("messageField");
            seen->text = message ? message->text().toStdString() : std::string();
        }
        if (label == nullptr) {
            box->close();
            return;
        }
        QPushButton* button = labelled_button(box, label);
        ASSERT_NE(button, nullptr) << label;
        button->click();
    };
}

// The dialog's bar buttons, found by the start of their tool tips.
inline QPushButton* bar_button(HVSpecListQt* dialog, const std::string& tip) {
    auto* bar = dialog->findChild<HVButtonBoxQt*>("buttonBox");
    for (QPushButton* button : bar->findChildren<QPushButton*>())
        if (button->toolTip().toStdString().rfind(tip, 0) == 0) return button;
    return nullptr;
}

// Presses the button at once: for a press that opens no modal widget.
inline void press_now(HVSpecListQt* dialog, const std::string& tip) {
    QPushButton* button = bar_button(dialog, tip);
    ASSERT_NE(button, nullptr) << tip;
    button->click();
}

// Presses the button from the dialog's own event loop once the answer has
// returned, so that a modal widget it opens is answered by the next answer
// (the answerer's poll does not run again while an answer runs).
inline void press(HVSpecListQt* dialog, const std::string& tip) {
    QPushButton* button = bar_button(dialog, tip);
    ASSERT_NE(button, nullptr) << tip;
    QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
}

inline QTreeWidget* spec_list(HVSpecListQt* dialog) { return dialog->findChild<QTreeWidget*>("specList"); }

inline std::vector<std::string> rows_of(HVSpecListQt* dialog) {
    std::vector<std::string> rows;
    QTreeWidget* list = spec_list(dialog);
    for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(list->topLevelItem(i)->text(0).toStdString());
    return rows;
}

// Selects the rows with these texts as the user does, the first by a click
// and each further one by Ctrl and a click.
inline void select_rows(HVSpecListQt* dialog, const std::vector<std::string>& texts) {
    QTreeWidget* list = spec_list(dialog);
    bool first = true;
    for (const std::string& text : texts) {
        const QList<QTreeWidgetItem*> found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text;
        list->scrollToItem(found.first());
        const QRect rect = list->visualItemRect(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          rect.center());
        first = false;
    }
}

inline std::string results_of(HVSpecListQt* dialog) {
    return dialog->findChild<QTextBrowser*>("resultsText")->toPlainText().toStdString();
}

inline bool build_box_shown(HVSpecListQt* dialog) { return !dialog->findChild<QGroupBox*>("buildBox")->isHidden(); }

// Closes the dialog as its Close button does when nothing waits to be applied.
inline hvguitest::ModalAnswerer::Answer finish() {
    return on_dialog([](HVSpecListQt* dialog) { dialog->close_dialog(HVErrC_ok, true); });
}

// Opens the dialog on the database and answers its modal widgets in turn;
// the status of open.
inline int run_schema(HVDatabase* database, int specId, QObject& opener,
                      const std::vector<hvguitest::ModalAnswerer::Answer>& answers, int* used = nullptr) {
    hvguitest::ModalAnswerer answerer;
    for (const auto& answer : answers) answerer.then(answer);
    int status = -1;
    const int count = answerer.run([&] {
        status = HVSpecListQt::open(database, specId, HVSlotQt(&opener, "1closed( int )"), nullptr);
    });
    if (used) *used = count;
    return status;
}

}  // namespace schematest

#endif
