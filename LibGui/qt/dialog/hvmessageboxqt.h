/*
 * Builds a modal question or notice, runs it and releases it within one call, while the answer
 * comes back separately as a signal. The static templates create the box, connect one completion
 * signal to the caller's slot and pass the box to run_and_release(); the asking variants only fill
 * in an icon and empty texts before they reach launch() or launch_list(). A button press stores
 * its specification in m_result and, unless it is the details button, emits the completion signals
 * and ends the dialog. The connection must be made before the box runs, because the answer is
 * emitted before exec() returns.
 */
#ifndef HVMESSAGEBOXQT_H
#define HVMESSAGEBOXQT_H

#include "LibGui/qt/dialog/hvmessagebox.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QDialog>
#include <QIcon>
#include <QStyle>

#include <string>

class QAbstractButton;
class QLabel;
class QTextBrowser;

// The desktop message box: a title, a message, hidden details, an icon and up
// to four buttons given as specifications. A question hands its answer (the
// pressed button's specification) to the asker's slot through a queued
// connection, so the slot runs after the box has closed and the asking call has
// returned. Closing the box without a button sends nothing.
class HVMessageBoxQt : public QDialog, public HVMessageBox {
    Q_OBJECT

public:
    // The ids and the key do not affect what is shown; they are carried along and returned with
    // the answer, so the slot knows what the question was about. An empty specification leaves its
    // button out.
    HVMessageBoxQt(const HVIdList& ids, const std::string& key, const std::string& title, const std::string& text,
                   const std::string& details, const std::string& spec1, const std::string& spec2,
                   const std::string& spec3, const std::string& spec4, const QIcon& icon, QWidget* parent);
    ~HVMessageBoxQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;

    // Applies one specification to a button; an unused button hides its group
    // (or itself when there is no group).
    int setup_button(QAbstractButton* button, QWidget* group, const std::string& spec);
    // Empty until a button is pressed. It holds the latest press, a details button included.
    const std::string& answer() const { return m_result; }
    const HVIdList& ids() const { return m_ids; }
    const std::string& key() const { return m_key; }

    static void show_message(const std::string& title, const std::string& text, QWidget* parent);

    // For a question about one id; the slot receives the answer and that id. The call blocks while
    // the box is open, and the slot runs later, once the receiver's event loop gets to it.
    template <class Receiver, class Slot>
    static void launch(const HVId& id, Receiver* receiver, Slot slot, const std::string& title,
                       const std::string& text, const std::string& details, const std::string& spec1,
                       const std::string& spec2, const std::string& spec3, const std::string& spec4,
                       const QIcon& icon, QWidget* parent) {
        HVIdList ids;
        // Wrapped into a list because the box stores only lists; complete() sends the single-id
        // signal when the list holds exactly one.
        ids.add_unique(id);
        HVMessageBoxQt* box = new HVMessageBoxQt(ids, std::string(), title, text, details, spec1, spec2, spec3,
                                                 spec4, icon, parent);
        // A queued call stores copies of its arguments, so Qt's meta-type system must know the
        // types in the signal.
        QObject::connect(box, &HVMessageBoxQt::sig_complete_id, receiver, slot, Qt::QueuedConnection);
        run_and_release(box);
    }
    // Like launch(), but the slot gets the whole list. This signal is sent for a list of any
    // length, even an empty one.
    template <class Receiver, class Slot>
    static void launch_list(const HVIdList& ids, Receiver* receiver, Slot slot, const std::string& title,
                            const std::string& text, const std::string& details, const std::string& spec1,
                            const std::string& spec2, const std::string& spec3, const std::string& spec4,
                            const QIcon& icon, QWidget* parent) {
        HVMessageBoxQt* box = new HVMessageBoxQt(ids, std::string(), title, text, details, spec1, spec2, spec3,
                                                 spec4, icon, parent);
        QObject::connect(box, &HVMessageBoxQt::sig_complete_idlist, receiver, slot, Qt::QueuedConnection);
        run_and_release(box);
    }
    template <class Receiver, class Slot>
    static void ask(Receiver* receiver, Slot slot, const std::string& title, const std::string& text,
                    const std::string& spec1, const std::string& spec2, QWidget* parent) {
        // The empty third specification hides that button's group.
        ask(receiver, slot, title, text, spec1, spec2, std::string(), parent);
    }
    template <class Receiver, class Slot>
    static void ask(Receiver* receiver, Slot slot, const std::string& title, const std::string& text,
                    const std::string& spec1, const std::string& spec2, const std::string& spec3,
                    QWidget* parent) {
        // Passes a default id because there is no object to name. Qt lets a slot leave out
        // trailing arguments, so the slot may take the answer alone.
        launch(HVId(), receiver, slot, title, text, std::string(), spec1, spec2, spec3, std::string(),
               standard_icon(QStyle::SP_MessageBoxQuestion), parent);
    }
    template <class Receiver, class Slot>
    static void ask_id(const HVId& id, Receiver* receiver, Slot slot, const std::string& title,
                       const std::string& text, const std::string& spec1, const std::string& spec2,
                       QWidget* parent) {
        // The id returns with the answer, so the slot need not remember what it asked about.
        launch(id, receiver, slot, title, text, std::string(), spec1, spec2, std::string(), std::string(),
               standard_icon(QStyle::SP_MessageBoxQuestion), parent);
    }
    template <class Receiver, class Slot>
    static void ask_id_list(const HVIdList& ids, Receiver* receiver, Slot slot, const std::string& title,
                            const std::string& text, const std::string& spec1, const std::string& spec2,
                            QWidget* parent) {
        // One question covers the whole list, and the slot gets the same ids back together.
        launch_list(ids, receiver, slot, title, text, std::string(), spec1, spec2, std::string(), std::string(),
                    standard_icon(QStyle::SP_MessageBoxQuestion), parent);
    }

    // The application style's icon of that kind.
    static QIcon standard_icon(QStyle::StandardPixmap kind);

    HVMessageBoxQt(const HVMessageBoxQt&) = delete;
    HVMessageBoxQt& operator=(const HVMessageBoxQt&) = delete;

signals:
    // Sent only when the box carries exactly one id.
    void sig_complete_id(string answer, HVId id);
    void sig_complete_idlist(string answer, HVIdList ids);
    // The static functions here pass an empty key, so this form is of use to code that constructs
    // the box itself with a key.
    void sig_complete_key(string answer, string key);

private slots:
    void on_button1_pressed();
    void on_button2_pressed();
    void on_button3_pressed();
    void on_button4_pressed();

private:
    void setup_form();
    void fit_to_screen();
    // Creates the group and its button, adds the group to the row and stores the button through
    // the reference.
    QWidget* add_button_group(QLayout* row, QAbstractButton*& button, int number);
    void button_pressed(const std::string& spec);
    void toggle_details();
    void complete();
    // Runs the box modally and releases it once exec returns; a queued answer
    // is already on its way by then.
    static void run_and_release(HVMessageBoxQt* box);

    // Kept whole beside the buttons, which hold only caption, tooltip and shortcut; the answer
    // could not be rebuilt from those.
    std::string m_spec1;
    std::string m_spec2;
    std::string m_spec3;
    std::string m_spec4;
    std::string m_result;
    HVIdList m_ids;
    std::string m_key;
    // Null until setup_form() has run. The widgets belong to their Qt parents and go with the box,
    // so the destructor has nothing to delete.
    QLabel* m_iconLabel;
    QLabel* m_messageField;
    QTextBrowser* m_detailsField;
    QAbstractButton* m_button1;
    QAbstractButton* m_button2;
    QAbstractButton* m_button3;
    QAbstractButton* m_button4;
};

#endif
