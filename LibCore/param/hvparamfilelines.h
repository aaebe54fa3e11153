#ifndef HVPARAMFILELINES_H
#define HVPARAMFILELINES_H

#include <string>

// The lines of a configuration file's text, one after the other, with the
// caps on outside text: a line longer than kMostLineBytes, or more than
// kMostInvalidLines invalid lines, end the walk with one report (the caller
// then leaves the file as it is). Invalid lines, setting lines without "=",
// are gathered and reported once.
class HVParamFileLines {
public:
    HVParamFileLines(const std::string& text, const std::string& fileName);

    // Moves to the next line; false at the end of the text or when a cap
    // ended the walk.
    bool next();
    // The line as it stands in the file (without its "\n"), and tidied.
    const std::string& raw() const { return m_raw; }
    const std::string& tidied() const { return m_tidied; }
    // Numbered from 1, blank and comment lines included.
    int number() const { return m_number; }
    // A setting line begins with a letter; every other line is a comment.
    bool setting_line() const;
    bool invalid() const { return m_invalid; }

    // A cap ended the walk; status() is that of its report.
    bool stopped() const { return m_stopped; }
    int status() const { return m_status; }
    // The invalid lines met, in one report: the first of them (secrets
    // masked, cut to kShownLineBytes) and, when there were more, the count.
    // HVErrC_ok when there was none.
    int report_invalid_lines() const;

    static constexpr size_t kMostLineBytes = 1 << 20;
    static constexpr int kMostInvalidLines = 100;
    static constexpr size_t kShownLineBytes = 80;

private:
    void note_invalid_line();
    bool stop(int status);

    const std::string& m_text;
    const std::string& m_fileName;
    size_t m_position;
    std::string m_raw;
    std::string m_tidied;
    int m_number;
    bool m_invalid;
    int m_invalidCount;
    int m_firstInvalidNumber;
    std::string m_firstInvalid;
    bool m_stopped;
    int m_status;
};

#endif
