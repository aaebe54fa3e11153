#ifndef MSGBOXTESTSUPPORT_H
#define MSGBOXTESTSUPPORT_H

#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace hvguitest {

// The asker of a question: records every answer that reaches its slots, with
// the slot's name first ("id Ok#Default").
class AnswerRecorder : public QObject {
public:
    void answer_with_id(std::string answer, HVId id) {
        log.push_back("id " + answer);
        ids.push_back(id);
    }
    void answer_with_list(std::string answer, HVIdList list) {
        log.push_back("idlist " + answer);
        lists.push_back(list);
    }
    void answer_with_key(std::string answer, std::string key) { log.push_back("key " + answer + " " + key); }
    void answer_only(std::string answer) { log.push_back(answer); }

    std::vector<std::string> log;
    std::vector<HVId> ids;
    std::vector<HVIdList> lists;
};

inline QPushButton* box_button(QWidget* box, int number) {
    return box->findChild<QPushButton*>(QString("button%1").arg(number));
}

// Keys reach a box's shortcuts only while it is the active window.
inline void key_to(QWidget* box, Qt::Key key) {
    QApplication::setActiveWindow(box);
    QTest::keyClick(box, key);
}

// An answer for ModalAnswerer that types one key into the box.
inline ModalAnswerer::Answer type_key(Qt::Key key) {
    return [key](QWidget* modal) { key_to(modal, key); };
}

// Delivers the queued answers.
inline void deliver_answers() { QCoreApplication::processEvents(); }

}  // namespace hvguitest

#endif
