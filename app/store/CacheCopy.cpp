// SPDX-License-Identifier: GPL-3.0-or-later
// The cache's checked copy: the rows a full load from the store produced,
// written to a file of the program's own and read back instead of the store
// at the next start while the store is provably the same.

#include "CacheCopy.h"

#include "LocationCache.h"
#include "StoreStamp.h"
#include "UsableRows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr char Magic[8] = {'N', 'v', 'L', 'o', 'c', 'C', 'p', 'y'};
// Raised whenever what the cache holds, or how it is written, changes.
constexpr int CopyFormat = 1;
// Far above the copy of any store (the shipped one's is about 1 MB): a larger
// file is not read into memory.
constexpr qint64 MaxCopyBytes = qint64(512) << 20;

// Written little-endian whatever the machine, into a plain buffer: a
// QByteArray's append costs several times more for the many small values.
class CopyWriter
{
public:
    template <typename T> void number(T value)
    {
        const T stored = qToLittleEndian(value);
        m_bytes.append(reinterpret_cast<const char *>(&stored), sizeof stored);
    }
    void real(double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        number(bits);
    }
    // A null text is kept apart from an empty one: the cache tells them apart.
    void text(const QString &value)
    {
        if (value.isNull()) {
            number(qint32(-1));
            return;
        }
        bytes(value.toUtf8());
    }
    void bytes(QByteArrayView value)
    {
        number(qint32(value.size()));
        m_bytes.append(value.data(), size_t(value.size()));
    }
    void raw(QByteArrayView value) { m_bytes.append(value.data(), size_t(value.size())); }
    QByteArrayView written() const
    {
        return QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size()));
    }

private:
    std::string m_bytes;
};

// Reads what CopyWriter wrote. Every length is checked against what is left,
// and the first read that does not fit fails every later one.
class CopyReader
{
public:
    explicit CopyReader(QByteArrayView bytes)
        : m_bytes(bytes)
    {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_ok && m_at == m_bytes.size(); }
    qsizetype left() const { return m_ok ? m_bytes.size() - m_at : 0; }

    template <typename T> T number()
    {
        T value{};
        if (take(sizeof value))
            value = qFromLittleEndian<T>(m_bytes.data() + m_at - qsizetype(sizeof value));
        return value;
    }
    double real()
    {
        const quint64 bits = number<quint64>();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QString text()
    {
        const qint32 size = number<qint32>();
        if (size == -1)
            return QString();
        const QByteArrayView utf8 = span(size);
        return m_ok ? QString::fromUtf8(utf8) : QString();
    }
    QByteArrayView bytes() { return span(number<qint32>()); }
    // A count of items of at least itemBytes each that still fit.
    int count(qsizetype itemBytes)
    {
        const qint32 value = number<qint32>();
        if (value < 0 || value > left() / itemBytes)
            m_ok = false;
        return m_ok ? value : 0;
    }
    void fail() { m_ok = false; }

private:
    bool take(qsizetype size)
    {
        if (!m_ok || size < 0 || size > m_bytes.size() - m_at)
            return m_ok = false;
        m_at += size;
        return true;
    }
    QByteArrayView span(qsizetype size)
    {
        return take(size) ? m_bytes.sliced(m_at - size, size) : QByteArrayView();
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// What a copy must have been written with to stand for the store now: this
// format, this program, these row checks, and the store's stamp.
QByteArray copyKey(const QByteArray &stamp)
{
    const QString identity = QStringLiteral("format %1\nprogram %2\nlocations %3\nrunways %4\n")
                                 .arg(QString::number(CopyFormat), QStringLiteral(NAVORIA_VERSION),
                                      UsableRows::locations().condition(QString()),
                                      UsableRows::runways().condition(QString()));
    return identity.toUtf8() + stamp;
}

enum RowFlag : quint8
{
    IsAirport = 1,
    AirportField = 2,
    NonAirportField = 4,
    FuelField = 8
};

constexpr int MinRowBytes = 4 + 8 + 8 + 4 + 4 + 1 + 4 + 4 + 4;
constexpr int MinRunwayBytes = 4 + 4;

// The largest angle a usable row can hold, as the load computes it.
constexpr double MaxCacheAngle = MaxLongitudeDegrees / DegreesPerRadian573;

bool plausibleAngle(double angle)
{
    return std::isfinite(angle) && std::abs(angle) <= MaxCacheAngle;
}

void writeTally(CopyWriter &out, const DamagedTally &tally)
{
    out.number(qint32(tally.count));
    std::vector<std::pair<int, int>> byLocation(tally.byLocation.begin(), tally.byLocation.end());
    std::sort(byLocation.begin(), byLocation.end()); // the same rows, the same bytes
    out.number(qint32(byLocation.size()));
    for (const auto &[locid, rows] : byLocation) {
        out.number(qint32(locid));
        out.number(qint32(rows));
    }
}

bool readTally(CopyReader &in, DamagedTally &tally)
{
    tally.count = in.number<qint32>();
    const int ids = in.count(8);
    qint64 named = 0;
    for (int i = 0; i < ids && in.ok(); ++i) {
        const int locid = in.number<qint32>();
        const int rows = in.number<qint32>();
        named += rows;
        if (rows <= 0 || !tally.byLocation.emplace(locid, rows).second)
            in.fail();
    }
    return in.ok() && tally.count >= 0 && named <= tally.count;
}

} // namespace

QString checkedCopyFile(const QString &storePath)
{
    const QByteArray path = QFileInfo(storePath).absoluteFilePath().toUtf8();
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/locations-%1.copy")
               .arg(QString::fromLatin1(
                   QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16)));
}

quint64 checkedCopyChecksum(QByteArrayView contents)
{
    quint64 hash = 0x9e3779b97f4a7c15ULL ^ quint64(contents.size());
    const auto mix = [&hash](quint64 word) {
        hash = (hash ^ word) * 0xff51afd7ed558ccdULL;
        hash ^= hash >> 29;
    };
    qsizetype at = 0;
    for (; at + 8 <= contents.size(); at += 8)
        mix(qFromLittleEndian<quint64>(contents.data() + at));
    quint64 tail = 0;
    std::memcpy(&tail, contents.data() + at, size_t(contents.size() - at));
    mix(tail);
    return hash;
}

QByteArray LocationCache::encoded() const
{
    CopyWriter out;
    out.number(quint8(m_judgedHere));
    out.number(qint32(m_runwayTypes.size()));
    for (const QString &type : m_runwayTypes)
        out.text(type);
    // Places share their area's text, as after a load.
    const QStringList areaTexts = areas();
    QHash<QString, qint32> areaIndex;
    for (const QString &area : areaTexts)
        areaIndex.insert(area, qint32(areaIndex.size()));
    out.number(qint32(areaTexts.size()));
    for (const QString &area : areaTexts)
        out.text(area);
    out.number(qint32(m_rows.size()));
    for (const CachedLocation &row : m_rows) {
        out.number(qint32(row.locid));
        out.real(row.longitude);
        out.real(row.latitude);
        out.number(areaIndex.value(row.area));
        out.text(row.Name);
        out.number(quint8((row.isairport ? IsAirport : 0) | (row.airportField ? AirportField : 0) |
                          (row.nonAirportField ? NonAirportField : 0) |
                          (row.fuelField ? FuelField : 0)));
        out.text(row.controltower);
        out.number(qint32(row.firstRunway));
        out.number(qint32(row.runwayCount));
    }
    out.number(qint32(m_runways.size()));
    for (const CachedRunway &runway : m_runways) {
        out.text(runway.runwayils);
        out.number(qint32(runway.runwaytype));
    }
    writeTally(out, m_damagedLocations);
    writeTally(out, m_damagedRunways);
    return out.written().toByteArray();
}

bool LocationCache::decode(QByteArrayView payload)
{
    clear();
    CopyReader in(payload);
    m_judgedHere = in.number<quint8>() != 0;
    const int types = in.count(4);
    for (int i = 0; i < types && in.ok(); ++i)
        m_runwayTypes.append(in.text());
    std::vector<QString> areaTexts(size_t(in.count(4)));
    for (QString &area : areaTexts)
        area = in.text();
    const int rows = in.count(MinRowBytes);
    m_rows.reserve(size_t(rows));
    // In id order (a store without its key may repeat an id), each place's
    // runways following the last one's, as a load lays them out.
    qint64 runwaysTaken = 0;
    for (int i = 0; i < rows && in.ok(); ++i) {
        CachedLocation row;
        row.locid = in.number<qint32>();
        row.longitude = in.real();
        row.latitude = in.real();
        const qint32 area = in.number<qint32>();
        row.Name = in.text();
        const quint8 flags = in.number<quint8>();
        row.controltower = in.text();
        row.firstRunway = in.number<qint32>();
        row.runwayCount = in.number<qint32>();
        const bool sound = (m_rows.empty() || m_rows.back().locid <= row.locid) &&
                           plausibleAngle(row.longitude) && plausibleAngle(row.latitude) &&
                           area >= 0 && area < qint32(areaTexts.size()) && row.runwayCount >= 0 &&
                           row.firstRunway == (row.runwayCount > 0 ? runwaysTaken : 0);
        if (!sound) {
            in.fail();
            break;
        }
        row.area = areaTexts[size_t(area)];
        row.isairport = flags & IsAirport;
        row.airportField = flags & AirportField;
        row.nonAirportField = flags & NonAirportField;
        row.fuelField = flags & FuelField;
        runwaysTaken += row.runwayCount;
        m_rows.push_back(std::move(row));
    }
    const int runways = in.count(MinRunwayBytes);
    if (runways != runwaysTaken)
        in.fail();
    m_runways.reserve(size_t(runways));
    for (int i = 0; i < runways && in.ok(); ++i) {
        CachedRunway runway{in.text(), in.number<qint32>()};
        if (runway.runwaytype < -1 || runway.runwaytype >= m_runwayTypes.size())
            in.fail();
        m_runways.push_back(std::move(runway));
    }
    const bool sound = in.ok() && readTally(in, m_damagedLocations) &&
                       readTally(in, m_damagedRunways) && in.atEnd();
    if (!sound)
        clear();
    return sound;
}

bool LocationCache::readCopy(const QString &copyFile, const QByteArray &stamp)
{
    // Only a plain file: opening a pipe put in its place would wait for a writer.
    const QFileInfo info(copyFile);
    QFile file(copyFile);
    if (!info.isFile() || info.size() > MaxCopyBytes || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(info.size());
    if (!bytes.startsWith(QByteArrayView(Magic, sizeof Magic)))
        return false;
    CopyReader in(QByteArrayView(bytes).sliced(sizeof Magic));
    const bool sameKey = in.bytes() == QByteArrayView(copyKey(stamp));
    const quint64 sum = in.number<quint64>();
    if (!in.ok() || !sameKey)
        return false;
    const QByteArrayView contents = QByteArrayView(bytes).last(in.left());
    return checkedCopyChecksum(contents) == sum && decode(contents);
}

void LocationCache::writeCopy(const QString &copyFile, const QByteArray &stamp) const
{
    const QByteArray contents = encoded();
    CopyWriter header;
    header.raw(QByteArrayView(Magic, sizeof Magic));
    header.bytes(copyKey(stamp));
    header.number(checkedCopyChecksum(contents));
    // Written aside and renamed into place: another copy of the program reads
    // the old file or the new one, never half of one.
    QDir().mkpath(QFileInfo(copyFile).absolutePath());
    QSaveFile file(copyFile);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(header.written().data(), header.written().size()) == header.written().size() &&
        file.write(contents) == contents.size())
        file.commit();
}

bool LocationCache::loadthroughcopy(LocationStore &store, const QString &copyFile,
                                    ProgressDisplay &progress, QString *error)
{
    const QSqlDatabase db = store.database();
    std::optional<QByteArray> stamp;
    {
        // The store stays as it is from its stamp to the end of the read.
        const ReadTransaction reading(db);
        stamp = reading.isOpen() ? storeStamp(db) : std::nullopt;
        const bool fromCopy = stamp && readCopy(copyFile, *stamp);
        if (fromCopy) {
            progress.setProgressValue(0);
            progress.setProgressRange(activecount() + 1);
            progress.showProgress();
            showLoaded(progress);
        } else if (!loaddata(store, progress, error)) {
            return false;
        } else if (stamp && storeStamp(db) != stamp) {
            stamp.reset();
        }
        m_fromCopy = fromCopy;
        m_loadedStamp = stamp;
        if (fromCopy)
            return true;
    }
    if (stamp)
        writeCopy(copyFile, *stamp);
    else
        QFile::remove(copyFile); // it stands for a store that is no longer there
    return true;
}
