#ifndef HVDBOBJECTLATER_H
#define HVDBOBJECTLATER_H

#include "LibDatabase/db/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The variables of a record read from a file, as its fit worked them out, kept
// until the record is first asked for them: most records of a file are read
// for their fields only. The plan of the fit tells the definitions' records
// (of which the record counts as a share until it makes its variables or lets
// them go), and the places whose system values may give a text; the record
// keeps only those texts and the derived variables, made and worked out at the
// fit and kept as they are.
class HVDBObjectLater {
public:
    // The texts, in the plan's order of its text places, taken over whole.
    HVDBObjectLater(std::shared_ptr<const HVObjectSpec::LaterPlan> plan, const std::string& texts,
                    const std::vector<std::uint32_t>& ends)
        : m_plan(std::move(plan)),
          m_block(new char[ends.size() * sizeof(std::uint32_t) + texts.size()]) {
        if (!ends.empty()) std::memcpy(m_block.get(), ends.data(), ends.size() * sizeof(std::uint32_t));
        if (!texts.empty()) std::memcpy(m_block.get() + ends.size() * sizeof(std::uint32_t), texts.data(), texts.size());
        m_plan->records.take_shares();
    }
    ~HVDBObjectLater() {
        if (m_plan != nullptr) m_plan->records.drop_shares();
    }
    HVDBObjectLater(const HVDBObjectLater&) = delete;
    HVDBObjectLater& operator=(const HVDBObjectLater&) = delete;

    const HVObjectSpec::LaterPlan& plan() const { return *m_plan; }
    std::vector<std::unique_ptr<HVVariable>>& derived() { return m_derived; }
    const std::vector<std::unique_ptr<HVVariable>>& derived() const { return m_derived; }

    // The variables in the definitions' order, every share taken over by the
    // variable made from it; nothing is left here.
    template <class Add>
    void make_variables(Add add) {
        const HVObjectSpec::LaterPlan& plan = *m_plan;
        const std::size_t count = plan.records.size();
        HVVariable::Blocks blocks(count);
        const std::size_t textCount = plan.texts.size();
        const char* const texts = m_block.get() + textCount * sizeof(std::uint32_t);
        std::size_t text = 0;
        std::size_t derived = 0;
        std::uint32_t from = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (plan.records.is_none(i)) {
                add(m_derived[derived++].release());
                continue;
            }
            std::string_view value;
            if (text < textCount && plan.texts[text].index == i) {
                const std::uint32_t end = end_at(text++);
                value = std::string_view(texts + from, end - from);
                from = end;
            }
            add(new (blocks) HVVariable(plan.records, i, value, true));
        }
        m_plan.reset();
    }

private:
    std::uint32_t end_at(std::size_t text) const {
        std::uint32_t end;
        std::memcpy(&end, m_block.get() + text * sizeof(std::uint32_t), sizeof end);
        return end;
    }

    std::shared_ptr<const HVObjectSpec::LaterPlan> m_plan;
    std::vector<std::unique_ptr<HVVariable>> m_derived;
    // The end of each text place's value, then the values one after another.
    std::unique_ptr<char[]> m_block;
};

#endif
