// The clock text and printing, read back from the PDF the printer double writes.

#include "support/harness.h"

#include "main_window/clocktext.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// Where the layout puts things, in PDF points (twips / 20) from the paper's corner.
constexpr double originX = 700 / 20.0;
// 400 twips are 20 points, and the 700 above are 35, so the printed area starts at (35, 20).
constexpr double originY = 400 / 20.0;
// 35 + 10 = 45 points from the left edge; the header's top is 20 + 20 = 40 points down.
constexpr double headerX = originX + 200 / 20.0;
constexpr double headerY = originY + 400 / 20.0;
// 20 + 50 = 70 points down, where the blank line between header and list begins.
constexpr double blankLineY = originY + 1000 / 20.0;
constexpr double near = 1.5;     // glyph boxes sit a little off the line's top
constexpr double pdfMargin = 10; // what Qt's PDF printer keeps free on each side

/** One printed line as pdftotext sees it: its words joined by single blanks. */
struct Line
{
    // Counted from 1, since readPdf raises the page count before it meets the page's words.
    int page = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    QString text;
};

// If the tool fails this stays at zero pages and no lines, which the tests notice in their first
// comparison with the expected text or page count.
struct Pdf
{
    int pages = 0;
    double width = 0, height = 0;
    QList<Line> lines;
    QStringList texts() const
    {
        QStringList result;
        for (const Line &line : lines)
            result.append(line.text);
        return result;
    }
};

// Runs pdftotext and rebuilds lines from the single words it reports, in the order it reports
// them.
Pdf readPdf(const QString &fileName)
{
    Pdf pdf;
    QProcess tool;
    // With -bbox the tool writes XHTML: a page element with its size, and in it one word element
    // for each word with its box. The "-" sends it to standard output.
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
    if (!tool.waitForFinished() || tool.exitCode() != 0)
        return pdf;
    QXmlStreamReader xml(tool.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Copied before readElementText moves the reader on, because the word's right and bottom
        // edges are still read from it afterwards.
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"page") {
            ++pdf.pages;
            pdf.width = a.value(QLatin1String("width")).toDouble();
            pdf.height = a.value(QLatin1String("height")).toDouble();
        } else if (xml.name() == u"word") {
            const double top = a.value(QLatin1String("yMin")).toDouble();
            const QString word = xml.readElementText();
            // A word opens a new line when it is the first, is on another page, or its top is more
            // than half a point from the line's first word. Tops of 40.0 and 40.3 share a line;
            // 40.0 and 52.0 do not.
            if (pdf.lines.isEmpty() || pdf.lines.last().page != pdf.pages
                || qAbs(pdf.lines.last().top - top) > 0.5) {
                // Right and bottom start at 0 and are filled in just below, for a new line and a
                // continued one alike.
                pdf.lines.append(
                    {pdf.pages, a.value(QLatin1String("xMin")).toDouble(), top, 0, 0, word});
            } else {
                pdf.lines.last().text += u' ' + word;
            }
            // Overwritten by each word, so a finished line has the right edge of its last word.
            pdf.lines.last().right = a.value(QLatin1String("xMax")).toDouble();
            pdf.lines.last().bottom = a.value(QLatin1String("yMax")).toDouble();
        }
    }
    return pdf;
}

/** Each line with its page and place, to compare two prints. */
QStringList layoutOf(const Pdf &pdf)
{
    // Places are rounded to a tenth of a point, so two prints compare as equal despite tiny
    // differences in the numbers.
    QStringList result;
    for (const Line &line : pdf.lines) {
        result.append(QStringLiteral("%1 %2,%3 %4")
                          .arg(line.page)
                          .arg(line.left, 0, 'f', 1)
                          .arg(line.top, 0, 'f', 1)
                          .arg(line.text));
    }
    return result;
}

// Two blanks follow the '#' as in a list file. Read back from a PDF the words are joined by one,
// which is why expected texts have "# ".
QStringList items(const QStringList &lines)
{
    QStringList result;
    for (const QString &line : lines)
        result.append(QStringLiteral("#  ") + line);
    return result;
}

} // namespace

// Most tests go through print(): a list set in the window, a click on the print button, and the
// PDF parsed into lines whose text and places are checked.
class TestClockPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clockText_data();
    void clockText();
    void tickShowsClock();
    void tickOnTheMinute_data();
    void tickOnTheMinute();
    void clockJump_data();
    void clockJump();
    void header_data();
    void header();
    void listLines();
    void doneItemsStruckThrough();
    void longLineWraps_data();
    void longLineWraps();
    void threePages();
    void noPrinter_data();
    void noPrinter();
    void pdfNamedAfterTheList_data();
    void pdfNamedAfterTheList();

private:
    /** Prints the list through the window's print button and reads the PDF back. */
    Pdf print(Harness &h, const QString &listText);
};

void TestClockPrint::initTestCase()
{
    // A skip here, before the first test, skips the whole class, the clock tests included.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
}

Pdf TestClockPrint::print(Harness &h, const QString &listText)
{
    // Uses the window already open, so a test can prepare it first, for instance with a tick;
    // otherwise opens one.
    Form1 &form = h.window ? *h.window : h.open();
    form.setListText(listText);
    h.printer.outputFile = h.path(QStringLiteral("print.pdf"));
    // Without this a print that failed would leave the previous PDF to be read and the test could
    // pass on old pages.
    QFile::remove(h.printer.outputFile);
    QTest::mouseClick(named<QPushButton>(form, "Command9"), Qt::LeftButton);
    return readPdf(h.printer.outputFile);
}

void TestClockPrint::clockText_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    const QDate friday(2021, 3, 5);
    QTest::newRow("afternoon, day before month") << QDateTime(friday, QTime(13, 5)) << "en_GB"
                                                 << "Friday, 05/03/2021  01:05 pm";
    // The 59 seconds are dropped, not rounded: 9:07:59 stays 09:07.
    QTest::newRow("morning") << QDateTime(friday, QTime(9, 7, 59)) << "en_GB"
                             << "Friday, 05/03/2021  09:07 am";
    QTest::newRow("noon is pm") << QDateTime(friday, QTime(12, 0)) << "en_GB"
                                << "Friday, 05/03/2021  12:00 pm";
    // Hour 0 is written as 12. 8 March is a Monday, so the weekday is seen to follow the date as
    // well.
    QTest::newRow("midnight is 12 am") << QDateTime(QDate(2021, 3, 8), QTime(0, 0)) << "en_GB"
                                       << "Monday, 08/03/2021  12:00 am";
    // Only the weekday follows the locale; the day-month order and the pm stay as they are in
    // English.
    QTest::newRow("Portuguese weekday") << QDateTime(friday, QTime(13, 5)) << "pt_BR"
                                        << "sexta-feira, 05/03/2021  01:05 pm";
    QTest::newRow("Portuguese midnight") << QDateTime(QDate(2021, 12, 26), QTime(0, 30)) << "pt_BR"
                                         << "domingo, 26/12/2021  12:30 am";
}

void TestClockPrint::clockText()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    // The locale is passed in, so the result does not depend on the machine's settings.
    QCOMPARE(clocktext::clockText(moment, QLocale(locale)), text);
}

void TestClockPrint::tickShowsClock()
{
    Harness h;
    Form1 &form = h.open();
    // Until the first tick the label holds 17 blanks and dataHora() is empty, which is also why a
    // list printed that early has no time in its header.
    QCOMPARE(named<QLabel>(form, "Label3")->text(), QString(17, u' '));
    QVERIFY(form.dataHora().isEmpty());
    // Can be worked out before the wait because the harness clock keeps its moment while real time
    // passes.
    const QString expected = clocktext::clockText(h.clock.moment, QLocale::system());
    QTRY_COMPARE_WITH_TIMEOUT(named<QLabel>(form, "Label3")->text(), expected, 3000);
    QCOMPARE(form.dataHora(), expected);
}

void TestClockPrint::tickOnTheMinute_data()
{
    QTest::addColumn<int>("startMs"); // into the second, at start
    QTest::addColumn<int>("tickMs");  // into the minute, when a tick runs
    QTest::newRow("on the minute") << 0 << 0;
    // Started 250 ms into a second, the first wait is 750 ms. A tick 40 ms late then aims 59,960
    // ms ahead, so the lateness does not add up.
    QTest::newRow("a quarter in, then late") << 250 << 40;
    QTest::newRow("into the minute") << 600 << 37'500;
    // The shortest wait: 60,000 - 59,999 leaves 1 ms, not 0.
    QTest::newRow("just before the next minute") << 500 << 59'999;
}

void TestClockPrint::tickOnTheMinute()
{
    QFETCH(int, startMs);
    QFETCH(int, tickMs);
    Harness h;
    // Moved before the window opens, since opening it is what aims the timer for the first time.
    h.clock.moment = h.clock.moment.addMSecs(startMs);
    Form1 &form = h.open();
    // One timer, waking once: the clock shows at the next whole second, then turns with each
    // minute, when its text changes; it is aimed again at each tick.
    auto *timer = named<QTimer>(form, "Timer1");
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 1000 - startMs);
    QSignalSpy ticks(timer, &QTimer::timeout);
    QVERIFY(ticks.wait(2000));
    QCOMPARE(named<QLabel>(form, "Label3")->text(), form.dataHora());
    // The harness clock has not moved during the wait, so this tick still sees startMs into the
    // minute: for 600 it aims 59,400 ms ahead.
    QCOMPARE(timer->interval(), 60'000 - startMs);

    h.clock.moment = QDateTime(h.clock.moment.date(), QTime(13, 6)).addMSecs(tickMs);
    // Emits the signal directly, so the slot has run when the call returns. The timer must be
    // active again afterwards and aimed by the clock's new moment.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout")); // as if the timer fired then
    QCOMPARE(form.dataHora(), clocktext::clockText(h.clock.moment, QLocale::system()));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 60'000 - tickMs);
}

// The system's clock set, a resume or another zone: the clock is right at once, and the next
// tick aimed at the new time's next minute.
void TestClockPrint::clockJump_data()
{
    QTest::addColumn<QDateTime>("to");
    const QDate day(2021, 3, 5);
    // 20.250 seconds into the minute, so the next tick is due in 39,750 ms.
    QTest::newRow("forward, after a suspend") << QDateTime(day, QTime(17, 42, 20, 250));
    // 59.900 seconds into the minute: 100 ms are left, although the clock went backwards.
    QTest::newRow("back an hour") << QDateTime(day, QTime(12, 5, 59, 900));
    // One millisecond past midnight leaves 59,999 ms, and the weekday and date in the text must
    // change too.
    QTest::newRow("another day") << QDateTime(day.addDays(1), QTime(0, 0, 0, 1));
}

void TestClockPrint::clockJump()
{
    QFETCH(QDateTime, to);
    Harness h;
    Form1 &form = h.open();
    // A tick first, so the window already shows a time that the jump has to replace.
    QMetaObject::invokeMethod(&form, "Timer1_Timer");
    h.clock.jumpTo(to);
    const QString shown = clocktext::clockText(to, QLocale::system());
    // Compared with no wait in between: the jump itself must update text and timer, not the next
    // tick.
    QCOMPARE(form.dataHora(), shown);
    QCOMPARE(named<QLabel>(form, "Label3")->text(), shown);
    auto *timer = named<QTimer>(form, "Timer1");
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 60'000 - (to.time().second() * 1000 + to.time().msec()));
}

void TestClockPrint::header_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::newRow("before the first tick") << false;
    QTest::newRow("after a tick") << true;
}

void TestClockPrint::header()
{
    QFETCH(bool, ticked);
    Harness h;
    Form1 &form = h.open();
    if (ticked)
        QMetaObject::invokeMethod(&form, "Timer1_Timer");
    const Pdf pdf = print(h, QString()); // an empty list prints nothing below the header

    QCOMPARE(pdf.pages, 1);
    // Before a tick dataHora() is empty and simplified() cuts the trailing blanks, leaving
    // "MOLVANE 3". After one it shrinks the runs of blanks to one, as readPdf joins words.
    QCOMPARE(pdf.texts(),
             QStringList{(QStringLiteral("MOLVANE 3   ") + form.dataHora()).simplified()});
    QVERIFY2(qAbs(pdf.lines[0].left - headerX) < near,
             qPrintable(QString::number(pdf.lines[0].left)));
    QVERIFY2(qAbs(pdf.lines[0].top - headerY) < near,
             qPrintable(QString::number(pdf.lines[0].top)));
    QCOMPARE(h.printer.printersMade, 1);
}

void TestClockPrint::listLines()
{
    Harness h;
    const Pdf pdf = print(h, QStringLiteral("#  milk\r\n\r\n#  eggs\r\n#  bread and butter"));

    // The empty item prints no words and so is missing here; its place on the page is checked
    // further down by the distances.
    QCOMPARE(pdf.texts(),
             (QStringList{u"MOLVANE 3"_s, u"# milk"_s, u"# eggs"_s, u"# bread and butter"_s}));
    const QList<Line> printed = pdf.lines.mid(1);
    for (const Line &line : printed)
        QVERIFY2(qAbs(line.left - originX) < near, qPrintable(line.text));
    // The blank line at 1000 twips takes one line of the header's font before the list.
    const double headerHeight = pdf.lines[0].bottom - pdf.lines[0].top;
    // The first item sits one header line below 70 points. With a header 14 points high its top
    // must lie between 82.5 and 98.
    QVERIFY2(printed[0].top > blankLineY + headerHeight - near
                 && printed[0].top < blankLineY + 2 * headerHeight,
             qPrintable(QString::number(printed[0].top)));
    // The empty item keeps its line.
    const double step = printed[2].top - printed[1].top;
    QVERIFY(step > 0);
    // From eggs to bread is one line; from milk to eggs must be two, the empty item taking the one
    // between.
    QVERIFY(qAbs((printed[1].top - printed[0].top) - 2 * step) < 0.1);
}

void TestClockPrint::doneItemsStruckThrough()
{
    Harness h;
    const Pdf pdf = print(h, QStringLiteral("#  [x] milk and honey\r\n#  eggs and ham"));
    QCOMPARE(pdf.texts(),
             (QStringList{u"MOLVANE 3"_s, u"# [x] milk and honey"_s, u"# eggs and ham"_s}));
    // Drawn at 4 pixels a point: a line struck through has a row dark from end to end.
    constexpr double scale = 4;
    QProcess tool;
    const QString image = h.path(QStringLiteral("page"));
    // 72 * 4 = 288 dots an inch gives 4 pixels a point. With -gray and -singlefile the tool writes
    // one image, adding .pgm to the name but no page number.
    tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(72 * scale), QStringLiteral("-gray"),
                QStringLiteral("-singlefile"), h.printer.outputFile, image});
    QVERIFY(tool.waitForFinished() && tool.exitCode() == 0);
    const QImage page(image + QStringLiteral(".pgm"));
    QVERIFY(!page.isNull());
    // Gives the darkest pixel row in the line's box as a share from 0 to 1, a pixel counting as
    // dark below half brightness. The points from the PDF are scaled to pixels first.
    const auto darkestRow = [&](const Line &line) {
        double most = 0;
        const int left = int(line.left * scale);
        const int right = int(line.right * scale);
        for (int y = int(line.top * scale); y <= int(line.bottom * scale); ++y) {
            int dark = 0;
            for (int x = left; x < right; ++x)
                dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
            most = std::max(most, double(dark) / (right - left));
        }
        return most;
    };
    QVERIFY2(darkestRow(pdf.lines[1]) > 0.95,
             qPrintable(QString::number(darkestRow(pdf.lines[1]))));
    // Letters leave gaps between and inside them, so plain text stays well under a full row.
    QVERIFY2(darkestRow(pdf.lines[2]) < 0.8, qPrintable(QString::number(darkestRow(pdf.lines[2]))));
}

void TestClockPrint::longLineWraps_data()
{
    QTest::addColumn<QString>("line");
    QStringList words;
    for (int i = 1; i <= 60; ++i)
        words.append(QStringLiteral("word%1").arg(i));
    QTest::newRow("words wrap at blanks") << words.join(u' ');
    // With no blank to break at, the text can only be split inside the word.
    QTest::newRow("a word wider than the page breaks anywhere") << QString(400, u'W');
}

void TestClockPrint::longLineWraps()
{
    QFETCH(QString, line);
    Harness h;
    // The second item marks where the wrapped one ends: all lines between the header and "# last"
    // belong to the long item.
    const Pdf pdf = print(h, QStringLiteral("#  ") + line + QStringLiteral("\r\n#  last"));

    const QList<Line> printed = pdf.lines.mid(1);
    QVERIFY(printed.size() > 2);
    QCOMPARE(printed.last().text, QStringLiteral("# last"));
    // Lines fill the width up to the right margin, no further.
    double widest = 0;
    QString joined;
    for (const Line &l : printed.first(printed.size() - 1)) {
        widest = qMax(widest, l.right);
        QVERIFY2(qAbs(l.left - originX) < near, qPrintable(l.text));
        QVERIFY2(l.right <= pdf.width - pdfMargin, qPrintable(l.text));
        joined += l.text;
    }
    // At least one line must come within 40 points of the margin. On a page 595 points wide that
    // is a right edge between 545 and 585; a wrap made too early would fail.
    QVERIFY2(widest > pdf.width - pdfMargin - 40, qPrintable(QString::number(widest)));
    joined.remove(u' ');
    // Put together again without blanks the pieces equal the item, so no character was lost or
    // doubled at a break.
    QCOMPARE(joined, QString(u'#' + line).remove(u' '));
}

void TestClockPrint::threePages()
{
    Harness h;
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines.append(QStringLiteral("item %1").arg(i, 3, 10, QLatin1Char('0')));
    const Pdf pdf = print(h, items(lines).join(u"\r\n"));

    QCOMPARE(pdf.pages, 3);
    QStringList expected{QStringLiteral("MOLVANE 3")};
    for (const QString &line : lines)
        expected.append(QStringLiteral("# ") + line);
    // Header and 200 items in order: a line dropped or repeated at a page break would show here.
    QCOMPARE(pdf.texts(), expected);
    // Starts at 1 because each line is compared with the one before it to find where the page
    // changes.
    for (int i = 1; i < pdf.lines.size(); ++i) {
        const Line &line = pdf.lines[i];
        QVERIFY2(line.bottom <= pdf.height - pdfMargin, qPrintable(line.text));
        if (line.page != pdf.lines[i - 1].page) // a new page starts at the top of the area
            QVERIFY2(qAbs(line.top - originY) < near, qPrintable(line.text));
    }
}

void TestClockPrint::noPrinter_data()
{
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<bool>("printerBroken"); // else there is none
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("saveAs"); // empty: the file dialog is cancelled
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("error"); // start of an error message after saving, if any

    const QString offer = QStringLiteral("\nSave the list as a PDF file instead?");
    const QString none = QStringLiteral("No printer is installed.") + offer;
    QTest::newRow("no printer, saved as PDF") << "1" << false << true << "saved.pdf" << none << "";
    QTest::newRow("no printer, Portuguese")
        << "2" << false << true << "saved.pdf"
        << QString::fromUtf8("Nenhuma impressora está instalada.\n"
                             "Deseja salvar a lista num arquivo PDF?")
        << "";
    QTest::newRow("printer cannot start")
        << "1" << true << true << "saved.pdf"
        << QStringLiteral("The printer could not print the list.") + offer << "";
    QTest::newRow("offer declined") << "1" << false << false << "" << none << "";
    QTest::newRow("file dialog cancelled") << "1" << false << true << "" << none << "";
    // "folder" is a directory the test makes, so a file of that name cannot be opened for writing,
    // and an error follows the offer.
    QTest::newRow("PDF cannot be written")
        << "1" << false << true << "folder" << none << "The PDF file could not be written:";
}

void TestClockPrint::noPrinter()
{
    QFETCH(QString, idioma);
    QFETCH(bool, printerBroken);
    QFETCH(bool, accept);
    QFETCH(QString, saveAs);
    QFETCH(QString, message);
    QFETCH(QString, error);
    using Answer = platform::Dialogs::Answer;
    using Style = platform::Dialogs::Style;

    Harness h;
    // Stored before the window opens, so that it starts in the row's language.
    h.storeSetting(QStringLiteral("Idioma"), idioma);
    const QString list = items({u"milk"_s, u"eggs"_s}).join(u"\r\n");
    h.writeFile(QStringLiteral("Molvane3.mv3"), list.toUtf8() + "\r\n");
    Form1 &form = h.open();
    // Puts a time in the header, which the saved PDF and the later print must then share.
    QMetaObject::invokeMethod(&form, "Timer1_Timer");
    const QByteArray fileBefore = h.readFile(QStringLiteral("Molvane3.mv3"));
    const QStringList entriesBefore = h.entries();
    QVERIFY(QDir(h.dir.path()).mkdir(QStringLiteral("folder")));
    if (printerBroken)
        h.printer.outputFile = h.path(QStringLiteral("folder")); // a PDF cannot go there
    // Answers are queued in the order the questions come: the offer, the file dialog if it is
    // accepted, then the error message.
    h.dialogs.answerMessage(accept ? Answer::Yes : Answer::No);
    if (accept)
        h.dialogs.answerSaveFile(saveAs.isEmpty() ? QString() : h.path(saveAs));
    if (!error.isEmpty())
        h.dialogs.answerMessage(Answer::Ok);

    // Must be announced before the click. The test also fails if the warning does not come, so it
    // is expected only in the rows where painting cannot start.
    if (printerBroken || !error.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QTest::mouseClick(named<QPushButton>(form, "Command9"), Qt::LeftButton);

    // Nothing left in the queue means that each prepared answer was asked for.
    QCOMPARE(h.dialogs.pending(), 0);
    QCOMPARE(h.dialogs.asked[0].text, message);
    QCOMPARE(h.dialogs.asked[0].style, Style::YesNoExclamation);
    if (!error.isEmpty()) {
        QCOMPARE(h.dialogs.asked.last().style, Style::Error);
        QVERIFY(h.dialogs.asked.last().text.startsWith(error));
    }
    // Printing leaves the list, its file and the window as they were.
    QCOMPARE(form.listText(), list);
    QCOMPARE(form.conteudo(), list);
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), fileBefore);
    QCOMPARE(h.entries(), entriesBefore);

    const bool saved = accept && error.isEmpty() && !saveAs.isEmpty();
    QCOMPARE(h.exists(QStringLiteral("saved.pdf")), saved);
    if (saved) { // the same pages a working printer prints
        const QStringList fromFile = layoutOf(readPdf(h.path(QStringLiteral("saved.pdf"))));
        // Header, milk and eggs.
        QCOMPARE(fromFile.size(), 3);
        // print() sets an output file of its own, which gives the harness a printer that works;
        // texts, pages and places must be equal to those of the saved file.
        QCOMPARE(fromFile, layoutOf(print(h, list)));
    }
}

void TestClockPrint::pdfNamedAfterTheList_data()
{
    QTest::addColumn<QString>("shown"); // empty: no list current, as after Delete
    QTest::addColumn<QString>("offered");
    QTest::newRow("a list") << "work"
                            << "work.pdf";
    // The default list's entry is not a file name, so the offer is built from its file,
    // Molvane3.mv3.
    QTest::newRow("the default list") << "<-- Default -->"
                                      << "Molvane3.pdf";
    QTest::newRow("no list current") << ""
                                     << "Molvane3.pdf";
}

void TestClockPrint::pdfNamedAfterTheList()
{
    QFETCH(QString, shown);
    QFETCH(QString, offered);
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "");
    Form1 &form = h.open();
    if (shown.isEmpty()) {
        // Deleting the list is how the window gets to have none current.
        h.dialogs.answerMessage(platform::Dialogs::Answer::Yes);
        QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
        QVERIFY(form.arquivo().isEmpty());
    } else {
        h.clickEntry(shown);
    }
    h.dialogs.answerMessage(platform::Dialogs::Answer::Yes); // no printer: a PDF, then
    // An empty name cancels the dialog: only the name it offered matters here, and nothing is
    // saved.
    h.dialogs.answerSaveFile(QString());
    QTest::mouseClick(named<QPushButton>(form, "Command9"), Qt::LeftButton);
    QCOMPARE(h.dialogs.pending(), 0);
    QCOMPARE(h.dialogs.asked.last().kind, Asked::SaveFile);
    // Only the file name is compared; the folder offered with it is left open.
    QCOMPARE(QFileInfo(h.dialogs.asked.last().defaultText).fileName(), offered);
}

QTEST_MAIN(TestClockPrint)
#include "tst_clock_print.moc"
