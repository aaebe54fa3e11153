#include "tests/support/pythonreadertestsupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace hvtest {

namespace {
const int kReaderMs = 60000;
}  // namespace

std::string python_with(const std::string& module) {
    QStringList candidates;
    for (const QString& found : {QStandardPaths::findExecutable("python3", {"/usr/bin"}),
                                 QStandardPaths::findExecutable("python3")})
        if (!found.isEmpty() && !candidates.contains(found)) candidates << found;
    for (const QString& python : candidates) {
        QProcess process;
        process.start(python, {"-c", QString::fromStdString("import " + module)});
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
    process.closeWriteChannel();
    const bool ended = process.waitForFinished(kReaderMs);
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    run.ok = ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

}  // namespace hvtest
