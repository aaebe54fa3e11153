// The bare engine of value expressions, kept between them and checked for what they left behind.
#include "LibDatabase/db/script/hvscriptbareengine.h"

#include "LibDatabase/db/script/hvscriptwatchdog.h"

#include <QScriptValueIterator>

#include <cmath>
#include <set>

namespace {
// The same value; NaN (the global NaN, Number.NaN) is never equal to itself.
bool same_value(const QScriptValue& a, const QScriptValue& b) {
    if (a.strictlyEquals(b)) return true;
    return a.isNumber() && b.isNumber() && std::isnan(a.toNumber()) && std::isnan(b.toNumber());
}
}  // namespace

// Every object the standard ones reach, however deep (a function on a
// prototype, a property of that function), and every prototype on the way:
// a value left anywhere among them would be read by the next expression.
HVScriptBareEngine::HVScriptBareEngine() : m_reusable(true), m_ranOut(false) {
    std::set<qint64> seen;
    std::vector<QScriptValue> waiting{m_engine.globalObject()};
    seen.insert(waiting.front().objectId());
    while (!waiting.empty()) {
        const QScriptValue object = waiting.back();
        waiting.pop_back();
        m_shapes.push_back(shape_of(object));
        std::vector<QScriptValue> reached{m_shapes.back().m_prototype};
        for (const Property& property : m_shapes.back().m_properties) reached.push_back(property.m_value);
        for (const QScriptValue& value : reached)
            if (value.isObject() && seen.insert(value.objectId()).second) waiting.push_back(value);
    }
}

HVScriptBareEngine::~HVScriptBareEngine() = default;

bool HVScriptBareEngine::reusable() const {
    return m_reusable;
}

bool HVScriptBareEngine::ran_out() const {
    return m_ranOut;
}

HVScriptBareEngine::Shape HVScriptBareEngine::shape_of(const QScriptValue& object) {
    Shape shape{object, object.prototype(), {}};
    QScriptValueIterator it(object);
    while (it.hasNext()) {
        it.next();
        shape.m_properties.push_back({it.name(), it.value(), it.flags()});
    }
    return shape;
}

bool HVScriptBareEngine::same_shape(const Shape& shape) {
    if (!same_value(shape.m_object.prototype(), shape.m_prototype)) return false;
    size_t count = 0;
    QScriptValueIterator it(shape.m_object);
    while (it.hasNext()) {
        it.next();
        if (count >= shape.m_properties.size()) return false;
        const Property& was = shape.m_properties[count++];
        if (it.name() != was.m_name || it.flags() != was.m_flags || !same_value(it.value(), was.m_value))
            return false;
    }
    return count == shape.m_properties.size();
}

void HVScriptBareEngine::remove_added_globals() {
    std::set<QString> standard;
    for (const Property& property : m_shapes.front().m_properties) standard.insert(property.m_name);
    QScriptValue global = m_engine.globalObject();
    std::vector<QString> added;
    QScriptValueIterator it(global);
    while (it.hasNext()) {
        it.next();
        if (standard.count(it.name()) == 0) added.push_back(it.name());
    }
    for (const QString& name : added) global.setProperty(name, QScriptValue());
}

bool HVScriptBareEngine::standard_objects_unchanged() const {
    for (const Shape& shape : m_shapes)
        if (!same_shape(shape)) return false;
    return true;
}

bool HVScriptBareEngine::evaluate(const std::string& expression, std::string& result) {
    result.clear();
    bool failed = true;
    {
        HVScriptWatchdog watchdog(m_engine);
        m_engine.pushContext();
        const QScriptValue value = m_engine.evaluate(
            QString::fromUtf8(expression.data(), static_cast<int>(expression.size())), QString(), 1);
        m_ranOut = watchdog.timed_out();
        failed = m_ranOut || m_engine.hasUncaughtException();
        if (!failed) result = value.toString().toUtf8().toStdString();
        m_engine.popContext();
        m_engine.clearExceptions();
        // An engine stopped in the middle of a run is not trusted again.
        if (m_ranOut) m_reusable = false;
    }
    remove_added_globals();
    if (m_reusable && !standard_objects_unchanged()) m_reusable = false;
    return !failed;
}
