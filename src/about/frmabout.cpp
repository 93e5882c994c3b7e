#include "about/frmabout.h"

#include "about/linklabel.h"
#include "about/links.h"
#include "app/appinfo.h"
#include "platform/accessibletree.h"
#include "platform/contrast.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/shell.h"
#include "platform/twips.h"

#include "buildinfo.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using platform::designFont;
using platform::twipsRect;
using platform::twipsToPixels;

namespace {

// Client size of the window, in twips.
constexpr int windowWidth = 5025;
constexpr int windowHeight = 5145;
// Where the bottom band starts and the left band ends.
constexpr int bottomBandTop = 4560;
constexpr int leftBandWidth = 795;

constexpr char tagProperty[] = "Tag";

const QColor black(0x00, 0x00, 0x00);
const QColor white(0xFF, 0xFF, 0xFF);
const QColor linkBlue(0x00, 0x00, 0xFF);

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel *label(QWidget *parent, int left, int top, const QString &text, const QColor &colour,
              QLabel *made = nullptr)
{
    QLabel *l = made ? made : new QLabel(text, parent);
    l->move(twipsToPixels(left), twipsToPixels(top));
    setTextColour(l, colour);
    l->adjustSize();
    return l;
}

QFrame *filled(QWidget *parent, const QRect &place, const QColor &colour)
{
    auto *frame = new QFrame(parent);
    frame->setGeometry(place);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, colour);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
    return frame;
}

} // namespace

frmAbout::frmAbout(platform::Shell &shell, platform::Dialogs &dialogs, QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_shell(shell)
    , m_dialogs(dialogs)
{
    buildControls();
    retranslate();
    Form_Load();
}

// The credits and the link messages are the same in every language; the button and what the
// links are called follow the main window's.
void frmAbout::retranslate()
{
    cmdOK->setText(tr("OK"));
    lblWeb[0]->setAccessibleDescription(tr("Maker's web site"));
    lblWeb[1]->setAccessibleDescription(tr("Mail to the maker"));
    lblWeb[2]->setAccessibleDescription(tr("The maker's other programs"));
}

void frmAbout::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void frmAbout::buildControls()
{
    setWindowTitle(QString::fromUtf8(buildinfo::maker));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/about.svg")));
    setFixedSize(twipsToPixels(windowWidth), twipsToPixels(windowHeight));
    setFont(designFont("Tahoma", 8.25, false));
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Base));
    setPalette(background);
    setAutoFillBackground(true);
    setMouseTracking(true);

    // The decoration comes first so that everything else lies on top of it.
    const QPalette system = palette();
    shpAbout[0]
        = filled(this, twipsRect(0, bottomBandTop, windowWidth, windowHeight - bottomBandTop),
                 system.color(QPalette::Button));
    shpAbout[1] = filled(this, twipsRect(0, 0, leftBandWidth, bottomBandTop),
                         system.color(QPalette::Button));
    lneShad[0] = filled(this, QRect(0, twipsToPixels(bottomBandTop), width(), 1),
                        system.color(QPalette::Dark));
    lneHigh = filled(this, QRect(0, twipsToPixels(bottomBandTop) + 1, width(), 1),
                     system.color(QPalette::Light));
    lneShad[1]
        = filled(this, QRect(twipsToPixels(leftBandWidth), 0, 1, twipsToPixels(bottomBandTop)),
                 system.color(QPalette::Dark));
    // Moving over the decoration is moving over the background.
    for (QFrame *part : {shpAbout[0], shpAbout[1], lneShad[0], lneShad[1], lneHigh})
        part->setMouseTracking(true);

    img1 = new QLabel(this);
    img1->setGeometry(twipsRect(135, 180, 480, 480));
    img1->setAccessibleName(platform::AppInfo::title());

    lblApp = label(this, 930, 120, QStringLiteral("Application Name and Version"),
                   system.color(QPalette::Text));
    lblApp->setFont(designFont("Arial", 8.25, true));

    const QString maker = QString::fromUtf8(buildinfo::maker);
    // Black and blue on the window's ground as designed, as long as they can be read on it:
    // a dark theme lightens them. The name's shadow is then cast in the ground's direction.
    const QColor ground = palette().color(QPalette::Window);
    const QColor creditColour = platform::legibleOn(black, ground);
    const QColor shadow = creditColour == black ? white : black;
    const QColor linkColour = platform::legibleOn(linkBlue, ground);
    Label1[0] = label(this, 0, 1335, QStringLiteral("Contato:"), creditColour);
    // Right-aligned so that it ends just before the mail link, whatever the font's width.
    Label1[0]->setGeometry(twipsToPixels(leftBandWidth), twipsToPixels(1335),
                           twipsToPixels(1605 - leftBandWidth), Label1[0]->height());
    Label1[0]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label1[1]
        = label(this, 930, 540, QStringLiteral("Software criado e escrito por:"), creditColour);
    // The white copy lies under the black one, a little lower and to the right.
    Label1[3] = label(this, 945, 795, maker, shadow);
    Label1[2] = label(this, 930, 780, maker, creditColour);
    for (QLabel *name : {Label1[2], Label1[3]}) {
        name->setFont(designFont("Verdana", 11.25, true));
        name->adjustSize();
    }
    Label1[4] = label(this, 930, 1740, QString::fromUtf8(buildinfo::creditEdition), creditColour);
    Label1[5] = label(this, 930, 1980, QString::fromUtf8(buildinfo::creditRights), creditColour);
    Label1[6] = label(this, 930, 2340, QString::fromUtf8(buildinfo::creditTerms), creditColour);
    Label1[6]->setWordWrap(true);
    Label1[6]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1[6]->setGeometry(twipsRect(930, 2340, windowWidth - 930 - 90, 1020));
    Label1[7] = label(this, 930, 3420, QString::fromUtf8(buildinfo::creditOthers), creditColour);
    for (QLabel *credit : Label1)
        credit->setMouseTracking(true);

    const QString targets[3] = {
        QString::fromUtf8(buildinfo::webAddress),
        QStringLiteral("mailto:") + QString::fromUtf8(buildinfo::mailAddress),
        QString::fromUtf8(buildinfo::secondWebAddress),
    };
    const QPoint places[3] = {{1605, 3975}, {1650, 1335}, {1605, 3690}};
    QFont linkFont = font();
    linkFont.setBold(true);
    for (int i = 0; i < 3; ++i) {
        auto *link = new LinkLabel(shownAddress(targets[i]), this);
        lblWeb[i] = label(this, places[i].x(), places[i].y(), link->text(), linkColour, link);
        lblWeb[i]->setProperty(tagProperty, targets[i]);
        lblWeb[i]->setFont(linkFont);
        lblWeb[i]->adjustSize();
        lblWeb[i]->setMouseTracking(true);
        lblWeb[i]->installEventFilter(this);
        connect(link, &LinkLabel::activated, this, [this, i] { lblWeb_Click(i); });
    }

    cmdOK = new QPushButton(this);
    cmdOK->setGeometry(twipsRect(3600, 4710, 1320, 360));
    cmdOK->setFont(designFont("MS Sans Serif", 8.25, true));
    cmdOK->setDefault(true); // Enter; Esc closes the dialog as cmdOK does
    cmdOK->setFocus();
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    // Tab from OK reaches the links as they are read: mail, other programs, site.
    setTabOrder(cmdOK, lblWeb[1]);
    setTabOrder(lblWeb[1], lblWeb[2]);
    setTabOrder(lblWeb[2], lblWeb[0]);

    // The designer names, by which the controls are found; the parts of a control array
    // share theirs and tell themselves apart by their index.
    img1->setObjectName(QStringLiteral("img1"));
    lblApp->setObjectName(QStringLiteral("lblApp"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    lneHigh->setObjectName(QStringLiteral("lneHigh"));
    const auto nameArray = [](auto &parts, const char *name) {
        int index = 0;
        for (QWidget *part : parts) {
            part->setObjectName(QLatin1String(name));
            part->setProperty("index", index++);
        }
    };
    nameArray(Label1, "Label1");
    nameArray(lblWeb, "lblWeb");
    nameArray(shpAbout, "shpAbout");
    nameArray(lneShad, "lneShad");

    // A screen reader reads the maker's name once: its shadow and the bands only draw.
    platform::exposeWindow("frmAbout", QAccessible::Dialog, [](const QWidget *child) {
        const QString name = child->objectName();
        for (const char *drawing : {"shpAbout", "lneShad", "lneHigh"}) {
            if (name == QLatin1String(drawing))
                return true;
        }
        return name == QLatin1String("Label1") && child->property("index").toInt() == 3;
    });
}

QString frmAbout::tag(const QLabel *link)
{
    return link->property(tagProperty).toString();
}

// ---- Events ----

void frmAbout::Form_Load()
{
    const QRect area = platform::screenGeometryOf(parentWidget());
    if (area.isValid()) {
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }

    // Only an icon of the window's own; an inherited one would show the main window's.
    const QIcon icon = testAttribute(Qt::WA_SetWindowIcon) ? windowIcon() : QIcon();
    img1->setPixmap(icon.pixmap(img1->size(), devicePixelRatio()));
    lblApp->setText(QStringLiteral("%1 %2.%3")
                        .arg(platform::AppInfo::title())
                        .arg(platform::AppInfo::major())
                        .arg(platform::AppInfo::minor()));
    setWindowIcon(QIcon());
    if (platform::AppInfo::revision() != 0) {
        lblApp->setText(lblApp->text()
                        + QStringLiteral(" (Build %1)")
                              .arg(platform::AppInfo::revision(), 3, 10, QLatin1Char('0')));
    }
    lblApp->adjustSize();
}

void frmAbout::Form_Activate()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void frmAbout::cmdOK_Click()
{
    close();
}

void frmAbout::lblWeb_MouseMove(int index)
{
    QFont underlined = lblWeb[index]->font();
    if (underlined.underline())
        return;
    underlined.setUnderline(true);
    lblWeb[index]->setFont(underlined);
}

void frmAbout::clearUnderlines()
{
    for (QLabel *link : lblWeb) {
        QFont plain = link->font();
        if (plain.underline()) {
            plain.setUnderline(false);
            link->setFont(plain);
        }
    }
}

void frmAbout::lblWeb_Click(int index)
{
    // The answer comes when the opener ends; the window stays usable meanwhile, and one that
    // was closed by then hears nothing (the shell asks after its owner).
    const QString target = tag(lblWeb[index]);
    m_shell.open(this, target, [this, target](const platform::ShellAnswer &answer) {
        tellUnopenedLink(m_dialogs, this, target, answer);
    });
    clearUnderlines();
}

bool frmAbout::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void frmAbout::mouseMoveEvent(QMouseEvent *event)
{
    // Moves over the decoration and the credit texts arrive here too, as they pass them on.
    clearUnderlines();
    QDialog::mouseMoveEvent(event);
}

int frmAbout::linkIndex(const QObject *watched) const
{
    for (int i = 0; i < 3; ++i) {
        if (watched == lblWeb[i])
            return i;
    }
    return -1;
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    const int index = linkIndex(watched);
    if (index < 0)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        lblWeb_MouseMove(index);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
