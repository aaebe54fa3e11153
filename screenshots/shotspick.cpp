// The pictures of the pickers and of the presentation tables.
#include "LibCore/maths/hvgeopoint.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/base/data/hvcolour.h"
#include "LibGui/base/data/hvdatahandlerrange.h"
#include "LibGui/base/data/hvtable.h"
#include "LibGui/base/data/hvtableentry.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/widget/hvgraphqt.h"
#include "LibGui/qt/widget/hvlocationqt.h"
#include "LibGui/qt/window/hvqtconvert.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibObject/object/hvidlist.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGraphicsView>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <vector>

namespace hvshots {

namespace {

// A day long past, never today again: the picture does not depend on the day it is drawn.
HVDate fixed_evening() {
    HVDate date;
    return hvdate_from_qdatetime(date, QDateTime(QDate(2025, 6, 12), QTime(19, 30), Qt::LocalTime));
}

// Row labels, column labels and cells of the sample table are all built here, with a default id
// and -1 as the last argument, so they differ in nothing but text and colour.
HVTableEntry table_entry(const std::string& text, const HVColour& colour) {
    return HVTableEntry(text, HVId(), colour, -1);
}

// Two weeks of prayer minutes a day: the first row within a target of 20 to
// 40 minutes coloured by it (blue under, green within, red over), the second
// in its own colour.
HVTable week_minutes() {
    const HVColour plain(100, 100, 100, 100);
    HVTable table;
    // The range is tied to row 0, so the second row keeps the colour its cells are given. This
    // week's numbers show all three cases: 15 and 10 fall under 20, 25, 30 and 35 lie inside, 45
    // lies over 40. Sunday's 40 sits right on the upper bound.
    table.set_row_handler(new HVDataHandlerRange(20, 40), 0);
    const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const char* const rows[] = {"This week", "Last week"};
    const char* const minutes[][7] = {{"25", "15", "30", "45", "35", "10", "40"},
                                      {"20", "30", "25", "20", "15", "35", "30"}};
    // The table takes the column before the row, while the minutes array is indexed by row first;
    // swapping either one would mix up days and weeks. The loop bounds 7 and 2 must match the
    // sizes of the arrays above.
    for (int column = 0; column < 7; ++column) table.set_column_header(table_entry(days[column], plain), column);
    for (int row = 0; row < 2; ++row) {
        table.set_row_header(table_entry(rows[row], plain), row);
        for (int column = 0; column < 7; ++column)
            table.set_cell(table_entry(minutes[row][column], row == 0 ? plain : HVColour(95, 90, 70, 100)), column,
                           row);
    }
    return table;
}

// Takes two grabs of one dialog, first with the hours and then with the minutes, and joins them
// into a single file. The button click between the grabs is what changes the mode, so the order
// cannot be turned round.
bool draw_picker(const std::string& folder) {
    std::unique_ptr<HVDateTimeSelectQt> picker(new HVDateTimeSelectQt(fixed_evening(), true, nullptr));
    // The unique_ptr owns the dialog, so closing it must not delete it a second time.
    picker->set_delete_on_close(false);
    std::vector<QPixmap> modes(2);
    if (!grab_dialog(picker.get(), modes[0])) return false;
    // An hour picked, the keypad goes on to the minutes.
    auto* hour = picker->findChild<QPushButton*>("button5");
    // The button is found by its object name, so renaming it in the dialog's form ends here with a
    // message and no picture.
    if (hour == nullptr) {
        std::fprintf(stderr, "The picker has no hour buttons.\n");
        return false;
    }
    // A click from code runs the connected slots before it returns; the events processed after it
    // let the keypad repaint before the second grab.
    hour->click();
    QCoreApplication::processEvents();
    // Without this test a keypad that stayed on the hours would give two equal pictures and still
    // count as a success.
    if (!picker->minute_mode()) {
        std::fprintf(stderr, "The picker did not go on to the minutes.\n");
        return false;
    }
    // The dialog is already on the screen and laid out, so a plain grab is enough here.
    modes[1] = picker->grab();
    return save_side_by_side(modes, folder, "date-picker.png");
}

bool draw_location(const std::string& folder) {
    std::unique_ptr<HVLocationQt> dialog(new HVLocationQt(nullptr));
    dialog->set_delete_on_close(false);
    // The point is set before grab_dialog() shows and refreshes the dialog, so the picture has the
    // place in it.
    dialog->set_point(HVGeoPoint("51.5, -0.12"));
    QPixmap picture;
    return grab_dialog(dialog.get(), picture) && save_picture(picture, folder, "location-dialog.png");
}

// Sizes the window twice: first to a fixed width that the columns are fitted to, then to the exact
// size of the fitted grid. The second size is worked out from the headers, so it has to come after
// fit_columns().
bool draw_table(const std::string& folder) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new HVTableWidgetQt(&window);
    layout->addWidget(grid);
    if (is_error(grid->load_table(week_minutes(), HVIdList(), true, true))) return false;
    // The columns fit the window they are shown in.
    window.resize(560, 160);
    // The columns can be fitted once the window is shown, as a layout gives its widgets their real
    // size no sooner than that.
    if (!shown_and_exposed(&window) || is_error(grid->fit_columns())) return false;
    // The window then takes the whole grid, without scroll bars.
    const QMargins margins = layout->contentsMargins();
    // The frame is drawn on both sides of the grid, hence twice its width in each direction.
    const int frame = 2 * grid->frameWidth();
    // Lifts any upper limit on the grid's size, which would otherwise keep it from growing with
    // the window.
    grid->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The length of a header is the sum of its sections: all column widths for the horizontal one,
    // all row heights for the vertical one. Adding the other header's thickness, the frame and the
    // layout's margins gives a window in which nothing has to scroll.
    window.resize(grid->verticalHeader()->width() + grid->horizontalHeader()->length() + frame + margins.left() +
                      margins.right(),
                  grid->horizontalHeader()->height() + grid->verticalHeader()->length() + frame + margins.top() +
                      margins.bottom());
    QCoreApplication::processEvents();
    return save_picture(window.grab(), folder, "table.png");
}

// Draws the same sample table as draw_table(), as a graph in a bare view. The view is shown at its
// final size before it is attached and drawn into. It is declared after the graph and so is
// destroyed before it.
bool draw_graph(const std::string& folder) {
    HVGraphQt graph;
    QGraphicsView view;
    view.resize(500, 300);
    if (!shown_and_exposed(&view)) return false;
    graph.attach_view(&view);
    HVTable table = week_minutes();
    HVIdList rows;
    // The ids 0 and 1 are the row numbers used in week_minutes(), so both weeks are drawn.
    rows.append(HVId(0));
    rows.append(HVId(1));
    if (is_error(graph.draw_graph(table, rows, false, 0, 0))) return false;
    QCoreApplication::processEvents();
    return save_picture(view.grab(), folder, "graph.png");
}

}  // namespace

// The first picture that fails stops the rest, and the caller gets false.
bool draw_pickers(const std::string& folder) { return draw_picker(folder) && draw_location(folder); }

bool draw_tables(const std::string& folder) { return draw_table(folder) && draw_graph(folder); }

}  // namespace hvshots
