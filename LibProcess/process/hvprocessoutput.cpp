// External commands: the output read for keywords and prompts, and the answer to a prompt.
#include "LibProcess/process/hvprocess.h"

#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/hvduration.h"
#include "LibProcess/process/hvprocessimpl.h"

#include <QByteArray>
#include <QProcess>
#include <cstdlib>

namespace {

const char kProgress[] = "Progress";
const char kError[] = "Error";
const char kOption[] = "Option";
const char kPrompt[] = "Prompt";
const char kDoPrompt[] = "DoPrompt";
const char kPromptDone[] = "PromptDone";

}  // namespace

bool HVProcess::match_keyword(const std::string& line, const std::string& keyword, std::string& value) {
    value.clear();
    if (line.compare(0, keyword.size(), keyword) != 0 || line.size() <= keyword.size() || line[keyword.size()] != ':')
        return false;
    value = line.substr(keyword.size() + 1);
    tidy_whitespace(value, false, true, true, true);
    return true;
}

void HVProcess::parse_output() {
    impl->m_parsedOutput.clear();
    impl->m_processError.clear();
    for (auto& keyword : impl->m_keywords) keyword.second.clear();
    // The prompt is read afresh from the whole output, so each option is held
    // once however often the output is read; an open prompt keeps what it shows.
    if (!impl->m_isPrompting) {
        impl->m_prompt.clear();
        impl->m_promptOption.clear();
        impl->m_doPrompt = false;
    }
    const std::string& output = impl->m_output;
    for (std::string::size_type start = 0; start < output.size();) {
        std::string::size_type end = output.find('\n', start);
        end = end == std::string::npos ? output.size() : end + 1;
        parse_line(output.substr(start, end - start));
        start = end;
    }
}

void HVProcess::parse_line(const std::string& line) {
    std::string value;
    if (match_keyword(line, kProgress, value)) {
        impl->m_progress = static_cast<double>(std::strtol(value.c_str(), nullptr, 10));
    } else if (match_keyword(line, kError, value)) {
        if (!impl->m_processError.empty()) impl->m_processError += "\n";
        impl->m_processError += value;
    } else if (!parse_prompt_line(line)) {
        bool matched = false;
        for (auto& keyword : impl->m_keywords) {
            if (!match_keyword(line, keyword.first, value)) continue;
            keyword.second.push_back(value);
            matched = true;
        }
        if (!matched) impl->m_parsedOutput += line;
    }
}

bool HVProcess::parse_prompt_line(const std::string& line) {
    std::string value;
    const bool open = impl->m_isPrompting;
    if (match_keyword(line, kOption, value)) {
        if (!open) impl->m_promptOption.push_back(value);
    } else if (match_keyword(line, kPrompt, value)) {
        if (!open) impl->m_prompt = value;
    } else if (match_keyword(line, kDoPrompt, value)) {
        if (!open) impl->m_doPrompt = true;
    } else if (match_keyword(line, kPromptDone, value)) {
        // Closes an earlier prompt; the open one stays as it is.
        if (!open) {
            impl->m_doPrompt = false;
            impl->m_prompt.clear();
            impl->m_promptOption.clear();
        }
        return true;
    } else {
        return false;
    }
    // While a prompt is open, later prompt lines are ordinary output.
    if (open) impl->m_parsedOutput += line;
    return true;
}

void HVProcess::qt_timeout() {
    const QByteArray data = impl->m_process->readAll();
    const HVDate now = HVDate::now();
    bool report = !data.isEmpty();
    if (report) {
        // What follows a NUL byte in one read is not text.
        impl->m_output += data.constData();
        parse_output();
    } else {
        report = now != impl->m_lastTime || impl->m_progress != impl->m_lastProgress;
    }
    if (report) {
        if (impl->m_processStatus == kRunning)
            show_progress(impl->m_progress, now.duration_since(impl->m_startTime), impl->m_parsedOutput);
        impl->m_lastTime = now;
        impl->m_lastProgress = impl->m_progress;
    }
    if (impl->m_doPrompt && !impl->m_isPrompting) {
        impl->m_isPrompting = true;
        impl->m_doPrompt = false;
        begin_prompt();
    }
}

void HVProcess::prompt_result(const std::string& option) {
    impl->m_isPrompting = false;
    impl->m_prompt.clear();
    impl->m_promptOption.clear();
    // The closing line stands on a line of its own, so later reads see it.
    if (!impl->m_output.empty() && impl->m_output.back() != '\n') impl->m_output += '\n';
    impl->m_output += std::string(kPromptDone) + ": \n";
    if (impl->m_process->state() != QProcess::Running) return;
    const std::string answer = option + "\n";
    impl->m_process->write(answer.data(), static_cast<qint64>(answer.size()));
}
