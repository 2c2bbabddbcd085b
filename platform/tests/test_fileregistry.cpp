// SPDX-License-Identifier: GPL-3.0-or-later
// The registry file: typed values, missing keys and values, and writes that keep
// the rest of the file.

#include "FileRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using platform::FileRegistry;
using platform::Registry;
using platform::RootKey;

namespace {

// Exercises FileRegistry through real files in a temporary folder: a test puts text on disk or
// lets writeString() create it, then checks what readString(), problem() or the raw file gives
// back. init() supplies a new folder each time, so tests can share the name registry.ini without
// seeing each other's content. The table-driven tests take an empty content to mean that no file
// is created.
const QString SimKey = QStringLiteral("Software\\CLASSES\\flight simulator");
const QString IconValue = QStringLiteral("defaulticon");

// The file object closes on return, which flushes it, so a FileRegistry opened afterwards sees the
// whole content.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// Qt Test runs the private slots as tests, apart from init() and the slots ending in _data, which
// fill the table for the test of the same name.
class TestFileRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and also before each table row, so the "no file" rows find nothing
    // even though earlier rows wrote to the same name.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QString>("valueName");
        QTest::addColumn<QString>("expected");

        // Backslashes are escaped twice here, once for C++ and once for the file format: four in
        // this source are two in the file and one in the text that is read back.
        const QByteArray file = "; comment\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\CLASSES\\flight simulator]\n"
                                "\"defaulticon\"=\"C:\\\\FLTSIM98\\\\FLTSIM98.EXE,1\"\n"
                                "\"count\"=dword:00000001\n"
                                "\"blob\"=hex:01,02\n"
                                "\"quoted\"=\"say \\\"hi\\\"\"\n"
                                "@=\"default\"\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
                                "\"other\"=\"elsewhere\"\n";
        QTest::newRow("text") << file << SimKey << IconValue
                              << QStringLiteral("C:\\FLTSIM98\\FLTSIM98.EXE,1");
        QTest::newRow("key and value in another case")
            << file << QStringLiteral("software\\classes\\FLIGHT SIMULATOR")
            << QStringLiteral("DefaultIcon") << QStringLiteral("C:\\FLTSIM98\\FLTSIM98.EXE,1");
        QTest::newRow("escaped quotes")
            << file << SimKey << QStringLiteral("quoted") << QStringLiteral("say \"hi\"");
        // A null value name selects the unnamed value, written as @= in the file.
        QTest::newRow("default value") << file << SimKey << QString() << QStringLiteral("default");
        QTest::newRow("dword is not text")
            << file << SimKey << QStringLiteral("count") << Registry::notString();
        QTest::newRow("binary is not text")
            << file << SimKey << QStringLiteral("blob") << Registry::notString();
        // Under a key that exists, a missing value reads like a non-text one. Only a missing key
        // or file gives the empty string, as the last two rows expect.
        QTest::newRow("missing value")
            << file << SimKey << QStringLiteral("nothing") << Registry::notString();
        // The value exists, but below the next header, so a reader that ran past the end of the
        // section would return "elsewhere".
        QTest::newRow("value of the next key stays there")
            << file << SimKey << QStringLiteral("other") << Registry::notString();
        QTest::newRow("missing key")
            << file << QStringLiteral("Software\\Nowhere") << IconValue << QString();
        QTest::newRow("no file") << QByteArray() << SimKey << IconValue << QString();
    }

    void reads()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, keyPath);
        QFETCH(QString, valueName);
        QFETCH(QString, expected);
        const QString path = m_dir->filePath(QStringLiteral("registry.ini"));
        if (!content.isEmpty())
            writeFile(path, content);
        QCOMPARE(FileRegistry(path).readString(RootKey::LocalMachine, keyPath, valueName),
                 expected);
    }

    // Neither the file nor its two parent folders exist beforehand. The text mixes quotes, a
    // backslash and forward slashes, so it survives only if writing escapes exactly what reading
    // unescapes.
    void writeCreatesFolderKeyAndValue()
    {
        const QString path = m_dir->filePath(QStringLiteral("deep/er/registry.ini"));
        FileRegistry registry(path);
        const QString text = QStringLiteral("/opt/sim \"x\"\\fltsim98.exe,1");
        QVERIFY(registry.writeString(RootKey::LocalMachine, SimKey, IconValue, text));
        QCOMPARE(registry.readString(RootKey::LocalMachine, SimKey, IconValue), text);
        // The root is part of the key: the same path under another root was not created by the
        // write.
        QCOMPARE(registry.readString(RootKey::CurrentUser, SimKey, IconValue), QString());
    }

    // The file spells the name DefaultIcon while the write uses defaulticon, so the existing line
    // has to be found without regard to case.
    void writeReplacesOnlyItsValue()
    {
        const QString path = m_dir->filePath(QStringLiteral("registry.ini"));
        writeFile(path, "[HKEY_LOCAL_MACHINE\\Software\\CLASSES\\flight simulator]\n"
                        "\"DefaultIcon\"=\"old\"\n"
                        "\"count\"=dword:00000001\n"
                        "\n"
                        "[HKEY_CURRENT_USER\\Software\\Other]\n"
                        "\"kept\"=\"yes\"\n");
        FileRegistry registry(path);
        QVERIFY(
            registry.writeString(RootKey::LocalMachine, SimKey, IconValue, QStringLiteral("new")));
        // This name is new and another section follows, so the line has to go in before that
        // section's header to be read back under the right key.
        QVERIFY(registry.writeString(RootKey::LocalMachine, SimKey, QStringLiteral("added"),
                                     QStringLiteral("too")));
        QCOMPARE(registry.readString(RootKey::LocalMachine, SimKey, IconValue),
                 QStringLiteral("new"));
        QCOMPARE(registry.readString(RootKey::LocalMachine, SimKey, QStringLiteral("added")),
                 QStringLiteral("too"));
        QCOMPARE(registry.readString(RootKey::LocalMachine, SimKey, QStringLiteral("count")),
                 Registry::notString());
        QCOMPARE(registry.readString(RootKey::CurrentUser, QStringLiteral("Software\\Other"),
                                     QStringLiteral("kept")),
                 QStringLiteral("yes"));

        // Reading through the registry could not reveal a leftover second line, so the raw text is
        // lowered and the name counted.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().toLower().count("\"defaulticon\""), 1);
    }

    // A damaged file is named with its first wrong line, so that the user can mend it.
    void problemNamesTheWrongLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        const QByteArray key = "[HKEY_LOCAL_MACHINE\\Software\\CLASSES\\flight simulator]\n";
        // The hex value ends in a backslash and goes on in the next line, which taken alone would
        // look like stray text.
        QTest::newRow("sound, with an export header, comments and a split value")
            << "Windows Registry Editor Version 5.00\n\n; made by hand\n" + key +
                   "\"defaulticon\"=\"/fs98/fltsim98.exe,1\"\n\"blob\"=hex:01,\\\n  02\n@=dword:1\n"
            << QString();
        QTest::newRow("no file") << QByteArray() << QString();
        QTest::newRow("stray text")
            << key + "\"defaulticon\"=\"/fs98/fltsim98.exe\"\ngarbage here\n"
            << QStringLiteral("line 3: garbage here is neither a [key] nor a \"name\"=value line");
        QTest::newRow("unclosed text value")
            << key + "\"defaulticon\"=\"/fs98/fltsim98.exe\n"
            << QStringLiteral("line 2: \"defaulticon\"=\"/fs98/fltsim98.exe is a text value "
                              "without its closing quote");
        // The expected text stops early, which is enough because the test compares only the start
        // of the message.
        QTest::newRow("unclosed key") << QByteArray("[HKEY_LOCAL_MACHINE\\Software\n")
                                      << QStringLiteral("line 1: [HKEY_LOCAL_MACHINE");
    }

    void problemNamesTheWrongLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        const QString path = m_dir->filePath(QStringLiteral("registry.ini"));
        if (!content.isEmpty())
            writeFile(path, content);
        const QString found = FileRegistry(path).problem();
        // An empty expectation has to be compared exactly; the prefix check below would demand a
        // path even for a sound file.
        if (problem.isEmpty())
            QCOMPARE(found, QString());
        else
            QVERIFY2(found.startsWith(path + QStringLiteral(", ") + problem), qPrintable(found));
    }

    // The variable is set first and must win outright, then removed to reach the fallback. Only
    // the tail of the fallback is checked, since the folder before it depends on the user and
    // machine.
    void pathFromEnvironment()
    {
        const QString path = m_dir->filePath(QStringLiteral("from-env.ini"));
        qputenv("NAVORIA_REGISTRY", path.toLocal8Bit());
        QCOMPARE(FileRegistry::defaultPath(), path);
        qunsetenv("NAVORIA_REGISTRY");
        QVERIFY(FileRegistry::defaultPath().endsWith(QStringLiteral("/navoria/registry.ini")));
    }

private:
    // Held by pointer so that init() can replace it; destroying the old QTemporaryDir removes its
    // folder and files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestFileRegistry)
#include "test_fileregistry.moc"
