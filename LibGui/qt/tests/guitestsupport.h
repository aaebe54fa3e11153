#ifndef GUITESTSUPPORT_H
#define GUITESTSUPPORT_H

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace hvguitest {

// Answers modal dialogs for the call it runs: each time a modal widget is open
// the next answer is handed the widget (it clicks, types or closes it). The
// call fails the test when a modal widget stays open after the answers run out.
class ModalAnswerer {
public:
    typedef std::function<void(QWidget* modal)> Answer;

    ModalAnswerer& then(Answer answer);
    // Runs the call, answering the dialogs it opens; the number of answers used.
    int run(const std::function<void()>& call);
    // The window titles of the modal widgets met, in order.
    const std::vector<QString>& titles() const { return m_titles; }

private:
    void answer_open_modal();

    std::vector<Answer> m_answers;
    std::vector<QString> m_titles;
    size_t m_used = 0;
};

// An answer that closes the modal widget (as its window's close button does).
ModalAnswerer::Answer close_it();

}  // namespace hvguitest

#endif
