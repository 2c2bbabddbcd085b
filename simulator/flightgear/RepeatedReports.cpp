// SPDX-License-Identifier: GPL-3.0-or-later
#include "RepeatedReports.h"

#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace fg {

// A kind's first message goes straight out, and its repeats only raise a count in m_repeats. The
// first report after a flush starts the timer; its timeout, or a direct call, runs flush(), which
// sums up the counts and forgets the kinds.
RepeatedReports::RepeatedReports(int intervalMs, QObject *parent)
    : QObject(parent)
{
    m_interval.setSingleShot(true);
    m_interval.setInterval(intervalMs);
    connect(&m_interval, &QTimer::timeout, this, &RepeatedReports::flush);
}

void RepeatedReports::report(const QString &kind, const QString &message)
{
    const auto seen = m_repeats.find(kind);
    if (seen != m_repeats.end()) {
        ++*seen;
        return;
    }
    // Entered before the signal, so a slot that reports the same kind again is only counted.
    m_repeats.insert(kind, 0);
    // Later kinds do not restart the timer, so a steady stream cannot put off the summary.
    if (!m_interval.isActive()) {
        m_interval.start();
        m_since.start();
    }
    emit reported(message);
}

void RepeatedReports::flush()
{
    m_interval.stop();
    std::vector<std::pair<QString, quint64>> repeated;
    quint64 total = 0;
    for (auto it = m_repeats.cbegin(); it != m_repeats.cend(); ++it) {
        if (it.value() > 0) {
            repeated.emplace_back(it.key(), it.value());
            total += it.value();
        }
    }
    // Rounded up: 200 ms gives 1, 10001 ms gives 11.
    const qint64 seconds = (m_since.elapsed() + 999) / 1000;
    m_repeats.clear();
    if (repeated.empty())
        return;
    // Equal counts stay in the map's key order.
    std::stable_sort(repeated.begin(), repeated.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList named;
    for (size_t i = 0; i < repeated.size() && i < size_t(NamedInSummary); ++i)
        named << QStringLiteral("%1 ×%2").arg(repeated[i].first).arg(repeated[i].second);
    // With 8 repeated kinds this adds "2 other kinds"; total includes their repeats.
    if (repeated.size() > size_t(NamedInSummary))
        named << QStringLiteral("%1 other kinds").arg(repeated.size() - NamedInSummary);
    emit reported(QStringLiteral("%1 more like the above in %2 s: %3")
                      .arg(total)
                      .arg(seconds)
                      .arg(named.join(QStringLiteral("; "))));
}

} // namespace fg
