// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The aircraft title in a simulator situation file: where it lies, how long it
// may be, and reading no more of a file than the title can reach.

#include <QByteArray>
#include <QString>

#include <optional>

namespace situation {

// The title starts at this byte and ends before the first NUL after it.
constexpr qsizetype TitleOffset = 566;
// A situation file is this long; the title ends with a NUL within it.
constexpr qsizetype FileSize = 1024;
constexpr qsizetype MaxTitleLength = FileSize - TitleOffset - 1;

// The title in a situation file's bytes, at most MaxTitleLength characters; empty
// when the bytes end before the title starts or it is empty.
QString titleIn(const QByteArray &bytes);

// The start of a situation file, as far as its title can reach (TitleOffset +
// MaxTitleLength + 1 bytes at most, however long the file is); nothing when the
// file cannot be opened, with the reason in error when given.
std::optional<QByteArray> readTitleBytes(const QString &path, QString *error = nullptr);

} // namespace situation
