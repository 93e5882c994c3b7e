// Nothing the user typed is lost: writes that fail, a writer killed half-way, files another
// program put in the list directory, the signals that end a session, and a second copy.

#include "lists/listfile.h"
#include "platform/sessionend.h"
#include "platform/singleinstance.h"
#include "support/harness.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString defaultList = QStringLiteral("Molvane3.mv3");

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

/**
 * The real program copied into a folder of its own, which is then its list directory, with
 * a home of its own so that the user's settings are never touched.
 */
class Installation
{
public:
    Installation()
    {
        program = QDir(dir.path()).filePath(QStringLiteral("molvane"));
        QVERIFY(QFile::copy(QStringLiteral(MOLVANE_BINARY), program));
    }

    QString path(const QString &fileName) const { return QDir(dir.path()).filePath(fileName); }

    void start(QProcess &process) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, {});
    }

    /** The process that holds the directory's lock, or 0. */
    qint64 lockOwner() const
    {
        QLockFile lock(path(platform::SingleInstance::lockFileName()));
        qint64 pid = 0;
        QString host;
        QString app;
        return lock.getLockInfo(&pid, &host, &app) ? pid : 0;
    }

    QString settingsText() const
    {
        return QString::fromUtf8(
            bytesOf(home.filePath(QStringLiteral("config/Harvolt/Molvane.conf"))));
    }

    QTemporaryDir dir;
    QTemporaryDir home;
    QString program;
};

// The program catches its signals before it takes the lock, so a lock of its own means a
// signal from now on is handled.
#define START_AND_WAIT_FOR_LOCK(installation, process)                                             \
    do {                                                                                           \
        (installation).start(process);                                                             \
        QVERIFY((process).waitForStarted());                                                       \
        QTRY_COMPARE_WITH_TIMEOUT((installation).lockOwner(), (process).processId(), 30000);       \
    } while (false)

enum WriteFault { ReadOnlyDirectory, ReplacedByDirectory, NameTooLong, FileSizeLimit };

enum BadFile { Bytes, Unreadable, WriteOnly, Directory, DanglingLink, Fifo };
enum WhileShown { Nothing, Deleted, ReplacedByFile };

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void writeFails_data();
    void writeFails();
    void killedWhileWriting();
    void signalWritesShownList_data();
    void signalWritesShownList();
    void staleLockDoesNotBlock();
    void secondCopyRaisesFirst();
    void endingAsksNobody_data();
    void endingAsksNobody();
    void badFiles_data();
    void badFiles();
};

void TestFaults::writeFails_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("read-only directory") << int(ReadOnlyDirectory);
    QTest::newRow("file replaced by a directory") << int(ReplacedByDirectory);
    QTest::newRow("name too long for the file system") << int(NameTooLong);
    QTest::newRow("disk full (file size limit)") << int(FileSizeLimit);
}

void TestFaults::writeFails()
{
    QFETCH(int, fault);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("a.mv3"));
    const QByteArray old = "#  old\r\n";
    writeBytes(path, old);
    QStringList args;
    switch (WriteFault(fault)) {
    case ReadOnlyDirectory:
        // Root writes anywhere, so the writer gives its rights up first.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::ExeOther));
        args << QStringLiteral("--as-nobody");
        break;
    case ReplacedByDirectory:
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a.mv3")));
        break;
    case NameTooLong:
        path = dir.filePath(QString(300, u'x') + QStringLiteral(".mv3"));
        break;
    case FileSizeLimit:
        args << QStringLiteral("--fsize") << QStringLiteral("65536");
        break;
    }
    const QStringList before
        = QDir(dir.path())
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    QProcess writer;
    writer.start(QStringLiteral(FAULTWRITER_BINARY),
                 QStringList{path, QStringLiteral("1000000")} + args);
    QVERIFY(writer.waitForFinished(60000));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray said = writer.readAllStandardOutput().trimmed();

    QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
    if (writer.exitCode() == 2)
        QSKIP("the writer could not set the fault up here (rights or limits)");
    QVERIFY2(writer.exitCode() == 1, said.constData());
    QVERIFY2(!said.isEmpty() && said != "ok", said.constData());
    if (fault == ReplacedByDirectory)
        QVERIFY(QFileInfo(path).isDir());
    else if (fault != NameTooLong)
        QCOMPARE(bytesOf(path), old);
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             before);
}

void TestFaults::killedWhileWriting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    const QByteArray old = "#  old\r\n";
    writeBytes(path, old);
    constexpr int size = 8 * 1024 * 1024;
    const QByteArray texts[2]
        = {"#  " + QByteArray(size - 3, 'a') + "\r\n", "#  " + QByteArray(size - 3, 'b') + "\r\n"};

    for (int round = 0; round < 6; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(FAULTWRITER_BINARY),
                     {path, QString::number(size), QStringLiteral("--forever")});
        QVERIFY(writer.waitForReadyRead(30000));
        QTest::qSleep(20 + 37 * round);
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(30000));

        const QByteArray now = bytesOf(path);
        QVERIFY2(now == old || now == texts[0] || now == texts[1],
                 qPrintable(QStringLiteral("round %1: %2 bytes starting %3")
                                .arg(round)
                                .arg(now.size())
                                .arg(QString::fromLatin1(now.left(8)))));
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("a.mv3")});
    }
}

void TestFaults::badFiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("whileShown");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("counter");
    QTest::addColumn<bool>("asks");         // closing asks whether to quit without the list
    QTest::addColumn<QByteArray>("onDisk"); // after closing; empty: as it was

    const char binaryBytes[] = "#  a\0b\x01\r\n#  \x7f\xff\0\r\n";
    const QByteArray binary(binaryBytes, sizeof binaryBytes - 1);
    QTest::newRow("NUL and control bytes load as text and are written back as they were")
        << int(Bytes) << binary << int(Nothing)
        << QStringLiteral("#  a%1b\x01\r\n#  \x7f\u00ff%1").arg(QChar(0)) << 2 << false << binary;
    QByteArray words = "#  ";
    while (words.size() < 8 * 1024 * 1024)
        words += "word ";
    QTest::newRow("one line of 8 MB") << int(Bytes) << words << int(Nothing)
                                      << QString::fromLatin1(words) << 1 << false << words + "\r\n";

    const bool root = ::geteuid() == 0;
    // Root reads a file of mode 000; anyone else sees it as a file that cannot be read, and
    // closing must not replace it with the empty text that was shown.
    QTest::newRow("unreadable file (mode 000)")
        << int(Unreadable) << QByteArray("#  secret\r\n") << int(Nothing)
        << (root ? QStringLiteral("#  secret") : QString()) << 1 << !root
        << (root ? QByteArray("#  secret\r\n") : QByteArray());
    QTest::newRow("write-only file (mode 200)")
        << int(WriteOnly) << QByteArray("#  secret\r\n") << int(Nothing)
        << (root ? QStringLiteral("#  secret") : QString()) << 1 << !root
        << (root ? QByteArray("#  secret\r\n") : QByteArray());
    QTest::newRow("directory named like the list")
        << int(Directory) << QByteArray() << int(Nothing) << QString() << 1 << true << QByteArray();
    QTest::newRow("dangling symbolic link: written through to its target")
        << int(DanglingLink) << QByteArray() << int(Nothing) << QString() << 1 << false
        << QByteArray("\r\n");
    QTest::newRow("FIFO reads as no file, never blocks")
        << int(Fifo) << QByteArray() << int(Nothing) << QString() << 1 << false
        << QByteArray("\r\n");
    QTest::newRow("deleted while shown: written again")
        << int(Bytes) << QByteArray("#  a\r\n#  \r\n#  b\r\n") << int(Deleted)
        << QStringLiteral("#  a\r\n#  b") << 3 << false << QByteArray("#  a\r\n#  b\r\n");
    QTest::newRow("replaced by another program while shown: the shown list wins")
        << int(Bytes) << QByteArray("#  a\r\n") << int(ReplacedByFile) << QStringLiteral("#  a")
        << 1 << false << QByteArray("#  a\r\n");
    // Only CR and LF end a line; the text box must not turn another separator into one.
    const QByteArray separators = "#  a\xE2\x80\xA8"
                                  "b\f"
                                  "c\v"
                                  "d\xC2\x85"
                                  "e";
    QTest::newRow("line separator, form feed and NEL stay inside the line")
        << int(Bytes) << separators + "\r\n"
        << int(Nothing) << QString::fromUtf8(separators) << 1 << false << separators + "\r\n";
    // Minified or binary data: nowhere to break the line but anywhere.
    const QByteArray unbroken = "#  " + QByteArray(4 * 1024 * 1024, 'x');
    QTest::newRow("one line of 4 MB without a blank")
        << int(Bytes) << unbroken << int(Nothing) << QString::fromLatin1(unbroken) << 1 << false
        << unbroken + "\r\n";
}

void TestFaults::badFiles()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(int, whileShown);
    QFETCH(QString, shown);
    QFETCH(int, counter);
    QFETCH(bool, asks);
    QFETCH(QByteArray, onDisk);

    Harness h;
    const QString path = h.path(defaultList);
    const QByteArray path8 = QFile::encodeName(path);
    switch (BadFile(kind)) {
    case Bytes:
        writeBytes(path, bytes);
        break;
    case Unreadable:
    case WriteOnly:
        writeBytes(path, bytes);
        QVERIFY(::chmod(path8.constData(), kind == WriteOnly ? 0200 : 0) == 0);
        break;
    case Directory:
        QVERIFY(QDir(h.dir.path()).mkdir(defaultList));
        break;
    case DanglingLink:
        QVERIFY(QFile::link(h.path(QStringLiteral("gone.txt")), path));
        break;
    case Fifo:
        QVERIFY(::mkfifo(path8.constData(), 0644) == 0);
        break;
    }

    Form1 &form = h.show();
    QCOMPARE(form.listText(), shown);
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QString::number(counter));
    QCOMPARE(h.selectedEntry(), QStringLiteral("<-- Default -->"));

    if (whileShown == Deleted)
        QVERIFY(QFile::remove(path));
    else if (whileShown == ReplacedByFile)
        writeBytes(path, "#  theirs\r\n");

    if (asks)
        h.dialogs.answerMessage(platform::Dialogs::Answer::Yes);
    QVERIFY(form.close());
    QCOMPARE(h.dialogs.asked.size(), asks ? 1 : 0);
    QCOMPARE(h.dialogs.pending(), 0);

    if (kind == Directory) {
        QVERIFY(QFileInfo(path).isDir());
    } else if (onDisk.isEmpty()) {
        QVERIFY(::chmod(path8.constData(), 0600) == 0);
        QCOMPARE(bytesOf(path), bytes);
    } else {
        QCOMPARE(bytesOf(path), onDisk);
    }
    if (kind == DanglingLink)
        QVERIFY(QFileInfo(path).isSymLink());
}

void TestFaults::signalWritesShownList_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestFaults::signalWritesShownList()
{
    QFETCH(int, signalNumber);
    Installation app;
    // Loading leaves the short middle line out, so the file written back shows what was on
    // the screen rather than what was on disk.
    writeBytes(app.path(defaultList), "#  a\r\n#  \r\n#  b\r\n");
    QProcess molvane;
    START_AND_WAIT_FOR_LOCK(app, molvane);

    ::kill(pid_t(molvane.processId()), signalNumber);
    QVERIFY(molvane.waitForFinished(30000));
    QCOMPARE(molvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(molvane.exitCode(), 0);
    QCOMPARE(bytesOf(app.path(defaultList)), QByteArray("#  a\r\n#  b\r\n"));
    const QString settings = app.settingsText();
    QVERIFY2(settings.contains(QStringLiteral("Top=1755")), qPrintable(settings));
    QVERIFY2(settings.contains(QStringLiteral("Idioma=")), qPrintable(settings));
    QVERIFY(!QFile::exists(app.path(platform::SingleInstance::lockFileName())));
}

void TestFaults::staleLockDoesNotBlock()
{
    Installation app;
    QProcess killed;
    START_AND_WAIT_FOR_LOCK(app, killed);
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished(30000));
    QVERIFY(QFile::exists(app.path(platform::SingleInstance::lockFileName())));

    QProcess next;
    START_AND_WAIT_FOR_LOCK(app, next);
    QCOMPARE(next.state(), QProcess::Running);
    ::kill(pid_t(next.processId()), SIGTERM);
    QVERIFY(next.waitForFinished(30000));
    QCOMPARE(next.exitCode(), 0);
    // The default list that was missing is written as an empty list.
    QCOMPARE(bytesOf(app.path(defaultList)), QByteArray("\r\n"));
}

void TestFaults::secondCopyRaisesFirst()
{
    Installation app;
    writeBytes(app.path(defaultList), "#  first\r\n");
    // This process is the first copy, with its window minimized.
    platform::SingleInstance first(app.dir.path());
    QVERIFY(first.isFirst());
    QWidget window;
    window.showMinimized();
    first.serve(&window);
    QVERIFY(window.isMinimized());

    QProcess second;
    app.start(second);
    QVERIFY(second.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 30000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    // Had it opened a window of its own, its close would have written its list.
    QCOMPARE(bytesOf(app.path(defaultList)), QByteArray("#  first\r\n"));
    QCOMPARE(app.lockOwner(), QCoreApplication::applicationPid());
}

void TestFaults::endingAsksNobody_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("list written") << true;
    QTest::newRow("list cannot be written: kept as it was, nothing asked") << false;
}

void TestFaults::endingAsksNobody()
{
    QFETCH(bool, writable);
    Harness h;
    if (!writable)
        QVERIFY(QDir(h.dir.path()).mkdir(defaultList));
    platform::Settings settings(h.settingsFile);
    // Nothing is scripted: a question that reached the scripted dialogs would fail the test.
    platform::UnattendedDialogs dialogs(h.dialogs);
    Form1 form({dialogs, settings, h.clock, h.printer, h.shell, h.dir.path()});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.setListText(QStringLiteral("#  typed"));

    platform::SessionEnd ending(form, dialogs);
    ending.endUnattended();
    QVERIFY(!form.isVisible());
    QCOMPARE(h.dialogs.asked.size(), 0);
    if (writable)
        QCOMPARE(bytesOf(h.path(defaultList)), QByteArray("#  typed\r\n"));
    else
        QVERIFY(QFileInfo(h.path(defaultList)).isDir());
    settings.sync();
    QCOMPARE(h.storedSetting(QStringLiteral("Top")), QStringLiteral("1755"));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
