#ifndef HVDBSTEPIMAGES_H
#define HVDBSTEPIMAGES_H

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
    // The state the texts were taken from is gone (a save, a new session, a
    // step that cannot be put back): nothing is noted until the next full read.
    void clear();

private:
    bool m_open = false;
    std::map<int, Before> m_before;
    std::map<int, std::vector<Record>> m_steps;
};

#endif
