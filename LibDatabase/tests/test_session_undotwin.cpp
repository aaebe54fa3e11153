// Undo and redo against the full read: random commits (edits, adds,
// deletes, moves and new member tags of records), saves, undos, redos and
// crashes on two databases alike, one of them reading the base and the
// applied steps at every undo and redo. After each undo and redo both write
// the same text and offer the same undo and redo, and a copy of the files
// opened afresh holds the same records.
#include <gtest/gtest.h>

#include "LibDatabase/tests/reliabletestsupport.h"
#include "LibDate/date/hvfixedclock.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using reltest::Attempt;
using reltest::attempt;

const long long kNow = 1773144000;

std::string full_text(HVDatabase& database) {
    std::ostringstream out;
    const Attempt written = attempt([&] { return database.write_file(out, 0, false, std::string()); });
    if (written.failed()) return "write failed: " + written.text();
    return out.str();
}

// What the undo and redo commands offer.
std::string offers(const HVDatabase& database) {
    return std::string(database.can_undo() ? "undo " + database.undo_label() : "no undo") + ", " +
           (database.can_redo() ? "redo " + database.redo_label() : "no redo");
}

// The main file and its companions (but the lock) copied under another
// folder: the same files, which a load reads as after a crash.
std::string copy_of_files(const std::string& file, const std::string& folder) {
    const std::string copy = hvtest::fresh_dir(folder) + "/" + QFileInfo(QString::fromStdString(file)).fileName().toStdString();
    hvtest::forget_companions(copy);
    hvtest::write_file(copy, hvtest::read_file(file));
    const QString from = QString::fromStdString(reltest::companion_folder(file));
    const QString to = QString::fromStdString(reltest::companion_folder(copy));
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.fileName().endsWith(".dblock"))
            hvtest::write_file((to + "/" + info.fileName()).toStdString(), hvtest::read_file(info.filePath().toStdString()));
    }
    return copy;
}

// The same random operations on two databases of two files alike: the one
// as the program runs it, and its twin, the reference.
class RandomRun {
public:
    RandomRun(unsigned seed, const std::string& name)
        : m_random(seed),
          m_files{hvtest::fresh_dir(name) + "/prayers.hvprayer", hvtest::fresh_dir(name + "twin") + "/prayers.hvprayer"} {}

    Attempt start() {
        for (int side = 0; side < 2; ++side) {
            std::vector<int> ids;
            const Attempt made = reltest::make_database(m_files[side], 0, ids);
            if (made.failed()) return made;
            const Attempt opened = reltest::reopen(m_databases[side], m_files[side]);
            if (opened.failed()) return opened;
        }
        twin().read_again_on_undo(true);
        return both("start", [&](HVDatabase& database) {
            m_root = hvtest::add_node(database, nullptr);
            for (int n = 0; n < 4; ++n) {
                const int added = add(database, "a" + std::to_string(n));
                if (is_error(added)) return added;
            }
            return database.save_changes("Start");
        });
    }

    // One random operation on both; its name.
    std::string step() {
        m_clock.advance_seconds(1);
        const int pick = static_cast<int>(m_random() % 21);
        if (pick == 20) return retag();
        if (pick < 6) return edit();
        if (pick < 8) return added();
        if (pick < 9) return remove();
        if (pick < 11) return move();
        if (pick < 12) return named("save", [](HVDatabase& database) { return database.save(true, false, false); });
        if (pick < 16) return named("undo", [](HVDatabase& database) { return database.undo(); });
        if (pick < 19) return named("redo", [](HVDatabase& database) { return database.redo(); });
        return crash();
    }

    HVDatabase& database() { return *m_databases[0]; }
    HVDatabase& twin() { return *m_databases[1]; }
    const std::string& file() const { return m_files[0]; }
    std::string failure;

private:
    template <class Work>
    Attempt both(const std::string& name, Work work) {
        Attempt done;
        for (auto& database : m_databases) {
            done = attempt([&] { return work(*database); });
            if (done.failed()) failure = name + ": " + done.text();
        }
        return done;
    }

    template <class Work>
    std::string named(const std::string& name, Work work) {
        both(name, work);
        return name;
    }

    // A live test record below the root, or -1.
    int pick_record() {
        std::vector<int> live;
        for (int at = 0; at < database().object_slot_count(); ++at) {
            HVDBObject* record = database().object_at(at);
            if (dynamic_cast<hvtest::TestNode*>(record) && record->state() != 'D' && record->id() != m_root)
                live.push_back(record->id());
        }
        return live.empty() ? -1 : live[m_random() % live.size()];
    }

    std::string edit() {
        const int id = pick_record();
        if (id < 0) return "no edit";
        const std::string note = "n" + std::to_string(m_random() % 1000);
        for (auto& database : m_databases) {
            const Attempt done = reltest::edit(*database, id, note, "Edit " + std::to_string(id));
            if (done.failed()) failure = "edit: " + done.text();
        }
        return "edit " + std::to_string(id) + " " + note;
    }

    // An edit that files the record under another member tag of its parent.
    std::string retag() {
        const int id = pick_record();
        if (id < 0) return "no retag";
        const std::string tag = m_random() % 2 == 0 ? "Object" : "Other";
        both("retag", [&](HVDatabase& database) {
            const int begun = database.begin_edit(id, false, -1);
            if (is_error(begun)) return begun;
            HVDBObject* record = database.find_object(id);
            record->attach_to_parent(record->parent(), "CH", tag, &database);
            return database.commit_edit(id, "Retag");
        });
        return "retag " + std::to_string(id) + " " + tag;
    }

    int add(HVDatabase& database, const std::string& note) {
        std::unique_ptr<hvtest::TestNode> node(new hvtest::TestNode());
        node->set_variable(reltest::kNoteTag, note, false);
        const int status = database.add_object(node.get(), database.find_object(m_root), "CH", std::string(), -1,
                                               "Add", -1);
        if (database.find_object(node->id()) == node.get()) node.release();
        return status;
    }

    std::string added() {
        const std::string note = "a" + std::to_string(m_random() % 1000);
        both("add", [&](HVDatabase& database) { return add(database, note); });
        return "add " + note;
    }

    std::string remove() {
        const int id = pick_record();
        if (id < 0) return "no delete";
        both("delete", [&](HVDatabase& database) { return database.delete_object(id, "Delete"); });
        return "delete " + std::to_string(id);
    }

    // Below the root or another record that is not below it.
    std::string move() {
        const int id = pick_record();
        const int to = m_random() % 3 == 0 ? m_root : pick_record();
        if (id < 0 || to < 0 || to == id || database().is_descendant_of(to, id)) return "no move";
        both("move", [&](HVDatabase& database) {
            const int moved = database.move_object(database.find_object(id), database.find_object(to), "");
            return is_error(moved) ? moved : database.save_changes("Move");
        });
        return "move " + std::to_string(id) + " below " + std::to_string(to);
    }

    // The process dies: nothing is unloaded, and the files are opened again.
    std::string crash() {
        for (int side = 0; side < 2; ++side) {
            m_databases[side].reset();
            const Attempt opened = reltest::reopen(m_databases[side], m_files[side]);
            if (opened.failed()) failure = "reopen: " + opened.text();
        }
        if (failure.empty()) twin().read_again_on_undo(true);
        return "crash";
    }

    HVFixedClock m_clock{kNow};
    std::mt19937 m_random;
    std::string m_files[2];
    std::unique_ptr<HVDatabase> m_databases[2];
    int m_root = -1;
};

class UndoTwin : public ::testing::TestWithParam<unsigned> {};

TEST_P(UndoTwin, EveryUndoAndRedoLeavesWhatTheFullReadGives) {
    const unsigned seed = GetParam();
    RandomRun run(seed, "undotwin" + std::to_string(seed));
    ASSERT_FALSE(run.start().failed()) << run.failure;
    std::string trail;
    for (int n = 0; n < 40; ++n) {
        const std::string done = run.step();
        trail += done + "; ";
        ASSERT_EQ(run.failure, "") << trail;
        if (done != "undo" && done != "redo") continue;
        EXPECT_EQ(full_text(run.database()), full_text(run.twin())) << trail;
        EXPECT_EQ(offers(run.database()), offers(run.twin())) << trail;
        // The files hold the same records and the same steps to undo and redo.
        const std::string copy = copy_of_files(run.file(), "undotwincopy" + std::to_string(seed));
        std::unique_ptr<HVDatabase> reopened;
        const Attempt opened = reltest::reopen(reopened, copy);
        ASSERT_FALSE(opened.failed()) << opened.text() << " after " << trail;
        EXPECT_EQ(reltest::state_of(run.database()), reltest::state_of(*reopened)) << trail;
        EXPECT_EQ(offers(run.database()), offers(*reopened)) << trail;
    }
}

INSTANTIATE_TEST_SUITE_P(Session, UndoTwin, ::testing::Range(1u, 13u));

}  // namespace

namespace {

// An edit of this run is taken back and given again from what its step
// changed: neither the main file nor the base is read for it, so a main file
// that can no longer be read does not stop them.
TEST(UndoTwin, AnEditOfThisRunIsUndoneAndRedoneWithoutReadingTheFile) {
    const std::string file = hvtest::fresh_dir("undotwinnoread") + "/prayers.hvprayer";
    std::vector<int> ids;
    ASSERT_FALSE(reltest::make_database(file, 2, ids).failed());
    std::unique_ptr<HVDatabase> database;
    ASSERT_FALSE(reltest::reopen(database, file).failed());
    ASSERT_FALSE(reltest::edit(*database, ids[0], "one").failed());
    ASSERT_FALSE(reltest::edit(*database, ids[1], "two").failed());
    const std::string text = hvtest::read_file(file);
    hvtest::write_file(file, "not a database\n");
    const Attempt undone = attempt([&] { return database->undo(); });
    const Attempt redone = attempt([&] { return database->redo(); });
    const Attempt undoneAgain = attempt([&] { return database->undo(); });
    hvtest::write_file(file, text);
    EXPECT_FALSE(undone.failed()) << undone.text();
    EXPECT_FALSE(redone.failed()) << redone.text();
    EXPECT_FALSE(undoneAgain.failed()) << undoneAgain.text();
    const std::string expected = std::to_string(ids[0]) + "=one|" + std::to_string(ids[1]) + "=v0";
    EXPECT_EQ(reltest::state_of(*database), expected);
    EXPECT_EQ(reltest::reopened_state(file), expected);
}

}  // namespace
