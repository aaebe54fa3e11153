#ifndef HVDEFEDITQT_H
#define HVDEFEDITQT_H

#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvmetatypesqt.h"

#include <functional>
#include <iosfwd>
#include <string>

class HVButtonBoxQt;
class HVDBObject;
class HVDatabase;
class HVLineEditQt;
class QLabel;
class HVSlotQt;
class HVTextBrowserQt;
class HVTextEditQt;
class QCloseEvent;
class QGroupBox;
class QPushButton;

// What the three definition editors (spec, query, script) share: their button
// bar, the hand-over of a definition text to the user's own text editor, and,
// for the spec and query editors, the test build with its results box and the
// question before changes are thrown away. While the external editor runs the
// dialog refuses Ok, Cancel and its close box and starts no second edit.
class HVDefEditQt : public HVDialogQt {
    Q_OBJECT

public:
    HVDefEditQt(HVDatabase* database, QWidget* parent);
    ~HVDefEditQt() override;

    // The "Editor" setting: a command line, empty when external editing is off.
    static std::string editor_command();
    // The cache folder, "/" and the database file's name, ".editSpec." and the id.
    static std::string external_file_path(const HVDatabase* database, int objectId);
    // Runs the external editor on the text through a private temporary file
    // and puts the edited text (each line ended by "\n") into out. A file that
    // cannot be written or read back, or a program that cannot start, is
    // reported and leaves out as it was. Nothing happens without an editor.
    static int edit_in_external_editor(HVDatabase* database, int objectId, const std::string& text,
                                       std::string& out);
    // The opening steps the spec and query editors share: no record gives the
    // assertion; the record's edit begins (a record made for the edit is
    // deleted again when it cannot begin), then the dialog that make builds
    // reports its result to the callback and runs.
    static int run_editor(HVDatabase* database, HVDBObject* record, bool creating, const char* missing,
                          const std::function<HVDefEditQt*()>& make, const HVSlotQt& callback);
    // Key names joined by "-" ("Ctrl-B") in the form Qt reads ("Ctrl+B").
    static std::string key_sequence_text(const std::string& keys);

    // The spec's user message of the last build, or "Passed".
    const std::string& test_results() const { return m_testResults; }
    bool is_changed() const { return m_changed; }
    bool is_editing_externally() const { return m_editingExternally; }

    // Puts the results into buildText; the box keeps its visibility.
    int show_build_results();

    HVDefEditQt(const HVDefEditQt&) = delete;
    HVDefEditQt& operator=(const HVDefEditQt&) = delete;

public slots:
    virtual void ok_pressed() = 0;
    virtual void cancel_pressed() = 0;
    virtual void build_pressed() = 0;
    virtual void edit_pressed() = 0;
    void build_close_pressed();

protected:
    // Bar parts, each inserted at the start of the bar, in the order called.
    void link_bars(HVButtonBoxQt* top, HVButtonBoxQt* bottom, bool again);
    void add_ok_cancel(HVButtonBoxQt* bar);
    void add_help(HVButtonBoxQt* bar, const std::string& page, const std::string& text);
    void add_build_and_external(HVButtonBoxQt* bar);
    void connect_accept_reject();

    // Form parts: a label with margin 5, a one-line field, the definition
    // text box (plain text only, growing with the dialog; Courier when asked).
    static QLabel* new_field_label(QWidget* parent, const char* name, const char* text);
    static HVLineEditQt* new_field(QWidget* parent, const char* name, const char* toolTip);
    static HVTextEditQt* new_text_box(QWidget* parent, const char* name, const char* toolTip, bool courier);
    // The text, without the box telling of the change.
    static void set_text_quietly(HVTextEditQt* box, const std::string& text);
    // The working text into the box unless the box shows it already, so a
    // refresh never undoes typing or moves the cursor.
    static void show_working_text(HVTextEditQt* box, const std::string& text);

    // The results box below the text; its text gets the tool tip.
    QGroupBox* new_build_box(QWidget* parent, const std::string& toolTip);
    // Empty results, no change yet, the results box hidden.
    void reset_build_state();
    void show_build_box(bool show);

    // The shared steps of a test build: the build gets a line variable set to
    // -1; a failure below severity 3 becomes the results text and the cursor
    // goes to the start of the failing line of the text box.
    int run_test_build(const std::function<int(int*)>& build, HVTextEditQt* textBox);
    // Ok's build: true when the build passed; a severe failure is shown, any
    // other shows the results and the "Build Error" box naming the kind.
    bool build_for_ok(const std::function<int()>& testBuild, const std::string& kind);
    // The results of a failed name check, shown as a build error.
    void refuse_name(const std::string& message, const std::string& kind);

    // Cancel: ends the edit of the object and closes with -1 when nothing
    // changed, else asks first; the answer goes to answer_cancel.
    template <class Editor>
    void ask_cancel(Editor* editor, void (Editor::*answerSlot)(string), int objectId) {
        if (!m_changed) return end_edit_and_close(objectId);
        HVMessageBoxQt::ask(editor, answerSlot, kCancelTitle, kCancelText, kYes, kNo, this);
    }
    void answer_cancel(const std::string& answer, int objectId);
    void end_edit_and_close(int objectId);

    // The external edit of the text; false when there is no editor, one runs
    // already, it failed (shown) or the dialog went away meanwhile.
    bool external_edit(int objectId, const std::string& text, std::string& out);

    // A slot's step: failures are traced and shown; the severity shown.
    static int slot_step(const std::function<int()>& step, const std::string& location, int mode);

    void mark_changed() { m_changed = true; }
    static const std::string kCancelTitle;
    static const std::string kCancelText;
    static const std::string kYes;
    static const std::string kNo;
    void closeEvent(QCloseEvent* event) override;

    HVDatabase* m_database;
    std::string m_testResults;
    bool m_changed;
    QGroupBox* m_buildBox;
    HVTextBrowserQt* m_buildText;
    QPushButton* m_buildCloseButton;

private:
    bool m_editingExternally;
};

#endif
