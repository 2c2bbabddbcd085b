// SPDX-License-Identifier: GPL-3.0-or-later
#include "situation/SituationFile.h"

#include <QFile>

#include <algorithm>

namespace situation {

// Takes the title as Latin-1 text out of the leading bytes of a situation file; readTitleBytes
// fetches those bytes and titleIn cuts them.
QString titleIn(const QByteArray &bytes)
{
    if (bytes.size() <= TitleOffset)
        return {};
    const qsizetype end = bytes.indexOf('\0', TitleOffset);
    // Without a NUL, 576 bytes give 576 - 566 = 10 characters.
    const qsizetype length = (end < 0 ? bytes.size() : end) - TitleOffset;
    return QString::fromLatin1(bytes.mid(TitleOffset, std::min(length, MaxTitleLength)));
}

std::optional<QByteArray> readTitleBytes(const QString &path, QString *error)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // At most 566 + 457 + 1 = 1024 bytes; a shorter file gives what it has.
    return file.read(TitleOffset + MaxTitleLength + 1);
}

} // namespace situation
