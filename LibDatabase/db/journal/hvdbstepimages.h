#ifndef HVDBSTEPIMAGES_H
#define HVDBSTEPIMAGES_H

#include "LibDate/date/hvdate.h"

#include <map>
#include <string>
#include <vector>

// What each step written in this run changed: the text of every record of
// the step before it and after it. Undo and redo put back just those records
// when a step holds nothing else; any other step is read again in full, and
// so is every step after one that is not known, until a full read.
class HVDBStepImages {
public:
    // A record's text and place before its first change since the last step.
    struct Before {
        std::string text;
        int parentId;
        std::string containerTag;
        std::string memberTag;
        int specId;
        char state;
    };
    struct Record {
        int id;
        std::string before;
        std::string after;
    };

    // The records in memory are as a full read of the base and the steps
    // leaves them: from here on the steps are noted.
    void open();
    // Kept once per record between two steps.
    void keep_before(int id, const Before& before);
    const Before* before(int id) const;
    // The step just written, with the records it holds, whose before-images
    // the step consumes; a step that cannot be put back is left out.
    void step_written(int step, std::vector<Record> records);
    // The records of a step, or null when it is not known.
    const std::vector<Record>* step(int step) const;
    // The state the texts were taken from is gone (a new session, a step
    // that cannot be put back): nothing is noted until the next full read.
    void clear();

    // The header's write stamps as the full read gives them. A save stamps
    // the header in memory alone while the base stays the state the steps
    // build on; the stamps in memory are those of the full read until the
    // first save after it, which tells them here.
    struct Stamps {
        HVDate time;
        std::string host;
    };
    // A save while the steps are noted: the stamps before it are those of
    // the full read unless an earlier save told them already; with the base
    // made of the saved text, the save's own are.
    void saved(const Stamps& before, const Stamps& after, bool baseIsSavedText);
    // Null while the stamps in memory are those of the full read.
    const Stamps* read_stamps() const { return m_stampsKnown ? &m_readStamps : nullptr; }

private:
    bool m_open = false;
    bool m_stampsKnown = false;
    Stamps m_readStamps;
    std::map<int, Before> m_before;
    std::map<int, std::vector<Record>> m_steps;
};

#endif
