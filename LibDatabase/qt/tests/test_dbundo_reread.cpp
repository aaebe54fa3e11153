// An undo that fails while it reads the file again leaves the window with
// its file read again from disk, never with nothing loaded: the commands
// after it work, and no "Internal program error." is shown.
#include "LibCore/fileutils/hviosseam.h"
#include "LibDatabase/qt/tests/dbcmdtestsupport.h"

#include <algorithm>
#include <cerrno>

namespace dbundoreread {

using dbcmdtest::CmdWindow;
using dbcmdtest::ModalAnswerer;
using dbcmdtest::press;

// The first open of one of the files fails, as an unreadable disk would;
// the seam is installed while it lives.
class UnreadableOnce : public HVIosSeam {
public:
    explicit UnreadableOnce(const std::vector<std::string>& paths) : m_paths(paths), m_previous(HVIosSeam::install(this)) {}
    ~UnreadableOnce() override { HVIosSeam::install(m_previous); }
    int intercept(Call call, const char* path) override {
        if (call != Open || m_failed || std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end()) return 0;
        m_failed = true;
        return EIO;
    }
    UnreadableOnce(const UnreadableOnce&) = delete;
    UnreadableOnce& operator=(const UnreadableOnce&) = delete;

private:
    std::vector<std::string> m_paths;
    bool m_failed = false;
    HVIosSeam* m_previous;
};

class HistoryReread : public dbwintest::DBWindowTest {
protected:
    HistoryReread() : DBWindowTest("dbundoreread") {}
    hvguitest::RecordedDialogs m_errors;
    CmdWindow window;
};

TEST_F(HistoryReread, AnUndoThatCannotReadTheFileLeavesTheFileLoaded) {
    const std::string path = dbwintest::make_database_file(m_folder, dbcmdtest::test_file_name(), 2);
    ASSERT_TRUE(window.open_file(path));
    const int kept = dbwintest::commit_new_record(*window.db());
    ASSERT_EQ(HVErrC_ok, window.db()->save(true, false, false));
    dbwintest::commit_new_record(*window.db());
    std::vector<std::string> boxes;
    {
        // Undo reads the state the steps build on: the base or the main file.
        UnreadableOnce unreadable({HVDatabase::scratch_file_path(path) + ".hvdbbase", path});
        ModalAnswerer answers;
        answers.then(press(1)).then([&boxes](QWidget* box) {
            boxes.push_back(dbcmdtest::box_text(box));
            press(1)(box);
        });
        answers.run([this] {
            window.undo_selected();
            hvguitest::deliver_answers();
        });
    }
    ASSERT_EQ(1u, hvguitest::RecordedDialogs::shown().size());
    EXPECT_NE("Internal program error.", hvguitest::RecordedDialogs::shown()[0].message(1));
    EXPECT_EQ(std::vector<std::string>{"Undo|Undo could not be completed: " + path +
                                       " was read again as it is on disk."},
              boxes);
    ASSERT_TRUE(window.db()->is_loaded());
    EXPECT_EQ(path, window.db()->file_name());
    EXPECT_NE(nullptr, window.db()->find_object(kept));
    // The next commands work on the file.
    const int added = dbwintest::commit_new_record(*window.db());
    EXPECT_NE(nullptr, window.db()->find_object(added));
    EXPECT_EQ(HVErrC_ok, window.db()->save(true, false, false));
}

}  // namespace dbundoreread
