// SPDX-License-Identifier: GPL-3.0-or-later
// Wildcard patterns on their own and as the store's SQL function.

#include "FixtureStore.h"
#include "store/LocationStore.h"
#include "store/WildcardPattern.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Checks the pattern matcher directly, then through the SQL function that an open store offers.
// Each slot ending in _data fills a table, and QTest runs the slot of the same name once per row,
// so a failure is reported under its row's tag. The direct tests compile a pattern and match text
// against the result; the last test builds a fixture store in a temporary folder and uses the same
// patterns in queries.
class TestWildcardPattern : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void reportsMalformedPatterns_data();
    void reportsMalformedPatterns();
    void literalPatternMatchesOnlyItself();
    void sqlFunctionMatchesBindsAndFails();
};

void TestWildcardPattern::matches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    const auto row = [](const char *tag, const char *pattern, const char *text, bool expected) {
        // Values are streamed in the order of the addColumn calls and must have those types, or
        // QTest stops on the row.
        QTest::newRow(tag) << QString::fromUtf8(pattern) << QString::fromUtf8(text) << expected;
    };
    // The ? takes "[", the star takes "London", "] heath" matches whatever the case, and the last
    // star takes "row".
    row("prefix with star", "?*] heath*", "[London] Heathrow", true);
    row("prefix needs whole name", "?*] heath", "[London] Heathrow", false);
    row("whole name", "?*] heath", "[Somewhere] HEATH", true);
    // With no star after it, ? takes only "[", so "]" must follow at once: this finds names whose
    // brackets are empty.
    row("empty sub area", "?] Heath", "[] Heath", true);
    row("empty sub area misses filled", "?] Heath", "[London] Heath", false);
    row("digit", "?*] Runway #", "[X] Runway 7", true);
    row("digit is one", "?*] Runway #", "[X] Runway 12", false);
    row("digit not letter", "#", "a", false);
    row("one character", "a?c", "abc", true);
    row("one is not none", "a?c", "ac", false);
    row("star takes none", "a*c", "ac", true);
    // The first "ab" is found at index 2, but the "ab" at 6 and at 8 are followed by "a", not "c".
    // The second star has to give up those tries and stretch to the "abc" at index 10.
    row("star backtracks", "*ab*abc", "xxabyyabababc", true);
    row("star at end only", "ab*", "xab", false);
    row("ils form", "###.##", "110.30", true);
    row("ils form too short", "###.##", "110.3", false);
    row("tower form", "###.###", "118.500", true);
    row("list", "[abc]x", "Bx", true);
    row("list misses", "[abc]x", "dx", false);
    row("range any case", "[A-C]", "b", true);
    row("negated range", "[!0-9]", "7", false);
    row("negated range passes", "[!0-9]", "q", true);
    row("literal star", "a[*]", "a*", true);
    row("literal star not any", "a[*]", "ab", false);
    // The list "[[]" holds just the opening bracket; the "x" and the "]" after it are ordinary
    // characters.
    row("literal bracket", "[[]x]", "[x]", true);
    row("dash first is itself", "[-a]", "-", true);
    // An empty list takes no character at all, so "a[]b" behaves as "ab".
    row("empty list is nothing", "a[]b", "ab", true);
    row("closing bracket alone is itself", "a]", "A]", true);
    row("non-ascii any case", "zürich", "ZÜRICH", true);
    // The four forms of i (dotted and dotless, small and capital) count as one letter, which plain
    // case folding would not give.
    row("i finds the dotted capital", "?*] istanbul*",
        "[Bakırköy, Istanbul] İstanbul Atatürk Airport", true);
    row("capital I finds the dotted capital", "?Izmir] *", "[İzmir] Adnan Menderes Airport", true);
    row("i at the start", "?*] incirlik*", "[Sarıçam] İncirlik Air Base", true);
    row("i finds the dotless i", "?adiyaman] *", "[Adıyaman] Adıyaman Airport", true);
    row("dotted capital finds i and I", "?*] İSTANBUL", "[X] Istanbul", true);
    row("dotless i finds I", "?*] ıstanbul", "[X] ISTANBUL", true);
    row("the i's stay letters", "?*] i", "[X] j", false);
    row("empty pattern", "", "", true);
    row("empty pattern misses text", "", "a", false);
}

void TestWildcardPattern::matches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    const auto compiled = WildcardPattern::compile(pattern);
    // QVERIFY leaves the function on failure, so the result is not dereferenced when compiling
    // failed.
    QVERIFY(compiled);
    QCOMPARE(compiled->matches(text), expected);
}

void TestWildcardPattern::reportsMalformedPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("unclosed list") << QStringLiteral("?[Lon *");
    QTest::newRow("unclosed at end") << QStringLiteral("abc[");
    // The range runs from a higher character to a lower one, which is an error and not an empty
    // list.
    QTest::newRow("backward range") << QStringLiteral("[z-a]");
}

void TestWildcardPattern::reportsMalformedPatterns()
{
    QFETCH(QString, pattern);
    QString error;
    QVERIFY(!WildcardPattern::compile(pattern, &error));
    QVERIFY(!error.isEmpty());
}

void TestWildcardPattern::literalPatternMatchesOnlyItself()
{
    const QString text = QStringLiteral("Isles [North] #1 * ?");
    const auto compiled = WildcardPattern::compile(literalPattern(text));
    QVERIFY(compiled);
    QVERIFY(compiled->matches(text));
    QVERIFY(compiled->matches(text.toUpper()));
    // If the bracket were left unescaped, "[North]" would be a list and take the single "N".
    QVERIFY(!compiled->matches(QStringLiteral("Isles N #1 * ?")));
    // If #, * and ? were left unescaped, they would take "7", "x" and "y".
    QVERIFY(!compiled->matches(QStringLiteral("Isles [North] 71 x y")));
}

void TestWildcardPattern::sqlFunctionMatchesBindsAndFails()
{
    // Declared before the store and the query, so it is destroyed after them and the folder is
    // removed once the database is closed.
    QTemporaryDir folder;
    const QString path = writeFixtureStore(folder.path());
    QVERIFY(!path.isEmpty());
    LocationStore store;
    QString error;
    QVERIFY2(store.open(path, &error), qPrintable(error));

    QSqlQuery query(store.database());
    QVERIFY(query.prepare(QStringLiteral(
        "SELECT Name FROM Locations WHERE wildcardmatch(Name, ?) <> 0 ORDER BY locid")));
    query.addBindValue(QStringLiteral("?*] k*"));
    QVERIFY(query.exec());
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    QCOMPARE(names, QStringList({QStringLiteral("[Oxford] Kidlington"),
                                 QStringLiteral("[Sydney] Kingsford Smith")}));

    // A NULL field matches nothing, not even "*".
    QVERIFY(query.exec(QStringLiteral(
        "SELECT count(*) FROM Locations WHERE wildcardmatch(controltower, '*') <> 0")));
    QVERIFY(query.next());
    // Two fixture rows have a controltower that is not NULL; the star accepts any text, so only
    // NULL keeps a row out.
    QCOMPARE(query.value(0).toInt(), 2);

    // A malformed pattern fails the statement rather than matching nothing.
    QVERIFY(query.prepare(
        QStringLiteral("SELECT Name FROM Locations WHERE wildcardmatch(Name, ?) <> 0")));
    query.addBindValue(QStringLiteral("?[Lon *"));
    // The function runs as rows are read, so the error may show in exec or in the first next;
    // either one counts as failure.
    const bool ran = query.exec() && query.next();
    QVERIFY(!ran);
    QVERIFY(query.lastError().text().contains(QStringLiteral("not closed")));
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestWildcardPattern)
#include "test_wildcardpattern.moc"
