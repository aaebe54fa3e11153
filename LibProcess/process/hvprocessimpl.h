#ifndef HVPROCESSIMPL_H
#define HVPROCESSIMPL_H

#include "LibDate/date/hvdate.h"

#include <string>
#include <utility>
#include <vector>

class QProcess;
class QTimer;

// The runner's state; see HVProcess.
struct HVProcessImpl {
    HVProcessImpl();
    ~HVProcessImpl();
    HVProcessImpl(const HVProcessImpl&) = delete;
    HVProcessImpl& operator=(const HVProcessImpl&) = delete;

    // The attached command and the poll timer of its output, owned.
    QProcess* m_process;
    QTimer* m_timer;
    // The command shown; the program when empty at an attached start.
    std::string m_fullCommand;
    // The program of the attached run: error texts end with it.
    std::string m_processName;
    std::string m_workDir;
    // The caller's, kept and dumped only.
    int m_id = -1;
    int m_ownerId = -1;
    int m_blocking = 2;
    int m_processStatus = 0;
    // Every byte read, and the prompt-closing lines the runner adds.
    std::string m_output;
    // The lines that are not protocol lines, each with its line end.
    std::string m_parsedOutput;
    bool m_dumpOutput = false;
    // Added keywords and the values collected for each.
    std::vector<std::pair<std::string, std::vector<std::string>>> m_keywords;
    HVDate m_startTime;
    HVDate m_lastTime;
    double m_progress = 0;
    double m_lastProgress = 0;
    int m_returnValue = -1;
    std::string m_errorText;
    // The command's own "Error" lines, joined by line ends.
    std::string m_processError;
    std::string m_prompt;
    std::vector<std::string> m_promptOption;
    // Asked for by the command; open and waiting for its answer.
    bool m_doPrompt = false;
    bool m_isPrompting = false;
};

#endif
