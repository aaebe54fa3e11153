#ifndef HVDBOBJECTLATER_H
#define HVDBOBJECTLATER_H

#include "LibCore/ptrarray/hvfixedpool.h"
#include "LibDatabase/db/hvdbtextplan.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class HVDBObjectLater;

// Every owner of a block lets it go through its class: a pooled block is no
// heap block.
namespace std {
template <>
struct default_delete<HVDBObjectLater> {
    void operator()(HVDBObjectLater* later) const;
};
}  // namespace std

// The variables of a record read from a file, as its fit worked them out, kept
// until the record is first asked for them: most records of a file are read
// for their fields only. The plan of the fit tells the definitions' records
// (of which the record counts as a share until it makes its variables or lets
// them go), and the places whose system values may give a text; the record
// keeps the derived variables not plain, made and worked out at the fit and
// kept as they are. The texts are taken when the variables are made: the
// plan's where the class has no hooks, the record's fields' where its class's
// keys give them. Those are the fit's, as an edit makes its record's variables
// before it changes a field (its backup copies them). Only a class whose hooks
// answer by name has its texts kept here, taken at the fit. Thousands of
// records wait so: each is one block, its derived variables and, where they
// are kept, the ends of its texts and the texts following it. Nearly every
// record of a file waits with neither (its plan alone): such a block comes
// from a pool, one heap block and its free fewer per record.
class HVDBObjectLater {
public:
    // Where the texts of the variables come from when they are made.
    enum class Texts : unsigned char {
        Kept,     // the block's, taken at the fit
        Plans,    // the plan's, the same for every record of a class without hooks
        Records,  // the record's fields, by its class's keys
    };

    // The texts, in the plan's order of its text places, taken over whole,
    // with the shares the plan counted for the record; no derived variable
    // is made yet.
    static std::unique_ptr<HVDBObjectLater> make(std::shared_ptr<const HVObjectSpec::LaterPlan> plan,
                                                 const std::string& texts, const std::vector<std::uint32_t>& ends) {
        return make_block(std::move(plan), Texts::Kept, texts, ends);
    }
    // The same with the texts taken when the variables are made.
    static std::unique_ptr<HVDBObjectLater> make_waiting(std::shared_ptr<const HVObjectSpec::LaterPlan> plan,
                                                         Texts texts) {
        static const std::string kNone;
        static const std::vector<std::uint32_t> kNoEnds;
        return make_block(std::move(plan), texts, kNone, kNoEnds);
    }
    ~HVDBObjectLater() {
        for (std::size_t d = 0; d < derived_count(); ++d) derived(d).~Derived();
        if (m_plan != nullptr) HVVarSpec::Records::drop_shares_of(m_plan, m_plan->records);
    }
    static void* operator new(std::size_t) = delete;
    static void operator delete(void*) = delete;
    // Ends the block and gives its memory back where it came from.
    static void destroy(HVDBObjectLater* later) {
        const bool pooled = later->m_pooled;
        later->~HVDBObjectLater();
        if (pooled)
            hv_pool_of<HVDBObjectLater>().release(later);
        else
            ::operator delete(later);
    }
    HVDBObjectLater(const HVDBObjectLater&) = delete;
    HVDBObjectLater& operator=(const HVDBObjectLater&) = delete;

    const HVObjectSpec::LaterPlan& plan() const { return *m_plan; }
    // The derived variable of the plan's derived place d.
    using Derived = std::unique_ptr<HVVariable>;
    std::size_t derived_count() const { return m_plan != nullptr ? m_plan->derived.size() : 0; }
    Derived& derived(std::size_t d) { return reinterpret_cast<Derived*>(this + 1)[d]; }
    const Derived& derived(std::size_t d) const { return reinterpret_cast<const Derived*>(this + 1)[d]; }

    Texts texts() const { return m_texts; }

    // The variables in the definitions' order, every share taken over by the
    // variable made from it; nothing is left here. The texts are the block's
    // or the plan's.
    template <class Add>
    void make_variables(Add add) {
        if (m_texts == Texts::Plans) {
            const HVObjectSpec::LaterPlan& plan = *m_plan;
            make_variables_from(plan.hooklessTexts.data(), [&](std::size_t text) { return plan.hooklessEnds[text]; },
                                add);
        } else {
            make_variables_from(ends() + m_plan->texts.size() * m_endSize,
                                [this](std::size_t text) { return end_at(text); }, add);
        }
    }
    // The same with the record's texts, gathered as the fit gathers them.
    template <class Add>
    void make_variables(const std::string& texts, const std::vector<std::uint32_t>& ends, Add add) {
        make_variables_from(texts.data(), [&](std::size_t text) { return std::size_t{ends[text]}; }, add);
    }

private:
    static std::unique_ptr<HVDBObjectLater> make_block(std::shared_ptr<const HVObjectSpec::LaterPlan> plan,
                                                       Texts from, const std::string& texts,
                                                       const std::vector<std::uint32_t>& ends) {
        const std::size_t endSize = end_size_for(texts.size());
        const std::size_t size = sizeof(HVDBObjectLater) + plan->derived.size() * sizeof(Derived) +
                                 ends.size() * endSize + texts.size();
        const bool pooled = size == sizeof(HVDBObjectLater);
        void* block = pooled ? hv_pool_of<HVDBObjectLater>().allocate() : ::operator new(size);
        return std::unique_ptr<HVDBObjectLater>(
            ::new (block) HVDBObjectLater(std::move(plan), from, texts, ends, endSize, pooled));
    }

    // The text of place t runs from the end of place t - 1 to end_of(t).
    template <class EndOf, class Add>
    void make_variables_from(const char* texts, EndOf end_of, Add add) {
        const HVObjectSpec::LaterPlan& plan = *m_plan;
        const std::size_t count = plan.records.size();
        HVVariable::Blocks blocks(count);
        const std::size_t textCount = plan.texts.size();
        std::size_t text = 0;
        std::size_t nextDerived = 0;
        std::size_t from = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (plan.records.is_none(i)) {
                add(derived(nextDerived++).release());
                continue;
            }
            std::string_view value;
            if (text < textCount && plan.texts[text].index == i) {
                const std::size_t end = end_of(text++);
                value = std::string_view(texts + from, end - from);
                from = end;
            } else if ((plan.kinds[i] & HVVarSpec::kDerivedBit) != 0) {
                // A plain derived text, settled as the fit would settle it.
                value = (*plan.textPlans)[i].text();
            }
            add(new (blocks) HVVariable(plan.records, i, value, true));
        }
        m_plan.reset();
    }

    // The bytes each end takes: the fewest that hold the texts' size (most
    // records' texts take less than 256 bytes).
    static std::size_t end_size_for(std::size_t textsSize) {
        if (textsSize <= 0xFF) return sizeof(std::uint8_t);
        return textsSize <= 0xFFFF ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
    }
    // The ends from at, each in the bytes of an End; answers where they end.
    template <class End>
    static char* put_ends(char* at, const std::vector<std::uint32_t>& ends) {
        for (const std::uint32_t end : ends) {
            const End narrow = static_cast<End>(end);
            std::memcpy(at, &narrow, sizeof narrow);
            at += sizeof narrow;
        }
        return at;
    }
    template <class End>
    static std::size_t end_in(const char* at) {
        End end;
        std::memcpy(&end, at, sizeof end);
        return end;
    }

    HVDBObjectLater(std::shared_ptr<const HVObjectSpec::LaterPlan> plan, Texts from, const std::string& texts,
                    const std::vector<std::uint32_t>& ends, std::size_t endSize, bool pooled)
        : m_plan(std::move(plan)), m_endSize(static_cast<unsigned char>(endSize)), m_texts(from), m_pooled(pooled) {
        for (std::size_t d = 0; d < derived_count(); ++d) ::new (&derived(d)) Derived();
        char* at = this->ends();
        if (endSize == sizeof(std::uint8_t))
            at = put_ends<std::uint8_t>(at, ends);
        else if (endSize == sizeof(std::uint16_t))
            at = put_ends<std::uint16_t>(at, ends);
        else
            at = put_ends<std::uint32_t>(at, ends);
        if (!texts.empty()) std::memcpy(at, texts.data(), texts.size());
    }
    char* ends() { return reinterpret_cast<char*>(&derived(0) + derived_count()); }
    const char* ends() const { return reinterpret_cast<const char*>(&derived(0) + derived_count()); }
    std::size_t end_at(std::size_t text) const {
        const char* at = ends() + text * m_endSize;
        if (m_endSize == sizeof(std::uint8_t)) return end_in<std::uint8_t>(at);
        return m_endSize == sizeof(std::uint16_t) ? end_in<std::uint16_t>(at) : end_in<std::uint32_t>(at);
    }

    std::shared_ptr<const HVObjectSpec::LaterPlan> m_plan;
    // The bytes each end takes: one, two or four.
    unsigned char m_endSize;
    Texts m_texts;
    bool m_pooled;
};

static_assert(sizeof(HVDBObjectLater) % alignof(HVDBObjectLater::Derived) == 0,
              "the derived variables follow the record's part without a gap");

inline void std::default_delete<HVDBObjectLater>::operator()(HVDBObjectLater* later) const {
    HVDBObjectLater::destroy(later);
}

#endif
