#ifndef BENCHVIEWS_H
#define BENCHVIEWS_H

// What the list benchmarks do alike: a fill timed in a new window, and the
// scroll from top to bottom a page at a time.
#include <QAbstractItemView>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <memory>

namespace benchviews {

// Each iteration makes a new Window, prepares it and fills it; only the fill is timed.
template <class Window, class Prepare, class Fill>
void time_new_fill(benchmark::State& state, const Prepare& prepare, const Fill& fill) {
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        prepare(*window);
        state.ResumeTiming();
        fill(*window);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

// One untimed fill in a window of its own, thrown away. The first fill of a
// run grows the heap, and touching its new pages costs more than the fill
// itself; a fill timed after another reuses the freed pages, so each case
// warms up alone before it is timed, and neither gets the other's pages.
template <class Window, class Fill>
void warm_up(const Fill& fill) {
    Window window;
    fill(window);
}

// From the top to the bottom a page at a time, the viewport painted at each
// step; the number of pages painted.
inline int scroll_through(QAbstractItemView* list) {
    QScrollBar* bar = list->verticalScrollBar();
    int pages = 0;
    for (int value = 0;; value += bar->pageStep()) {
        bar->setValue(value);
        list->viewport()->repaint();
        ++pages;
        if (value >= bar->maximum()) break;
    }
    return pages;
}

}  // namespace benchviews

#endif
