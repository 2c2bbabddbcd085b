// SPDX-License-Identifier: GPL-3.0-or-later
#include "FgProtocolFile.h"

#include "FgFeed.h"
#include "FgPropertyTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace fg::FgProtocolFile {

namespace {

// Far more than the file of the table's rows takes.
constexpr qint64 MaxFileBytes = 256 * 1024;
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Any one of these bits is enough for readMarker to refuse the file. Execute bits are not looked
// at.
constexpr QFileDevice::Permissions Others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;

// The returned nullopt converts to the caller's optional, so a failure is reported and returned in
// one statement. error may be null when the caller does not want the reason.
std::nullopt_t fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

QString pathIn(const QString &installationFolder)
{
    return QDir(installationFolder).filePath(QStringLiteral("FlightGear/Protocol/navoria.xml"));
}

// Returns the same marker that went into the file, and only once the file is in place. The table
// needs no aircraft name here, because the fed rows are the same for all aircraft.
std::optional<QByteArray> write(const QString &path, QString *error)
{
    const QByteArray marker = FgFeed::newMarker();
    const QByteArray xml = FgFeed::protocolXml(FgPropertyTable().fedRows(), marker);
    // The result is not checked: if the folder cannot be made, opening the file fails below and
    // gives the error.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and renames it on commit, so a failure at any earlier
    // step leaves the previous protocol file as it was.
    QSaveFile file(path);
    // The permissions go on the new file before the secret is in it (a file it
    // replaces may have been readable by others).
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(OwnerOnly) ||
        file.write(xml) != xml.size() || !file.commit()) {
        return fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    return marker;
}

std::optional<QByteArray> readMarker(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists())
        return fail(error, QStringLiteral("FlightGear's protocol file %1 is missing").arg(path));
    // The link is tested for by itself, since isFile and ownerId follow a link and would describe
    // its target.
    if (info.isSymLink() || !info.isFile() || info.ownerId() != ::getuid()) {
        return fail(error, QStringLiteral("FlightGear's protocol file %1 is not a file of this "
                                          "user's own; its secret is not used")
                               .arg(path));
    }
    if (info.permissions() & Others) {
        return fail(error, QStringLiteral("FlightGear's protocol file %1 can be read by other "
                                          "users, so its secret is no secret; write it again "
                                          "with --write-protocol")
                               .arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    // Only the first MaxFileBytes are read, so a huge file cannot fill the memory; a marker beyond
    // them is not found.
    const std::optional<QByteArray> marker = FgFeed::markerOf(file.read(MaxFileBytes));
    if (!marker) {
        return fail(
            error, QStringLiteral("%1 is not a protocol file of the bridge (no marker)").arg(path));
    }
    return marker;
}

} // namespace fg::FgProtocolFile
