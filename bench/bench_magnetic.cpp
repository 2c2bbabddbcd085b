// SPDX-License-Identifier: GPL-3.0-or-later
// Times magneticdeclination with the shipped World Magnetic Model, over a
// spread of positions so no single path through the synthesis is favoured.

#include "BenchTimer.h"
#include "nav/MagneticModel.h"

#include <cstdio>

int main()
{
    MagneticModel model;
    model.loadmagmodel(QStringLiteral(NAVORIA_DATA_FOLDER "/"));
    if (model.degree() == 0) {
        std::fprintf(stderr, "model.dat was not found in %s\n", NAVORIA_DATA_FOLDER);
        return 1;
    }
    int latitude = -89;
    int longitude = -180;
    volatile double sink = 0;
    bench::measure("magneticdeclination", 200, 1000, [&] {
        sink = sink + model.magneticdeclination(latitude, longitude);
        latitude = latitude >= 89 ? -89 : latitude + 7;
        longitude = longitude >= 179 ? -180 : longitude + 13;
    });
    return 0;
}
