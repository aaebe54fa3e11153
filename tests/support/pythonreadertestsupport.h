#ifndef PYTHONREADERTESTSUPPORT_H
#define PYTHONREADERTESTSUPPORT_H

#include <string>
#include <vector>

// Real readers of what the program writes for other programs: Python's own
// parsers (csv, email) and Debian's Python modules (html5lib). A test that
// needs one the machine lacks skips and says which.
namespace hvtest {

// A python3 that can import the module, the system's own first (where Debian's
// python3-* packages put theirs); "" when there is none.
std::string python_with(const std::string& module);

// What a reader printed; ok when it ended with exit code 0.
struct ReaderRun {
    bool ok = false;
    std::string out;
    std::string err;
};

// Runs the Python program text with the arguments, the input on its standard input.
ReaderRun run_python(const std::string& python, const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& input);

extern const char* const kNoHtmlReader;

// A page as html5lib's strict parser reads it: a line "href " and the link for
// each link in document order, then the text of the body. Any parse error
// fails the read and is in err; without html5lib err is kNoHtmlReader.
ReaderRun read_html(const std::string& page);
// Pages in files, read the same way in one run: a line for each, its path,
// ": " and "ok" or its first parse error.
ReaderRun check_html_files(const std::vector<std::string>& paths);

}  // namespace hvtest

#endif
