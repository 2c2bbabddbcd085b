// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserStore.h"

#include "kit/MessageBox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace {

const QString StoreName = QStringLiteral("Locations.mdb");

// Beside the user's copy: the SHA-256 of the shipped store it was made from.
// A shipped store with another digest came with another release of Navoria.
QString stampPath(const QString &copy)
{
    return copy + QStringLiteral(".shipped");
}

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// A stamp holds one digest in hex and a line end; anything longer is not a stamp.
constexpr qint64 LargestStamp = 2 * 32 + 2;

// The stamp beside copy, empty when there is none; nothing, with the reason in
// error, for a file too large to be a stamp, which is not read.
std::optional<QByteArray> readStamp(const QString &copy, QString *error)
{
    QFile file(stampPath(copy));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    if (file.size() > LargestStamp) {
        *error = QStringLiteral("The file %1 is %2 bytes long, but it should hold only the "
                                "digest of the location database your copy was made from (%3 "
                                "bytes at most). Remove it, and Navoria will ask about your copy "
                                "at the next start.")
                     .arg(QDir::toNativeSeparators(file.fileName()))
                     .arg(file.size())
                     .arg(LargestStamp);
        return std::nullopt;
    }
    return file.read(LargestStamp).trimmed();
}

// A stamp that cannot be written costs no data: the user is asked again at
// the next start.
void writeStamp(const QString &copy, const QByteArray &digest)
{
    QSaveFile file(stampPath(copy));
    if (file.open(QIODevice::WriteOnly) && file.write(digest + '\n') > 0)
        file.commit();
}

// Copies through a temporary file, so that a copy cut short never stands in
// for the store. The copy is writable whatever the shipped file's mode.
bool copyStore(const QString &shipped, const QString &copy, QString *error)
{
    const QString part = copy + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(shipped, part) ||
        !QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        QFile::remove(part);
        *error = QStringLiteral("The location database could not be copied from %1 to %2.")
                     .arg(QDir::toNativeSeparators(shipped), QDir::toNativeSeparators(copy));
        return false;
    }
    QFile::remove(copy);
    if (!QFile::rename(part, copy)) {
        *error = QStringLiteral("The location database could not be saved as %1.")
                     .arg(QDir::toNativeSeparators(copy));
        return false;
    }
    return true;
}

bool userAcceptsNewStore(QWidget *owner, const QString &copy)
{
    const QString text =
        QStringLiteral("This version of Navoria comes with a new location database.\n\n"
                       "Your copy (%1) holds changes of your own. Replace it with the new "
                       "database? Your copy is kept as %2.\n\n"
                       "If you choose No, Navoria keeps using your copy and does not ask "
                       "again until the next new database.")
            .arg(QDir::toNativeSeparators(copy),
                 QDir::toNativeSeparators(copy + QStringLiteral(".old")));
    return messagebox(owner, text, boxstyle::YesNo + boxstyle::Question,
                      QStringLiteral("'Navoria' - New Location Database")) == boxanswer::Yes;
}

// Brings an existing copy up to a shipped store it was not made from.
bool refreshCopy(const QString &shipped, const QByteArray &shippedDigest, const QString &copy,
                 const QByteArray &stamp, QWidget *owner, QString *error)
{
    const bool edited = digestOf(copy) != stamp;
    if (edited) {
        if (!userAcceptsNewStore(owner, copy)) {
            writeStamp(copy, shippedDigest); // asked once per shipped store
            return true;
        }
        const QString old = copy + QStringLiteral(".old");
        QFile::remove(old);
        if (!QFile::copy(copy, old)) {
            *error = QStringLiteral("Your location database could not be kept as %1, so it "
                                    "was not replaced.")
                         .arg(QDir::toNativeSeparators(old));
            return false;
        }
    }
    if (!copyStore(shipped, copy, error))
        return false;
    writeStamp(copy, shippedDigest);
    return true;
}

} // namespace

QString installedLayoutFile()
{
    return QStringLiteral("installed-layout");
}

bool isinstalledlayout(const QString &programfolder)
{
    return QFileInfo::exists(programfolder + installedLayoutFile());
}

QString userdatafolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/navoria/");
}

QString preparelocationstore(const QString &programfolder, const QString &userfolder,
                             QWidget *owner, QString *error)
{
    const QString shipped = programfolder + StoreName;
    if (!isinstalledlayout(programfolder))
        return shipped;

    const QString folder =
        userfolder.endsWith(QLatin1Char('/')) ? userfolder : userfolder + QLatin1Char('/');
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("The folder %1 for your location database cannot be made.")
                     .arg(QDir::toNativeSeparators(folder));
        return {};
    }
    const QString copy = folder + StoreName;
    // Without the shipped store there is nothing to refresh from: the copy,
    // if any, is all there is.
    const QByteArray shippedDigest = digestOf(shipped);
    if (shippedDigest.isEmpty())
        return QFileInfo::exists(copy) ? copy : shipped;

    if (!QFileInfo::exists(copy)) {
        if (!copyStore(shipped, copy, error))
            return {};
        writeStamp(copy, shippedDigest);
        return copy;
    }
    const std::optional<QByteArray> stamp = readStamp(copy, error);
    if (!stamp)
        return {};
    if (*stamp != shippedDigest && !refreshCopy(shipped, shippedDigest, copy, *stamp, owner, error))
        return {};
    return copy;
}
