// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control-tower viewpoint as the simulator holds it, read back through the
// link's raw words (the link control itself only writes it).

#include "MapLayout.h"
#include "moddllcomms.h"

struct TowerWords
{
    double latitude = 0;
    double longitude = 0; // -180 up to 180
    double altitudeFeet = 0;
};

inline TowerWords towerWordsFromSimulator()
{
    using moddllcomms::readWord;
    using moddllcomms::Sign;
    const auto raw48 = [](qint32 low, Sign sign) {
        return readWord(low + 4, 2, sign) * (qint64(1) << 32) + readWord(low, 4, Sign::Unsigned);
    };
    TowerWords words;
    words.latitude = MapLayout::towerLatitudeFromRaw(raw48(MapLayout::TowerLatitude, Sign::Signed));
    words.longitude =
        MapLayout::towerLongitudeFromRaw(quint64(raw48(MapLayout::TowerLongitude, Sign::Unsigned)));
    if (words.longitude > 180)
        words.longitude -= 360;
    words.altitudeFeet =
        MapLayout::towerAltitudeFromRaw(qint32(readWord(MapLayout::TowerAltitude, 4)));
    return words;
}
