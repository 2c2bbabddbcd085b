// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"

#include "Twips.h"

#include <QCollator>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The user's alphabet: "[Épinal/Mirecourt]" sorts among the E's and "[Ürümqi]"
// among the U's, not after Z. The C locale's collation is raw character codes,
// so there the lists take English order, which still places accented letters
// beside their plain ones.
const QCollator &listCollator()
{
    // The collator is built at the first comparison and kept for the program's life, so a default
    // locale set after that no longer changes the order.
    static const QCollator collator = [] {
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English);
        QCollator made(locale);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

// The one ordering rule for the sorted check, the sort and addSorted(). If they compared
// differently, an entry added later could land away from its place in a list that was filled
// sorted.
bool alphabetical(const QString &a, const QString &b)
{
    const int order = listCollator().compare(a, b);
    // Texts the alphabet counts as equal ("Ab" and "AB") keep a fixed order.
    return order != 0 ? order < 0 : QString::compare(a, b) < 0;
}

} // namespace

QString indexedName(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QLabel *placeLabel(QWidget *parent, const QString &name, const QString &text, double left,
                   double top, double width, double height)
{
    // The control is created with its parent, which then owns and deletes it. The other place
    // functions below do the same, so callers must not delete what they get back.
    return placeControl(new QLabel(text, parent), name, left, top, width, height);
}

QLabel *placeValueLabel(QWidget *parent, const QString &name, double left, double top, double width,
                        double height)
{
    QLabel *label = placeLabel(parent, name, QString(), left, top, width, height);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

QPushButton *placeButton(QWidget *parent, const QString &name, const QString &caption,
                         const QString &tooltip, double left, double top, double width,
                         double height)
{
    QPushButton *button =
        placeControl(new QPushButton(caption, parent), name, left, top, width, height);
    button->setToolTip(tooltip);
    // Tab still reaches the button, but a mouse click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QRadioButton *placeOption(QWidget *parent, const QString &name, const QString &caption, double left,
                          double top, double width, double height)
{
    QRadioButton *option =
        placeControl(new QRadioButton(caption, parent), name, left, top, width, height);
    option->setToolTip(caption);
    return option;
}

QComboBox *placeList(QWidget *parent, const QString &name, const QString &tooltip, double left,
                     double top, double width, double height)
{
    QComboBox *list = placeControl(new QComboBox(parent), name, left, top, width, height);
    list->setToolTip(tooltip);
    // Text typed into a list made editable is not added as an entry, which would bypass the
    // alphabetical order.
    list->setInsertPolicy(QComboBox::NoInsert);
    // The size hint follows the minimum contents length, so a long list need not have every entry
    // measured.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

QScrollBar *placeScrollBar(QWidget *parent, const QString &name, int maximum, double left,
                           double top, double width, double height)
{
    QScrollBar *bar =
        placeControl(new QScrollBar(Qt::Horizontal, parent), name, left, top, width, height);
    bar->setRange(0, maximum);
    // A click beside the slider moves one step, not Qt's default of ten.
    bar->setPageStep(1);
    return bar;
}

QFrame *placePanel(QWidget *parent, const QString &name, double left, double top, double width,
                   double height)
{
    return placeControl(new QFrame(parent), name, left, top, width, height);
}

QStringList alphabeticalOrder(QStringList texts)
{
    // The check reads through const iterators, so texts already in order are returned without
    // detaching the shared list; begin() in the sort would copy it.
    if (!std::is_sorted(texts.cbegin(), texts.cend(), alphabetical))
        std::sort(texts.begin(), texts.end(), alphabetical);
    return texts;
}

void fillSorted(QComboBox *list, QStringList texts)
{
    texts = alphabeticalOrder(std::move(texts));
    // Clearing and refilling would otherwise emit index changes. Handlers do not run here, so the
    // caller updates whatever depends on the selection.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(texts);
    // Adding to an empty, non-editable list makes Qt select the first entry, so this has to follow
    // addItems().
    list->setCurrentIndex(-1);
}

void addSorted(QComboBox *list, const QString &text)
{
    int at = 0;
    // Stops at the first entry that sorts after text, which relies on the list being sorted
    // already. An identical text goes after the one present.
    while (at < list->count() && !alphabetical(text, list->itemText(at)))
        ++at;
    // Read before the insertion, which can itself move the index or, in an empty list, select the
    // new entry.
    const int selected = list->currentIndex();
    const QSignalBlocker quiet(list);
    list->insertItem(at, text);
    // With entry 1 selected, inserting at 0 selects 2 and inserting at 2 keeps 1. With nothing
    // selected, -1 is put back.
    list->setCurrentIndex(selected >= at && selected >= 0 ? selected + 1 : selected);
}

int findExact(const QComboBox *list, const QString &text)
{
    return list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}
