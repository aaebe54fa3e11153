#ifndef HVDBINDEX_H
#define HVDBINDEX_H

#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>

// The transaction index of a database session: the undo and redo ledger of
// the labelled steps of its session file. Only its empty state stands so far:
// the steps themselves come with the session file.
class HVDBIndex : public HVObject {
public:
    HVDBIndex();
    HVDBIndex(const HVDBIndex& other);
    ~HVDBIndex() override;
    HVDBIndex& operator=(const HVDBIndex& other);
    std::ostream& dump(std::ostream& out, int indent) const override;

    // Empties the index completely, its file name too.
    void reset(bool clearReadEntries);
    void set_file_name(const std::string& fileName);
    const std::string& file_name() const { return m_fileName; }
    int last_save() const { return m_lastSave; }

    bool can_undo() const;
    bool can_redo() const;
    std::string undo_label() const;
    std::string redo_label() const;

private:
    std::string m_fileName;
    int m_lastSave;
};

#endif
