// SPDX-License-Identifier: GPL-3.0-or-later
#include "fomAbout.h"

#include "ControlMessageBox.h"
#include "OleColor.h"
#include "SystemInfoTool.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

namespace uictl {

namespace {

// The top bit is clear, so OleColor::toColor reads this as a literal colour, red, green and blue
// each 192, and the desktop palette has no influence on it.
constexpr quint32 FaceColor = 0x00C0C0C0;
constexpr int TextWidth = 330;

// File names of the controls whose about dialog is open at the moment. The set is shared by all
// callers of showModal, which adds and removes the names.
QSet<QString> &openDialogs()
{
    static QSet<QString> open;
    return open;
}

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    // With the width fixed, wrapping decides the label's height, and the dialog's size follows
    // from that.
    label->setFixedWidth(TextWidth);
    return label;
}

} // namespace

fomAbout::fomAbout(const AboutFacts &facts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_facts(facts)
{
    setObjectName(QStringLiteral("fomAbout"));
    // The order matters: Form_Load writes into labels that buildFace creates, and both read
    // m_facts, which is already set in the initialiser list.
    buildFace();
    Form_Load();
}

void fomAbout::showModal(const AboutFacts &facts, QWidget *owner)
{
    // The exec() below runs its own event loop, so this function can be entered again while a
    // dialog is up. A second request for the same file name gets only a message; one for another
    // file name opens its own dialog.
    if (openDialogs().contains(facts.fileName)) {
        ControlMessageBox::show(owner,
                                QStringLiteral("The about box is already shown on your screen.."),
                                ControlMessageBox::OkOnly, facts.fileName);
        return;
    }
    // Entered before exec() and removed after it returns, however the dialog was closed; a name
    // left behind would block that about box for the rest of the run.
    openDialogs().insert(facts.fileName);
    fomAbout dialog(facts, owner);
    dialog.exec();
    openDialogs().remove(facts.fileName);
}

void fomAbout::buildFace()
{
    QPalette face = palette();
    face.setColor(QPalette::Window, OleColor::toColor(FaceColor, face));
    face.setColor(QPalette::Button, OleColor::toColor(FaceColor, face));
    setPalette(face);
    setAutoFillBackground(true);

    m_picIcon = new QLabel(this);
    m_picIcon->setObjectName(QStringLiteral("picIcon"));
    m_picIcon->setFixedSize(32, 32);
    // An icon of another size is stretched or shrunk to the 32 by 32 label instead of being
    // cropped.
    m_picIcon->setScaledContents(true);
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = m_lblTitle->font();
    titleFont.setBold(true);
    // Scales the inherited size, so the title follows the application's font: 10 points become 14.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_lblTitle->setFont(titleFont);
    m_lblVersion = new QLabel(this);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblDescription = wrappedLabel(m_facts.description, this);
    m_lblDescription->setObjectName(QStringLiteral("lblDescription"));
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    m_lblDisclaimer = wrappedLabel(
        QStringLiteral("Warning: this control is free software, offered in the hope that it "
                       "will be useful, but WITHOUT ANY WARRANTY; without even the implied "
                       "warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See "
                       "the GNU General Public License, version 3 or later, for details."),
        this);
    m_lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    m_cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Without this the button would become the default on taking focus, and Enter would start the
    // tool instead of closing the dialog through OK.
    m_cmdSysInfo->setAutoDefault(false);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdSysInfo, &QPushButton::clicked, this, &fomAbout::cmdSysInfo_Click);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdSysInfo);
    buttons->addStretch();

    auto *grid = new QGridLayout(this);
    // Holds the dialog at the size its contents ask for, so the user cannot resize it and a longer
    // description makes it taller.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(m_picIcon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_lblTitle, 0, 1);
    grid->addWidget(m_lblVersion, 1, 1);
    grid->addWidget(m_lblDescription, 2, 1);
    // The rule spans all three columns; below it the disclaimer and the buttons share row 4.
    grid->addWidget(rule, 3, 0, 1, 3);
    grid->addWidget(m_lblDisclaimer, 4, 1);
    grid->addLayout(buttons, 4, 2);
}

void fomAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + m_facts.fileName);
    m_lblTitle->setText(m_facts.fileName);
    // Each arg() fills the lowest-numbered marker left, so the calls must stay in the order major,
    // minor, revision: 2, 0 and 7 give "Version 2.0.7".
    m_lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                              .arg(m_facts.major)
                              .arg(m_facts.minor)
                              .arg(m_facts.revision));
    m_picIcon->setPixmap(m_facts.icon);
}

void fomAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring waits until the dialog is shown, when the layout has settled its size. With an
    // available area of 1920 by 1040 at the origin and a 400 by 300 dialog, (959, 519) less (199,
    // 149) puts it at (760, 370).
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void fomAbout::cmdSysInfo_Click()
{
    // A false result covers both no tool found and a tool that failed to launch; the user sees the
    // same message, and the about dialog stays open.
    if (!SystemInfoTool::start()) {
        ControlMessageBox::show(this,
                                QStringLiteral("System Information Is Unavailable At This Time"),
                                ControlMessageBox::OkOnly, m_facts.fileName);
    }
}

} // namespace uictl
