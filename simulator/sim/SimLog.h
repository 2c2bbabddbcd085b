// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's own log: each report goes to standard error and, once the
// installation folder is known, to fltsim98.log in it.

#include <QString>
#include <QStringList>

class SimLog
{
public:
    // Appends to this file from now on; an empty path logs to standard error only.
    void setFile(const QString &path) { m_path = path; }
    void report(const QString &message);
    // What was reported during this run, oldest first (the most recent MaxKept).
    const QStringList &messages() const { return m_messages; }

private:
    static constexpr int MaxKept = 200;

    QString m_path;
    QStringList m_messages;
};
