// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordRules.h"

#include <QStringList>

#include <cmath>

// Turns raw source values into the texts and numbers of the store, through functions that keep no
// state between calls. Frequencies, headings and coordinates are worked out in whole numbers once
// rounded or truncated, so the digits written do not depend on later floating-point formatting.
// Navaid names are split by their last word into a label and a plain name, both resting on the
// same word list. checkRunwayEnd compares a painted number with a measured bearing and only
// classifies it; acting on the answer is left to the caller. significantWords reduces names to
// words that can be compared across sources.
QString surfaceName(int surfaceCode)
{
    switch (surfaceCode) {
    case 1:
    case 15:
        return QStringLiteral("Asphalt");
    case 2:
        return QStringLiteral("Concrete");
    case 3:
        return QStringLiteral("Grass");
    case 4:
    case 5:
    case 12:
        return QStringLiteral("Dirt");
    default:
        return QStringLiteral("Mud");
    }
}

// Expects the exact spelling that surfaceName returns. Code 15 also counts as paved, since it is
// mapped to Asphalt.
bool isPaved(const QString &surface)
{
    return surface == QLatin1String("Asphalt") || surface == QLatin1String("Concrete");
}

QString towerFrequencyText(int tensOfKilohertz)
{
    const int lastDigit = tensOfKilohertz % 10;
    // Channels 25 kHz apart end in 00, 25, 50 or 75, so a remaining last digit of 2 or 7 has lost
    // a 5: 12427 becomes "124.275". Other digits get a 0.
    const int thousandths = lastDigit == 2 || lastDigit == 7 ? 5 : 0;
    return QStringLiteral("%1.%2%3")
        .arg(tensOfKilohertz / 100)
        .arg(tensOfKilohertz % 100, 2, 10, QLatin1Char('0'))
        .arg(thousandths);
}

QString navFrequencyText(int tensOfKilohertz)
{
    // The fraction is padded to two digits, so 10805 gives "108.05" and not "108.5".
    return QStringLiteral("%1.%2")
        .arg(tensOfKilohertz / 100)
        .arg(tensOfKilohertz % 100, 2, 10, QLatin1Char('0'));
}

QString ndbFrequencyText(int kilohertz)
{
    return QStringLiteral("%1.00").arg(kilohertz);
}

QString navaidFrequencyText(const Navaid &navaid)
{
    return navaid.kind == NavaidKind::Ndb ? ndbFrequencyText(navaid.frequencyCode)
                                          : navFrequencyText(navaid.frequencyCode);
}

QString readableName(const QString &text)
{
    // Everything is lowered first, so the loop only has to raise the letters that begin a word.
    QString result = text.simplified().toLower();
    QChar previous = QLatin1Char(' ');
    for (QChar &c : result) {
        // A letter is raised after anything but a letter or an apostrophe. The slash in
        // "JOHN'S/TORBAY" therefore starts a new word, while the S after the apostrophe stays
        // small.
        if (c.isLetter() && !previous.isLetter() && previous != QLatin1Char('\''))
            c = c.toUpper();
        previous = c;
    }
    return result;
}

namespace {

// A name without a space is returned whole, which is why navaidPlainName checks for a space before
// it cuts.
QString lastWord(const QString &name)
{
    return name.section(QLatin1Char(' '), -1);
}

// The comparison is case-sensitive, so callers pass the word in upper case.
bool isKindWord(const QString &word)
{
    static const QStringList kinds = {QStringLiteral("VOR"),     QStringLiteral("VOR-DME"),
                                      QStringLiteral("VORTAC"),  QStringLiteral("NDB"),
                                      QStringLiteral("NDB-DME"), QStringLiteral("LOM")};
    return kinds.contains(word);
}

} // namespace

QString navaidKindLabel(const Navaid &navaid)
{
    const QString word = lastWord(navaid.name).toUpper();
    if (isKindWord(word))
        return word;
    // Without a known last word the label falls back on the navaid's kind, and whatever is not an
    // NDB is called VOR.
    return navaid.kind == NavaidKind::Ndb ? QStringLiteral("NDB") : QStringLiteral("VOR");
}

QString navaidPlainName(const Navaid &navaid)
{
    QString name = navaid.name.simplified();
    // The word is cut only when something stands before it: "SEATTLE VORTAC" becomes "Seattle",
    // but a name that is just "NDB" keeps its only word.
    if (isKindWord(lastWord(name).toUpper()) && name.contains(QLatin1Char(' ')))
        name = name.section(QLatin1Char(' '), 0, -2);
    const QString readable = readableName(name);
    // The ident stands in for an empty name, so the place still has something to be told by.
    return readable.isEmpty() ? navaid.ident : readable;
}

QString runwayDesignator(const QString &text)
{
    QString designator;
    for (const QChar c : text.toUpper()) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            designator.append(c);
    }
    // Cut after the filtering, so separators do not use up the three places: "27 left" becomes
    // "27LEFT" and then "27L".
    return designator.left(3);
}

int wholeMagneticHeading(double trueHeading, double declination)
{
    // Rounding comes before the remainder, so 359.6 becomes 360, then 0, and is finally returned
    // as 360. A true heading of 5 with a declination of 10 gives -5 and so 355.
    const int whole = int(std::lround(trueHeading - declination)) % 360;
    const int positive = whole < 0 ? whole + 360 : whole;
    return positive == 0 ? 360 : positive;
}

MinuteCoordinate minuteCoordinate(double value, const QString &positiveLetter,
                                  const QString &negativeLetter)
{
    // A millionth of a hundredth absorbs the rounding of the multiplication only.
    const auto hundredths = static_cast<long long>(std::fabs(value) * 6000.0 + 1e-6);
    // The sign lives in the letter alone, so both hemispheres truncate towards zero, and exactly 0
    // gets the positive letter. For 47.4489 there are 284693 hundredths: 47 degrees, 26 minutes,
    // 93 hundredths.
    MinuteCoordinate result;
    result.letter = value < 0 ? negativeLetter : positiveLetter;
    result.degrees = int(hundredths / 6000);
    result.minutes = int(hundredths / 100 % 60);
    result.hundredths = int(hundredths % 100);
    return result;
}

QString regionPlaceName(const QString &name)
{
    // Both brackets must enclose the whole text; a name with a bracketed part in it is kept.
    const QString trimmed = name.simplified();
    if (trimmed.startsWith(QLatin1Char('(')) && trimmed.endsWith(QLatin1Char(')')))
        return {};
    return trimmed;
}

namespace {

// Degrees between two headings, 0 to 180.
double headingGap(double a, double b)
{
    // The remainder copes with headings outside 0 to 360, such as a bearing less a declination.
    // For 350 and 10 the gap of 340 is folded to 20.
    const double gap = std::fmod(std::fabs(a - b), 360.0);
    return gap > 180.0 ? 360.0 - gap : gap;
}

} // namespace

EndCheck checkRunwayEnd(const QString &designator, double trueBearing, double declination)
{
    const QString text = designator.trimmed().toUpper();
    qsizetype digits = 0;
    // At most two digits are read, so "9" and "09L" both give 9.
    while (digits < text.size() && digits < 2 && text.at(digits).isDigit())
        ++digits;
    const int number = text.left(digits).toInt();
    // Numbers outside 1 to 36 name no direction and count as unnumbered, just like a designator
    // without leading digits.
    if (digits == 0 || number < 1 || number > 36)
        return EndCheck::Unnumbered;
    const double named = number * 10.0;
    const double offTrue = headingGap(named, trueBearing);
    const double offMagnetic = headingGap(named, trueBearing - declination);
    const bool trueSuffix = text.mid(digits).endsWith(QLatin1Char('T'));
    // The magnetic test comes first, so an end that fits both ways counts as Agrees. For "09"
    // flown at 100 true with a declination of 12, the magnetic bearing is 88 and the gap 2. A "T"
    // suffix skips this test.
    if (!trueSuffix && offMagnetic <= RunwayEndTolerance)
        return EndCheck::Agrees;
    if (offTrue <= RunwayEndTolerance)
        return EndCheck::TrueNumbered;
    // Both fits have been ruled out by now. Either gap beyond the limit is enough, but the
    // magnetic one has no say for a "T" designator.
    if ((!trueSuffix && offMagnetic > RunwayEndReversed) || offTrue > RunwayEndReversed)
        return EndCheck::Reversed;
    return EndCheck::Off;
}

QStringList significantWords(const QString &name)
{
    // Entries have to be in the form the words have after the loop below: lower case, unaccented,
    // and at least four letters to have an effect.
    static const QStringList common = {
        QStringLiteral("airport"),   QStringLiteral("international"), QStringLiteral("intl"),
        QStringLiteral("regional"),  QStringLiteral("municipal"),     QStringLiteral("muni"),
        QStringLiteral("field"),     QStringLiteral("airfield"),      QStringLiteral("aerodrome"),
        QStringLiteral("base"),      QStringLiteral("airbase"),       QStringLiteral("county"),
        QStringLiteral("city"),      QStringLiteral("national"),      QStringLiteral("domestic"),
        QStringLiteral("aeroporto"), QStringLiteral("aeropuerto"),    QStringLiteral("aeroport"),
        QStringLiteral("flughafen"), QStringLiteral("airstrip"),      QStringLiteral("heliport"),
        QStringLiteral("strip"),     QStringLiteral("station"),       QStringLiteral("airpark"),
        QStringLiteral("park"),      QStringLiteral("army"),          QStringLiteral("naval"),
        QStringLiteral("navy"),      QStringLiteral("force"),         QStringLiteral("private"),
    };
    QString plain;
    // The KD form splits an accented letter into its base letter and a mark. The mark is dropped
    // without a space, so "Zürich" stays one word, "zurich". Other characters part words: "ø" does
    // not decompose, so "Tromsø" gives "troms".
    for (const QChar c : name.normalized(QString::NormalizationForm_KD).toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            plain.append(c);
        else if (!c.isMark())
            plain.append(QLatin1Char(' '));
    }
    QStringList words;
    for (const QString &word : plain.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The result can be empty, for instance when a name holds only common or short words.
        if (word.size() >= 4 && !common.contains(word) && !words.contains(word))
            words.append(word);
    }
    return words;
}

QString areaName(const QString &country, const QString &region, bool splitByRegion)
{
    // A missing region leaves the bare country even where the country is split, so no name ends in
    // a dangling dash.
    if (!splitByRegion || region.isEmpty())
        return country;
    return country + QStringLiteral(" - ") + region;
}

QString placeName(const QString &subArea, const QString &name)
{
    QString sub = subArea;
    // Both calls edit the string in place, hence the copy above.
    sub.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return QLatin1Char('[') + sub.simplified() + QStringLiteral("] ") + name;
}
