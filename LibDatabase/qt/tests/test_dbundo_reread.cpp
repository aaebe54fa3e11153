// An undo that fails while it reads the file again leaves the window with
// its file read again from disk, never with nothing loaded: the commands
// after it work, and no "Internal program error." is shown.
#include "LibCore/fileutils/hviosseam.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/qt/tests/dbcmdtestsupport.h"
#include "LibDatabase/qt/tests/wizardtestsupport.h"

#include <algorithm>
#include <cerrno>

namespace dbundoreread {

using dbcmdtest::CmdWindow;
using dbcmdtest::ModalAnswerer;
using dbcmdtest::press;

// The first opens of the files fail, as an unreadable disk would; the seam
// is installed while it lives.
class Unreadable : public HVIosSeam {
public:
    Unreadable(const std::vector<std::string>& paths, int failures)
        : m_paths(paths), m_failures(failures), m_previous(HVIosSeam::install(this)) {}
    ~Unreadable() override { HVIosSeam::install(m_previous); }
    int intercept(Call call, const char* path) override {
        if (call != Open || m_failures == 0 || std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            return 0;
        --m_failures;
        return EIO;
    }
    Unreadable(const Unreadable&) = delete;
    Unreadable& operator=(const Unreadable&) = delete;

private:
    std::vector<std::string> m_paths;
    int m_failures;
    HVIosSeam* m_previous;
};

class HistoryReread : public dbwintest::DBWindowTest {
protected:
    HistoryReread() : DBWindowTest("dbundoreread") {}
    hvguitest::RecordedDialogs m_errors;
    CmdWindow window;
};

// The undo fails, and the reading again fails once more or not: either way
// the window ends with its file loaded and says what happened in words.
TEST_F(HistoryReread, AnUndoThatCannotReadTheFileLeavesTheFileLoaded) {
    for (int failures : {1, 2}) {
        SCOPED_TRACE(std::to_string(failures) + " failed reads");
        hvguitest::RecordedDialogs::shown().clear();
        const std::string path =
            dbwintest::make_database_file(m_folder, std::to_string(failures) + dbcmdtest::test_file_name(), 2);
        ASSERT_TRUE(window.open_file(path));
        const int kept = dbwintest::commit_new_record(*window.db());
        ASSERT_EQ(HVErrC_ok, window.db()->save(true, false, false));
        dbwintest::commit_new_record(*window.db());
        std::vector<std::string> boxes;
        {
            // Undo reads the state the steps build on: the base or the main file.
            Unreadable unreadable({companion_file_path(path) + ".hvdbbase", path}, failures);
            ModalAnswerer answers;
            answers.then(press(1)).then([&boxes](QWidget* box) {
                boxes.push_back(dbcmdtest::box_text(box));
                press(1)(box);
            });
            answers.run([this] {
                window.undo_selected();
                hvguitest::deliver_answers();
                wizardtest::run_until([this] { return window.db()->is_loaded(); });
            });
        }
        ASSERT_EQ(static_cast<size_t>(failures), hvguitest::RecordedDialogs::shown().size());
        for (const HVErrDetails& shown : hvguitest::RecordedDialogs::shown())
            EXPECT_NE("Internal program error.", shown.message(1)) << shown.message(0);
        if (failures == 1) {
            EXPECT_EQ(std::vector<std::string>{"Undo|Undo could not be completed: " + path +
                                               " was read again as it is on disk."},
                      boxes);
        }
        ASSERT_TRUE(window.db()->is_loaded());
        EXPECT_EQ(path, window.db()->file_name());
        EXPECT_NE(nullptr, window.db()->find_object(kept));
        // The next commands work on the file.
        const int added = dbwintest::commit_new_record(*window.db());
        EXPECT_NE(nullptr, window.db()->find_object(added));
        EXPECT_EQ(HVErrC_ok, window.db()->save(true, false, false));
        window.close_database();
    }
}

}  // namespace dbundoreread
