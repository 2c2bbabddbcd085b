// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FlightGear's runways for the landing, read from its airport data on a thread of
// their own as the bridge starts: the read takes seconds, and meanwhile the bridge
// goes on serving the link and following FlightGear. Only the landing waits, and
// only for the result. Ending the bridge ends an unfinished read at once.

#include "Scenery.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <thread>

namespace fg {

class FgRunways : public QObject
{
    Q_OBJECT

public:
    explicit FgRunways(QObject *parent = nullptr);
    ~FgRunways() override;

    // Starts reading FlightGear's airport data in file in the background, ending a
    // read still under way; an empty file name reads none.
    void read(const QString &file);
    // Nothing while the runways are still being read; null when there are none
    // (none asked for, or the file could not be read or held none).
    std::optional<const Scenery *> runways() const;

signals:
    // When a read ends: how many runway ends it found, or why it found none.
    void report(const QString &text);

private:
    struct Read;
    void take(quint64 generation, const std::shared_ptr<Read> &read);

    Scenery m_scenery;
    bool m_reading = false;
    bool m_found = false;
    quint64 m_generation = 0;
    // Last, so that it is stopped and joined before the rest goes.
    std::jthread m_reader;
};

} // namespace fg
