// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comms library vanelink, loaded by name at the first call that needs it
// (program folder first, then the system's library search path).

#include "CommsLibrary.h"

#include <QLibrary>

#include <array>

class SIMBRIDGE_EXPORT VanelinkLibrary final : public CommsLibrary
{
public:
    // programFolder is searched before the library search path; empty means the
    // folder of the running program.
    explicit VanelinkLibrary(QString programFolder = {});

    std::optional<qint16> fsworking() override;
    std::optional<qint16> startit() override;
    std::optional<qint16> stopit() override;
    std::optional<qint16> readxbytes(qint32 count, qint32 offset, void *destination) override;
    std::optional<qint16> writexbytes(qint32 count, qint32 offset, void *source) override;
    std::optional<qint16> readDWORD(qint32 offset, qint32 *value) override;
    std::optional<qint16> writeDWORD(qint32 offset, qint32 *value) override;

    int unavailableCode() const override { return m_unavailableCode; }
    QString unavailableText() const override { return m_unavailableText; }
    // From the library's optional routine fsproblem; empty without it.
    QString problem() override;

private:
    enum Routine
    {
        Fsworking,
        Startit,
        Stopit,
        Readxbytes,
        Writexbytes,
        ReadDword,
        WriteDword
    };

    bool ensureLoaded();
    QFunctionPointer routine(Routine which);
    template <typename Signature, typename... Args>
    std::optional<qint16> call(Routine which, Args... args);

    QString m_programFolder;
    QLibrary m_library;
    std::array<QFunctionPointer, 7> m_routines{};
    int m_unavailableCode = 0;
    QString m_unavailableText;
};
