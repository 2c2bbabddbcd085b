// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorldOutlines.h"

#include "MapProjection.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QByteArray Magic = QByteArrayLiteral("NVWORLD1");
constexpr quint32 MicroDegrees = 1000000;

// Reads little-endian 32-bit words from the file's bytes, never past their end.
class WordReader
{
public:
    explicit WordReader(const QByteArray &bytes, qsizetype offset)
        : m_bytes(bytes)
        , m_at(offset)
    {}

    std::optional<qint32> next()
    {
        if (m_at + 4 > m_bytes.size())
            return std::nullopt;
        const qint32 word = qFromLittleEndian<qint32>(m_bytes.constData() + m_at);
        m_at += 4;
        return word;
    }
    qsizetype remainingWords() const { return (m_bytes.size() - m_at) / 4; }

private:
    const QByteArray &m_bytes;
    qsizetype m_at;
};

// Natural Earth cuts land at the antimeridian in some rings and not in others
// (Fiji, Wrangel Island, Chukotka step from 180 to -180 within one ring). Each
// line is made continuous, reaching past the world's east edge where it must;
// the window draws every copy of the world. A ring that goes once round the world
// (Antarctica) is closed along the world's edge at its pole.
void makeContinuous(std::vector<QPointF> &points, bool ring)
{
    for (size_t i = 1; i < points.size(); ++i)
        points[i].rx() -= std::round(points[i].x() - points[i - 1].x());
    // Whole worlds to the left of the first copy are taken back, so every line
    // starts within 0 to 1 and reaches at most one world further east.
    double west = points.front().x();
    for (const QPointF &point : points)
        west = std::min(west, point.x());
    const double shift = std::floor(west);
    for (QPointF &point : points)
        point.rx() -= shift;
    if (!ring || points.size() < 2)
        return;
    const double around = std::round(points.back().x() - points.front().x());
    if (around == 0)
        return;
    double latitudeSum = 0;
    for (const QPointF &point : points)
        latitudeSum += point.y();
    const double pole = latitudeSum / static_cast<double>(points.size()) > 0.5 ? 1.0 : 0.0;
    const QPointF first = points.front();
    points.push_back({points.back().x(), pole});
    points.push_back({first.x(), pole});
}

QRectF boundsOf(const std::vector<QPointF> &points)
{
    const auto [left, right] =
        std::minmax_element(points.begin(), points.end(),
                            [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    const auto [top, bottom] =
        std::minmax_element(points.begin(), points.end(),
                            [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    return QRectF(QPointF(left->x(), top->y()), QPointF(right->x(), bottom->y()));
}

// One layer's lines; nothing when the words run out or disagree with the counts.
std::optional<std::vector<OutlineLine>> readLines(WordReader &reader, quint32 lineCount,
                                                  quint32 pointCount, bool rings)
{
    if (lineCount > reader.remainingWords() || pointCount > reader.remainingWords() / 2)
        return std::nullopt;
    std::vector<quint32> sizes;
    quint64 total = 0;
    for (quint32 i = 0; i < lineCount; ++i) {
        const auto size = reader.next();
        if (!size || *size < 1)
            return std::nullopt;
        sizes.push_back(static_cast<quint32>(*size));
        total += static_cast<quint32>(*size);
    }
    if (total != pointCount)
        return std::nullopt;
    std::vector<OutlineLine> lines(lineCount);
    for (quint32 i = 0; i < lineCount; ++i) {
        lines[i].points.reserve(sizes[i]);
        for (quint32 p = 0; p < sizes[i]; ++p) {
            const auto longitude = reader.next();
            const auto latitude = reader.next();
            if (!longitude || !latitude)
                return std::nullopt;
            lines[i].points.push_back(
                mapprojection::toWorld({static_cast<double>(*latitude) / MicroDegrees,
                                        static_cast<double>(*longitude) / MicroDegrees}));
        }
        makeContinuous(lines[i].points, rings);
        lines[i].bounds = boundsOf(lines[i].points);
    }
    return lines;
}

} // namespace

bool WorldOutlines::load(const QString &path, QString *error)
{
    m_layers = {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The map's world outlines %1 cannot be read: %2")
                     .arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    const QString damaged =
        QStringLiteral("%1 is not a world outline file, or it is damaged.").arg(path);
    if (!bytes.startsWith(Magic)) {
        *error = damaged;
        return false;
    }
    WordReader reader(bytes, Magic.size());
    const auto layerCount = reader.next();
    std::array<std::vector<OutlineLine>, LayerCount> layers;
    for (qint32 i = 0; layerCount && i < *layerCount; ++i) {
        const auto kind = reader.next();
        const auto lineCount = reader.next();
        const auto pointCount = reader.next();
        if (!kind || !lineCount || !pointCount || *kind < 1 || *kind > LayerCount) {
            *error = damaged;
            return false;
        }
        const auto kindOfLayer = static_cast<Layer>(*kind - 1);
        auto lines =
            readLines(reader, static_cast<quint32>(*lineCount), static_cast<quint32>(*pointCount),
                      kindOfLayer == CoarseLand || kindOfLayer == DetailedLand);
        if (!lines) {
            *error = damaged;
            return false;
        }
        layers[kindOfLayer] = std::move(*lines);
    }
    if (!layerCount || layers[CoarseLand].empty()) {
        *error = damaged;
        return false;
    }
    m_layers = std::move(layers);
    return true;
}
