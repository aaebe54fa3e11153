// Handing an e-mail to the user's mail program: a "mailto:" link, or the whole
// message given to sendmail.
#include "LibComms/email/hvemail.h"

#include "LibComms/email/hvurlopener.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <algorithm>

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

bool is_control(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

// A subject is one line of text: what a mail program or a link would take for
// the end of its header, or show as garbage, is left out. A tab stays a blank.
std::string without_controls(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (c == '\t' || !is_control(c)) kept += c;
    return kept;
}

// A subject of several lines in one line: each line end (CR LF, LF or CR)
// becomes a blank, so that the words on either side stay apart.
std::string folded_to_one_line(const std::string& text) {
    std::string line;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        const bool lineEnd = text[i] == '\n' || text[i] == '\r';
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        line += lineEnd ? ' ' : text[i];
    }
    return without_controls(line);
}

// The addresses of a list with "," or ";" between them, trimmed; empty ones
// are skipped. Both forms of sending read a list the same way.
std::vector<std::string> split_addresses(const std::string& to) {
    std::string list = to;
    for (char& c : list)
        if (c == ';') c = ',';
    std::vector<std::string> addresses;
    for (std::string address : split_text(list, ',')) {
        tidy_whitespace(address, true, false, true, true);
        if (!address.empty()) addresses.push_back(address);
    }
    return addresses;
}

int split_recipients(const std::string& to, std::vector<std::string>& recipients) {
    for (const std::string& address : split_addresses(to)) {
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

// RFC 2047: the value as UTF-8 encoded words, each short enough for a header
// line of 76 characters and never cutting a character in two.
std::string encoded_words(const std::string& value) {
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

// The longest header line RFC 5322 recommends, and the longest line of a body.
const std::string::size_type kHeaderWidth = 78;
const std::string::size_type kLongestLine = 998;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The value cut before each run of blanks that a word follows: the places
// where a header may be folded without a line of blanks only.
std::vector<std::string> fold_pieces(const std::string& value) {
    std::vector<std::string> pieces(1);
    for (std::string::size_type i = 0; i < value.size(); ++i) {
        if (i > 0 && is_blank(value[i]) && !is_blank(value[i - 1])) pieces.emplace_back();
        pieces.back() += value[i];
    }
    return pieces;
}

// The field folded before blanks, no line longer than kHeaderWidth; false when
// a word is too long for that.
bool folded_field(const std::string& start, const std::string& value, std::string& field) {
    field = start;
    std::string::size_type width = start.size();
    const std::vector<std::string> pieces = fold_pieces(value);
    for (std::vector<std::string>::size_type i = 0; i < pieces.size(); ++i) {
        const bool blanksOnly = pieces[i].find_first_not_of(" \t") == std::string::npos;
        if (i > 0 && !blanksOnly && width + pieces[i].size() > kHeaderWidth) {
            field += "\n";
            width = 0;
        }
        field += pieces[i];
        width += pieces[i].size();
        if (width > kHeaderWidth) return false;
    }
    return true;
}

// Plain ASCII folded at blanks; anything else as encoded words: text outside
// ASCII, a word too long to fold, and a text a reader would take for an
// encoded word of its own.
std::string subject_field(const std::string& subject) {
    const std::string start = "Subject: ";
    std::string field;
    if (is_ascii(subject) && subject.find("=?") == std::string::npos && folded_field(start, subject, field))
        return field;
    return start + encoded_words(subject);
}

// The lines of a text, each without its line end ("\n" or "\r\n"); a text
// that ends with a line end has an empty last line.
std::vector<std::string> lines_without_ends(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

bool has_long_line(const std::string& text) {
    for (const std::string& line : lines_without_ends(text))
        if (line.size() > kLongestLine) return true;
    return false;
}

// RFC 2045 quoted-printable of one line: no encoded line over 76 characters,
// a soft break "=" where it goes on; a blank at its end is encoded.
std::string quoted_printable_line(const std::string& line) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    std::string::size_type width = 0;
    for (std::string::size_type i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        const bool last = i + 1 == line.size();
        std::string piece;
        if ((c >= 33 && c <= 126 && c != '=') || (is_blank(line[i]) && !last))
            piece = std::string(1, line[i]);
        else
            piece = {'=', hex[c >> 4], hex[c & 0x0f]};
        if (width + piece.size() > (last ? 76u : 75u)) {
            out += "=\n";
            width = 0;
        }
        out += piece;
        width += piece.size();
    }
    return out;
}

std::string quoted_printable(const std::string& text) {
    std::string out;
    const std::vector<std::string> lines = lines_without_ends(text);
    for (std::vector<std::string>::size_type i = 0; i < lines.size(); ++i)
        out += (i > 0 ? "\n" : "") + quoted_printable_line(lines[i]);
    return out;
}

// The recipients a mail link can carry, joined with "," as RFC 6068 writes
// them: the status of the last one left out, or success.
int link_recipients(const std::string& to, std::string& kept) {
    int status = HVErrC_ok;
    kept.clear();
    for (const std::string& address : split_addresses(to)) {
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
    return address.find_first_of("?&,;") == std::string::npos &&
           std::none_of(address.begin(), address.end(), is_control);
}

int HVEMail::report_refused_address(const std::string& address) {
    return report_user_error(HVErrC_InvalidValue, HV_LOCATION,
                             "The e-mail address \"%s\" was left out: an address cannot hold \"?\", \"&\", \",\", \";\" "
                             "or a control character.",
                             address.c_str());
}

QUrl HVEMail::mailto_url(const std::string& subject, const std::string& to, const std::string& body) {
    QByteArray link = "mailto:" + percent_encoded(to, "@,");
    link += "?Subject=" + percent_encoded(folded_to_one_line(subject));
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
    message += subject_field(without_controls(subject)) + "\n";
    message += "Mime-Version: 1.0\n";
    const bool html = body.find("<html") != std::string::npos;
    message += std::string("Content-Type: ") + (html ? "text/html" : "text/plain") + "; charset=utf-8\n";
    // A line of mail holds at most 998 octets; prayers are often one long line.
    if (has_long_line(body))
        message += "Content-Transfer-Encoding: quoted-printable\n\n" + quoted_printable(body);
    else
        message += "Content-Transfer-Encoding: 8bit\n\n" + body;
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
