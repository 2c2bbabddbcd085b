// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hintlatch, the tip switch: turns the tooltips of every control on its form off and on,
// from code (SeeControlsTips) or by a click on its button, keeping a snapshot to restore.

#include "HintlatchExport.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class HintImage;
namespace uictl {
class PropertyBag;
}
class QAction;
class QToolBar;

// Host it by creating it with any widget of the form as parent (it may stay hidden) and
// setting SeeControlsTips. Bracket adding or removing controls at run time with
// ChangingParent true ... false.
class HINTLATCH_EXPORT Hintlatch : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool ChangingParent READ ChangingParent WRITE setChangingParent)
    Q_PROPERTY(bool SeeControlsTips READ SeeControlsTips WRITE setSeeControlsTips)
    Q_PROPERTY(QString ButtonDownTip READ ButtonDownTip WRITE setButtonDownTip)
    Q_PROPERTY(QString ButtonUpTip READ ButtonUpTip WRITE setButtonUpTip)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledProperty)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(qint16 MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)

public:
    // The control's fixed size and the picture box's places, in twips.
    static constexpr double FaceWidth = 348;
    static constexpr double FaceHeight = 324;
    static constexpr QPointF PictureUp{25, 30};
    static constexpr QPointF PictureDown{43, 48};

    explicit Hintlatch(QWidget *parent = nullptr);

    Q_INVOKABLE void about();

    bool ChangingParent() const { return m_changingParent; }
    void setChangingParent(bool changing);
    // Reading applies the state to the form first, as setting does.
    bool SeeControlsTips();
    void setSeeControlsTips(bool see);
    QString ButtonDownTip() const { return m_buttonDownTip; }
    void setButtonDownTip(const QString &tip);
    QString ButtonUpTip() const { return m_buttonUpTip; }
    void setButtonUpTip(const QString &tip);
    bool Enabled() const { return isEnabled(); }
    void setEnabledProperty(bool enabled);
    QPixmap Picture() const;
    void setPicture(const QPixmap &picture);
    qint16 MousePointer() const { return m_mousePointer; }
    void setMousePointer(qint16 pointer);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap &icon);

    // A new instance placed on a form: while the form is being edited, warns when it is
    // not the only tip switch there; then takes the defaults.
    void initProperties();
    void readProperties(const uictl::PropertyBag &bag);
    void writeProperties(uictl::PropertyBag &bag) const;

    static QPixmap builtInPicture();

    // The face as it stands: the button pressed, the picture box's place in twips.
    bool isButtonDown() const;
    QPointF pictureBoxPosition() const;
    QString imageToolTip() const;

signals:
    // A property was set: the host's stored set is out of date.
    void PropertyChanged(const QString &name);
    void Click();
    void DblClick();
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct SavedTip
    {
        QPointer<QWidget> control;
        QString tip;
    };

    void buildFace();
    void setDefaults();
    void tbatoggle_ButtonClick();
    void imgbut_Click();
    void watchForm();
    void Shown();
    void takeSnapshot();
    void applyState();
    void showState();
    void restoreTips();
    void clearTips();
    void setFace(bool down);
    bool isRunning() const;
    QList<QWidget *> formControls() const;

    QToolBar *m_tbatoggle;
    QAction *m_toggle;
    QWidget *m_picbut;
    HintImage *m_imgbut;
    bool m_changingParent = false;
    bool m_seeControlsTips = true;
    QString m_buttonDownTip;
    QString m_buttonUpTip;
    qint16 m_mousePointer = 0;
    QPixmap m_mouseIcon;
    QList<SavedTip> m_savedTips;
    bool m_hasSnapshot = false;
    // True while the form's tooltips are the cleared ones, which no snapshot may take.
    bool m_tipsCleared = false;
    QPointer<QWidget> m_watchedForm;
};
