// The open wizard's "Loading..." panel over a database window, and its
// question for a file that cannot be found.
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/qt/hvdbloadqt.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

namespace hvshots {

namespace {

// A window with a list, so that the panel's translucency shows.
void fill_window(HVDBManagerQt* window) {
    auto* central = new QWidget(window);
    auto* box = new QVBoxLayout(central);
    box->addWidget(heading("Today"));
    auto* list = new QListWidget(central);
    for (const char* item : {"Morning prayer", "Family", "Friends abroad", "Church leaders", "Evening review"})
        list->addItem(item);
    box->addWidget(list, 1);
    window->setCentralWidget(central);
    window->setWindowTitle("Harvolt Prayer");
    window->resize(585, 463);
}

}  // namespace

bool draw_wizards(const std::string& folder) {
    HVDatabase database("HarvoltPrayer");
    std::unique_ptr<HVDBManagerQt> window(new HVDBManagerQt(&database));
    fill_window(window.get());
    window->show();
    if (!shown_and_exposed(window.get())) return false;
    // The panel only: the steps behind it never run, as the picture is taken
    // before its first step is due and the wizard goes with the window.
    auto* wizard =
        new HVDBLoadQt(&database, "/home/user/Prayer.hvprayer", std::string(), false, false, true, window.get());
    wizard->setGeometry(QRect(QPoint(0, 0), window->size()));
    wizard->show();
    wizard->raise();
    if (!wait_until([wizard] { return wizard->isVisible(); })) return false;
    QPixmap panel = window->grab();
    if (!save_picture(panel, folder, "open-wizard-loading.png")) return false;
    QPixmap question;
    if (!grab_modal([wizard] { wizard->load_step3(); }, question)) return false;
    return save_picture(question, folder, "open-wizard-missing-file.png");
}

}  // namespace hvshots
