#ifndef HVERRHANDLER_H
#define HVERRHANDLER_H

#include <iosfwd>

class HVErrDetails;

// Shown each error detail by the manager at set moments (report, trace step,
// end of operation). Returning HVErrC_okHandled from handle claims the
// detail: the manager deletes it and neither prints nor throws it.
class HVErrHandler {
public:
    HVErrHandler(bool immediate, bool intermediate, bool delayed, bool manageDeletion);
    virtual ~HVErrHandler();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int handle(HVErrDetails& detail);
    virtual int handle_and_claim(HVErrDetails& detail);

    bool trigger_immediate() const { return m_triggerImmediate; }
    bool trigger_intermediate() const { return m_triggerIntermediate; }
    bool trigger_delayed() const { return m_triggerDelayed; }
    bool manage_deletion() const { return m_manageDeletion; }

    HVErrHandler(const HVErrHandler&) = delete;
    HVErrHandler& operator=(const HVErrHandler&) = delete;

private:
    bool m_enabled;
    bool m_triggerImmediate;
    bool m_triggerIntermediate;
    bool m_triggerDelayed;
    bool m_manageDeletion;
};

#endif
