#ifndef HVSTATSET_H
#define HVSTATSET_H

#include <iosfwd>
#include <utility>
#include <vector>

// Weighted observations as (value, count) pairs, one entry per distinct value
// in the order first added; answers mean, extremes and ranks.
class HVStatSet {
public:
    HVStatSet();
    virtual ~HVStatSet();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void add(double value, int count);
    double mean() const;
    // Counts play no part in the extremes. An empty set gives the limits that
    // any real value replaces: max the smallest positive normal double, min
    // the largest double.
    double max() const;
    double min() const;
    // 1 plus the observations above (below) the value; equal values share a rank.
    int rank_from_top(double value) const;
    int rank_from_bottom(double value) const;

private:
    std::vector<std::pair<double, int>> m_entry;
};

#endif
