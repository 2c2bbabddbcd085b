// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>
#include <utility>

namespace platform {

namespace {

// Keeps a registry in one text file and works on it line by line. Each read, write and check loads
// the file afresh through readLines, and reads and writes then look for the section's header line
// and the value's line below it. Nothing is cached, so a change made to the file from outside is
// seen at the next call. A write replaces or adds one value line, with a header where the key is
// new, and puts the whole file back in one step.
struct ValueLine
{
    QString name;
    QString raw;
};

// Brings a key path to the form of a header: /Software/CLASSES/ under LocalMachine becomes
// HKEY_LOCAL_MACHINE\Software\CLASSES. An empty path, or one of separators alone, names the root
// key itself.
QString sectionName(RootKey root, const QString &keyPath)
{
    QString path = keyPath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path.isEmpty() ? rootKeyName(root) : rootKeyName(root) + QLatin1Char('\\') + path;
}

// Gives the trimmed text between the outer brackets. An empty pair of brackets gives an empty text
// rather than nothing, so it still counts as a header and ends the section above.
std::optional<QString> sectionHeader(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('[')) ||
        !trimmed.endsWith(QLatin1Char(']')))
        return std::nullopt;
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

// Reads a quoted text, undoing the \\ and \" escapes. Returns the text and the
// number of characters the quoted form took, or nothing when it is not one.
std::optional<std::pair<QString, qsizetype>> unquote(const QString &text)
{
    if (!text.startsWith(QLatin1Char('"')))
        return std::nullopt;
    QString result;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The closing quote counts too: for "ab" it stands at index 3, and 4 is returned, the
        // index where the rest of the line begins.
        if (c == QLatin1Char('"'))
            return std::make_pair(result, i + 1);
        // The character after a backslash is taken as it stands, so an escaped quote does not end
        // the text.
        if (c == QLatin1Char('\\') && i + 1 < text.size())
            result += text.at(++i);
        else
            result += c;
    }
    return std::nullopt;
}

QString quote(const QString &text)
{
    QString escaped = text;
    // Backslashes come first; the other way round, the backslashes added before the quotes would
    // be doubled as well.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Splits a line into its name and the raw form to the right of the equals sign, which may be
// quoted text or something like dword:00000001. The @ of a default value gives an empty name,
// which is how callers ask for it.
std::optional<ValueLine> valueLine(const QString &line)
{
    const QString trimmed = line.trimmed();
    QString name;
    qsizetype rest = 0;
    if (trimmed.startsWith(QLatin1Char('@'))) {
        rest = 1;
    } else {
        const auto quoted = unquote(trimmed);
        if (!quoted)
            return std::nullopt;
        name = quoted->first;
        rest = quoted->second;
    }
    const QString tail = trimmed.mid(rest).trimmed();
    if (!tail.startsWith(QLatin1Char('=')))
        return std::nullopt;
    return ValueLine{name, tail.mid(1).trimmed()};
}

// The first line of a registry export.
bool isExportHeader(const QString &line)
{
    return line == QLatin1String("REGEDIT4") ||
           line.startsWith(QLatin1String("Windows Registry Editor Version"));
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The index of the section's header line, or -1.
qsizetype findSection(const QStringList &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto header = sectionHeader(lines.at(i));
        if (header && sameName(*header, section))
            return i;
    }
    return -1;
}

// The index of the value's line within the section starting at header, or -1.
qsizetype findValue(const QStringList &lines, qsizetype header, const QString &valueName)
{
    for (qsizetype i = header + 1; i < lines.size() && !sectionHeader(lines.at(i)); ++i) {
        const auto value = valueLine(lines.at(i));
        if (value && sameName(value->name, valueName))
            return i;
    }
    return -1;
}

// Gives the index at which a new value is inserted. With the header at 0, a value at 1, a blank
// line at 2 and the next header at 3, end runs to 3 and steps back to 2, so the blank line still
// parts the sections.
qsizetype sectionEnd(const QStringList &lines, qsizetype header)
{
    qsizetype end = header + 1;
    while (end < lines.size() && !sectionHeader(lines.at(end)))
        ++end;
    // New values go after the section's last non-blank line.
    while (end > header + 1 && lines.at(end - 1).trimmed().isEmpty())
        --end;
    return end;
}

QString valueLineText(const QString &valueName, const QString &text)
{
    const QString name = valueName.isEmpty() ? QStringLiteral("@") : quote(valueName);
    return name + QLatin1Char('=') + quote(text);
}

} // namespace

FileRegistry::FileRegistry(QString path)
    : m_path(std::move(path))
{}

QString FileRegistry::defaultPath()
{
    const QString fromEnvironment = qEnvironmentVariable("NAVORIA_REGISTRY");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/navoria/registry.ini");
}

// A file that cannot be opened gives no lines and so reads like a store without keys. The newline
// that ends a file leaves one empty text at the end of the list.
QStringList FileRegistry::readLines() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

QString FileRegistry::problem() const
{
    const QStringList lines = readLines();
    bool continued = false; // a value of the export form goes on after a backslash
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        // Picks up whether the line before ended in a backslash and notes the same for this one.
        // It has to run for every line, ahead of the continue below, or the second line of a long
        // hex: value would be reported.
        const bool continuation = std::exchange(continued, line.endsWith(QLatin1Char('\\')));
        if (continuation || line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            sectionHeader(line) || (i == 0 && isExportHeader(line)))
            continue;
        const auto value = valueLine(line);
        // Only a value that begins with a quote must also close it; other forms pass unread.
        if (value && (!value->raw.startsWith(QLatin1Char('"')) || unquote(value->raw)))
            continue;
        // The line and the verdict go in through one arg call, so a %4 within the line's own text
        // is not filled in.
        return QStringLiteral("%1, line %2: %3 is %4")
            .arg(QDir::toNativeSeparators(m_path))
            .arg(i + 1)
            .arg(line.left(80), value
                                    ? QStringLiteral("a text value without its closing quote")
                                    : QStringLiteral("neither a [key] nor a \"name\"=value line"));
    }
    return {};
}

QString FileRegistry::readString(RootKey root, const QString &keyPath,
                                 const QString &valueName) const
{
    const QStringList lines = readLines();
    const qsizetype header = findSection(lines, sectionName(root, keyPath));
    if (header < 0)
        return {};
    const qsizetype line = findValue(lines, header, valueName);
    if (line < 0)
        return notString();
    // The line is known to parse, since findValue returns only lines that valueLine accepted.
    const auto text = unquote(valueLine(lines.at(line))->raw);
    return text ? text->first : notString();
}

bool FileRegistry::writeString(RootKey root, const QString &keyPath, const QString &valueName,
                               const QString &text)
{
    QStringList lines = readLines();
    // Drops the empty text left by the final newline; otherwise each write would add a blank line
    // to the file.
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();
    const QString section = sectionName(root, keyPath);
    const QString newLine = valueLineText(valueName, text);
    qsizetype header = findSection(lines, section);
    if (header < 0) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(newLine);
    } else if (const qsizetype line = findValue(lines, header, valueName); line >= 0) {
        // The whole line is replaced, so a dword: value becomes text and the name takes the
        // caller's spelling.
        lines[line] = newLine;
    } else {
        lines.insert(sectionEnd(lines, header), newLine);
    }

    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // The bytes go to a temporary file that commit puts in place of the old one; a failed write
    // makes commit return false and leaves the old file as it was.
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return file.commit();
}

} // namespace platform
