#ifndef HVHELP_H
#define HVHELP_H

#include "LibCore/ptrarray/hvsingleton.h"

#include <iosfwd>
#include <string>

class QObject;

// The program's manual: the paths of its pages in the "Doc" folder beside the
// executable, and the one way windows open a page. The viewer itself is a
// widget, so the GUI installs it at start-up (tests install a recording double).
class HVHelp : public HVSingleton<HVHelp> {
public:
    // Shows the page file (the home page file given too) over the parent.
    typedef int (*Viewer)(const std::string& pagePath, const std::string& homePath, QObject* parent);

    HVHelp();
    ~HVHelp() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Opens a new viewer on the page (the home page for an empty name).
    int show(const std::string& page, QObject* parent);
    std::string page_path(const std::string& page) const;
    std::string home_path() const;

    // Returns the viewer it replaced; null removes it.
    static Viewer set_viewer(Viewer viewer);
    static Viewer viewer();

    HVHelp(const HVHelp&) = delete;
    HVHelp& operator=(const HVHelp&) = delete;
};

#endif
