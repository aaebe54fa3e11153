#ifndef FINEDITSUPPORT_H
#define FINEDITSUPPORT_H

// The account and budget dialogs opened through their openers over the
// finance world, with the dialog and the windows it opens answered in turn.
#include "LibVezaz/qt/finance/hvdfinrecordeditqt.h"
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"

#include <QBoxLayout>
#include <QIcon>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace finedit {

using fintrans::Answer;
using fintrans::field;
using fintrans::type_into;

typedef std::function<void(HVDFinRecordEditQt*)> DialogSteps;
typedef std::function<int(HVVezaz*, int, bool, HVSlotQt, QWidget*)> Opener;

// Answers a question with its first button (Yes) or its second (No).
inline Answer yes() { return [](QWidget* box) { QTest::mouseClick(hvguitest::box_button(box, 1), Qt::LeftButton); }; }
inline Answer no() { return [](QWidget* box) { QTest::mouseClick(hvguitest::box_button(box, 2), Qt::LeftButton); }; }

// Clicks the button and lets its queued question arrive.
inline void click(QWidget* window, const char* tipOrText) {
    QTest::mouseClick(fintrans::button(window, tipOrText), Qt::LeftButton);
    hvguitest::deliver_answers();
}

inline bool shows_icon(QPushButton* button, const char* file) {
    return button->icon().pixmap(32).toImage() == QIcon(file).pixmap(32).toImage();
}

class EditTest : public fintrans::TransTest {
protected:
    // Opens the record's dialog and runs the steps on it; result holds what it closed with.
    int edit(const Opener& opener, int id, const DialogSteps& steps, std::vector<Answer> more = {},
             bool creating = false) {
        std::vector<Answer> answers{[steps](QWidget* modal) {
            auto* dialog = qobject_cast<HVDFinRecordEditQt*>(modal);
            ASSERT_NE(dialog, nullptr);
            steps(dialog);
        }};
        answers.insert(answers.end(), more.begin(), more.end());
        return run([&](const HVSlotQt& callback) { return opener(&world.vezaz(), id, creating, callback, &caller); },
                   answers);
    }
    // Runs the opener, which must fail before it shows anything.
    bool fails(const std::function<int()>& open) {
        try {
            return is_error(run([&](const HVSlotQt&) { return open(); }, {}));
        } catch (...) {
            return true;
        }
    }
    static QPushButton* bar_button(QWidget* dialog, const char* tip) { return fintrans::button(dialog, tip); }
    static std::string text_of(QWidget* dialog, const char* name) { return fintrans::field(dialog, name)->get_text(); }
};

}  // namespace finedit

#endif
