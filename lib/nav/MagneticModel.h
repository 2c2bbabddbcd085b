// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The earth's main magnetic field as a spherical-harmonic model read from
// model.dat, and the declination it gives at a point on the surface.

#include <QString>

#include <array>

class MagneticModel
{
public:
    MagneticModel();

    // Reads the coefficients from programFolder + "model.dat". A missing,
    // unreadable or refused file leaves the model empty: declination 0 everywhere;
    // problem() then says what is wrong with a file that is there.
    void loadmagmodel(const QString &programFolder);
    // What kept the last load from using the file, naming it (and the line, where
    // one is at fault); empty when the model was read or there is no file.
    QString problem() const { return m_problem; }

    // Declination in degrees, east positive, at altitude 0 and the model's epoch.
    double magneticdeclination(double latitude, double longitude);

    int degree() const { return m_degree; }
    double declination() const { return m_declination; }

private:
    static constexpr int MaxDegree = 12;
    static constexpr int Size = MaxDegree + 1;
    using Table = std::array<std::array<double, Size>, Size>;
    using Row = std::array<double, Size>;

    void computeConstants();
    void clearCoefficients();
    // Empty when the file was read, else what is wrong with it.
    QString readCoefficients(const QString &path);
    void computeLegendre(double st, double ct);

    // Ellipsoid and reference radius (km) with the squares derived from them.
    double m_a2 = 0, m_b2 = 0, m_c2 = 0, m_a4 = 0, m_c4 = 0, m_re = 0;
    Table m_schmidt{};   // S(n, m)
    Table m_recursion{}; // K(n, m)
    Table m_g{};         // S(n, m) * g
    Table m_h{};         // S(n, m) * h
    // Working tables of the synthesis, kept between calls like the coefficients.
    Table m_p{};
    Table m_dp{};
    Row m_pp{};
    Row m_sp{};
    Row m_cp{};
    int m_degree = 0;
    double m_declination = 0.0;
    QString m_problem;
};
