// The pictures of the first-run database load wizard: its first page, the
// explanation of sharing, and the list of files another device shares.
#include "LibGui/qt/dialog/hvtavrenloadqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibObject/object/hvidlist.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QStackedWidget>

#include <memory>

namespace hvshots {

namespace {

// Turns the wizard to the page with the given object name before grabbing it. The same wizard is
// passed for all three pictures, so the page is set directly, without going through the wizard's
// own buttons.
bool draw_page(HVTavrenLoadQt* wizard, const char* page, const std::string& folder, const char* name) {
    wizard->stacked_widget()->setCurrentWidget(wizard->findChild<QWidget*>(page));
    QPixmap picture;
    return grab_dialog(wizard, picture) && save_picture(picture, folder, name);
}

// Puts sample names where the files of another device would be listed. The items go between
// begin_fill() and end_fill(), with the ids 0, 1 and 2 in the order of the names.
void fill_shared_files(HVTavrenLoadQt* wizard) {
    auto* list = wizard->findChild<HVTreeWidgetQt*>("fileList");
    list->begin_fill();
    const char* const names[] = {"Family.hvprayer", "Prayer.hvprayer", "Work.hvprayer"};
    for (int i = 0; i < 3; ++i) list->add_item(HVId(i, -1, -1), names[i]);
    list->end_fill();
}

}  // namespace

// The list is filled once, before the first page is drawn, and is still there when its own page
// comes up last.
bool draw_tavren(const std::string& folder) {
    std::unique_ptr<HVTavrenLoadQt> wizard(new HVTavrenLoadQt(nullptr, "Prayer", 0, nullptr));
    fill_shared_files(wizard.get());
    return draw_page(wizard.get(), "introPage", folder, "first-run-intro.png") &&
           draw_page(wizard.get(), "cloudPage1", folder, "first-run-explanation.png") &&
           draw_page(wizard.get(), "fileListPage", folder, "first-run-file-list.png");
}

}  // namespace hvshots
