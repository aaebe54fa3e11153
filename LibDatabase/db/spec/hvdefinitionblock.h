#ifndef HVDEFINITIONBLOCK_H
#define HVDEFINITIONBLOCK_H

#include <iosfwd>
#include <string>
#include <vector>

// One block of a definitions file: a line of 72 '#', the opening marker and the
// name, the text line by line, the closing marker.
//
// The reader ends a block at any line that begins with "}" or ">" once its
// leading blanks and tabs are passed (carriage returns do not count), which an
// ordinary script line such as "}" or "} else {" would do. Such a text line is
// written with one '\' before its first non-blank character, and the reader
// takes one '\' away from a line that begins with '\'s followed by "}" or ">".
// A line that already reads "\}" therefore goes out as "\\}" and comes back as
// it was; every other line stands as it is, so files stay readable.
class HVDefinitionBlock {
public:
    // A text that does not end in a line end gets one; an empty text writes no
    // line, so it reads back empty.
    static void write(std::ostream& out, const std::string& openMarker, const std::string& name,
                      const std::string& text, const std::string& closeMarker);
    // The form a line is judged by: tabs as blanks, no line-end or carriage-return
    // characters, no leading or trailing blanks.
    static std::string trimmed(const std::string& line);
    // A line of a block's text as it is kept: line-end and carriage-return
    // characters removed, the escape taken off, all other white space kept.
    static std::string text_line(const std::string& line);
    // The lines of a text split at its line ends; a final line end starts no
    // further line.
    static std::vector<std::string> lines_of(const std::string& text);
};

#endif
