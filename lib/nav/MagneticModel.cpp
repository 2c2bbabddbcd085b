// SPDX-License-Identifier: GPL-3.0-or-later
#include "MagneticModel.h"

#include <QByteArray>
#include <QFile>

#include <cmath>
#include <optional>

namespace {

constexpr double EllipsoidMajorKm = 6378.137;
constexpr double EllipsoidMinorKm = 6356.7523142;
constexpr double ReferenceRadiusKm = 6371.2;
constexpr double DegreesToRadians = 0.017453293;
constexpr double RadiansToDegrees = 57.29577951;
constexpr int EndOfCoefficients = 9999;
// The main field's coefficients are tens of thousands of nanotesla at most.
// Far larger values are no model of the earth, and near the largest doubles the
// synthesis overflows into a heading that is not a number.
constexpr double MaxCoefficientNanotesla = 1e6;

// Walks the text of model.dat: values are separated by commas, blanks or line
// ends; the model name of the header runs to the next comma or line end.
class CoefficientReader
{
public:
    explicit CoefficientReader(QByteArray text)
        : m_text(std::move(text))
    {}

    bool atEnd()
    {
        skipSeparators();
        return m_pos >= m_text.size();
    }

    std::optional<double> number()
    {
        skipSeparators();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && !isSeparator(m_text.at(m_pos)))
            ++m_pos;
        bool ok = false;
        const double value = m_text.mid(start, m_pos - start).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    // The line the reader is on, counted from 1.
    int line() const { return int(m_text.left(m_pos).count('\n')) + 1; }

    void skipName()
    {
        while (m_pos < m_text.size() &&
               (m_text.at(m_pos) == ' ' || m_text.at(m_pos) == '\t' || m_text.at(m_pos) == ','))
            ++m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos) != ',' && m_text.at(m_pos) != '\n' &&
               m_text.at(m_pos) != '\r')
            ++m_pos;
    }

private:
    static bool isSeparator(char c)
    {
        return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    void skipSeparators()
    {
        while (m_pos < m_text.size() && isSeparator(m_text.at(m_pos)))
            ++m_pos;
    }

    QByteArray m_text;
    qsizetype m_pos = 0;
};

std::optional<int> wholeNumber(std::optional<double> value)
{
    if (!value || *value != std::floor(*value) || std::fabs(*value) > 1e6)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

MagneticModel::MagneticModel()
{
    computeConstants();
}

void MagneticModel::loadmagmodel(const QString &programFolder)
{
    computeConstants();
    clearCoefficients();
    const QString path = programFolder + QStringLiteral("model.dat");
    const QString wrong = readCoefficients(path);
    m_problem = wrong.isEmpty() ? QString() : path + QStringLiteral(": ") + wrong;
    // A partly read or refused file would give wrong headings without warning;
    // true headings everywhere are the documented fallback.
    if (!m_problem.isEmpty())
        clearCoefficients();
}

void MagneticModel::clearCoefficients()
{
    m_g = {};
    m_h = {};
    m_degree = 0;
}

void MagneticModel::computeConstants()
{
    m_declination = 0.0;
    m_re = ReferenceRadiusKm;
    m_a2 = EllipsoidMajorKm * EllipsoidMajorKm;
    m_b2 = EllipsoidMinorKm * EllipsoidMinorKm;
    m_c2 = m_a2 - m_b2;
    m_a4 = m_a2 * m_a2;
    m_c4 = m_a4 - m_b2 * m_b2;

    m_schmidt = {};
    m_schmidt[0][0] = 1.0;
    for (int n = 1; n <= MaxDegree; ++n) {
        m_schmidt[n][0] = m_schmidt[n - 1][0] * (2.0 * n - 1.0) / n;
        for (int m = 1; m <= n; ++m) {
            const double j = m == 1 ? 2.0 : 1.0;
            m_schmidt[n][m] = m_schmidt[n][m - 1] * std::sqrt(j * (n - m + 1) / (n + m));
        }
    }

    m_recursion = {};
    for (int n = 1; n <= MaxDegree; ++n) {
        for (int m = 0; m <= n; ++m)
            m_recursion[n][m] =
                (double((n - 1) * (n - 1)) - double(m * m)) / ((2.0 * n - 1.0) * (2.0 * n - 3.0));
    }
    m_recursion[1][1] = 0.0;

    m_p = {};
    m_dp = {};
    m_pp = {};
    m_sp = {};
    m_cp = {};
    m_p[0][0] = 1.0;
    m_pp[0] = 1.0;
    m_cp[0] = 1.0;
    m_g = {};
    m_h = {};
    m_degree = 0;
}

// Refuses a file that must not be used: one that cannot be read, a header or
// record that is not numbers, a degree above the tables' range, an order outside
// its degree or a coefficient beyond any real field. A file without the end
// record ends at its end.
QString MagneticModel::readCoefficients(const QString &path)
{
    QFile file(path);
    // Without the file there is no model, which is no fault of a file to report.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read (%1)").arg(file.errorString());
    CoefficientReader reader(file.readAll());
    file.close();

    if (reader.atEnd())
        return QStringLiteral("holds no coefficients");
    if (!reader.number())
        return QStringLiteral("line 1: the model's epoch is not a number");
    reader.skipName();

    int line = 1; // where the record being read starts
    const auto atLine = [&line](const QString &what) {
        return QStringLiteral("line %1: %2").arg(line).arg(what);
    };
    while (!reader.atEnd()) {
        line = reader.line();
        const std::optional<int> n = wholeNumber(reader.number());
        if (!n)
            return atLine(QStringLiteral("the degree is not a whole number"));
        if (*n == EndOfCoefficients)
            return {};
        const std::optional<int> m = wholeNumber(reader.number());
        const std::optional<double> g = reader.number();
        const std::optional<double> h = reader.number();
        const std::optional<double> gRate = reader.number();
        const std::optional<double> hRate = reader.number();
        if (!m || !g || !h || !gRate || !hRate)
            return atLine(QStringLiteral("a record needs an order and four coefficients, "
                                         "all numbers"));
        for (const double value : {*g, *h, *gRate, *hRate}) {
            if (std::fabs(value) > MaxCoefficientNanotesla)
                return atLine(
                    QStringLiteral("a coefficient of %1 nT is beyond any real field").arg(value));
        }
        if (*n < 0 || *n > MaxDegree)
            return atLine(QStringLiteral("degree %1 is outside 0 to %2").arg(*n).arg(MaxDegree));
        if (*m < 0 || *m > *n)
            return atLine(QStringLiteral("order %1 is outside 0 to the degree %2").arg(*m).arg(*n));
        if (*n > m_degree)
            m_degree = *n;
        m_g[*n][*m] = m_schmidt[*n][*m] * *g;
        m_h[*n][*m] = m_schmidt[*n][*m] * *h;
    }
    return {};
}

void MagneticModel::computeLegendre(double st, double ct)
{
    for (int n = 1; n <= m_degree; ++n) {
        for (int m = 0; m <= n; ++m) {
            if (m == n) {
                m_p[n][n] = st * m_p[n - 1][n - 1];
                m_dp[n][n] = st * m_dp[n - 1][n - 1] + ct * m_p[n - 1][n - 1];
            } else if (n == 1) {
                m_p[1][0] = ct * m_p[0][0];
                m_dp[1][0] = ct * m_dp[0][0] - st * m_p[0][0];
            } else {
                // Entries whose order exceeds their degree are never written and stay 0.
                m_p[n][m] = ct * m_p[n - 1][m] - m_recursion[n][m] * m_p[n - 2][m];
                m_dp[n][m] =
                    ct * m_dp[n - 1][m] - st * m_p[n - 1][m] - m_recursion[n][m] * m_dp[n - 2][m];
            }
        }
    }
}

double MagneticModel::magneticdeclination(double latitude, double longitude)
{
    const double rlat = DegreesToRadians * latitude;
    const double rlon = DegreesToRadians * longitude;
    const double sinLat = std::sin(rlat);
    const double cosLat = std::cos(rlat);
    const double sinLon = std::sin(rlon);
    const double cosLon = std::cos(rlon);

    // Geodetic to geocentric at altitude 0.
    const double q = std::sqrt(m_a2 - m_c2 * sinLat * sinLat);
    const double q2 = (m_a2 / m_b2) * (m_a2 / m_b2);
    const double ct = sinLat / std::sqrt(q2 * cosLat * cosLat + sinLat * sinLat);
    const double st = std::sqrt(1.0 - ct * ct);
    const double r = std::sqrt((m_a4 - m_c4 * sinLat * sinLat) / (q * q));
    const double d = std::sqrt(m_a2 * cosLat * cosLat + m_b2 * sinLat * sinLat);
    const double ca = d / r;
    const double sa = m_c2 * cosLat * sinLat / (r * d);

    m_sp[1] = sinLon;
    m_cp[1] = cosLon;
    for (int m = 2; m <= m_degree; ++m) {
        m_sp[m] = m_sp[1] * m_cp[m - 1] + m_cp[1] * m_sp[m - 1];
        m_cp[m] = m_cp[1] * m_cp[m - 1] - m_sp[1] * m_sp[m - 1];
    }

    const double aor = m_re / r;
    double ar = aor * aor;
    computeLegendre(st, ct);

    double br = 0, bt = 0, bp = 0, bpp = 0;
    for (int n = 1; n <= m_degree; ++n) {
        ar *= aor;
        for (int m = 0; m <= n; ++m) {
            const double par = ar * m_p[n][m];
            double t1 = 0, t2 = 0;
            if (m == 0) {
                t1 = m_g[n][0] * m_cp[0];
                t2 = m_g[n][0] * m_sp[0];
            } else {
                t1 = m_g[n][m] * m_cp[m] + m_h[n][m] * m_sp[m];
                t2 = m_g[n][m] * m_sp[m] - m_h[n][m] * m_cp[m];
            }
            bt -= ar * t1 * m_dp[n][m];
            bp += m * t2 * par;
            br += (n + 1) * t1 * par;
            // At the poles the east component needs its own recursion.
            if (st == 0.0 && m == 1) {
                m_pp[n] = n == 1 ? m_pp[n - 1] : ct * m_pp[n - 1] - m_recursion[n][1] * m_pp[n - 2];
                bpp += m * t2 * ar * m_pp[n];
            }
        }
    }
    bp = st == 0.0 ? bpp : bp / st;

    const double north = -bt * ca - br * sa;
    const double east = bp;
    double s = north + std::sqrt(north * north + east * east);
    if (s > -0.00001 && s < 0.00001)
        s = 0.00001;
    m_declination = 2.0 * std::atan(east / s) * RadiansToDegrees;
    // No heading that is not a number may reach a screen: read as true headings.
    if (!std::isfinite(m_declination))
        m_declination = 0.0;
    return m_declination;
}
