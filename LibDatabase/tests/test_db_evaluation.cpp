// Which records an evaluation pass visits: after any mix of filings, fits in
// the table's order and out of it, changes and revisits, the records to visit
// and the readers of each ancestor are those the plain bookkeeping (an ordered
// set, and a set of readers per ancestor) gives for the same reports.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdbevaluation.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDate/date/hvdate.h"

#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<long long, int>;

// The rules of the evaluation's bookkeeping, each step done the plain way.
class PlainEvaluation {
public:
    // Gives the number the next filing must get, counting from 0. Filing a record again uses up a
    // new number, and entries kept under its old number stay, because later steps look only for
    // its current one.
    long long filed() { return m_next++; }
    void add(const HVDBObject& record) {
        // A negative table order marks a record not filed yet; it has no place in the order, so it
        // is never pending.
        if (record.table_order() >= 0) m_pending.insert(entry_of(record));
    }
    void changed(const HVDBObject& record, bool variables) {
        // Only a change of variables sends the readers back for a visit; the record itself is
        // added in either case.
        if (variables) visit_readers_of(record.id());
        add(record);
    }
    void revisit(const HVDBObject& record) {
        visit_readers_of(record.id());
        add(record);
    }
    bool evaluating(const HVDBObject& record, bool fitting) {
        // Outside fitting the entry stays pending, so the same call then only answers whether the
        // record has readers.
        if (fitting && record.table_order() >= 0) m_pending.erase(entry_of(record));
        return m_readers.count(record.id()) != 0;
    }
    void evaluated(const HVDBObject& record, bool valuesChanged, bool readsAncestors, bool unsettled) {
        const bool filed = record.table_order() >= 0;
        // Walks from the parent to the top, so a reader is registered with every ancestor and not
        // just the nearest. With record 5 (order 7) below 2 below 1, the entry 7:5 goes into the
        // sets of both 2 and 1. An unfiled record skips the walk.
        for (const HVDBObject* up = record.parent(); filed && up != nullptr; up = up->parent()) {
            if (readsAncestors) {
                m_readers[up->id()].insert(entry_of(record));
            } else if (m_readers.count(up->id()) != 0) {
                // The count check above keeps operator[] from creating an empty set for an
                // ancestor nobody reads.
                m_readers[up->id()].erase(entry_of(record));
                // An emptied set must go: evaluating() takes the mere presence of the key as
                // having readers, and dump() would print a line for it.
                if (m_readers[up->id()].empty()) m_readers.erase(up->id());
            }
        }
        if (valuesChanged) visit_readers_of(record.id());
        // Puts back the entry that evaluating() took out while fitting, so an unsettled record is
        // visited again.
        if (filed && unsettled) m_pending.insert(entry_of(record));
    }
    // The layout must match HVDBEvaluation::dump character for character, since the texts are
    // compared whole. Entries print as order:id, sorted by order and then id, and the reader lines
    // are sorted by ancestor id.
    std::string dump() const {
        std::ostringstream out;
        out << "pending:";
        for (const Entry& entry : m_pending) out << ' ' << entry.first << ':' << entry.second;
        out << '\n';
        for (const auto& readers : m_readers) {
            out << "readers of " << readers.first << ':';
            for (const Entry& reader : readers.second) out << ' ' << reader.first << ':' << reader.second;
            out << '\n';
        }
        return out.str();
    }

private:
    static Entry entry_of(const HVDBObject& record) { return Entry(record.table_order(), record.id()); }
    // Uses find, as operator[] would leave an empty set behind. The readers remain registered
    // after they are made pending.
    void visit_readers_of(int id) {
        const auto found = m_readers.find(id);
        if (found != m_readers.end()) m_pending.insert(found->second.begin(), found->second.end());
    }

    long long m_next = 0;
    std::set<Entry> m_pending;
    std::map<int, std::set<Entry>> m_readers;
};

std::string dumped(const HVDBEvaluation& evaluation) {
    std::ostringstream out;
    evaluation.dump(out);
    return out.str();
}

// Records 1..count, each below one made before it or at the top.
std::vector<std::unique_ptr<HVDBObject>> make_tree(std::mt19937& random, int count) {
    std::vector<std::unique_ptr<HVDBObject>> records;
    for (int id = 1; id <= count; ++id) {
        auto record = std::make_unique<HVDBObject>();
        record->set_id(id, HVDate(), true);
        // Draws -1 to id - 1 as an index into records. For id 3 that is -1 to 2: 0 and 1 choose
        // record 1 or 2 as parent, while -1 and 2, the index record 3 itself will get, leave it at
        // the top.
        const int parent = static_cast<int>(random() % static_cast<unsigned>(id + 1)) - 1;
        if (parent >= 0 && parent < id - 1)
            record->attach_to_parent(records[static_cast<std::size_t>(parent)].get(), "kids", "kid", nullptr);
        records.push_back(std::move(record));
    }
    return records;
}

// Passes each report to both bookkeepings with the same arguments, so that their dumps can be
// compared after every step.
struct Walk {
    HVDBEvaluation evaluation;
    PlainEvaluation plain;
    // Must agree with the state a new HVDBEvaluation starts in, because set_fitting is called only
    // when this flag flips.
    bool fitting = false;
    // The records filed so far, in the order of their filing; the next to fit.
    std::vector<HVDBObject*> filedOrder;
    // Index into filedOrder; when it equals the size, nothing is left to fit in order. A restart
    // draws from size + 1 values, which allows that end position and avoids a division by zero
    // before the first filing.
    std::size_t nextToFit = 0;

    void file(HVDBObject& record) {
        // Has to come first: it gives the record the table order that the check and plain.add
        // read.
        evaluation.filed(&record);
        ASSERT_EQ(record.table_order(), plain.filed());
        plain.add(record);
        filedOrder.push_back(&record);
    }
    void fit(const HVDBObject& record, std::mt19937& random) {
        const bool read = evaluation.evaluating(&record);
        ASSERT_EQ(read, plain.evaluating(record, fitting));
        // Drawn once and handed to both sides. Values change in about half of the fits, ancestors
        // are read in a third, and one in eight stays unsettled.
        const bool valuesChanged = random() % 2 == 0;
        const bool readsAncestors = random() % 3 == 0;
        const bool unsettled = random() % 8 == 0;
        evaluation.evaluated(&record, valuesChanged, readsAncestors, unsettled);
        plain.evaluated(record, valuesChanged, readsAncestors, unsettled);
    }
};

void walk_seed(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::unique_ptr<HVDBObject>> records = make_tree(random, 3 + static_cast<int>(random() % 40));
    // Declared after records, so it is destroyed before the objects its raw pointers refer to.
    Walk walk;
    // May return a record that was never filed, which exercises the negative table order, or one
    // filed several times.
    const auto any = [&]() -> HVDBObject& { return *records[random() % records.size()]; };
    for (int step = 0; step < 400; ++step) {
        // Of 16 kinds, 3 file, 5 fit in order, 2 fit any record, 1 toggles fitting, 2 change, 1
        // revisits and 2 restart the fits. When nothing is left to fit in order, kinds 3 to 7 fall
        // through to fitting any record.
        const unsigned kind = random() % 16;
        std::string done;
        if (kind < 3) {
            // A file read: records filed in a row, then (mostly) fitted in that order.
            const std::size_t count = 1 + random() % 12;
            for (std::size_t i = 0; i < count; ++i) walk.file(any());
            done = "filed";
        } else if (kind < 8 && walk.nextToFit < walk.filedOrder.size()) {
            walk.fit(*walk.filedOrder[walk.nextToFit++], random);
            done = "fit in order";
        } else if (kind < 10) {
            walk.fit(any(), random);
            done = "fit";
        } else if (kind < 11) {
            walk.fitting = !walk.fitting;
            walk.evaluation.set_fitting(walk.fitting);
            done = "fitting toggled";
        } else if (kind < 13) {
            HVDBObject& record = any();
            const bool variables = random() % 2 == 0;
            walk.evaluation.changed(&record, variables);
            walk.plain.changed(record, variables);
            done = "changed";
        } else if (kind < 14) {
            HVDBObject& record = any();
            walk.evaluation.revisit(&record);
            walk.plain.revisit(record);
            done = "revisit";
        } else {
            // Fits start over from the filings' first record.
            walk.nextToFit = random() % (walk.filedOrder.size() + 1);
            done = "fits restarted";
        }
        // An ASSERT inside file() or fit() leaves only that function, so the walk has to stop here
        // itself.
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(dumped(walk.evaluation), walk.plain.dump()) << "seed " << seed << " step " << step << ' ' << done;
    }
}

TEST(DBEvaluation, VisitsAndReadersMatchThePlainBookkeeping) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        walk_seed(seed);
        if (testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
