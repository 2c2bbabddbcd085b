// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimLog.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>

// Each report is stamped with the local time, sent to standard error, then to the file if a path
// is set, and kept in memory. The file is opened anew for each line, and its size is checked
// before the line is written.
void SimLog::report(const QString &message)
{
    const QByteArray line = QDateTime::currentDateTime()
                                .toString(Qt::ISODate)
                                .append(QStringLiteral(" fltsim98: "))
                                .append(message)
                                .toLocal8Bit() +
                            '\n';
    std::fputs(line.constData(), stderr);
    if (!m_path.isEmpty())
        append(line);
    m_messages.append(message);
    if (m_messages.size() > MaxKept)
        m_messages.removeFirst();
}

void SimLog::append(const QByteArray &line)
{
    QFile file(m_path);
    // The new line counts too: at the default limit of 8388608, a file of 8388600 bytes still
    // takes 8 more, but a 20-byte line begins a new file.
    if (file.size() + line.size() > m_maxFileBytes) {
        const QString old = m_path + QStringLiteral(".old");
        // QFile's rename refuses to replace an existing file, so the older one has to go first.
        QFile::remove(old);
        file.rename(old);
        // After rename() the QFile names the .old file; without this the line would be written
        // there.
        file.setFileName(m_path);
    }
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(line);
}
