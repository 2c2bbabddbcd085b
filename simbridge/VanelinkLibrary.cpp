// SPDX-License-Identifier: GPL-3.0-or-later
#include "VanelinkLibrary.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Loads the comms library on demand and forwards calls to its routines. A wrapper goes through
// call, which asks routine for the address; routine loads the library if needed, looks the name up
// and keeps the pointer for later calls. When either step fails the wrapper returns an empty
// optional, and the code and text saying why are left in the object for the caller to fetch.
constexpr int LibraryNotFound = 48;
constexpr int RoutineNotFound = 453;

// Indexed by the Routine enum, as is m_routines, so the order here must match the enum's.
constexpr std::array<const char *, 7> RoutineNames = {
    "fsworking", "startit", "stopit", "readxbytes", "writexbytes", "readDWORD", "writeDWORD"};
// The optional eighth routine, and how much of its reason is taken.
constexpr char ProblemRoutine[] = "fsproblem";
constexpr qint32 ProblemBytes = 512;

using NoArguments = qint16 (*)();
using ByteTransfer = qint16 (*)(qint32, qint32, void *);
using DwordTransfer = qint16 (*)(qint32, qint32 *);
using ProblemText = qint32 (*)(char *, qint32);

} // namespace

VanelinkLibrary::VanelinkLibrary(QString programFolder)
    : m_programFolder(std::move(programFolder))
{}

bool VanelinkLibrary::ensureLoaded()
{
    if (m_library.isLoaded())
        return true;
    const QString folder =
        m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
    // The copy beside the program wins, so an installed Navoria never picks up a
    // different build of the library from elsewhere on the system.
    m_library.setFileName(QDir(folder).filePath(QStringLiteral("vanelink")));
    if (m_library.load())
        return true;
    // Taken before the second attempt, which replaces the error text; the final message quotes
    // both.
    const QString besideProgram = m_library.errorString();
    m_library.setFileName(QStringLiteral("vanelink"));
    if (m_library.load())
        return true;
    m_unavailableCode = LibraryNotFound;
    m_unavailableText = QStringLiteral("File not found: vanelink (%1; %2)")
                            .arg(besideProgram, m_library.errorString());
    return false;
}

// A found address is kept, but a failure is not remembered, so the next call searches again.
QFunctionPointer VanelinkLibrary::routine(Routine which)
{
    if (m_routines[which])
        return m_routines[which];
    if (!ensureLoaded())
        return nullptr;
    m_routines[which] = m_library.resolve(RoutineNames[which]);
    if (!m_routines[which]) {
        m_unavailableCode = RoutineNotFound;
        m_unavailableText = QStringLiteral("Can't find entry point %1 in vanelink")
                                .arg(QString::fromLatin1(RoutineNames[which]));
    }
    return m_routines[which];
}

// The optional is empty only when the routine could not be reached; a 0 returned by the routine
// itself is still a value. Signature must match the library's real function, as the cast checks
// nothing.
template <typename Signature, typename... Args>
std::optional<qint16> VanelinkLibrary::call(Routine which, Args... args)
{
    const QFunctionPointer bound = routine(which);
    if (!bound)
        return std::nullopt;
    return reinterpret_cast<Signature>(bound)(args...);
}

std::optional<qint16> VanelinkLibrary::fsworking()
{
    return call<NoArguments>(Fsworking);
}

std::optional<qint16> VanelinkLibrary::startit()
{
    return call<NoArguments>(Startit);
}

std::optional<qint16> VanelinkLibrary::stopit()
{
    return call<NoArguments>(Stopit);
}

// The count comes before the offset, and the destination must have room for count bytes.
std::optional<qint16> VanelinkLibrary::readxbytes(qint32 count, qint32 offset, void *destination)
{
    return call<ByteTransfer>(Readxbytes, count, offset, destination);
}

std::optional<qint16> VanelinkLibrary::writexbytes(qint32 count, qint32 offset, void *source)
{
    return call<ByteTransfer>(Writexbytes, count, offset, source);
}

std::optional<qint16> VanelinkLibrary::readDWORD(qint32 offset, qint32 *value)
{
    return call<DwordTransfer>(ReadDword, offset, value);
}

std::optional<qint16> VanelinkLibrary::writeDWORD(qint32 offset, qint32 *value)
{
    return call<DwordTransfer>(WriteDword, offset, value);
}

QString VanelinkLibrary::problem()
{
    // Optional: a library without it leaves the reason unsaid, and no error code
    // is raised for its absence.
    if (!m_library.isLoaded())
        return {};
    // Looked up afresh on each call, outside m_routines, so its absence does not touch the stored
    // error code.
    const auto bound = reinterpret_cast<ProblemText>(m_library.resolve(ProblemRoutine));
    if (!bound)
        return {};
    // Filled with zeros so that the text ends properly even if the routine writes little or
    // nothing; the conversion stops at the first zero byte.
    QByteArray text(ProblemBytes, '\0');
    bound(text.data(), ProblemBytes);
    return QString::fromUtf8(text.constData());
}
