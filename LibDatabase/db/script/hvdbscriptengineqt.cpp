// The engine of one run of a stored script, with the natives that reach the
// record and the database.
#include "LibDatabase/db/script/hvdbscriptengineqt.h"

#include "LibComms/thread/hvthread.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/script/hvdbscriptnatives.h"
#include "LibDatabase/db/script/hvscriptcallport.h"
#include "LibDatabase/db/script/hvscriptwatchdog.h"

#include <QScriptContext>

#include <algorithm>
#include <exception>

namespace {

// What run_script hands to the worker thread and gets back from it. The names, source and clock
// are references, valid because run_script does not return before the worker has ended. The worker
// writes the error fields, and run_script reads them after that end.
struct HVScriptRunJob {
    HVScriptRunJob(HVDBObject* object, const std::string& scriptName, const std::string& source,
                   const std::shared_ptr<HVScriptRunClock>& clock)
        : m_object(object), m_scriptName(scriptName), m_source(source), m_clock(clock) {}
    HVDBObject* m_object;
    const std::string& m_scriptName;
    const std::string& m_source;
    const std::shared_ptr<HVScriptRunClock>& m_clock;
    HVScriptCallPort m_port;
    int m_errorLine = -1;
    std::string m_errorText;
};

// The worker's body: the engine is made, used and destroyed on this one thread, and only the
// natives' bodies go through the port to the thread that serves it.
int run_job(void* data) {
    HVScriptRunJob& job = *static_cast<HVScriptRunJob*>(data);
    {
        HVDBScriptEngineQt engine(job.m_object, job.m_scriptName, &job.m_port);
        engine.add_natives();
        HVScriptWatchdog watchdog(engine, job.m_clock);
        engine.set_watchdog(&watchdog);
        const QScriptValue result = engine.evaluate(
            QString::fromUtf8(job.m_source.data(), static_cast<int>(job.m_source.size())), QString(), 1);
        // The watchdog was made after the engine and so is destroyed before it; the engine must
        // not keep a pointer to it.
        engine.set_watchdog(nullptr);
        // Asked before the exception, so that a run stopped for its time reports the limit
        // whatever state the stop left in the engine.
        if (watchdog.timed_out()) {
            job.m_errorLine = 0;
            job.m_errorText = HVScriptWatchdog::time_limit_message();
        } else if (engine.hasUncaughtException()) {
            // A negative line would read as success in HVDBScript::run, which tests line >= 0: -1
            // becomes 0, while 7 stays 7.
            job.m_errorLine = std::max(0, engine.uncaughtExceptionLineNumber());
            // After an uncaught exception evaluate returns the thrown value, so its text is the
            // error message.
            job.m_errorText = result.toString().toUtf8().toStdString();
        }
    }
    // Comes after the engine's block, when no native can call through the port any more.
    job.m_port.finish();
    // A failed script is reported through the job's error fields, not by this code.
    return HVErrC_ok;
}

// Reads each argument in all three forms beforehand, so a native's body, which may run on another
// thread, never touches a script value. An argument the script left out is undefined and gives the
// text "undefined", 0 and false; "12" gives "12", 12 and true.
HVScriptArgs read_args(QScriptContext* context) {
    HVScriptArgs args;
    for (int i = 0; i < HVScriptArgs::kCount; ++i) {
        const QScriptValue value = context->argument(i);
        args.m_text[i] = value.toString().toUtf8().toStdString();
        args.m_integer[i] = value.toInt32();
        args.m_flag[i] = value.toBool();
    }
    return args;
}

QScriptValue to_value(const HVScriptReply& reply, QScriptContext* context, QScriptEngine* engine) {
    switch (reply.m_kind) {
    case HVScriptReply::Text:
        return QScriptValue(QString::fromUtf8(reply.m_text.data(), static_cast<int>(reply.m_text.size())));
    case HVScriptReply::Integer:
        return QScriptValue(reply.m_integer);
    case HVScriptReply::Ids: {
        QScriptValue array = engine->newArray(static_cast<uint>(reply.m_ids.size()));
        for (size_t i = 0; i < reply.m_ids.size(); ++i)
            array.setProperty(static_cast<quint32>(i), QScriptValue(reply.m_ids[i]));
        return array;
    }
    case HVScriptReply::FirstArgument:
        break;
    }
    // Hands the call's first argument back unchanged, or undefined when the call had none.
    return context->argument(0);
}

}  // namespace

HVDBScriptEngineQt::HVDBScriptEngineQt(HVDBObject* object, const std::string& scriptName, HVScriptCallPort* port)
    : m_object(object), m_scriptName(scriptName), m_port(port), m_watchdog(nullptr) {}

HVDBScriptEngineQt::~HVDBScriptEngineQt() = default;

// Every native shares call_native, and the data pointer tells it which one was called. That
// pointer goes into the script_natives() table, so the entries must stay in place as long as the
// engine lives. The const_cast only suits newFunction's signature; call_native reads the entry as
// const.
void HVDBScriptEngineQt::add_natives() {
    QScriptValue global = globalObject();
    for (const HVScriptNative& native : script_natives())
        global.setProperty(QString::fromLatin1(native.m_name),
                           newFunction(&HVDBScriptEngineQt::call_native,
                                       const_cast<HVScriptNative*>(&native)),
                           QScriptValue::KeepExistingFlags);
}

void HVDBScriptEngineQt::set_watchdog(HVScriptWatchdog* watchdog) {
    m_watchdog = watchdog;
}

void HVDBScriptEngineQt::run_script(HVDBObject* object, const std::string& scriptName, const std::string& source,
                                    const std::shared_ptr<HVScriptRunClock>& clock, int& errorLine,
                                    std::string& errorText) {
    HVScriptRunJob job(object, scriptName, source, clock);
    HVThread worker;
    if (is_error(worker.start(&job, &run_job, 0))) {
        trace_error(HV_LOCATION);
        errorLine = 0;
        errorText = "The script could not be started.";
        return;
    }
    // Serving must come before waiting: the worker may be held in a native that needs this thread,
    // and waiting for its end first would block both.
    job.m_port.serve();
    worker.wait_finished();
    errorLine = job.m_errorLine;
    errorText = job.m_errorText;
}

QScriptValue HVDBScriptEngineQt::call_native(QScriptContext* context, QScriptEngine* engine, void* data) {
    const HVScriptNative& native = *static_cast<const HVScriptNative*>(data);
    HVDBScriptEngineQt* own = dynamic_cast<HVDBScriptEngineQt*>(engine);
    // Without a record the body is not called; the script gets an otherwise untouched reply of the
    // native's fallback kind.
    if (own == nullptr || own->m_object == nullptr) {
        HVScriptReply fallback;
        fallback.m_kind = native.m_fallback;
        return to_value(fallback, context, engine);
    }
    const HVScriptArgs args = read_args(context);
    HVScriptReply reply;
    const HVScriptCaller caller{own->m_object, own->m_scriptName};
    // The lambda refers to locals of this call, and the reply is read right after, so the body
    // must have finished when this returns.
    own->on_owner_thread([&] { native.m_body(caller, args, reply); }, native.m_waitsForUser, reply.m_error);
    // A native that ran the nest out of time (a call of other scripts) ends
    // this run too, before the script can start another.
    if (own->m_watchdog != nullptr && own->m_watchdog->check()) return engine->undefinedValue();
    // The error becomes a script exception, which the script may catch; uncaught, it ends the run
    // and run_job records it.
    if (!reply.m_error.empty())
        return context->throwError(
            QString::fromUtf8(reply.m_error.data(), static_cast<int>(reply.m_error.size())));
    return to_value(reply, context, engine);
}

void HVDBScriptEngineQt::on_owner_thread(const std::function<void()>& job, bool waitsForUser, std::string& error) {
    // The exceptions are caught inside the job, on the thread that runs it, and cross back to the
    // script's thread as text in error.
    const std::function<void()> guarded = [&] {
        try {
            job();
        } catch (const HVErrDetails& details) {
            trace_error(HV_LOCATION);
            error = details.message(0);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
    };
    // The time a user takes to answer is kept off the script's limit. The pause surrounds the
    // whole call, including any wait for the port.
    if (waitsForUser && m_watchdog != nullptr) m_watchdog->pause();
    if (m_port != nullptr)
        m_port->call(guarded);
    else
        guarded();
    if (waitsForUser && m_watchdog != nullptr) m_watchdog->resume();
}
