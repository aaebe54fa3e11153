// Running Python's readers on what the program writes: finding a python3 with the module,
// and the HTML checks.
#include "tests/support/pythonreadertestsupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace hvtest {

namespace {
// One minute at most is given to each wait on a Python process. An interpreter is chosen by trying
// the import, the program text is passed with -c, and the page goes in on standard input or as
// file paths. The HTML checks put a shared parser definition ahead of their own program and report
// a missing module through the same ReaderRun as a failed run.
const int kReaderMs = 60000;
}  // namespace

std::string python_with(const std::string& module) {
    QStringList candidates;
    // Both searches can find the same file, and the contains test keeps it from being tried twice.
    for (const QString& found : {QStandardPaths::findExecutable("python3", {"/usr/bin"}),
                                 QStandardPaths::findExecutable("python3")})
        if (!found.isEmpty() && !candidates.contains(found)) candidates << found;
    for (const QString& python : candidates) {
        QProcess process;
        process.start(python, {"-c", QString::fromStdString("import " + module)});
        // A candidate that does not start, is still running at the time limit, crashes or fails
        // the import is passed over for the next one.
        if (process.waitForFinished(kReaderMs) && process.exitStatus() == QProcess::NormalExit &&
            process.exitCode() == 0)
            return python.toStdString();
    }
    return std::string();
}

ReaderRun run_python(const std::string& python, const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& input) {
    QStringList qtArguments{"-c", QString::fromStdString(program)};
    for (const std::string& argument : arguments) qtArguments << QString::fromStdString(argument);
    QProcess process;
    process.start(QString::fromStdString(python), qtArguments);
    ReaderRun run;
    if (!process.waitForStarted(kReaderMs)) {
        run.err = "could not start " + python;
        return run;
    }
    process.write(input.data(), static_cast<qint64>(input.size()));
    // A program that reads its input to the end would wait for more until the time limit if the
    // channel stayed open; data already queued is still sent.
    process.closeWriteChannel();
    const bool ended = process.waitForFinished(kReaderMs);
    // Output is collected even when the time ran out, so a failing test can show what was printed
    // up to then.
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    run.ok = ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

const char* const kNoHtmlReader = "no python3 with html5lib to read the page (Debian's python3-html5lib)";

namespace {
// Strict mode raises ParseError at the first fault, and without namespaces the elements can be
// found by plain names such as 'a' and 'body'.
const char* const kStrictHtmlParser =
    "import html5lib, sys\n"
    "def parse(text):\n"
    "    return html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(text)\n";

ReaderRun run_html_reader(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input) {
    const std::string python = python_with("html5lib");
    if (python.empty()) {
        ReaderRun none;
        none.err = kNoHtmlReader;
        return none;
    }
    return run_python(python, kStrictHtmlParser + program, arguments, input);
}
}  // namespace

// A parse error leaves through sys.exit with a text, which Python prints to standard error with
// exit code 1, so ok is false. A body with the text "Hi" linked to "x.html" gives the lines "href
// x.html" and "Hi".
ReaderRun read_html(const std::string& page) {
    return run_html_reader("try:\n"
                           "    document = parse(sys.stdin.buffer.read().decode('utf-8'))\n"
                           "except html5lib.html5parser.ParseError as error:\n"
                           "    sys.exit('parse error: %s' % error)\n"
                           "lines = ['href ' + a.get('href') for a in document.iter('a') if a.get('href') is not None]\n"
                           "lines.append(''.join(document.find('body').itertext()))\n"
                           "sys.stdout.buffer.write('\\n'.join(lines).encode('utf-8'))\n",
                           {}, page);
}

// A parse error is caught for each file and the run still ends with code 0, so ok does not mean
// that the pages parsed: the caller must read the lines. A file that cannot be opened or decoded
// ends the run with ok false.
ReaderRun check_html_files(const std::vector<std::string>& paths) {
    return run_html_reader("for path in sys.argv[1:]:\n"
                           "    try:\n"
                           "        parse(open(path, 'rb').read().decode('utf-8'))\n"
                           "        print(path + ': ok')\n"
                           "    except html5lib.html5parser.ParseError as error:\n"
                           "        print(path + ': parse error: %s' % error)\n",
                           paths, std::string());
}

}  // namespace hvtest
