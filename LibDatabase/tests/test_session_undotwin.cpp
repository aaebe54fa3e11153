// Undo and redo against the full read: random commits (edits, adds,
// deletes, moves and new member tags of records), saves, undos, redos and
// crashes on two databases alike, one of them reading the base and the
// applied steps at every undo and redo. After each undo and redo both write
// the same text and offer the same undo and redo, and a copy of the files
// opened afresh holds the same records.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/journal/hvdbjournal.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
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
    const Attempt written = attempt([&] { return database.file_format()->write_file(out, 0, false, std::string()); });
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
        twin().journal()->read_again_on_undo(true);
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
        if (pick < 16) return named("undo", [](HVDatabase& database) { return database.session()->undo(); });
        if (pick < 19) return named("redo", [](HVDatabase& database) { return database.session()->redo(); });
        return crash();
    }

    // A full save, then an undo or a redo: what the program does when the
    // user comes back after it saved while idle.
    std::string saved_then_back() {
        m_clock.advance_seconds(1);
        both("save", [](HVDatabase& database) { return database.save(true, false, false); });
        if (m_random() % 3 == 0) return "save, " + named("redo", [](HVDatabase& database) { return database.session()->redo(); });
        return "save, " + named("undo", [](HVDatabase& database) { return database.session()->undo(); });
    }

    // One random operation, or, one time in three, a save and an undo or redo.
    std::string step_saving_often() { return m_random() % 3 == 0 ? saved_then_back() : step(); }

    HVDatabase& database() { return *m_databases[0]; }
    HVDatabase& twin() { return *m_databases[1]; }
    const std::string& file() const { return m_files[0]; }
    const std::string& twin_file() const { return m_files[1]; }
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
        if (id < 0 || to < 0 || to == id || database().tree()->is_descendant_of(to, id)) return "no move";
        both("move", [&](HVDatabase& database) {
            const int moved = database.tree()->move_object(database.find_object(id), database.find_object(to), "");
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
        if (failure.empty()) twin().journal()->read_again_on_undo(true);
        return "crash";
    }

    HVFixedClock m_clock{kNow};
    std::mt19937 m_random;
    std::string m_files[2];
    std::unique_ptr<HVDatabase> m_databases[2];
    int m_root = -1;
};

bool ends_in_undo_or_redo(const std::string& done) {
    const auto ends_in = [&](const std::string& end) {
        return done.size() >= end.size() && done.compare(done.size() - end.size(), end.size(), end) == 0;
    };
    return ends_in("undo") || ends_in("redo");
}

// A copy of a database's files opened afresh, as after a crash.
std::unique_ptr<HVDatabase> reopened_copy(const std::string& file, const std::string& folder, std::string& failure) {
    std::unique_ptr<HVDatabase> reopened;
    const Attempt opened = reltest::reopen(reopened, copy_of_files(file, folder));
    if (opened.failed()) failure = opened.text();
    return reopened;
}

// What a copy of the files is compared with: the records and offers in
// memory, or a copy of the twin's files, opened alike.
enum class Reopened { AsInMemory, AsTheTwinsFiles };

// Forty operations; after each that ends in an undo or a redo, both write the
// same text and offer the same, and a copy of the files reopened holds the
// same records and the same steps to undo and redo.
template <class Step>
void run_against_twin(unsigned seed, const std::string& name, Reopened compared, Step step) {
    RandomRun run(seed, name + std::to_string(seed));
    ASSERT_FALSE(run.start().failed()) << run.failure;
    std::string trail;
    for (int n = 0; n < 40; ++n) {
        const std::string done = step(run);
        trail += done + "; ";
        ASSERT_EQ(run.failure, "") << trail;
        if (!ends_in_undo_or_redo(done)) continue;
        EXPECT_EQ(full_text(run.database()), full_text(run.twin())) << trail;
        EXPECT_EQ(offers(run.database()), offers(run.twin())) << trail;
        std::string failure;
        const std::unique_ptr<HVDatabase> reopened =
            reopened_copy(run.file(), name + "copy" + std::to_string(seed), failure);
        ASSERT_EQ(failure, "") << " after " << trail;
        if (compared == Reopened::AsInMemory) {
            EXPECT_EQ(reltest::state_of(run.database()), reltest::state_of(*reopened)) << trail;
            EXPECT_EQ(offers(run.database()), offers(*reopened)) << trail;
            continue;
        }
        const std::unique_ptr<HVDatabase> twinReopened =
            reopened_copy(run.twin_file(), name + "twincopy" + std::to_string(seed), failure);
        ASSERT_EQ(failure, "") << " after " << trail;
        EXPECT_EQ(full_text(*reopened), full_text(*twinReopened)) << trail;
        EXPECT_EQ(offers(*reopened), offers(*twinReopened)) << trail;
    }
}

class UndoTwin : public ::testing::TestWithParam<unsigned> {};

TEST_P(UndoTwin, EveryUndoAndRedoLeavesWhatTheFullReadGives) {
    run_against_twin(GetParam(), "undotwin", Reopened::AsInMemory, [](RandomRun& run) { return run.step(); });
}

INSTANTIATE_TEST_SUITE_P(Session, UndoTwin, ::testing::Range(1u, 13u));

// The same with saves often followed at once by an undo or a redo; the files
// are those the twin's full reads leave.
class UndoTwinAfterSaves : public ::testing::TestWithParam<unsigned> {};

TEST_P(UndoTwinAfterSaves, EveryUndoAndRedoAfterASaveLeavesWhatTheFullReadGives) {
    run_against_twin(GetParam(), "undotwinsaves", Reopened::AsTheTwinsFiles,
                     [](RandomRun& run) { return run.step_saving_often(); });
}

INSTANTIATE_TEST_SUITE_P(Session, UndoTwinAfterSaves, ::testing::Range(1u, 17u));

}  // namespace

namespace {

// Two edits of this run, each followed by a full save when saving: the second
// is taken back and given again, and taken back once more, from what its
// step changed. Neither the main file nor the base is read for it, so files
// that can no longer be read do not stop them.
void undo_and_redo_without_reading(const std::string& name, bool saving) {
    const std::string file = hvtest::fresh_dir(name) + "/prayers.hvprayer";
    const std::string base = companion_file_path(file) + ".hvdbbase";
    std::vector<int> ids;
    ASSERT_FALSE(reltest::make_database(file, 2, ids).failed());
    std::unique_ptr<HVDatabase> database;
    ASSERT_FALSE(reltest::reopen(database, file).failed());
    for (int n = 0; n < 2; ++n) {
        ASSERT_FALSE(reltest::edit(*database, ids[n], n == 0 ? "one" : "two").failed());
        if (saving) { ASSERT_FALSE(attempt([&] { return database->save(true, false, false); }).failed()); }
    }
    const std::string text = hvtest::read_file(file);
    const std::string baseText = saving ? hvtest::read_file(base) : std::string();
    hvtest::write_file(file, "not a database\n");
    if (saving) hvtest::write_file(base, "not a database\n");
    const Attempt undone = attempt([&] { return database->session()->undo(); });
    const Attempt redone = attempt([&] { return database->session()->redo(); });
    const Attempt undoneAgain = attempt([&] { return database->session()->undo(); });
    hvtest::write_file(file, text);
    if (saving) hvtest::write_file(base, baseText);
    EXPECT_FALSE(undone.failed()) << undone.text();
    EXPECT_FALSE(redone.failed()) << redone.text();
    EXPECT_FALSE(undoneAgain.failed()) << undoneAgain.text();
    const std::string expected = std::to_string(ids[0]) + "=one|" + std::to_string(ids[1]) + "=v0";
    EXPECT_EQ(reltest::state_of(*database), expected);
    EXPECT_EQ(reltest::reopened_state(file), expected);
}

TEST(UndoTwin, AnEditOfThisRunIsUndoneAndRedoneWithoutReadingTheFile) {
    undo_and_redo_without_reading("undotwinnoread", false);
}

TEST(UndoTwin, AnEditUndoneAfterAFullSaveIsTakenBackWithoutReadingTheFiles) {
    undo_and_redo_without_reading("undotwinnoreadsaved", true);
}

}  // namespace
