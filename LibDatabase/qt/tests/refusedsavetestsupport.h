#ifndef REFUSEDSAVETESTSUPPORT_H
#define REFUSEDSAVETESTSUPPORT_H
// A save that the disk or the file refuses, as a user meets it: File > Save
// pressed while the data file's folder refuses saves, the program's own
// error dialog answered OK, and what it said.

#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/tests/errordlgtestsupport.h"
#include "tests/support/fulldisktestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <QAction>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace dbwintest {

// Presses the window's File > Save while the files of the data file's folder
// refuse saves as the refusal says (a full disk: the disk, filled for the
// save and emptied after); the texts of the error dialogs it showed.
inline std::vector<std::string> save_from_menu_refused(QWidget& window, const std::string& path,
                                                       const hvtest::SaveRefusal& refusal,
                                                       const hvtest::FullDisk& disk) {
    std::unique_ptr<HVFolderTestIosSeam> refusing;
    if (refusal.full_disk()) {
        EXPECT_TRUE(disk.fill());
    } else {
        refusing.reset(new HVFolderTestIosSeam(directory_part(path)));
        refusing->fail_kind_from(refusal.call, refusal.error, 1);
    }
    auto* save = window.findChild<QAction*>("actionSave");
    EXPECT_NE(save, nullptr);
    hvguitest::AnsweredErrorDialog dialog;
    dialog.run([save] {
        if (save) save->trigger();
        // What the dialog's OK queued has run by then.
        QCoreApplication::sendPostedEvents();
    });
    if (refusal.full_disk()) EXPECT_TRUE(disk.empty());
    return dialog.texts;
}

// The one message of a save the disk or the file refused: the file, the
// system's reason and that the edits are kept.
inline void expect_refused_save_told(const std::vector<std::string>& texts, const std::string& path, int error) {
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0].rfind(path + " could not be saved:\n", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find(std::strerror(error)), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("\nYour edits are kept: they are there again when it is next opened."), std::string::npos)
        << texts[0];
}

// File > Save of the window refused as the refusal says: told in words, and
// the program goes on with the window open and the edits unsaved.
inline void expect_refused_save_told_and_going_on(HVDBManagerQt& window, const std::string& path,
                                                  const hvtest::SaveRefusal& refusal, const hvtest::FullDisk& disk) {
    const std::vector<std::string> texts = save_from_menu_refused(window, path, refusal, disk);
    EXPECT_EQ(HVApplicationQt::instance()->exit_status(), HVErrC_ok);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.database()->changes()->changed_since_full_write());
    // A dialog that ended the program asks no later event loop to end.
    forget_exit_request();
    expect_refused_save_told(texts, path, refusal.error);
}

}  // namespace dbwintest

#endif
