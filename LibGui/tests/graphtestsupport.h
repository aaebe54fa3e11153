/*
 * Helpers for graph tests: a rectangle is turned into plain limits that compare and print as a
 * whole, while expected text read from the test data and an object's dump both come back as
 * strings.
 */
#ifndef GRAPHTESTSUPPORT_H
#define GRAPHTESTSUPPORT_H

#include "LibCore/maths/hvrect.h"

#include <fstream>
#include <sstream>
#include <string>

// The limits of a rectangle, for comparing against expected limits at once.
struct GraphLimits {
    double xMin;
    double xMax;
    double yMin;
    double yMax;
};

inline bool operator==(const GraphLimits& a, const GraphLimits& b) {
    // Compares exactly, without a tolerance.
    return a.xMin == b.xMin && a.xMax == b.xMax && a.yMin == b.yMin && a.yMax == b.yMax;
}

inline std::ostream& operator<<(std::ostream& out, const GraphLimits& limits) {
    return out << limits.xMin << ".." << limits.xMax << " x " << limits.yMin << ".." << limits.yMax;
}

inline GraphLimits limits_of(const HVRect& rect) {
    return GraphLimits{rect.x_min(), rect.x_max(), rect.y_min(), rect.y_max()};
}

inline std::string graph_golden(const std::string& name) {
    // Binary mode keeps line endings as stored; a file that cannot be opened gives an empty
    // string.
    std::ifstream in(std::string(HV_TEST_DATA_DIR) + "/graph/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class T>
std::string dump_string(const T& object) {
    std::ostringstream out;
    object.dump(out, 0);
    return out.str();
}

#endif
