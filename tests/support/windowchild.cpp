// The real window in a process of its own, for the tests that kill it:
//   windowchild FOLDER ITEM wait    adds ITEM through the window, says "added", runs on
//   windowchild FOLDER ITEM exit    adds ITEM, then closes the window as the user does
//   windowchild FOLDER ITEM stream  adds ITEM, then "ITEM 2", "ITEM 3"… five a second, for ever
//   ... LIST                        the same, ITEM added to the list file LIST (else the first)
// SIGTERM ends it the way it ends the program, asking nobody. WINDOWCHILD_QUICK_WATCH set: the
// folder's watch waits as the tests' quickWatch says.

#include "app/settings.h"
#include "main_window/form1.h"
#include "platform/sessionend.h"
#include "platform/signals.h"
#include "support/doubles.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

/** Answers every box as the unattended end does, and prints what was asked. */
class AnsweringDialogs final : public platform::Dialogs
{
public:
    Answer message(QWidget *, const QString &text, Style style, const QString & = {},
                   std::optional<Answer> = {}) override
    {
        std::fprintf(stderr, "asked: %s\n", qUtf8Printable(text));
        return style == Style::YesNoError || style == Style::YesNoExclamation ? Answer::Yes
                                                                              : Answer::Ok;
    }
    QString input(QWidget *, const QString &, const QString &, const QString & = {}) override
    {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    void setButtonTexts(const ButtonTexts &) override {}
    QString existingFolder(QWidget *, const QString &, const QString &) override { return {}; }
    std::optional<int> chooseItem(QWidget *, const QString &, const QString &,
                                  const QStringList &) override
    {
        return std::nullopt;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Harvolt"));
    QCoreApplication::setApplicationName(QStringLiteral("Molvane"));
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5)
        return 2;
    platform::TerminationSignals terminationSignals;

    AnsweringDialogs answering;
    platform::UnattendedDialogs dialogs(answering);
    platform::Settings settings(QDir(args.at(1)).filePath(QStringLiteral("../settings.ini")));
    FakeClock clock;
    PdfPrinter printer;
    RecordingShell shell;
    platform::Platform platform{dialogs, settings, clock, printer, shell, args.at(1)};
    if (qEnvironmentVariableIsSet("WINDOWCHILD_QUICK_WATCH"))
        platform.watchTiming = quickWatch;
    Form1 window(platform);
    platform::SessionEnd ending(window, dialogs);
    QObject::connect(&terminationSignals, &platform::TerminationSignals::received, &ending,
                     &platform::SessionEnd::endUnattended);
    window.show();
    if (args.size() == 5 && !window.showListFile(args.at(4)))
        return 2;

    auto *box = window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    QTest::keyClicks(box, args.at(2));
    QTest::keyClick(box, Qt::Key_Return);
    std::puts("added");
    std::fflush(stdout);
    if (args.at(3) == QLatin1String("exit"))
        QTimer::singleShot(0, &window, &QWidget::close);
    QTimer stream;
    int added = 1;
    QObject::connect(&stream, &QTimer::timeout, &window, [&] {
        QTest::keyClicks(box, args.at(2) + u' ' + QString::number(++added));
        QTest::keyClick(box, Qt::Key_Return);
    });
    if (args.at(3) == QLatin1String("stream"))
        stream.start(200);
    terminationSignals.start();
    return app.exec();
}
