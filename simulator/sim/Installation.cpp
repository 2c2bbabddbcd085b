// SPDX-License-Identifier: GPL-3.0-or-later
#include "Installation.h"

#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {

// Lays out a simulator folder on disk and finds out which aircraft a session starts with. install
// makes the folders, copies the program and data, writes the situation files and the
// configuration, and names the program in the registry last; it stops at the first failure and
// leaves the finished steps in place. startingAircraft reads the same files back: the temporary
// situation if there is one, else the file that the configuration's SITUATION= line leads to.
// Writing and reading share the title's position, TitleOffset, and the paths within the
// installation all start from m_folder.
constexpr char Signature[] = "Navoria simulator stand-in situation\r\n";
constexpr qsizetype SituationSize = Installation::SituationSize;

// QSaveFile collects the bytes in a temporary file and puts them under path only on commit, so a
// failed write leaves an older file whole.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Copies over an older file; a file copied onto itself is left as it is.
bool copyReplacing(const QString &from, const QString &to, QString *error)
{
    // Without this test the removal below would delete the source when a simulator is installed
    // over its own folder. Canonical paths have links resolved, so two spellings of one file
    // compare equal.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    // QFile::copy refuses to overwrite, so an older target has to go first.
    QFile::remove(to);
    QFile source(from);
    if (!source.copy(to)) {
        *error = QStringLiteral("cannot copy %1 to %2: %3").arg(from, to, source.errorString());
        return false;
    }
    return true;
}

// mkpath creates missing parents too and succeeds when the folder is already there, so installing
// again over a folder works.
bool makeFolder(const QString &path, QString *error)
{
    if (!QDir().mkpath(path)) {
        *error = QStringLiteral("cannot create the folder %1").arg(path);
        return false;
    }
    return true;
}

} // namespace

// The folder is made absolute once, so a later change of the working directory does not move the
// installation.
Installation::Installation(QString folder)
    : m_folder(QDir(folder).absolutePath())
{}

QString Installation::path(const QString &relative) const
{
    return m_folder + QLatin1Char('/') + relative;
}

QString Installation::programPath() const
{
    return path(QStringLiteral("fltsim98.exe"));
}

QString Installation::configPath() const
{
    return path(QStringLiteral("fltsim98.cfg"));
}

QString Installation::pilotsFolder() const
{
    return path(QStringLiteral("pilots"));
}

QString Installation::modulesFolder() const
{
    return path(QStringLiteral("Modules"));
}

// The space after the slash belongs to the file name.
QString Installation::temporarySituationPath() const
{
    return pilotsFolder() + QStringLiteral("/ Program Generated Temporary Flight.STN");
}

QString Installation::sceneryPath() const
{
    return path(QStringLiteral("Locations.mdb"));
}

QString Installation::logPath() const
{
    return path(QStringLiteral("fltsim98.log"));
}

QString Installation::registryKey()
{
    return QStringLiteral("Software\\CLASSES\\flight simulator");
}

QString Installation::registryValue()
{
    return QStringLiteral("defaulticon");
}

QString Installation::kindsKey()
{
    return QStringLiteral("Software\\Navoria\\Simulators");
}

// Each character outside letters, digits, space, dot, underscore and hyphen becomes one
// underscore: "Jet/2 (blue)" gives "Jet_2 _blue_.STN". writeSituations and writeConfig both take
// the name from here, which keeps the configured name equal to the written file's.
QString Installation::situationName(const QString &title)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9 ._-]"));
    QString name = title;
    name.replace(unsafe, QStringLiteral("_"));
    return name + QStringLiteral(".STN");
}

QByteArray Installation::situationBytes(const QString &title)
{
    QByteArray bytes(SituationSize, '\0');
    // The 1 taken off is the literal's terminating NUL. Replacing as many bytes as are put in
    // keeps the array at SituationSize.
    bytes.replace(0, qsizetype(sizeof Signature - 1), Signature);
    // The cut leaves at least one zero byte after the title, so even an overlong title ends within
    // the file.
    const QByteArray text = title.toLatin1().left(SituationSize - TitleOffset - 1);
    bytes.replace(TitleOffset, text.size(), text);
    return bytes;
}

QString Installation::configuredSituationPath() const
{
    QFile config(configPath());
    if (!config.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!config.atEnd()) {
        const QString line = QString::fromLatin1(config.readLine()).trimmed();
        // Ten characters are the length of "situation=". Section headings are not looked at, and
        // the first matching line decides.
        if (line.left(10).compare(QStringLiteral("situation="), Qt::CaseInsensitive) != 0)
            continue;
        QString relative = line.mid(line.indexOf(QLatin1Char('=')) + 1);
        // The value is a path relative to the installation, with backslashes allowed and no
        // extension: "pilots\Jet_2" becomes "pilots/Jet_2.STN" inside the folder.
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return path(relative + QStringLiteral(".STN"));
    }
    return {};
}

// A filled problem does not always mean an empty result: a title without a terminator is returned
// along with a message.
QString Installation::titleOfSituation(const QString &file, QString *problem)
{
    QString error;
    const std::optional<QByteArray> read = situation::readTitleBytes(file, &error);
    if (!read) {
        *problem = QStringLiteral("the situation file %1 cannot be read: %2").arg(file, error);
        return {};
    }
    const QByteArray &bytes = *read;
    // The byte at TitleOffset itself must exist, so a file of exactly TitleOffset bytes is still
    // too short.
    if (bytes.size() <= TitleOffset) {
        *problem = QStringLiteral("the situation file %1 is %2 bytes long, too short for the "
                                  "aircraft title at byte %3")
                       .arg(file)
                       .arg(bytes.size())
                       .arg(TitleOffset);
        return {};
    }
    const QString title = situation::titleIn(bytes);
    if (title.isEmpty())
        *problem = QStringLiteral("the situation file %1 has no aircraft title at byte %2")
                       .arg(file)
                       .arg(TitleOffset);
    else if (bytes.indexOf('\0', TitleOffset) < 0)
        *problem = QStringLiteral("the aircraft title in the situation file %1 does not end "
                                  "within %2 bytes; only those are taken")
                       .arg(file)
                       .arg(MaxTitleLength);
    return title;
}

QString Installation::startingAircraft(QString *problem) const
{
    QString found;
    // why refers to the caller's string or to a local one, so the code below can write a reason
    // without testing for null.
    QString &why = problem ? *problem : found;
    why.clear();
    // Once the temporary file exists it alone decides; if it cannot be read, the configured
    // situation is not tried.
    if (QFileInfo::exists(temporarySituationPath()))
        return titleOfSituation(temporarySituationPath(), &why);
    const QString situation = configuredSituationPath();
    if (situation.isEmpty()) {
        why = QStringLiteral("%1 names no situation file").arg(configPath());
        return {};
    }
    if (!QFileInfo::exists(situation)) {
        why = QStringLiteral("the situation file %1 named in %2 does not exist")
                  .arg(situation, configPath());
        return {};
    }
    return titleOfSituation(situation, &why);
}

bool Installation::writeTemporarySituation(const QString &title, QString *error) const
{
    // The second step runs only when the folder exists or could be made, so error holds the first
    // failure.
    return makeFolder(pilotsFolder(), error) &&
           writeFile(temporarySituationPath(), situationBytes(title), error);
}

// Writes the line that configuredSituationPath reads: the four characters of ".STN" are cut off
// here and put back there.
bool Installation::writeConfig(const QString &startingTitle, QString *error) const
{
    QString situation = QStringLiteral("pilots/") + situationName(startingTitle);
    situation.chop(4); // the line names the file without its extension
    const QString text =
        QStringLiteral("[Main]\r\nSITUATION=%1\r\n").arg(QDir::toNativeSeparators(situation));
    return writeFile(configPath(), text.toLatin1(), error);
}

// The pilots folder must exist already; install makes it before calling this.
bool Installation::writeSituations(const QStringList &titles, QString *error) const
{
    for (const QString &title : titles) {
        if (!writeFile(pilotsFolder() + QLatin1Char('/') + situationName(title),
                       situationBytes(title), error))
            return false;
    }
    return true;
}

bool Installation::install(const QString &folder, const InstallSources &sources,
                           platform::Registry &registry, QString *error)
{
    const Installation target(folder);
    if (!makeFolder(target.pilotsFolder(), error) || !makeFolder(target.modulesFolder(), error))
        return false;
    if (!copyReplacing(sources.program, target.programPath(), error))
        return false;
    for (const QString &data : {QStringLiteral("Locations.mdb"), QStringLiteral("model.dat")}) {
        const QString from = sources.dataFolder + QLatin1Char('/') + data;
        // A data file missing from the source is skipped, but one that is there and cannot be
        // copied ends the installation.
        if (QFileInfo::exists(from) && !copyReplacing(from, target.path(data), error))
            return false;
    }
    // A temporary situation left from an earlier installation would override
    // the configured one.
    QFile::remove(target.temporarySituationPath());
    if (!target.writeSituations(sources.aircraft, error) ||
        !target.writeConfig(sources.startingTitle, error))
        return false;

    // Both registry entries get this same text, the program's path followed by ",1". The entry for
    // the kind is written first and left out when no name is given; if it fails, the shared entry
    // is not touched.
    const QString entry = QDir::toNativeSeparators(target.programPath()) + QStringLiteral(",1");
    if ((!sources.name.isEmpty() &&
         !registry.writeString(platform::RootKey::LocalMachine, kindsKey(), sources.name, entry)) ||
        !registry.writeString(platform::RootKey::LocalMachine, registryKey(), registryValue(),
                              entry)) {
        *error = QStringLiteral("cannot write the registry entry naming %1").arg(folder);
        return false;
    }
    return true;
}
