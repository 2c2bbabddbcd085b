// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reports that may come many times a second, such as every write FlightGear does
// not get while it is away: the first report of each kind is passed on at once,
// the repeats are counted and passed on as one summary line at the end of the
// interval. The log grows by at most one line per kind and interval, plus the
// summary.

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

namespace fg {

class RepeatedReports : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultIntervalMs = 10000;
    // The summary names this many kinds, the most frequent first, and counts the rest.
    static constexpr int NamedInSummary = 6;

    explicit RepeatedReports(int intervalMs = DefaultIntervalMs, QObject *parent = nullptr);

    // A report of this kind (for example "not sent: <path>").
    void report(const QString &kind, const QString &message);
    // Ends the interval now: the summary of its repeats, if any, is passed on.
    void flush();

signals:
    void reported(const QString &message);

private:
    // The kinds seen in this interval, with their repeats after the first.
    QMap<QString, quint64> m_repeats;
    QTimer m_interval;
    QElapsedTimer m_since;
};

} // namespace fg
