// The "mailto:" form of an e-mail: its parts encoded, opened on the desktop, no mail program run.
#include "LibComms/email/hvemail.h"
#include "LibComms/tests/mailtestsupport.h"
#include "LibCore/error/hverror.h"
#include "tests/support/pythonreadertestsupport.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

using mailtest::RecordingUrlOpener;

struct LinkCase {
    const char* subject;
    const char* to;
    const char* body;
    const char* link;
};

TEST(MailLink, PartsArePercentEncodedInTheirOrder) {
    const LinkCase cases[] = {
        {"Two words", "a@b.example", "line one\nline two",
         "mailto:a@b.example?Subject=Two%20words&body=line%20one%0D%0Aline%20two"},
        // Delimiters of the link inside a text stay inside it.
        {"Q&A? #1 100%", "a@b.example", "x&body=y",
         "mailto:a@b.example?Subject=Q%26A%3F%20%231%20100%25&body=x%26body%3Dy"},
        // A recipient cannot add header fields of its own.
        {"s", "a@b.example?cc=c@d.example", "", "mailto:a@b.example%3Fcc%3Dc@d.example?Subject=s&body="},
        {"s", "a@b.example,c@d.example", "b", "mailto:a@b.example,c@d.example?Subject=s&body=b"},
        {"Gr\xc3\xbc\xc3\x9f" "e", "a@b.example", "\xe2\x82\xac", "mailto:a@b.example?Subject=Gr%C3%BC%C3%9Fe&body=%E2%82%AC"},
        // Line ends of either kind become one CR LF.
        {"", "a@b.example", "a\r\nb\n", "mailto:a@b.example?Subject=&body=a%0D%0Ab%0D%0A"},
    };
    for (const LinkCase& c : cases) {
        const QUrl url = HVEMail::mailto_url(c.subject, c.to, c.body);
        EXPECT_TRUE(url.isValid()) << c.link;
        EXPECT_EQ(std::string(c.link), url.toEncoded().toStdString());
    }
}

TEST(MailLink, SendOpensTheLinkOnTheDesktop) {
    RecordingUrlOpener opener;
    EXPECT_EQ(HVErrC_ok, HVEMail::send_email("Hi there", "a@b.example", "Body", "me@c.example", true));
    ASSERT_EQ(1u, opener.urls.size());
    EXPECT_EQ("mailto:a@b.example?Subject=Hi%20there&body=Body", opener.urls[0].toEncoded().toStdString());
}

TEST(MailLink, WhatTheDesktopDoesWithTheLinkIsNoFailure) {
    {
        RecordingUrlOpener refusing(false);
        EXPECT_EQ(HVErrC_ok, HVEMail::send_email("s", "a@b.example", "b", "", true));
        EXPECT_EQ(1u, refusing.urls.size());
    }
    // No opener installed: nothing is opened, nothing fails.
    EXPECT_EQ(HVErrC_ok, HVEMail::send_email("s", "a@b.example", "b", "", true));
    EXPECT_FALSE(HVUrlOpener::open(QUrl("mailto:a@b.example")));
}

TEST(MailLink, TheLinkFormRunsNoMailProgram) {
    RecordingUrlOpener opener;
    mailtest::MailProgramDouble program("link-only");
    EXPECT_EQ(HVErrC_ok, HVEMail::send_email("s", "a@b.example", "b", "me@c.example", true));
    EXPECT_FALSE(program.ran());
}

// A line end in a subject cannot start a header of its own in the link, and
// the words on either side of it stay apart.
TEST(MailLink, LineEndsInTheSubjectBecomeBlanksAsPythonReadsTheLink) {
    const std::string python = hvtest::python_with("urllib.parse");
    if (python.empty()) GTEST_SKIP() << "no python3 to read the link";
    const char* const subjects[][2] = {
        {"Hi\nBcc: other@evil.example", "Hi Bcc: other@evil.example"},
        {"Hi\r\nthere", "Hi there"},
        {"one\rtwo\n\nthree", "one two  three"},
        {"Pray\x01 for\tus\x7f", "Pray for\tus"},
    };
    for (const auto& subject : subjects) {
        const std::string link = HVEMail::mailto_url(subject[0], "a@b.example", "b").toEncoded().toStdString();
        const hvtest::ReaderRun read = hvtest::run_python(
            python,
            "import sys, urllib.parse\n"
            "fields = urllib.parse.parse_qs(urllib.parse.urlsplit(sys.stdin.read()).query)\n"
            "sys.stdout.write(repr(sorted(fields)) + '\\n' + fields['Subject'][0])\n",
            {}, link);
        ASSERT_TRUE(read.ok) << read.err;
        EXPECT_EQ("['Subject', 'body']\n" + std::string(subject[1]), read.out) << link;
    }
}

}  // namespace
