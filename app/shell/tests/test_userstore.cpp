// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's store lives: in place for a build folder, a private copy
// for an installed one, refreshed from a new shipped store only with consent;
// and the command line read before the application starts.
#include "automation/SimulatorInstallation.h"
#include "kit/MessageBox.h"
#include "shell/CommandLine.h"
#include "shell/UserStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks which store file preparelocationstore chooses and what it does to the user's copy, then
// how readcommandline and registrynamingsimulator treat the simulator option. Every test gets a
// fresh temporary folder with a program part and a user part; install() puts a shipped store into
// the first, and calling it again with other bytes plays the part of an upgrade. prepare() then
// runs the code under test, while a message answerer counts the questions in m_asked and replies
// with m_answer. The stores are short texts, so a comparison of contents tells which version ended
// up where.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY returns from this helper only: the test is marked as failed, but the caller carries
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that is missing or cannot be opened reads as empty, so comparing with non-empty bytes
// also proves that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers every read with the key path it was asked for, so a test can tell a value passed through
// from here from one supplied by a registry wrapped around it.
class FixedRegistry : public platform::Registry
{
public:
    QString readString(platform::RootKey, const QString &keyPath, const QString &) const override
    {
        return QStringLiteral("base:") + keyPath;
    }
    bool writeString(platform::RootKey, const QString &, const QString &, const QString &) override
    {
        // Writes are accepted and dropped; later reads do not change.
        return true;
    }
};

} // namespace

class TestUserStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { setMessageAnswerer({}); }

    void buildFolderUsesTheStoreBesideTheProgram();
    void installedFolderCopiesTheStoreOnce();
    void newShippedStoreReplacesAnUneditedCopySilently();
    void newShippedStoreIsOfferedOverAnEditedCopy_data();
    void newShippedStoreIsOfferedOverAnEditedCopy();
    void oversizedStampIsRefusedUnread();
    void commandLine_data();
    void commandLine();
    void simulatorOptionNamesTheFolderInTheRegistry();

private:
    void install(const QByteArray &store);
    QString prepare(QString *error = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QString m_user;
    // Questions asked since init(); most tests expect none.
    int m_asked = 0;
    int m_answer = boxanswer::Yes;
};

void TestUserStore::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder, so no
    // store is carried over to the next test or row.
    m_dir = std::make_unique<QTemporaryDir>();
    // The slash at the end matters: file names are appended to both paths directly.
    m_program = m_dir->filePath(QStringLiteral("program/"));
    m_user = m_dir->filePath(QStringLiteral("user/navoria/"));
    // Only the program folder is made. The user folder is left out so that the tests can see
    // whether prepare() creates it.
    QVERIFY(QDir().mkpath(m_program));
    m_asked = 0;
    m_answer = boxanswer::Yes;
    setMessageAnswerer([this](const ShownMessage &) {
        ++m_asked;
        return m_answer;
    });
}

// The layout file is what makes the folder count as installed;
// buildFolderUsesTheStoreBesideTheProgram leaves it out and gets the store in place.
void TestUserStore::install(const QByteArray &store)
{
    writeFile(m_program + QStringLiteral("Locations.mdb"), store);
    writeFile(m_program + installedLayoutFile(), "# installed\n");
}

QString TestUserStore::prepare(QString *error)
{
    QString ignored;
    // The callee is given a valid error pointer even when the test does not care about the text.
    return preparelocationstore(m_program, m_user, nullptr, error ? error : &ignored);
}

void TestUserStore::buildFolderUsesTheStoreBesideTheProgram()
{
    writeFile(m_program + QStringLiteral("Locations.mdb"), "shipped");
    QCOMPARE(prepare(), m_program + QStringLiteral("Locations.mdb"));
    QVERIFY(!QFileInfo::exists(m_user));
}

void TestUserStore::installedFolderCopiesTheStoreOnce()
{
    install("release 1");
    // QFile::copy carries permissions over, so a plain copy of a read-only store would be
    // read-only too, and the user could not edit it. The isWritable() check below guards against
    // that.
    QFile::setPermissions(m_program + QStringLiteral("Locations.mdb"), QFileDevice::ReadOwner);
    const QString copy = prepare();
    QCOMPARE(copy, m_user + QStringLiteral("Locations.mdb"));
    QCOMPARE(readFile(copy), QByteArray("release 1"));
    QVERIFY(QFileInfo(copy).isWritable());

    // The shipped store has not changed since the copy was made, so the edit has to survive the
    // second call without a question.
    writeFile(copy, "release 1 with my airfield");
    QCOMPARE(prepare(), copy);
    QCOMPARE(readFile(copy), QByteArray("release 1 with my airfield"));
    QCOMPARE(m_asked, 0);
}

void TestUserStore::newShippedStoreReplacesAnUneditedCopySilently()
{
    install("release 1");
    const QString copy = prepare();
    // The copy still holds what was shipped before, so no work of the user is lost and the new
    // store may replace it unasked.
    install("release 2");
    QCOMPARE(prepare(), copy);
    QCOMPARE(readFile(copy), QByteArray("release 2"));
    QCOMPARE(m_asked, 0);
}

void TestUserStore::newShippedStoreIsOfferedOverAnEditedCopy_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("accepted") << boxanswer::Yes << QByteArray("release 2");
    QTest::newRow("declined") << boxanswer::No << QByteArray("mine");
}

void TestUserStore::newShippedStoreIsOfferedOverAnEditedCopy()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, expected);
    install("release 1");
    const QString copy = prepare();
    // The edit and the new shipped store together are what calls for a question; the tests above
    // have only one of the two.
    writeFile(copy, "mine");
    install("release 2");
    m_answer = answer;

    QCOMPARE(prepare(), copy);
    QCOMPARE(m_asked, 1);
    QCOMPARE(readFile(copy), expected);
    // Accepting must not destroy the edited store: it is kept beside the new one under the name
    // with .old added.
    if (answer == boxanswer::Yes)
        QCOMPARE(readFile(copy + QStringLiteral(".old")), QByteArray("mine"));

    // Asked once for each shipped store, whatever the answer.
    QCOMPARE(prepare(), copy);
    QCOMPARE(m_asked, 1);
    QCOMPARE(readFile(copy), expected);
}

// A stamp larger than a digest can be is named, not read, and nothing is replaced.
void TestUserStore::oversizedStampIsRefusedUnread()
{
    install("release 1");
    const QString copy = prepare();
    writeFile(copy, "mine");
    const QString stamp = copy + QStringLiteral(".shipped");
    QFile file(stamp);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 200 << 20 is 209715200 bytes, the number the error text must give. Resizing sets the length
    // without writing that much data from here.
    QVERIFY(file.resize(200 << 20));
    file.close();
    // A new shipped store makes a replacement due, so the unchanged copy below shows that the
    // stamp stopped it.
    install("release 2");

    QString error;
    QCOMPARE(prepare(&error), QString());
    QVERIFY2(error.contains(stamp + QStringLiteral(" is 209715200 bytes long")), qPrintable(error));
    QCOMPARE(m_asked, 0);
    QCOMPARE(readFile(copy), QByteArray("mine"));
}

void TestUserStore::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("simulator");
    QTest::addColumn<QString>("kind");
    // The option takes a folder that exists, and the temporary folder is there on every machine.
    const QString folder = QDir::tempPath();
    QTest::newRow("nothing") << QStringList{} << true << 0 << QString() << QString();
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << false << 0 << QString()
                          << QString();
    QTest::newRow("version") << QStringList{QStringLiteral("-v")} << false << 0 << QString()
                             << QString();
    QTest::newRow("simulator") << QStringList{QStringLiteral("--simulator"), folder} << true << 0
                               << folder << QString();
    // A value that names a kind of simulator is not taken as a folder: it comes back in lower case
    // in the kind, and the folder stays empty.
    QTest::newRow("kind") << QStringList{QStringLiteral("--simulator"),
                                         QStringLiteral("FlightGear")}
                          << true << 0 << QString() << QStringLiteral("flightgear");
    // Code 2 marks a command line that cannot be used, while help and version also end the program
    // but with 0.
    QTest::newRow("missing folder")
        << QStringList{QStringLiteral("--simulator"), QStringLiteral("/no/such/folder")} << false
        << 2 << QString() << QString();
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--fly")} << false << 2 << QString() << QString();
    QTest::newRow("file name") << QStringList{QStringLiteral("flight.pln")} << false << 2
                               << QString() << QString();
}

void TestUserStore::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, runs);
    QFETCH(int, exitCode);
    QFETCH(QString, simulator);
    QFETCH(QString, kind);
    // Starting from -1 makes the rows that expect 0 fail if the code is never set.
    int code = -1;
    // The program's own name comes first, as it does in a real argument list.
    const auto line = readcommandline(QStringList{QStringLiteral("navoria")} + arguments, &code);
    QCOMPARE(line.has_value(), runs);
    QCOMPARE(code, exitCode);
    if (line) {
        QCOMPARE(line->simulatorfolder, simulator);
        QCOMPARE(line->simulatorkind, kind);
    }
}

// The folder given by the option must win over the base registry and come back with a slash at its
// end, while a read of an unrelated key still reaches the base.
void TestUserStore::simulatorOptionNamesTheFolderInTheRegistry()
{
    FixedRegistry base;
    const auto registry = registrynamingsimulator(base, QStringLiteral("/opt/fs98"));
    ProgramFlags flags;
    SimulatorInstallation installation(*registry, flags);
    QCOMPARE(installation.simulatorfolder(), QStringLiteral("/opt/fs98/"));
    QCOMPARE(registry->readString(platform::RootKey::CurrentUser, QStringLiteral("Other"),
                                  QStringLiteral("x")),
             QStringLiteral("base:Other"));
}

// No window is needed, because the answerer replies to every question; a core application is
// enough.
QTEST_GUILESS_MAIN(TestUserStore)
#include "test_userstore.moc"
