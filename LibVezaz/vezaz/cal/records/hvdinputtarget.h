#ifndef HVDINPUTTARGET_H
#define HVDINPUTTARGET_H

#include "LibCore/ptrarray/hvpoolrun.h"
#include "LibObject/object/hvobject.h"

#include <atomic>
#include <cstddef>
#include <iosfwd>
#include <string>

// The amount of one target's value in one serve of a food or exercise (base
// units; negative: unknown), with the total per serve including recipe links and
// the rating against the target's need, both worked out on every update pass.
class HVDInputTarget : public HVObject {
public:
    // Inline: a new food makes one per target.
    explicit HVDInputTarget(int targetId) : m_target(targetId), m_rating(0), m_amount(kUnknown), m_total(0) {
        register_own_class();
    }
    HVDInputTarget(const HVDInputTarget& other);
    HVDInputTarget& operator=(const HVDInputTarget&) = delete;
    ~HVDInputTarget() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;
    bool operator==(const HVDInputTarget& other) const;
    // The same stored amount of the same target; the total and the rating,
    // which each vezaz works out on its own update pass, may differ.
    bool same_amount(const HVDInputTarget& other) const;

    // A new entry for reading names target 0 until its block is read.
    static int create(HVObject** out, const HVObject* source);
    // A food holds an entry per target and an import makes foods by the
    // thousand: entries come from a pool, not one heap block each.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    // An entry in the next block of a run, for an input given its amounts at
    // once; the block goes back when its making fails.
    using Blocks = HVPoolRun<HVDInputTarget>;
    static void* operator new(std::size_t, Blocks& blocks) { return blocks.take(); }
    static void operator delete(void* block, Blocks& blocks) { blocks.give_back(block); }

    int target() const { return m_target; }
    void set_target(int targetId) { m_target = targetId; }
    double amount() const { return m_amount; }
    void set_amount(double amount) { m_amount = amount; }
    double total() const { return m_total; }
    int rating() const { return m_rating; }
    void reset_total();
    // A negative contribution is ignored.
    void add_to_total(double amount);
    // 4 a serve goes over what is still allowed, 2 it is larger than one serve's
    // share, 3 it covers the remaining need, 1 it is more than the margin towards it.
    void rate(double need, double needMargin, double allowance, double portion, double periodTotal);

private:
    static constexpr double kUnknown = -1.0;
    // register_class() without its call. The older name first: the name
    // registered last is the one written.
    void register_own_class() {
        HVObject::register_class(s_oldNameId, "InputTarget", &HVDInputTarget::create);
        HVObject::register_class(s_classId, "HVDInputTarget", &HVDInputTarget::create);
    }

    static std::atomic<int> s_oldNameId;
    static std::atomic<int> s_classId;
    // The two ints side by side: no padding, a smaller pool block.
    int m_target;
    int m_rating;
    double m_amount;
    double m_total;
};

#endif
