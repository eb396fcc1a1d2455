#pragma once

#include <QSet>
#include <QString>

#include <functional>

class CMefElement;

// The value of an MEF expression (a basic event's probability, a parameter): numbers, parameter
// references, the mission time, arithmetic and the other operators of the standard that have one
// value, switch, the exponential, GLM and Weibull laws, the periodic test of four arguments, and
// the deviates and histograms at their
// means (a histogram's bins' middles by their weights, as SCRAM takes them). What it does not
// know is refused with its element and place.
class CMefExpression
{
public:
    // The define-parameter a <parameter> element names, or null.
    using ParameterLookup = std::function<const CMefElement*(const CMefElement& reference)>;

    // The value of a test of an event tree's path (test-functional-event,
    // test-initiating-event): false with the reason in the error when it cannot be worked out.
    using PathTest = std::function<bool(const CMefElement& test, double& value, QString& error)>;

    CMefExpression(double missionTime, ParameterLookup lookup);

    // Tests are known only while an event tree's path is walked; empty outside.
    void SetPathTest(PathTest test) { m_PathTest = std::move(test); }

    // False with Error() set when the expression cannot be worked out.
    bool Value(const CMefElement& expression, double& value);
    const QString& Error() const { return m_Error; }

    // The expression of a definition: its one child that is no label or attributes; null when
    // there is none.
    static const CMefElement* ExpressionOf(const CMefElement& definition);

private:
    bool Evaluate(const CMefElement& e, double& value);
    bool Arguments(const CMefElement& e, std::vector<double>& values);
    bool Parameter(const CMefElement& reference, double& value);
    bool Apply(const CMefElement& e, const std::vector<double>& a, double& value);
    bool Switch(const CMefElement& e, double& value);
    bool Histogram(const CMefElement& e, double& value);
    bool Fail(const QString& text);

    double m_MissionTime;
    ParameterLookup m_Lookup;
    PathTest m_PathTest;
    QHash<const CMefElement*, double> m_Known;
    QSet<const CMefElement*> m_Open; // parameters being worked out, to find a cycle
    int m_Depth = 0;
    QString m_Error;
};
