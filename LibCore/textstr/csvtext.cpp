// Comma-separated lists and CSV records, quoted fields that span lines included.
#include "LibCore/textstr/csvtext.h"

#include <istream>

// An empty list gets no separator, so an empty item added first leaves no trace: adding "" and
// then "a" gives "a". Items are joined as they are, without quoting.
std::string& append_with_comma(std::string& list, const std::string& item) {
    if (!list.empty()) list += ", ";
    list += item;
    return list;
}

std::string& csv_quote(std::string& output, const std::string& text) {
    // The result is built apart and swapped in at the end, so output and text may be the same
    // string. The text a"b becomes "a""b".
    std::string result("\"");
    for (char c : text) {
        if (c == '"') result += '"';
        result += c;
    }
    result += '"';
    output.swap(result);
    return output;
}

namespace {

struct CsvScan {
    std::vector<std::string>& fields;
    std::string field;
    // Kept between calls of scan_line: while it is set, the record goes on in the next line.
    bool quoted = false;
    bool lastWasComma = false;

    void end_field() {
        fields.push_back(field);
        field.clear();
    }

    void scan_line(const std::string& line) {
        const std::size_t n = line.size();
        for (std::size_t i = 0; i < n; ++i) {
            const char c = line[i];
            lastWasComma = false;
            if (quoted) {
                if (c == '"') {
                    // Inside quotes a doubled quote stands for one and both are consumed; a single
                    // one ends the quoting but not the field, so "a"b gives ab.
                    if (i + 1 < n && line[i + 1] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    field += (c == '\r' || c == '\n') ? '\n' : c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',' || c == '\n' || c == '\r') {
                lastWasComma = c == ',';
                end_field();
            } else {
                field += c;
            }
        }
    }
};

// One line without its line end, "\n" or "\r\n": the carriage return of a file
// written on Windows would otherwise double every line break of a quoted field.
bool read_line(std::istream& input, std::string& line) {
    if (!std::getline(input, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

std::vector<std::string>& read_csv_record(std::vector<std::string>& output, std::istream& input) {
    output.clear();
    std::string line;
    if (!read_line(input, line)) return output;
    CsvScan scan{output, {}};
    scan.scan_line(line);
    while (scan.quoted) {
        // The line end that read_line removed belongs to the quoted field. If the stream ends
        // here, the record keeps what was read so far.
        scan.field += '\n';
        if (!read_line(input, line)) break;
        scan.scan_line(line);
    }
    // The last field has no comma after it to end it. A trailing comma counts as one more, empty
    // field: "a,b," gives three, while a blank line gives none.
    if (!scan.field.empty() || scan.lastWasComma) scan.end_field();
    return output;
}
