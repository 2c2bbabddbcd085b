// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules that turn source values into the store's value forms: surfaces,
// frequency texts, designators, headings, place names and areas.

#include "nav/Coordinates.h"
#include "WorldSources.h"

#include <QString>

// Runway surface from an apt.dat surface code: 1 Asphalt; 2 Concrete; 3 Grass;
// 4 dirt, 5 gravel and 12 dry lakebed Dirt; 15 transparent (markings laid on
// existing pavement) Asphalt; water, snow, ice and unknown codes Mud.
QString surfaceName(int surfaceCode);

bool isPaved(const QString &surface);

// A tower frequency given in tens of kHz as "###.###": the dropped last digit
// of a 25 kHz channel is restored, so 12422 is "124.225" and 11830 "118.300".
QString towerFrequencyText(int tensOfKilohertz);

// A VOR or ILS frequency given in tens of kHz as "###.##": 10850 is "108.50".
QString navFrequencyText(int tensOfKilohertz);

// An NDB frequency given in kHz as "###.##": 396 is "396.00".
QString ndbFrequencyText(int kilohertz);

// The frequency text of a navaid of any kind.
QString navaidFrequencyText(const Navaid &navaid);

// Upper-case source text in readable capitalisation: "ST. JOHN'S/TORBAY"
// becomes "St. John's/Torbay".
QString readableName(const QString &text);

// What a VOR or NDB is, from the last word of its nav.dat name ("VOR-DME",
// "VORTAC", "NDB", ...), and its name without that word.
QString navaidKindLabel(const Navaid &navaid);
QString navaidPlainName(const Navaid &navaid);

// A runway designator as the store keeps it: up to three upper-case letters or
// digits. Empty when nothing usable is left.
QString runwayDesignator(const QString &text);

// A true heading less the declination, rounded to whole degrees from 1 to 360.
int wholeMagneticHeading(double trueHeading, double declination);

// Signed degrees in the MinuteCoordinate form, truncated: 0.08 west is W 0 4 80.
// Counted in whole hundredths of a minute so that binary fractions just below a
// hundredth (0.08 * 60 = 4.7999...) do not lose it.
MinuteCoordinate minuteCoordinate(double value, const QString &positiveLetter,
                                  const QString &negativeLetter);

// A region of the airport list as a sub area: its name, or empty for a stand-in
// that names no place, such as "(unassigned)".
QString regionPlaceName(const QString &name);

// How a runway end's designator fits the direction it is flown (its true
// bearing towards the other end). Designators are magnetic headings in tens of
// degrees; those with a "T" suffix, and in places many without (northern
// Canada, Antarctica), are true headings. Within RunwayEndTolerance the end
// agrees; beyond RunwayEndReversed it names the opposite end.
enum class EndCheck
{
    Agrees,       // matches the magnetic heading
    TrueNumbered, // matches the true heading
    Reversed,     // points the other way: the two ends are swapped in the source
    Off,          // off by RunwayEndTolerance to RunwayEndReversed degrees
    Unnumbered,   // no runway number to compare ("N", "H1", ...)
};
inline constexpr double RunwayEndTolerance = 15.0;
inline constexpr double RunwayEndReversed = 150.0;
EndCheck checkRunwayEnd(const QString &designator, double trueBearing, double declination);

// The words of an airport's name that tell it from others: lower case without
// accents, four letters or more, leaving out words such as "airport" or
// "international" that many names share.
QStringList significantWords(const QString &name);

// "Country", or "Country - Region" for countries split into regions.
QString areaName(const QString &country, const QString &region, bool splitByRegion);

// "[Sub Area] Name", with brackets taken out of the sub area so the form holds.
QString placeName(const QString &subArea, const QString &name);
