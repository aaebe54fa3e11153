#ifndef HVDBSCRIPTENGINEQT_H
#define HVDBSCRIPTENGINEQT_H

#include <QScriptEngine>

#include <functional>
#include <memory>
#include <string>

class HVDBObject;
class HVScriptRunClock;
class HVScriptCallPort;
class HVScriptWatchdog;

// The engine of one run of a stored script: the record it runs for, the
// script's name, and the sixteen natives through which the script reaches
// the record and the database. Made for one run and destroyed at its end.
class HVDBScriptEngineQt : public QScriptEngine {
public:
    // Without a port the natives run on the engine's own thread.
    HVDBScriptEngineQt(HVDBObject* object, const std::string& scriptName, HVScriptCallPort* port);
    ~HVDBScriptEngineQt() override;

    void add_natives();
    // The limit of the evaluation under way, paused while a native waits for
    // the user; null when none.
    void set_watchdog(HVScriptWatchdog* watchdog);

    // Runs the source for the record on a thread of its own, under the time
    // limit of its nest's clock, while this thread does the database work its
    // natives ask for. errorLine stays -1 when the run ends without an
    // uncaught exception.
    static void run_script(HVDBObject* object, const std::string& scriptName, const std::string& source,
                           const std::shared_ptr<HVScriptRunClock>& clock, int& errorLine, std::string& errorText);

    HVDBObject* m_object;
    std::string m_scriptName;

private:
    static QScriptValue call_native(QScriptContext* context, QScriptEngine* engine, void* native);
    // Runs the job where the database lives; an error it raises becomes text.
    void on_owner_thread(const std::function<void()>& job, bool waitsForUser, std::string& error);

    HVScriptCallPort* m_port;
    HVScriptWatchdog* m_watchdog;
};

#endif
