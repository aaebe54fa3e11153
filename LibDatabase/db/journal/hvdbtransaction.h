#ifndef HVDBTRANSACTION_H
#define HVDBTRANSACTION_H

#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>

// One step of a database session: its number (its place in the transaction
// index), whether it is applied, undone or abandoned, and the label that the
// undo and redo commands show.
class HVDBTransaction : public HVObject {
public:
    enum Status { Applied = 0, Undone = 1, Abandoned = 2 };

    explicit HVDBTransaction(int id = -1, const std::string& operation = std::string());
    HVDBTransaction(const HVDBTransaction& other);
    ~HVDBTransaction() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;

    HVDBTransaction& operator=(const HVDBTransaction& other);
    static int create(HVObject** out, const HVObject* source);

    int id() const { return m_id; }
    int status() const { return m_status; }
    const std::string& operation() const { return m_operation; }
    void set_status(int status) { m_status = status; }
    // The id in decimal, ':' and the label, as the session file names the step.
    std::string name() const;
    // The leading decimal digits of a step's name; 0 when there are none, -1
    // when they do not fit an int.
    static int id_from_name(const std::string& name);

private:
    int m_id;
    int m_status;
    std::string m_operation;
};

#endif
