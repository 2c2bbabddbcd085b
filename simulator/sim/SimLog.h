// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's own log: each report goes to standard error and, once the
// installation folder is known, to fltsim98.log in it. A file that reaches
// MaxFileBytes becomes <file>.old (replacing the one before) and a new file is
// begun, so the log never takes more than twice that.

#include <QString>
#include <QStringList>

class SimLog
{
public:
    static constexpr qint64 MaxFileBytes = 8 * 1024 * 1024;

    // maxFileBytes: where the file is begun anew (tests give a small one).
    explicit SimLog(qint64 maxFileBytes = MaxFileBytes)
        : m_maxFileBytes(maxFileBytes)
    {}

    // Appends to this file from now on; an empty path logs to standard error only.
    void setFile(const QString &path) { m_path = path; }
    void report(const QString &message);
    // What was reported during this run, oldest first (the most recent MaxKept).
    const QStringList &messages() const { return m_messages; }

private:
    static constexpr int MaxKept = 200;
    void append(const QByteArray &line);

    qint64 m_maxFileBytes;
    QString m_path;
    QStringList m_messages;
};
