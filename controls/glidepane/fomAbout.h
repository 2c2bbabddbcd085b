// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about dialog the controls show: library name and version, what the control does,
// the disclaimer, and a way to the system information tool.

#include "GlidepaneExport.h"

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

namespace uictl {

struct GLIDEPANE_EXPORT AboutFacts
{
    QString fileName; // the library's file name
    int major = 1;
    int minor = 0;
    int revision = 0;
    QString description;
    QPixmap icon;
};

class GLIDEPANE_EXPORT fomAbout : public QDialog
{
    Q_OBJECT

public:
    explicit fomAbout(const AboutFacts &facts, QWidget *parent = nullptr);

    // Shows the dialog modally. While one for the same library is open, says so instead.
    static void showModal(const AboutFacts &facts, QWidget *owner);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildFace();
    void Form_Load();
    void cmdSysInfo_Click();

    AboutFacts m_facts;
    QLabel *m_picIcon;
    QLabel *m_lblTitle;
    QLabel *m_lblVersion;
    QLabel *m_lblDescription;
    QLabel *m_lblDisclaimer;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdSysInfo;
};

} // namespace uictl
