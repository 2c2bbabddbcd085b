// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Placing the screens' controls: each at its design position in twips, named by
// its control name, and the sorted drop-down lists the screens fill. Placed
// controls carry the property DesignedProperty, which the rescaling of a screen
// uses to tell its own controls from the toolkit's inner parts.

#include "kit/Twips.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

inline constexpr char DesignedProperty[] = "navoria_designed";

// Names a control of any kind, marks it as placed by design and puts it at its
// design position.
template <typename Control>
Control *placeControl(Control *control, const QString &name, double left, double top, double width,
                      double height)
{
    control->setObjectName(name);
    control->setProperty(DesignedProperty, true);
    control->setGeometry(twipsRect(left, top, width, height));
    return control;
}

// The name of a member of a control array, "cboareas(0)".
QString indexedName(const char *name, int index);

QLabel *placeLabel(QWidget *parent, const QString &name, const QString &text, double left,
                   double top, double width, double height);
// A label with a sunken border that shows a value.
QLabel *placeValueLabel(QWidget *parent, const QString &name, double left, double top, double width,
                        double height);
QPushButton *placeButton(QWidget *parent, const QString &name, const QString &caption,
                         const QString &tooltip, double left, double top, double width,
                         double height);
QRadioButton *placeOption(QWidget *parent, const QString &name, const QString &caption, double left,
                          double top, double width, double height);
QComboBox *placeList(QWidget *parent, const QString &name, const QString &tooltip, double left,
                     double top, double width, double height);
QScrollBar *placeScrollBar(QWidget *parent, const QString &name, int maximum, double left,
                           double top, double width, double height);
// A container; it draws no border until given a frame style.
QFrame *placePanel(QWidget *parent, const QString &name, double left, double top, double width,
                   double height);

// Texts in the alphabetical order of the user's locale (ignoring case and
// accents first).
QStringList alphabeticalOrder(QStringList texts);
// Replaces a list's entries with texts in alphabetical order, leaving nothing
// selected. Texts already in that order (one list filling several) are only
// checked, not sorted again.
void fillSorted(QComboBox *list, QStringList texts);
// The index of the entry with exactly this text (case counts), or -1.
int findExact(const QComboBox *list, const QString &text);
// Adds one entry at its alphabetical place; the selection does not change.
void addSorted(QComboBox *list, const QString &text);
