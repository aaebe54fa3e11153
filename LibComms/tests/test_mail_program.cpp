// Mail handed to sendmail: arguments, encoded and folded subjects, refused
// texts, exit codes and hangs.
#include "LibComms/email/hvemail.h"
#include "LibComms/tests/mailtestsupport.h"
#include "LibCore/error/hverror.h"
#include "LibCore/tests/paramtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QByteArray>
#include <QString>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using mailtest::MailProgramDouble;
using paramtest::take_error_message;

// Checks how HVEMail builds a message and hands it to a mail program. Tests of the text alone call
// compose and look at the message it fills in; the others install a MailProgramDouble, send, and
// read back the arguments and input it recorded. A refused or failed send is judged by its
// severity together with the error text taken straight after it. The mail program, the wait time
// and PATH outlive a test, so a test that sets one itself puts the former value back.
std::string test_name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

TEST(MailProgram, PlainMessageAndArgumentsReachTheProgram) {
    MailProgramDouble program(test_name());
    // The lone dot in the body must arrive as text: sendmail ends its input at such a line unless
    // it is given -i, which leads the arguments.
    EXPECT_EQ(HVErrC_ok, HVEMail::send_email("Prayer for today", "you@y.example", "Dear you,\n.\nend\n",
                                             "me@x.example", false));
    EXPECT_EQ("-i\n-f\nme@x.example\nyou@y.example\n", program.arguments());
    EXPECT_EQ("From: me@x.example\n"
              "To: you@y.example\n"
              "Subject: Prayer for today\n"
              "Mime-Version: 1.0\n"
              "Content-Type: text/plain; charset=utf-8\n"
              "Content-Transfer-Encoding: 8bit\n"
              "\n"
              "Dear you,\n.\nend\n",
              program.input());
}

TEST(MailProgram, EmptyFromGivesNoFromOptionAndNoFromLine) {
    MailProgramDouble program(test_name());
    EXPECT_EQ(HVErrC_ok, HVEMail::send_mime_mail("s", "you@y.example", "b", ""));
    EXPECT_EQ("-i\nyou@y.example\n", program.arguments());
    EXPECT_EQ(0u, program.input().find("To: you@y.example\n"));
}

TEST(MailProgram, SeveralRecipientsAreSeveralArguments) {
    MailProgramDouble program(test_name());
    // Comma and semicolon both separate, blanks around an address are trimmed and the empty entry
    // between the two commas is dropped. The three addresses left become three arguments but one
    // To line.
    EXPECT_EQ(HVErrC_ok, HVEMail::send_mime_mail("s", " a@x.example; b@y.example ,,c@z.example", "b", ""));
    EXPECT_EQ("-i\na@x.example\nb@y.example\nc@z.example\n", program.arguments());
    EXPECT_EQ(0u, program.input().find("To: a@x.example, b@y.example, c@z.example\n"));
}

TEST(MailProgram, HtmlBodyIsTheOneHoldingLowerCaseHtmlTag) {
    // The tag is looked for anywhere in the body and in lower case, so a sentence that mentions it
    // goes out as text/html and a page in capitals as text/plain.
    const std::pair<const char*, const char*> cases[] = {
        {"<html><body>Hi</body></html>", "text/html"},
        {"Look: <html> in the middle", "text/html"},
        {"<HTML><BODY>Hi</BODY></HTML>", "text/plain"},
        {"plain", "text/plain"},
    };
    for (const auto& c : cases) {
        std::string message;
        std::vector<std::string> arguments;
        ASSERT_EQ(HVErrC_ok, HVEMail::compose("s", "a@b.example", c.first, "", message, arguments));
        EXPECT_EQ("To: a@b.example\nSubject: s\nMime-Version: 1.0\nContent-Type: " + std::string(c.second) +
                      "; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n" + c.first,
                  message);
    }
}

// The subject line and its continuation lines of a message.
std::vector<std::string> subject_lines(const std::string& message) {
    // Collecting starts at the Subject line and goes on while lines begin with a blank; the first
    // other line ends it. Before that, a line beginning with a blank belongs to another header.
    std::vector<std::string> lines;
    for (const std::string& line : hvtest::lines_of(message)) {
        if (line.rfind("Subject: ", 0) == 0 || (!lines.empty() && line.rfind(" ", 0) == 0))
            lines.push_back(line);
        else if (!lines.empty())
            break;
    }
    return lines;
}

// The text of RFC 2047 words; false when a word does not hold whole characters.
bool decode_words(const std::vector<std::string>& lines, std::string& text) {
    for (std::string line : lines) {
        line = line.substr(line.find_first_not_of(' ', line.rfind("Subject: ", 0) == 0 ? 9 : 0));
        const std::string open = "=?utf-8?B?";
        if (line.compare(0, open.size(), open) != 0 || line.substr(line.size() - 2) != "?=") return false;
        const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(
            line.substr(open.size(), line.size() - open.size() - 2)));
        // Bytes that are not valid UTF-8 turn into replacement characters and do not survive the
        // trip to QString and back. A word ending on a lone C3, the first half of ü, comes back as
        // EF BF BD and is refused.
        if (QString::fromUtf8(bytes).toUtf8() != bytes) return false;
        text += bytes.toStdString();
    }
    return true;
}

TEST(MailProgram, NonAsciiSubjectIsEncodedInWholeCharacters) {
    std::string message;
    std::vector<std::string> arguments;
    ASSERT_EQ(HVErrC_ok, HVEMail::compose("Gr\xc3\xbc\xc3\x9f" "e", "a@b.example", "b", "", message, arguments));
    EXPECT_EQ(std::vector<std::string>{"Subject: =?utf-8?B?R3LDvMOfZQ==?="}, subject_lines(message));

    std::string subject;
    // One round adds seven bytes, so the subject has 210 bytes, or 280 Base64 digits, too many for
    // three lines of 76. Characters of two and three bytes show up a cut made at a fixed byte
    // count.
    for (int i = 0; i < 30; ++i) subject += "\xc3\xa9t\xe2\x82\xac ";
    ASSERT_EQ(HVErrC_ok, HVEMail::compose(subject, "a@b.example", "b", "", message, arguments));
    const std::vector<std::string> lines = subject_lines(message);
    EXPECT_GT(lines.size(), 3u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 76u) << line;
    std::string decoded;
    EXPECT_TRUE(decode_words(lines, decoded));
    EXPECT_EQ(subject, decoded);
}

TEST(MailProgram, LineEndInTheSubjectIsRefusedBeforeAnythingRuns) {
    hvtest::QuietErrors quiet;
    MailProgramDouble program(test_name());
    // A line end is refused wherever it stands: inside, as a lone CR at the end, or at the start.
    // The link form turns it into a blank instead.
    for (const char* subject : {"Hi\nBcc: other@evil.example", "Hi\r", "\r\nx"}) {
        EXPECT_EQ(2, status_severity(HVEMail::send_mime_mail(subject, "a@b.example", "b", "")));
        EXPECT_EQ("The subject cannot hold a line end.", take_error_message());
    }
    EXPECT_FALSE(program.ran());
}

TEST(MailProgram, ControlCharactersLeaveTheSubject) {
    std::string message;
    std::vector<std::string> arguments;
    // The length is given because the text holds a NUL, where a plain literal would end. Six of
    // the 33 characters go and the tab stays, leaving 27.
    const std::string subject("Pray\0 for\x0b you\x0c\x7f\x1b today\tand\x01 ever", 33);
    ASSERT_EQ(HVErrC_ok, HVEMail::compose(subject, "a@b.example", "b", "", message, arguments));
    EXPECT_EQ(std::vector<std::string>{"Subject: Pray for you today\tand ever"}, subject_lines(message));
}

// A message whose body has a line over the 998 octets a line of mail may hold
// and whose subject would read as an encoded word.
TEST(MailProgram, LongBodyLineAndEncodedLookingSubjectMatchTheGoldenMessage) {
    // Each piece is 50 bytes, so the loop stops at 1500 in one line. The equals sign and the
    // two-byte é are characters that an encoding such as quoted-printable has to escape.
    std::string line;
    while (line.size() < 1480) line += "Give thanks for the rain = growth, caf\xc3\xa9 friends. ";
    const std::string body = "Dear friend,\n" + line + "\nAmen.\n";
    std::string message;
    std::vector<std::string> arguments;
    ASSERT_EQ(HVErrC_ok, HVEMail::compose(mailtest::kEncodedLookingSubject, "you@y.example", body, "me@x.example",
                                          message, arguments));
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("mail/long_line.eml")), message);
    for (const std::string& text : hvtest::lines_of(message)) EXPECT_LE(text.size(), 78u) << text;
    const hvtest::ReaderRun read = mailtest::read_message(message);
    if (read.err == mailtest::kNoReader) GTEST_SKIP() << read.err;
    ASSERT_TRUE(read.ok) << read.err;
    EXPECT_EQ(mailtest::read_back(mailtest::kEncodedLookingSubject, body), read.out);
}

// Subjects as a strict reader takes them: exactly the text given, on header
// lines of at most 78 characters.
TEST(MailProgram, SubjectsReadBackExactlyOnShortLines) {
    std::string longSubject;
    // Fourteen pieces give 312 characters, one short, so a fifteenth is added and then cut to its
    // first letter.
    for (int i = 0; longSubject.size() < 313; ++i) longSubject += "prayer" + std::to_string(i) + " for the team, ";
    longSubject.resize(313);
    std::string longWord(120, 'w');
    // Apart from the plain ones, these subjects hold text that a reader would decode unless it is
    // encoded itself, a 120-letter word with no blank to fold at, and blanks at the end that a
    // reader may strip.
    const std::string subjects[] = {"Prayer for today", longSubject, mailtest::kEncodedLookingSubject,
                                    "see =?iso-8859-1?Q?x?=", "a " + longWord + " b", "ends with blanks   ",
                                    "Gr\xc3\xbc\xc3\x9f" "e aus =?utf-8?Q?x?="};
    for (const std::string& subject : subjects) {
        std::string message;
        std::vector<std::string> arguments;
        ASSERT_EQ(HVErrC_ok, HVEMail::compose(subject, "a@b.example", "b", "", message, arguments));
        for (const std::string& text : subject_lines(message)) {
            EXPECT_LE(text.size(), 78u) << text;
            EXPECT_NE(text.find_first_not_of(" \t"), std::string::npos) << subject;
        }
        const hvtest::ReaderRun read = mailtest::read_message(message);
        if (read.err == mailtest::kNoReader) GTEST_SKIP() << read.err;
        ASSERT_TRUE(read.ok) << subject << "\n" << read.err;
        EXPECT_EQ(mailtest::read_back(subject, "b"), read.out) << subject;
    }
}

TEST(MailProgram, ALongAsciiSubjectIsFoldedAtBlanks) {
    std::string subject;
    for (int i = 0; i < 20; ++i) subject += "word" + std::to_string(i) + " ";
    subject += "end";
    std::string message;
    std::vector<std::string> arguments;
    ASSERT_EQ(HVErrC_ok, HVEMail::compose(subject, "a@b.example", "b", "", message, arguments));
    const std::vector<std::string> lines = subject_lines(message);
    ASSERT_EQ(2u, lines.size());
    // Up to word10 the line has 75 characters, and word11 with its blank would make 82, over the
    // 78 allowed. The blank at the fold opens the next line, so joining the lines gives the
    // subject back.
    EXPECT_EQ("Subject: word0 word1 word2 word3 word4 word5 word6 word7 word8 word9 word10", lines[0]);
    EXPECT_EQ(" word11 word12 word13 word14 word15 word16 word17 word18 word19 end", lines[1]);
}

TEST(MailProgram, OnlyPlainAddressesAreSentTo) {
    hvtest::QuietErrors quiet;
    MailProgramDouble program(test_name());
    // Each pair holds the list given and the entry the error names. A leading dash would be read
    // by sendmail as an option, and a line end would start a header. One bad entry stops the whole
    // send, even beside a good address.
    const std::pair<const char*, const char*> badRecipients[] = {
        {"-oQ/tmp/q@x.example", "-oQ/tmp/q@x.example"},
        {"a b@x.example", "a b@x.example"},
        {"name <a@x.example>", "name <a@x.example>"},
        {"a@b@x.example", "a@b@x.example"},
        {"nobody", "nobody"},
        {"@x.example", "@x.example"},
        {"a@", "a@"},
        {"a@x.example, -t@y", "-t@y"},
        {"a\n@x.example", "a\n@x.example"},
        {"friend@example.org\r\nBcc: spy@example.org", "friend@example.org\r\nBcc: spy@example.org"},
        {"a\x0b@x.example", "a\x0b@x.example"},
        {"a@x.exa\x0cmple", "a@x.exa\x0cmple"},
    };
    for (const auto& c : badRecipients) {
        EXPECT_EQ(2, status_severity(HVEMail::send_mime_mail("s", c.first, "b", "")));
        EXPECT_EQ("Not an e-mail address: " + std::string(c.second), take_error_message()) << c.first;
    }
    for (const char* none : {"", " , ;"}) {
        EXPECT_EQ(2, status_severity(HVEMail::send_mime_mail("s", none, "b", "")));
        EXPECT_EQ("No e-mail address to send to.", take_error_message());
    }
    EXPECT_EQ(2, status_severity(HVEMail::send_mime_mail("s", "a@x.example", "b", "-fme@x.example")));
    EXPECT_EQ("Not an e-mail address: -fme@x.example", take_error_message());
    EXPECT_FALSE(program.ran());
}

TEST(MailProgram, ExitCodeOtherThanZeroIsAFailure) {
    hvtest::QuietErrors quiet;
    MailProgramDouble program(test_name(), 3);
    EXPECT_EQ(2, status_severity(HVEMail::send_email("s", "a@b.example", "b", "", false)));
    EXPECT_EQ("The email agent failed with exit code 3.", take_error_message());
    EXPECT_TRUE(program.ran());
}

TEST(MailProgram, MissingProgramCannotRun) {
    hvtest::QuietErrors quiet;
    const std::string former = HVEMail::set_mail_program(hvtest::fresh_dir(test_name()) + "/no-such-mailer");
    EXPECT_EQ(2, status_severity(HVEMail::send_mime_mail("s", "a@b.example", "b", "")));
    EXPECT_EQ("Could not run email agent.", take_error_message());
    HVEMail::set_mail_program(former);
}

TEST(MailProgram, ProgramThatDoesNotEndIsGivenUpAndEnded) {
    hvtest::QuietErrors quiet;
    const std::string dir = hvtest::fresh_dir(test_name());
    // The shell writes its process number and then turns into tail by exec, which keeps that
    // number, so the file names the process that hangs. Reading the input first puts the hang
    // after the message is taken.
    const std::string former = HVEMail::set_mail_program(
        hvtest::write_script(dir + "/stuck", "echo $$ > '" + dir + "/pid'\ncat > /dev/null\nexec tail -f /dev/null\n"));
    const int formerWait = HVEMail::set_wait_ms(3000);
    EXPECT_EQ(2, status_severity(HVEMail::send_mime_mail("s", "a@b.example", "b", "")));
    EXPECT_EQ("Could not run email agent.", take_error_message());
    HVEMail::set_wait_ms(formerWait);
    HVEMail::set_mail_program(former);
    // The program was ended on the way out.
    const std::string pid = hvtest::read_file(dir + "/pid");
    ASSERT_FALSE(pid.empty());
    // Signal 0 sends nothing and just asks whether the process exists. An ended child that nobody
    // has waited for still counts, so it must have been reaped too.
    EXPECT_NE(0, ::kill(std::stoi(pid), 0));
}

TEST(MailProgram, DefaultProgramIsSendmailOnTheSearchPath) {
    MailProgramDouble program(test_name(), 0, "sendmail");
    const std::string former = HVEMail::set_mail_program("sendmail");
    EXPECT_EQ(program.path("sendmail"), former);
    const QByteArray path = qgetenv("PATH");
    // The double's folder goes in front so that its sendmail is found before one installed on the
    // machine. PATH is put back before the checks.
    qputenv("PATH", QByteArray::fromStdString(program.dir()) + ":" + path);
    EXPECT_EQ(HVErrC_ok, HVEMail::send_mime_mail("s", "a@b.example", "b", ""));
    qputenv("PATH", path);
    EXPECT_EQ("-i\na@b.example\n", program.arguments());
    HVEMail::set_mail_program(former);
}

}  // namespace
