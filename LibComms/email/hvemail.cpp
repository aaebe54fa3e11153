#include "LibComms/email/hvemail.h"

#include "LibComms/email/hvurlopener.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace {

std::string s_mailProgram = "sendmail";
int s_waitMs = 30000;

QByteArray percent_encoded(const std::string& text, const QByteArray& keep = QByteArray()) {
    return QUrl::toPercentEncoding(QByteArray::fromStdString(text), keep);
}

// A mailto body holds its line breaks as CR LF.
std::string crlf_lines(const std::string& text) {
    std::string lf;
    replace_text(lf, text, "\r\n", "\n", false);
    std::string crlf;
    return replace_text(crlf, lf, "\n", "\r\n", false);
}

// A bare addr-spec in the ASCII range: what a mail program takes as a recipient
// argument without reading it as an option or as several addresses.
bool is_plain_address(const std::string& address) {
    const std::string::size_type at = address.find('@');
    if (address.empty() || address.size() > 254 || address[0] == '-') return false;
    if (at == 0 || at == std::string::npos || at + 1 == address.size()) return false;
    if (address.find('@', at + 1) != std::string::npos) return false;
    for (char c : address) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || std::string("\"(),:;<>[\\]").find(c) != std::string::npos) return false;
    }
    return true;
}

int bad_address(const std::string& address) {
    return report_warning(HVErrC_InvalidValue, HV_LOCATION, "Not an e-mail address: %s", address.c_str());
}

int split_recipients(const std::string& to, std::vector<std::string>& recipients) {
    std::string list = to;
    for (char& c : list)
        if (c == ';') c = ',';
    for (std::string address : split_text(list, ',')) {
        tidy_whitespace(address, true, false, true, true);
        if (address.empty()) continue;
        if (!is_plain_address(address)) return bad_address(address);
        recipients.push_back(address);
    }
    if (recipients.empty()) return report_warning(HVErrC_InvalidValue, HV_LOCATION, "No e-mail address to send to.");
    return HVErrC_ok;
}

bool is_ascii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// RFC 2047: a value outside ASCII as UTF-8 encoded words, each short enough for a
// header line of 76 characters and never cutting a character in two.
std::string encoded_header(const std::string& value) {
    if (is_ascii(value)) return value;
    const std::string::size_type chunk = 39;
    std::string encoded;
    for (std::string::size_type start = 0; start < value.size();) {
        std::string::size_type end = std::min(value.size(), start + chunk);
        while (end > start + 1 && end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
        if (!encoded.empty()) encoded += "\n ";
        encoded += "=?utf-8?B?" + QByteArray::fromStdString(value.substr(start, end - start)).toBase64().toStdString() + "?=";
        start = end;
    }
    return encoded;
}

// The recipients a mail link can carry, joined with "," as RFC 6068 writes
// them: the status of the last one left out, or success.
int link_recipients(const std::string& to, std::string& kept) {
    int status = HVErrC_ok;
    kept.clear();
    for (std::string address : split_text(to, ',')) {
        tidy_whitespace(address, true, false, true, true);
        if (address.empty()) continue;
        if (!HVEMail::is_link_address(address)) {
            status = HVEMail::report_refused_address(address);
            continue;
        }
        kept += (kept.empty() ? "" : ",") + address;
    }
    return status;
}

int program_failed(const char* text) { return report_warning(HVErrC_InvalidValue, HV_LOCATION, "%s", text); }

int run_mail_program(const std::vector<std::string>& arguments, const std::string& message) {
    QStringList qtArguments;
    for (const std::string& argument : arguments) qtArguments << QString::fromStdString(argument);
    QProcess process;
    process.start(QString::fromStdString(s_mailProgram), qtArguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(s_waitMs)) return program_failed("Could not run email agent.");
    process.write(message.data(), static_cast<qint64>(message.size()));
    process.closeWriteChannel();
    if (!process.waitForFinished(s_waitMs)) {
        process.kill();
        process.waitForFinished(s_waitMs);
        return program_failed("Could not run email agent.");
    }
    if (process.exitStatus() != QProcess::NormalExit) return program_failed("The email agent failed.");
    if (process.exitCode() != 0) {
        return report_warning(HVErrC_InvalidValue, HV_LOCATION, "The email agent failed with exit code %d.",
                              process.exitCode());
    }
    return HVErrC_ok;
}

}  // namespace

int HVEMail::send_email(const std::string& subject, const std::string& to, const std::string& body,
                        const std::string& from, bool useMailto) {
    if (useMailto) {
        std::string kept;
        const int status = link_recipients(to, kept);
        // What the desktop makes of the link is its own matter.
        if (!kept.empty()) HVUrlOpener::open(mailto_url(subject, kept, body));
        return status;
    }
    if (is_error(send_mime_mail(subject, to, body, from))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVEMail::send_mime_mail(const std::string& subject, const std::string& to, const std::string& body,
                            const std::string& from) {
    std::string message;
    std::vector<std::string> arguments;
    if (is_error(compose(subject, to, body, from, message, arguments))) return trace_error(HV_LOCATION);
    if (is_error(run_mail_program(arguments, message))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

bool HVEMail::is_link_address(const std::string& address) {
    return address.find_first_of("?&,") == std::string::npos;
}

int HVEMail::report_refused_address(const std::string& address) {
    return report_user_error(HVErrC_InvalidValue, HV_LOCATION,
                             "The e-mail address \"%s\" was left out: an address cannot hold \"?\", \"&\" or \",\".",
                             address.c_str());
}

QUrl HVEMail::mailto_url(const std::string& subject, const std::string& to, const std::string& body) {
    QByteArray link = "mailto:" + percent_encoded(to, "@,");
    link += "?Subject=" + percent_encoded(subject);
    link += "&body=" + percent_encoded(crlf_lines(body));
    return QUrl(QString::fromLatin1(link), QUrl::TolerantMode);
}

int HVEMail::compose(const std::string& subject, const std::string& to, const std::string& body,
                     const std::string& from, std::string& message, std::vector<std::string>& arguments) {
    std::vector<std::string> recipients;
    if (is_error(split_recipients(to, recipients))) return trace_error(HV_LOCATION);
    if (!from.empty() && !is_plain_address(from)) return bad_address(from);
    if (subject.find_first_of("\r\n") != std::string::npos)
        return report_warning(HVErrC_InvalidValue, HV_LOCATION, "The subject cannot hold a line end.");
    // "-i": a line of a single "." in the body does not end the message early.
    arguments = {"-i"};
    if (!from.empty()) arguments.insert(arguments.end(), {"-f", from});
    arguments.insert(arguments.end(), recipients.begin(), recipients.end());
    message.clear();
    if (!from.empty()) message += "From: " + from + "\n";
    std::string toLine;
    for (const std::string& address : recipients) toLine += (toLine.empty() ? "" : ", ") + address;
    message += "To: " + toLine + "\n";
    message += "Subject: " + encoded_header(subject) + "\n";
    message += "Mime-Version: 1.0\n";
    const bool html = body.find("<html") != std::string::npos;
    message += std::string("Content-Type: ") + (html ? "text/html" : "text/plain") + "; charset=utf-8\n";
    message += "Content-Transfer-Encoding: 8bit\n\n";
    message += body;
    return HVErrC_ok;
}

std::string HVEMail::set_mail_program(const std::string& program) {
    std::string former = program;
    former.swap(s_mailProgram);
    return former;
}

int HVEMail::set_wait_ms(int ms) {
    const int former = s_waitMs;
    s_waitMs = ms;
    return former;
}
