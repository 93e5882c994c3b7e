#include "windows.h"

#include "measure.h"

#include "about/links.h"
#include "lists/catalogue.h"

#include "app/settings.h"
#include "platform/appicon.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "platform/twips.h"

#include "buildinfo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QWindow>

#include <cstdio>

using platform::twipsRect;

namespace bench {

namespace {

// Nothing in a benchmark run asks the user anything; were it to, it must not wait.
class SilentDialogs final : public platform::Dialogs
{
public:
    Answer message(QWidget *, const QString &, Style, const QString &,
                   std::optional<Answer>) override
    {
        return Answer::Ok;
    }
    QString input(QWidget *, const QString &, const QString &, const QString &) override
    {
        // Null until AppWindow::answerInputs sets it, which is how a cancelled question looks to
        // the caller.
        return inputAnswer;
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    void setButtonTexts(const ButtonTexts &) override {}
    QString existingFolder(QWidget *, const QString &, const QString &) override { return {}; }
    std::optional<int> chooseItem(QWidget *, const QString &, const QString &,
                                  const QStringList &items) override
    {
        // Adds up the entries over all calls, not the calls themselves: two questions of three
        // items each leave 6. Nothing resets it.
        offered += items.size();
        return std::nullopt;
    }

    QString inputAnswer;
    qsizetype offered = 0;
};

class NoPrinter final : public platform::Printer
{
public:
    std::unique_ptr<QPrinter> defaultPrinter() override { return nullptr; }
};

class NoShell final : public platform::Shell
{
public:
    // The callback is dropped, so whoever waits for the shell's answer hears nothing.
    void open(QWidget *, const QString &, Answered) override {}
};

} // namespace

// Outside the unnamed namespace because windows.h forward-declares it for AppWindow's pointer.
struct Doubles
{
    SilentDialogs dialogs;
    platform::SystemClock clock;
    NoPrinter printer;
    NoShell shell;
};

void showAndSettle(QWidget *window)
{
    window->show();
    // After five seconds the wait ends without an error, so a window that is never exposed cannot
    // hang the run; the caller is not told.
    const QDeadlineTimer deadline(5000);
    // The native handle may still be null, so it is tested before isExposed().
    while (!(window->windowHandle() && window->windowHandle()->isExposed())
           && !deadline.hasExpired())
        QCoreApplication::processEvents();
    settle();
}

// The order of the members in the header matters here: the temporary directory must exist before
// the settings file is placed in it, and the form comes last because it is built on the doubles
// and the settings. Destruction runs the other way, so the form goes while they are still alive.
AppWindow::AppWindow(const QString &listDirectory, Form1::FirstLoad firstLoad)
    : m_doubles(std::make_unique<Doubles>())
    , m_settings(std::make_unique<platform::Settings>(
          m_settingsDir.filePath(QStringLiteral("settings.ini"))))
{
    m_form = std::make_unique<Form1>(platform::Platform{m_doubles->dialogs, *m_settings,
                                                        m_doubles->clock, m_doubles->printer,
                                                        m_doubles->shell, listDirectory},
                                     nullptr, firstLoad);
}

// Defined here, where Doubles and Settings are complete types; in the header the unique_ptr
// members could not delete them.
AppWindow::~AppWindow() = default;

void AppWindow::showAndSettle()
{
    // The namespace has to be spelled out: inside the member, the plain name finds the member
    // itself.
    bench::showAndSettle(m_form.get());
    // The program reads its first list once the window is painted.
    const QDeadlineTimer deadline(60000);
    // Loading advances through the event loop, so events are pumped until carregando() is back to
    // 0, for a minute at most.
    while (m_form->carregando() != 0 && !deadline.hasExpired())
        QCoreApplication::processEvents();
    settle();
}

void AppWindow::answerInputs(const QString &text)
{
    m_doubles->dialogs.inputAnswer = text;
}

qsizetype AppWindow::choicesOffered() const
{
    return m_doubles->dialogs.offered;
}

BareWindow::BareWindow()
{
    setWindowTitle(QStringLiteral("Molvane"));
    setFixedSize(platform::twipsToPixels(7680), platform::twipsToPixels(5415));
    list = new QListWidget(this);
    list->setGeometry(twipsRect(5010, 15, 2610, 2010));
    // Lines of one height: the one setting any list of many entries wants.
    list->setUniformItemSizes(true);
    text = new QPlainTextEdit(this);
    text->setGeometry(twipsRect(60, 270, 4860, 4755));
    text->setReadOnly(true);
    item = new QPlainTextEdit(this);
    item->setGeometry(twipsRect(5010, 2340, 2610, 1140));

    // The order is relied on by DesignWindow: indices 0 to 5 become captioned buttons, 6 to 9 are
    // replaced by pictures.
    const QRect buttons[] = {
        twipsRect(6450, 2040, 1185, 285), twipsRect(1365, 5055, 1290, 330),
        twipsRect(60, 5055, 1290, 330),   twipsRect(2670, 5055, 1290, 330),
        twipsRect(5565, 3510, 1005, 360), twipsRect(6585, 3510, 1000, 360),
        twipsRect(5085, 3975, 480, 480),  twipsRect(5985, 3975, 480, 480),
        twipsRect(6855, 3975, 480, 480),  twipsRect(6885, 4935, 480, 480),
    };
    for (const QRect &place : buttons) {
        m_buttons.append(new QPushButton(QStringLiteral("Button"), this));
        m_buttons.last()->setGeometry(place);
    }

    counter = new QLabel(this);
    counter->setGeometry(twipsRect(4170, 5070, 765, 285));
    // DesignWindow pairs these by index with its fonts and texts, so a change of order here must
    // be made there too.
    const QRect labels[] = {
        twipsRect(60, 270, 4845, 4755),   twipsRect(5010, 3510, 400, 200),
        twipsRect(4995, 5070, 900, 200),  twipsRect(60, 30, 1500, 200),
        twipsRect(5370, 4665, 2000, 200),
    };
    for (const QRect &place : labels) {
        m_labels.append(new QLabel(QStringLiteral("Label"), this));
        m_labels.last()->setGeometry(place);
    }
    // The first label covers nearly the same area and was created later, which would put it on top
    // of the text.
    text->raise();

    const QRect frames[] = {twipsRect(5520, 3465, 2100, 435), twipsRect(4935, 4575, 2745, 75),
                            twipsRect(4950, 4950, 2730, 75)};
    for (const QRect &place : frames) {
        auto *frame = new QFrame(this);
        frame->setFrameShape(QFrame::Box);
        frame->setGeometry(place);
        // Created last, the frames would lie over the buttons they surround; this puts them at the
        // bottom of the stack.
        frame->lower();
    }
}

namespace {

// A picture drawn from its SVG at each paint, as a picture button of the design is.
class SvgPicture final : public QWidget
{
public:
    SvgPicture(const QString &picture, QWidget *parent)
        : QWidget(parent)
        , m_renderer(picture)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The SVG is parsed once, in the constructor, but drawn anew at each paint, scaled to the
    // widget's size.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_renderer.render(&painter, QRectF(rect()));
    }

private:
    QSvgRenderer m_renderer;
};

QCursor svgCursor(const QString &picture)
{
    QPixmap pixmap(32, 32);
    // A new pixmap's contents are undefined; what the drawing leaves uncovered must be
    // transparent.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(picture);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, 32, 32));
    // Ends painting before the pixmap is handed to the cursor.
    painter.end();
    return QCursor(pixmap, 1, 1);
}

} // namespace

// The base constructor has already made and placed the controls, so this one changes them in place
// and keeps their geometry.
DesignWindow::DesignWindow()
{
    setWindowIcon(platform::applicationIcon());
    const QFont sansSerif = platform::designFont("MS Sans Serif", 8.25, true);
    const QFont verdana = platform::designFont("Verdana", 8.25, false);
    // The captioned buttons (New List keeps the default font), then the four pictures.
    const char *captions[]
        = {"New List", "Pr&int", "Re&cover", "&Portugu\xc3\xaas", "&Add", "&Del"};
    for (int i = 0; i < 6; ++i) {
        // The captions are UTF-8 bytes, hence fromUtf8; an ampersand marks the letter that serves
        // as shortcut.
        m_buttons[i]->setText(QString::fromUtf8(captions[i]));
        if (i > 0)
            m_buttons[i]->setFont(sansSerif);
    }
    const char *pictures[] = {":/pictures/help.svg", ":/pictures/maker.svg", ":/pictures/exit.svg",
                              ":/pictures/clear.svg"};
    for (int i = 0; i < 4; ++i) {
        QPushButton *place = m_buttons[6 + i];
        auto *picture = new SvgPicture(QString::fromLatin1(pictures[i]), this);
        picture->setGeometry(place->geometry());
        // Deleting the button also takes it out of the window's children, but its pointer stays in
        // m_buttons until the resize below. Its geometry has to be read before this.
        delete place;
        if (i == 0)
            picture->setCursor(svgCursor(QStringLiteral(":/pictures/pointer.svg")));
    }
    // Drops the four pointers to deleted buttons.
    m_buttons.resize(6);
    text->setFont(verdana);
    // The list text's scroll bar is there from the start, as designed; the help page under
    // the text is not painted while the text covers it.
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setAutoFillBackground(true);
    counter->setFont(sansSerif);
    counter->setText(QStringLiteral("0"));
    // The help page, the item and tasks captions, the clock (blank until its first tick), the
    // link: each with the text the design shows at start, as its glyphs are drawn in its font.
    const QFont fonts[] = {verdana, platform::designFont("Verdana", 8.25, true),
                           platform::designFont("Verdana", 9, true), sansSerif,
                           platform::designFont("MS Sans Serif", 8.25, false)};
    const QString texts[]
        = {QStringLiteral("Label5"), QStringLiteral("Item"), QStringLiteral("- Tasks"),
           QString(17, u' '), shownAddress(QString::fromUtf8(buildinfo::webAddress))};
    for (int i = 0; i < 5; ++i) {
        m_labels[i]->setFont(fonts[i]);
        m_labels[i]->setText(texts[i]);
    }
}

// Appends to the list without clearing it, so a second call adds its entries after the first ones.
void DesignWindow::showListing(const QStringList &fileNames)
{
    // As the design's catalogue shows them: the default list's entry first, the names without
    // their extension.
    list->addItems(lists::catalogueEntries(fileNames));
}

bool XServer::start(const char *forWhat)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::fprintf(stderr, "skipped: %s needs Xvfb (package xvfb)\n", forWhat);
        return false;
    }
    // A display number of its own, told back by the server once it listens.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    // With -displayfd 1 the server picks a free display and writes its number to standard output.
    // The separate channels keep its error messages out of that number.
    m_server.start(xvfb,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // Also false when the process could not be started or ended without output, not just after ten
    // seconds.
    if (!m_server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "skipped: %s: Xvfb did not start\n", forWhat);
        return false;
    }
    // Output of "7" and a line end becomes ":7".
    m_display = ':' + m_server.readAllStandardOutput().trimmed();
    return true;
}

XServer::~XServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // Asks the server to end and allows five seconds before killing it; the last wait collects a
    // killed process and returns at once if it has already ended.
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill();
    m_server.waitForFinished(5000);
}

void BareWindow::showAndSettle()
{
    bench::showAndSettle(this);
}

// Whole lines only, with no line end after the last, so n lines take 40n - 2 bytes while the
// number fits six digits. A size of 100 gives two lines, 78 bytes, since a third would need 118; a
// size below 40 gives an empty array.
QByteArray listBytes(qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size + 40);
    for (int i = 0; bytes.size() + 40 <= size; ++i) {
        if (i > 0)
            bytes += "\r\n";
        // 38 characters, then the line end.
        bytes += "#  item " + QByteArray::number(i).rightJustified(6, '0')
                 + " buy some milk and bread";
    }
    return bytes;
}

// Replaces an existing file. A failure ends the program through qFatal, so no benchmark goes on
// with missing input. The directory must already exist, as QFile does not create it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

void writeListFiles(const QString &dir, int count, const QByteArray &text)
{
    for (int i = 0; i < count; ++i) {
        // Padded to five digits with zeros: i = 7 gives list00007.mv3.
        const QString name = QStringLiteral("list%1.mv3").arg(i, 5, 10, QLatin1Char('0'));
        writeFile(QDir(dir).filePath(name), text);
    }
}

} // namespace bench
