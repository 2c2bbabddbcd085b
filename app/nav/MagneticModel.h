// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The earth's main magnetic field as a spherical-harmonic model read from
// model.dat, and the declination it gives at a point on the surface.

#include <QString>

class MagneticModel
{
public:
    MagneticModel();

    // Reads the coefficients from programFolder + "model.dat". A missing,
    // unreadable or refused file leaves the model empty: declination 0 everywhere.
    void loadmagmodel(const QString &programFolder);

    // Declination in degrees, east positive, at altitude 0 and the model's epoch.
    double magneticdeclination(double latitude, double longitude);

    int degree() const { return m_degree; }
    double declination() const { return m_declination; }

private:
    static constexpr int MaxDegree = 12;
    // ... tables of the synthesis; see MagneticModel.cpp
    int m_degree = 0;
    double m_declination = 0.0;
};
