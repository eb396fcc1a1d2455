/*
 * Evaluates a model's expression elements to a number. Value is the entry point: it clears the
 * error and calls Evaluate, which works on the element's name. It handles literals, mission time,
 * pi, parameter references, path tests through the optional m_PathTest callback, switch and
 * histogram, and operators from three lookup tables or from named cases in Apply. Parameter
 * resolves references through the lookup function and caches each definition's value in m_Known.
 * m_Open holds the definitions being worked out, so a cycle is found. m_Depth counts compound
 * expressions and parameter chains together against MaxDepth.
 */
#include "MefExpression.h"

#include "MefElement.h"

#include <QHash>

#include <cmath>
#include <numbers>

namespace
{
// Parameters may name parameters: the chain is bounded so that the call stack is.
constexpr int MaxDepth = 2000;

// The text is trimmed before it is read, so a value with spaces around it still parses. On text
// that is empty or not a number, ok stays false and the caller reports the element.
bool Number(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok;
}

using Unary = double (*)(double);
// Function-local static, built once on the first call. The "not" entry maps 0 to 1 and any nonzero
// value to 0, so booleans are read as nonzero.
const QHash<QString, Unary>& UnaryFunctions()
{
    static const QHash<QString, Unary> functions{
        {QStringLiteral("neg"), [](double x) { return -x; }},
        {QStringLiteral("not"), [](double x) { return x == 0.0 ? 1.0 : 0.0; }},
        {QStringLiteral("abs"), [](double x) { return std::fabs(x); }},
        {QStringLiteral("exp"), [](double x) { return std::exp(x); }},
        {QStringLiteral("log"), [](double x) { return std::log(x); }},
        {QStringLiteral("log10"), [](double x) { return std::log10(x); }},
        {QStringLiteral("sqrt"), [](double x) { return std::sqrt(x); }},
        {QStringLiteral("sin"), [](double x) { return std::sin(x); }},
        {QStringLiteral("cos"), [](double x) { return std::cos(x); }},
        {QStringLiteral("tan"), [](double x) { return std::tan(x); }},
        {QStringLiteral("asin"), [](double x) { return std::asin(x); }},
        {QStringLiteral("acos"), [](double x) { return std::acos(x); }},
        {QStringLiteral("atan"), [](double x) { return std::atan(x); }},
        {QStringLiteral("sinh"), [](double x) { return std::sinh(x); }},
        {QStringLiteral("cosh"), [](double x) { return std::cosh(x); }},
        {QStringLiteral("tanh"), [](double x) { return std::tanh(x); }},
        {QStringLiteral("ceil"), [](double x) { return std::ceil(x); }},
        {QStringLiteral("floor"), [](double x) { return std::floor(x); }},
    };
    return functions;
}

// Operators of any number of arguments (at least one), folded from the left.
using Fold = double (*)(double, double);
// Left fold, so sub(10, 3, 2) is (10 - 3) - 2 = 5 and div(12, 2, 3) is 2. A division by zero gives
// an infinity or NaN rather than an error here; Value checks only the final result.
const QHash<QString, Fold>& Folds()
{
    static const QHash<QString, Fold> folds{
        {QStringLiteral("add"), [](double a, double b) { return a + b; }},
        {QStringLiteral("sub"), [](double a, double b) { return a - b; }},
        {QStringLiteral("mul"), [](double a, double b) { return a * b; }},
        {QStringLiteral("div"), [](double a, double b) { return a / b; }},
        {QStringLiteral("min"), [](double a, double b) { return std::fmin(a, b); }},
        {QStringLiteral("max"), [](double a, double b) { return std::fmax(a, b); }},
        {QStringLiteral("and"),
         [](double a, double b) { return a != 0.0 && b != 0.0 ? 1.0 : 0.0; }},
        {QStringLiteral("or"), [](double a, double b) { return a != 0.0 || b != 0.0 ? 1.0 : 0.0; }},
    };
    return folds;
}

// Operators of exactly two arguments.
const QHash<QString, Fold>& Binaries()
{
    // The deviates give their distribution's mean, not a sample: uniform-deviate(2, 4) is 3 and
    // beta-deviate(2, 6) is 0.25. The exponential is 1 - e^(-rate*t), computed with expm1 to keep
    // precision when rate*t is small, such as rate 1e-6 and t 1000, which gives about 1e-3.
    static const QHash<QString, Fold> binaries{
        {QStringLiteral("pow"), [](double a, double b) { return std::pow(a, b); }},
        {QStringLiteral("mod"), [](double a, double b) { return std::fmod(a, b); }},
        {QStringLiteral("eq"), [](double a, double b) { return a == b ? 1.0 : 0.0; }},
        {QStringLiteral("df"), [](double a, double b) { return a != b ? 1.0 : 0.0; }},
        {QStringLiteral("lt"), [](double a, double b) { return a < b ? 1.0 : 0.0; }},
        {QStringLiteral("gt"), [](double a, double b) { return a > b ? 1.0 : 0.0; }},
        {QStringLiteral("leq"), [](double a, double b) { return a <= b ? 1.0 : 0.0; }},
        {QStringLiteral("geq"), [](double a, double b) { return a >= b ? 1.0 : 0.0; }},
        {QStringLiteral("exponential"),
         [](double rate, double t) { return -std::expm1(-rate * t); }},
        {QStringLiteral("uniform-deviate"),
         [](double low, double high) { return (low + high) / 2; }},
        {QStringLiteral("normal-deviate"), [](double mean, double) { return mean; }},
        {QStringLiteral("gamma-deviate"), [](double k, double theta) { return k * theta; }},
        {QStringLiteral("beta-deviate"), [](double a, double b) { return a / (a + b); }},
    };
    return binaries;
}
} // namespace

CMefExpression::CMefExpression(double missionTime, ParameterLookup lookup)
    : m_MissionTime(missionTime), m_Lookup(std::move(lookup))
{
}

// Decorations are skipped, so the definition's value is its first other child. With no such child
// the result is nullptr, which Parameter reports as no value.
const CMefElement* CMefExpression::ExpressionOf(const CMefElement& definition)
{
    for (const auto& child : definition.Children)
        if (!child->IsDecoration())
            return child.get();
    return nullptr;
}

// Only the first message is kept, so the deepest failure reaches the caller and the outer frames
// add nothing. Returning false lets callers write return Fail(...).
bool CMefExpression::Fail(const QString& text)
{
    if (m_Error.isEmpty())
        m_Error = text;
    return false;
}

// Only the error is cleared here, not m_Known, so parameter values found once are reused by later
// calls on the same object. Finiteness is checked only on the final value.
bool CMefExpression::Value(const CMefElement& expression, double& value)
{
    m_Error.clear();
    if (!Evaluate(expression, value))
        return false;
    if (!std::isfinite(value))
        return Fail(QStringLiteral("%1 has no finite value.").arg(expression.Where()));
    return true;
}

// The values are appended in the children's order. Evaluation stops at the first child that fails.
bool CMefExpression::Arguments(const CMefElement& e, std::vector<double>& values)
{
    for (const auto& child : e.Children)
    {
        double v = 0.0;
        if (!Evaluate(*child, v))
            return false;
        values.push_back(v);
    }
    return true;
}

// Leaf elements, parameter references and path tests are handled before the depth count. Parameter
// counts its own depth.
bool CMefExpression::Evaluate(const CMefElement& e, double& value)
{
    const QString& name = e.Name;
    if (name == QLatin1String("float") || name == QLatin1String("int"))
    {
        if (!Number(e.Attribute(QStringLiteral("value")), value))
            return Fail(QStringLiteral("%1 has no number as its value.").arg(e.Where()));
        return true;
    }
    if (name == QLatin1String("bool"))
    {
        const QString text = e.Attribute(QStringLiteral("value"));
        if (text != QLatin1String("true") && text != QLatin1String("false"))
            return Fail(QStringLiteral("%1 is neither true nor false.").arg(e.Where()));
        value = text == QLatin1String("true") ? 1.0 : 0.0;
        return true;
    }
    if (name == QLatin1String("system-mission-time"))
    {
        value = m_MissionTime;
        return true;
    }
    if (name == QLatin1String("pi"))
    {
        value = std::numbers::pi;
        return true;
    }
    if (name == QLatin1String("parameter"))
        return Parameter(e, value);
    if (name == QLatin1String("test-functional-event") ||
        name == QLatin1String("test-initiating-event"))
    {
        if (!m_PathTest)
            return Fail(QStringLiteral("%1 is a test of an event tree's path, which has no "
                                       "meaning here.")
                            .arg(e.Where()));
        QString error;
        // The callback fills in its own error text. Fail records it only when no earlier error is
        // set.
        return m_PathTest(e, value, error) || Fail(error);
    }
    // The depth rises only for compound elements. It is lowered again after whichever branch below
    // runs.
    if (++m_Depth > MaxDepth)
        return Fail(QStringLiteral("%1: the expression nests more than %2 deep.")
                        .arg(e.Where())
                        .arg(MaxDepth));
    bool ok = false;
    if (name == QLatin1String("switch"))
        ok = Switch(e, value);
    else if (name == QLatin1String("histogram"))
        ok = Histogram(e, value);
    else
    {
        std::vector<double> arguments;
        // The arguments are evaluated before the name is checked in Apply. An error in a child of
        // an unsupported operator is therefore the one reported.
        ok = Arguments(e, arguments) && Apply(e, arguments, value);
    }
    --m_Depth;
    return ok;
}

// switch(case(0, 5), case(1, 7), 9) gives 7. Conditions are evaluated in order and stop at the
// first nonzero one, so later cases are never evaluated. With one child, the loop does not run and
// that child is the value.
bool CMefExpression::Switch(const CMefElement& e, double& value)
{
    // Cases of a condition and a value, the first that holds giving its value, then the value
    // of none.
    if (e.Children.empty())
        return Fail(QStringLiteral("%1 has no value for no case.").arg(e.Where()));
    // Every child except the last must be a case; the last is the default.
    for (size_t i = 0; i + 1 < e.Children.size(); ++i)
    {
        const CMefElement& c = *e.Children[i];
        if (c.Name != QLatin1String("case") || c.Children.size() != 2)
            return Fail(QStringLiteral("%1 is no case of a condition and a value.").arg(c.Where()));
        double condition = 0.0;
        if (!Evaluate(*c.Children[0], condition))
            return false;
        if (condition != 0.0)
            return Evaluate(*c.Children[1], value);
    }
    return Evaluate(*e.Children.back(), value);
}

// Lower 0 with bins (1, weight 2) and (3, weight 1) has middles 0.5 and 2. That gives a sum of 3
// over weights of 3, so the mean is 1.
bool CMefExpression::Histogram(const CMefElement& e, double& value)
{
    // A lower bound, then bins of an upper bound and a weight: the mean is the bins' middles
    // weighted.
    double lower = 0.0;
    if (e.Children.size() < 2 || !Evaluate(*e.Children[0], lower))
        return m_Error.isEmpty()
                   ? Fail(QStringLiteral("%1 needs a lower bound and a bin.").arg(e.Where()))
                   : false;
    double sum = 0.0;
    double weights = 0.0;
    for (size_t i = 1; i < e.Children.size(); ++i)
    {
        const CMefElement& bin = *e.Children[i];
        double upper = 0.0;
        double weight = 0.0;
        if (bin.Name != QLatin1String("bin") || bin.Children.size() != 2)
            return Fail(
                QStringLiteral("%1 is no bin of an upper bound and a weight.").arg(bin.Where()));
        if (!Evaluate(*bin.Children[0], upper) || !Evaluate(*bin.Children[1], weight))
            return false;
        // The negated comparisons also reject NaN bounds and weights.
        if (!(upper > lower) || !(weight >= 0.0))
            return Fail(QStringLiteral("%1: bins rise and weigh 0 or more.").arg(bin.Where()));
        sum += (lower + upper) / 2 * weight;
        weights += weight;
        // Each bin starts where the previous bin's upper bound ended.
        lower = upper;
    }
    if (!(weights > 0.0))
        return Fail(QStringLiteral("%1 has no weight.").arg(e.Where()));
    value = sum / weights;
    return true;
}

// The tables are searched in order (unary, folds, binaries), then the named cases. Any other name
// is reported as not supported.
bool CMefExpression::Apply(const CMefElement& e, const std::vector<double>& a, double& value)
{
    const QString& name = e.Name;
    const size_t n = a.size();
    auto arity = [&](bool fits, const char* count)
    {
        return fits ? true
                    : Fail(QStringLiteral("%1 takes %2 arguments.")
                               .arg(e.Where(), QLatin1String(count)));
    };
    if (const auto unary = UnaryFunctions().find(name); unary != UnaryFunctions().end())
    {
        if (!arity(n == 1, "1"))
            return false;
        value = unary.value()(a[0]);
        return true;
    }
    if (const auto fold = Folds().find(name); fold != Folds().end())
    {
        if (!arity(n >= 1, "one or more"))
            return false;
        value = a[0];
        for (size_t i = 1; i < n; ++i)
            value = fold.value()(value, a[i]);
        return true;
    }
    if (const auto binary = Binaries().find(name); binary != Binaries().end())
    {
        if (!arity(n == 2, "2"))
            return false;
        value = binary.value()(a[0], a[1]);
        return true;
    }
    if (name == QLatin1String("mean"))
    {
        if (!arity(n >= 1, "one or more"))
            return false;
        value = 0.0;
        for (const double x : a)
            value += x;
        value /= static_cast<double>(n);
        return true;
    }
    if (name == QLatin1String("ite"))
    {
        if (!arity(n == 3, "3"))
            return false;
        value = a[0] != 0.0 ? a[1] : a[2];
        return true;
    }
    if (name == QLatin1String("lognormal-deviate"))
    {
        if (!arity(n == 2 || n == 3, "2 or 3"))
            return false;
        // With three arguments the first is the mean; with two they are mu and sigma.
        value = n == 3 ? a[0] : std::exp(a[0] + a[1] * a[1] / 2);
        return true;
    }
    if (name == QLatin1String("GLM"))
    {
        if (!arity(n == 4, "4"))
            return false;
        const double gamma = a[0], lambda = a[1], mu = a[2], t = a[3];
        const double sum = lambda + mu;
        // At t = 0 the value is gamma, and it tends to lambda / (lambda + mu) as t grows. When
        // lambda + mu is 0, the result is not finite and Value reports it.
        value = (lambda - (lambda - gamma * sum) * std::exp(-sum * t)) / sum;
        return true;
    }
    if (name == QLatin1String("Weibull"))
    {
        if (!arity(n == 4, "4"))
            return false;
        const double alpha = a[0], beta = a[1], t0 = a[2], t = a[3];
        // With alpha 100, beta 1, t0 0 and t 100 the value is 1 - e^-1, about 0.632. Up to t0 the
        // value is 0.
        value = t <= t0 ? 0.0 : -std::expm1(-std::pow((t - t0) / alpha, beta));
        return true;
    }
    if (name == QLatin1String("periodic-test"))
    {
        // Failure rate, test interval, first test, time: as good as new after each test, the
        // value at a test's time the one just before it, as SCRAM takes it.
        if (n != 4)
            return Fail(QStringLiteral("%1 is not supported with %2 arguments, only with 4.")
                            .arg(e.Where())
                            .arg(n));
        const double lambda = a[0], tau = a[1], theta = a[2], t = a[3];
        if (!(tau > 0.0))
            return Fail(QStringLiteral("%1 needs a test interval above 0.").arg(e.Where()));
        double since = t;
        // Before the first test, the time counts from 0. With tau 10, theta 5 and t 22, since is
        // 17 mod 10 = 7. At t 25 the remainder is 0 and becomes 10, so a test's time takes the
        // value just before the test; with lambda 0.01 that is about 0.095.
        if (t > theta)
        {
            since = std::fmod(t - theta, tau);
            if (since == 0.0)
                since = tau;
        }
        value = -std::expm1(-lambda * since);
        return true;
    }
    return Fail(QStringLiteral("%1 is not supported.").arg(e.Where()));
}

// The cache is keyed by the definition's pointer, so every reference to one definition shares a
// single evaluation. Only successful values are cached.
bool CMefExpression::Parameter(const CMefElement& reference, double& value)
{
    const CMefElement* definition = m_Lookup(reference);
    if (!definition)
        return Fail(QStringLiteral("%1 names the parameter %2, which is not defined.")
                        .arg(reference.Where(), reference.Attribute(QStringLiteral("name"))));
    if (const auto known = m_Known.constFind(definition); known != m_Known.constEnd())
    {
        value = known.value();
        return true;
    }
    // A definition still in m_Open is being evaluated further up the stack, so reaching it again
    // means a cycle.
    if (m_Open.contains(definition))
        return Fail(QStringLiteral("%1: the parameter %2 depends on itself.")
                        .arg(reference.Where(), reference.Attribute(QStringLiteral("name"))));
    const CMefElement* expression = ExpressionOf(*definition);
    if (!expression)
        return Fail(QStringLiteral("%1 has no value.").arg(definition->Where()));
    if (++m_Depth > MaxDepth)
        return Fail(QStringLiteral("%1: parameters name each other more than %2 deep.")
                        .arg(reference.Where())
                        .arg(MaxDepth));
    m_Open.insert(definition);
    const bool ok = Evaluate(*expression, value);
    // The definition leaves m_Open whether or not its evaluation succeeded.
    m_Open.remove(definition);
    --m_Depth;
    if (ok)
        m_Known.insert(definition, value);
    return ok;
}
