// SPDX-License-Identifier: GPL-3.0-or-later
// The drop-down lists keep their entries in the alphabet's order.

#include "kit/Controls.h"

#include <QComboBox>
#include <QLocale>
#include <QTest>

// Fills real drop-down lists through fillSorted() and addSorted() and reads the entries back,
// checking both order and selection. The C locale is made the default first, so on any machine the
// tests go through the collator's fallback to English.
class TestSortedLists : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the test slots, and it must come before the first sort, because the
    // collator keeps the locale it was built with.
    void initTestCase()
    {
        // The machine's locale may be C, whose own collation is raw codes.
        QLocale::setDefault(QLocale::c());
    }

    void sortsAccentedLettersWithTheirPlainOnes()
    {
        QComboBox list;
        fillSorted(&list,
                   {QStringLiteral("[Zürich] Kloten"), QStringLiteral("[Ürümqi] Diwopu"),
                    QStringLiteral("[Épinal/Mirecourt] Mirecourt"),
                    QStringLiteral("[edinburgh] Turnhouse"), QStringLiteral("[Exeter] Exeter"),
                    QStringLiteral("[Utrecht] Soesterberg")});
        QStringList shown;
        for (int i = 0; i < list.count(); ++i)
            shown << list.itemText(i);
        // Raw character codes would give Exeter, Utrecht, Zürich, edinburgh, Épinal, Ürümqi
        // instead.
        QCOMPARE(shown,
                 (QStringList{QStringLiteral("[edinburgh] Turnhouse"),
                              QStringLiteral("[Épinal/Mirecourt] Mirecourt"),
                              QStringLiteral("[Exeter] Exeter"), QStringLiteral("[Ürümqi] Diwopu"),
                              QStringLiteral("[Utrecht] Soesterberg"),
                              QStringLiteral("[Zürich] Kloten")}));
        QCOMPARE(list.currentIndex(), -1);
    }

    void addsAtTheAlphabeticalPlaceKeepingTheSelection()
    {
        QComboBox list;
        fillSorted(&list, {QStringLiteral("France"), QStringLiteral("Zambia")});
        list.setCurrentIndex(1);
        addSorted(&list, QStringLiteral("Égypte"));
        QCOMPARE(list.itemText(0), QStringLiteral("Égypte"));
        // The new entry goes in at 0 and moves Zambia from 1 to 2, so the text is compared, not
        // the index.
        QCOMPARE(list.currentText(), QStringLiteral("Zambia"));
        // Letters the alphabet counts as equal still land in one fixed order.
        addSorted(&list, QStringLiteral("FRANCE"));
        // The collator calls the two equal, and the tie falls to character codes, where "R" comes
        // before "r".
        QCOMPARE(list.itemText(1), QStringLiteral("FRANCE"));
        QCOMPARE(list.itemText(2), QStringLiteral("France"));
    }
};

QTEST_MAIN(TestSortedLists)
#include "test_sortedlists.moc"
