// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A few airports in FlightGear's airport data format, as its apt.dat gives them:
// Honolulu's 08L/26R and 04R/22L, Molokai with a displaced threshold on 17, a
// closed airfield, a seaplane base and a water runway that are not landed on.

#include <QFile>
#include <QString>

#include <zlib.h>

inline constexpr double Phnl08LLatitude = 21.325247;
inline constexpr double Phnl08LLongitude = -157.943233;
inline constexpr double PhnlElevationFeet = 13;

inline const char *airportsFixture()
{
    return "I\n"
           "1000 Version - data cycle 2013.10\n"
           "\n"
           "1       13 1 1 PHNL Honolulu Intl\n"
           "100   45.72   1   0 0.25 0 2 1 08L  21.32524700 -157.94323300    0.00  304.80 3  7 0 "
           "0 26R  21.32524400 -157.90709400    0.00  199.64 3  0 0 1\n"
           "100   45.72   1   0 0.25 0 2 1 04R  21.31391700 -157.92713600    0.00   60.96 3  7 0 "
           "1 22L  21.32882200 -157.90601100    0.00   65.53 3  0 0 1\n"
           "1      454 1 0 PHMK MOLOKAI\n"
           "100   30.48   1   0 0.00 0 2 0 17   21.15745730 -157.09763968  130.15    0.00 2  0 0 "
           "0 35   21.14888100 -157.09762367    0.00    0.00 2  0 0 0\n"
           "16       0 0 1 6MA8 [S] Acushnet River\n"
           "100   30.48   1   0 0.00 0 2 0 18   21.50000000 -157.50000000    0.00    0.00 2  0 0 "
           "0 36   21.49000000 -157.50000000    0.00    0.00 2  0 0 0\n"
           "1       18 0 0 NPS  [X] Ford Island NALF\n"
           "100   45.72   1   0 0.25 0 2 1 04   21.35959834 -157.96649804    0.00    0.00 3  0 0 "
           "0 22   21.37000000 -157.95000000    0.00    0.00 3  0 0 0\n"
           "1      100 1 0 XWAT Water\n"
           "101   30.48 0 19   21.60000000 -157.60000000 01   21.59000000 -157.60000000\n"
           "99\n";
}

// The fixture written to file, gzip-compressed as FlightGear ships it or plain.
inline bool writeAirportsFixture(const QString &file, bool compressed = true)
{
    if (!compressed) {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(airportsFixture()) > 0;
    }
    gzFile out = gzopen(QFile::encodeName(file), "wb");
    if (!out)
        return false;
    const int written = gzputs(out, airportsFixture());
    return gzclose(out) == Z_OK && written > 0;
}
