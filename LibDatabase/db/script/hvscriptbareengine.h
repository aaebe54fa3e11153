#ifndef HVSCRIPTBAREENGINE_H
#define HVSCRIPTBAREENGINE_H

#include <QScriptEngine>
#include <QScriptValue>
#include <QString>

#include <string>
#include <vector>

// An engine with nothing added to it (no natives, no record), kept from one
// value expression to the next because making an engine costs far more than
// most expressions. Each expression runs as the body of a function, so its
// own variables go with it; the globals it adds are removed afterwards. An
// expression that changes the standard objects (or runs over the time limit)
// leaves the engine unusable, and the caller makes a fresh one: no expression
// ever sees what another did. Used on one thread, the one that made it.
class HVScriptBareEngine {
public:
    HVScriptBareEngine();
    ~HVScriptBareEngine();

    // The string form of the expression's value; false, with an empty
    // result, when it throws or runs over the limit.
    bool evaluate(const std::string& expression, std::string& result);
    bool reusable() const;
    // The last evaluation was stopped for running over the limit.
    bool ran_out() const;

    HVScriptBareEngine(const HVScriptBareEngine&) = delete;
    HVScriptBareEngine& operator=(const HVScriptBareEngine&) = delete;

private:
    struct Property {
        QString m_name;
        QScriptValue m_value;
        QScriptValue::PropertyFlags m_flags;
    };
    // One object's own properties and the object it inherits from.
    struct Shape {
        QScriptValue m_object;
        QScriptValue m_prototype;
        std::vector<Property> m_properties;
    };

    static Shape shape_of(const QScriptValue& object);
    static bool same_shape(const Shape& shape);
    void remove_added_globals();
    bool standard_objects_unchanged() const;

    QScriptEngine m_engine;
    // The global object first, then every object reachable from it.
    std::vector<Shape> m_shapes;
    bool m_reusable;
    bool m_ranOut;
};

#endif
