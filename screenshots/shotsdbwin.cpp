// The picture of the database window: its notification bar after an update
// pass found a finding of the checker and faulty definitions.
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibGui/base/hvnotifylist.h"
#include "LibGui/qt/notify/hvnotifybarqt.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <iostream>
#include <memory>

namespace hvshots {

namespace {

// A window whose application adds one reminder of its own.
class ReminderWindow : public HVDBManagerQt {
public:
    explicit ReminderWindow(HVDatabase* database) : HVDBManagerQt(database) {}
    int collect_notifications(HVNotifyList& list) override {
        list.add_item(HVNotifyItem("Pray for the mission team", HVId(1, -1, -1), 1001, 10.0, HVDate::end_of_time()));
        return HVErrC_ok;
    }
};

// An in-memory database with a record the checker reports, a spec whose
// parent is missing and a script that failed.
bool fill_database(HVDatabase& database) {
    if (is_error(database.create(std::string(), false)) ||
        is_error(database.define_spec_text("Plain", "# nothing of its own\n", false)))
        return false;
    auto* record = new HVDBObject();
    if (is_error(database.add_object(record, nullptr, std::string(), std::string(),
                                     database.specs()->spec_id_by_name("Plain"), std::string(), -1)))
        return false;
    record->add_variable(new HVVariable("colour", "blue", true));
    auto* spec = new HVObjectSpec("Orphan");
    spec->set_text("inherits Missing;\n");
    auto* script = new HVDBScript("Morning", "x = ;", "");
    if (is_error(database.specs()->add_objectspec(spec)) || is_error(database.add_script(script))) return false;
    script->set_error(3, "Parse error");
    return true;
}

}  // namespace

bool draw_dbwin(const std::string& folder) {
    std::unique_ptr<HVDatabase> database(new HVDatabase("HarvoltPrayer"));
    if (!fill_database(*database)) {
        std::cerr << "dbwin: no database to show\n";
        return false;
    }
    ReminderWindow window(database.get());
    window.setWindowTitle("Harvolt Prayer");
    auto* central = new QWidget(&window);
    auto* box = new QVBoxLayout(central);
    auto* bar = new HVNotifyBarQt(central);
    box->addWidget(bar);
    box->addStretch(1);
    window.setCentralWidget(central);
    window.resize(560, 300);
    if (is_error(window.attach_notify_bar(bar, std::string(), std::string())) || is_error(window.recalculate())) {
        std::cerr << "dbwin: the pass failed\n";
        return false;
    }
    if (!shown_and_exposed(&window)) return false;
    // All of them, not only the first.
    bar->expand_button()->click();
    if (!wait_until([bar] { return bar->is_expanded(); })) return false;
    return save_picture(window.grab(), folder, "database-window-notifications.png");
}

}  // namespace hvshots
