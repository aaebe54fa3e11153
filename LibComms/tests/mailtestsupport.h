#ifndef MAILTESTSUPPORT_H
#define MAILTESTSUPPORT_H

// Doubles of the desktop's URL opening and of the mail program: the opener keeps
// the URLs it is given; the mail program is a real shell script in the test's
// own folder that keeps its arguments and its input and exits with a chosen code.
#include "LibComms/email/hvemail.h"
#include "LibComms/email/hvurlopener.h"
#include "LibProcess/tests/shellscripttestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/pythonreadertestsupport.h"

#include <QFile>
#include <QUrl>
#include <string>
#include <vector>

namespace mailtest {

class RecordingUrlOpener : public HVUrlOpener {
public:
    explicit RecordingUrlOpener(bool answer = true) : m_answer(answer), m_former(HVUrlOpener::install(this)) {}
    ~RecordingUrlOpener() override { HVUrlOpener::install(m_former); }
    bool open_url(const QUrl& url) override {
        urls.push_back(url);
        return m_answer;
    }
    std::vector<QUrl> urls;

private:
    bool m_answer;
    HVUrlOpener* m_former;
};

// The mail program for the length of a test, named name in a fresh folder.
class MailProgramDouble {
public:
    explicit MailProgramDouble(const std::string& test, int exitCode = 0, const std::string& name = "mailer")
        : m_dir(hvtest::fresh_dir("mail-" + test)) {
        hvtest::write_script(m_dir + "/" + name, "printf '%s\\n' \"$@\" > '" + m_dir + "/args'\ncat > '" + m_dir +
                                             "/stdin'\nexit " + std::to_string(exitCode) + "\n");
        m_former = HVEMail::set_mail_program(path(name));
    }
    ~MailProgramDouble() { HVEMail::set_mail_program(m_former); }

    std::string path(const std::string& name) const { return m_dir + "/" + name; }
    const std::string& dir() const { return m_dir; }
    bool ran() const { return QFile::exists(QString::fromStdString(m_dir + "/args")); }
    // The arguments it was given, one a line, and what it read.
    std::string arguments() const { return hvtest::read_file(m_dir + "/args"); }
    std::string input() const { return hvtest::read_file(m_dir + "/stdin"); }

    MailProgramDouble(const MailProgramDouble&) = delete;
    MailProgramDouble& operator=(const MailProgramDouble&) = delete;

private:
    std::string m_dir;
    std::string m_former;
};

// An ASCII subject that a mail reader would decode if it went out as it is.
const char* const kEncodedLookingSubject = "=?utf-8?B?SGFja2Vk?= subject";
const char* const kNoReader = "no python3 to read the message with its email module";

// A message as Python's email parser reads it with the strict policy, any
// defect in it or in a header failing the read: the subject, a line "--" and
// the body, decoded.
inline hvtest::ReaderRun read_message(const std::string& message) {
    const std::string python = hvtest::python_with("email.policy");
    if (python.empty()) {
        hvtest::ReaderRun none;
        none.err = kNoReader;
        return none;
    }
    return hvtest::run_python(python,
                              "import email, email.policy, sys\n"
                              "msg = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.strict)\n"
                              "defects = list(msg.defects)\n"
                              "for name, value in msg.items():\n"
                              "    defects += list(value.defects)\n"
                              "if defects:\n"
                              "    sys.exit('defects: %r' % defects)\n"
                              "text = str(msg['Subject']) + '\\n--\\n' + msg.get_content()\n"
                              "sys.stdout.buffer.write(text.encode('utf-8'))\n",
                              {}, message);
}

// What read_message prints for a message of this subject and body.
inline std::string read_back(const std::string& subject, const std::string& body) {
    return subject + "\n--\n" + body;
}

}  // namespace mailtest

#endif
