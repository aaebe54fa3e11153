#ifndef HVCOLUMNSPEC_H
#define HVCOLUMNSPEC_H

#include "LibGui/base/hvcolumndetails.h"

#include <iosfwd>
#include <vector>

// The sizing rules of one list or table widget: per column whether it follows
// its contents, takes the free width or is hidden, and for the widget whether
// its width and height follow the contents. It turns measured widths into the
// widths and limits to set; the widget measures and applies. Pixels throughout.
class HVColumnSpec {
public:
    // Mode 1: columns beyond the configured ones follow their contents.
    HVColumnSpec(int mode, int fillColumn);
    virtual ~HVColumnSpec();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // No columns, no flags, limits 0 and 10000; mode and fill column kept.
    void reset();
    void add_column(bool resize, bool fill, int minWidth, int maxWidth);
    // Null outside the configured columns.
    HVColumnDetails* get_column(int index);
    void set_sizing(bool showAllColumns, bool resizeWidth, bool forceWidth, int minWidth, int maxWidth,
                    bool resizeHeight, bool forceHeight, int minHeight, int maxHeight);
    int mode() const { return m_mode; }
    void set_mode(int mode) { m_mode = mode; }

    // available: the widget's width; extra: room other than the columns;
    // grow: the fill column may widen into free room; actual and contents:
    // the columns' present and needed widths. Gives the widths and the
    // widget's limits, and whether a scroll bar may be needed; answers
    // whether the widget's width follows the columns.
    bool compute_widths(int available, int extra, bool grow, const std::vector<int>& actual,
                        const std::vector<int>& contents, std::vector<int>& widths, int& minWidth, int& maxWidth,
                        bool& overflow);
    // Whether compute_widths reads the contents width of that column of n.
    bool follows_contents(size_t column, size_t n) const;
    // The same for the height of all rows (content); without height
    // resizing the spec takes the widget's own positive limits as its own.
    bool compute_height(int available, int content, int extra, int& minHeight, int& maxHeight, bool& overflow);
    // The content height past which compute_height answers alike for any
    // content: a widget need not measure its rows beyond it.
    int height_that_matters(int available, int extra) const;

private:
    // The rules of n columns: configured ones first, defaults after.
    std::vector<HVColumnDetails> working_columns(size_t n) const;
    int target_width(int total, int available) const;

    std::vector<HVColumnDetails> m_column;
    int m_mode;
    int m_fillColumn;
    bool m_showAllColumns;
    bool m_resizeWidth;
    bool m_forceWidth;
    int m_minWidth;
    int m_maxWidth;
    bool m_resizeHeight;
    bool m_forceHeight;
    int m_minHeight;
    int m_maxHeight;
};

#endif
