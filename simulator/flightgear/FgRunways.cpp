// SPDX-License-Identifier: GPL-3.0-or-later
#include "FgRunways.h"

#include "FgAirports.h"

#include <QElapsedTimer>

namespace fg {

struct FgRunways::Read
{
    Scenery scenery;
    bool found = false;
    QString error;
    qint64 elapsedMs = 0;
};

FgRunways::FgRunways(QObject *parent)
    : QObject(parent)
{}

// The read under way is asked to stop and joined by the member's own destructor;
// it stops within a line of the data.
FgRunways::~FgRunways() = default;

void FgRunways::read(const QString &file)
{
    const quint64 generation = ++m_generation;
    m_reader = {};
    m_scenery = Scenery();
    m_found = false;
    m_reading = !file.isEmpty();
    if (!m_reading)
        return;
    m_reader = std::jthread([this, file, generation](const std::stop_token &stop) {
        auto read = std::make_shared<Read>();
        QElapsedTimer clock;
        clock.start();
        read->found = FgAirports::read(file, read->scenery, &read->error, stop);
        read->elapsedMs = clock.elapsed();
        if (stop.stop_requested())
            return;
        // Handed over on the bridge's own thread, which alone touches the result then.
        QMetaObject::invokeMethod(
            this, [this, generation, read] { take(generation, read); }, Qt::QueuedConnection);
    });
}

std::optional<const Scenery *> FgRunways::runways() const
{
    if (m_reading)
        return std::nullopt;
    return m_found ? &m_scenery : nullptr;
}

void FgRunways::take(quint64 generation, const std::shared_ptr<Read> &read)
{
    if (generation != m_generation)
        return;
    m_reading = false;
    m_found = read->found;
    if (m_found)
        m_scenery = std::move(read->scenery);
    emit report(m_found ? QStringLiteral("read %1 runway ends of FlightGear's airports in %2 s")
                              .arg(m_scenery.runways().size())
                              .arg(read->elapsedMs / 1000.0, 0, 'f', 1)
                        : read->error);
}

} // namespace fg
