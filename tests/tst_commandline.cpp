// The command line: the parser on its own, and the real program started with no display,
// as over ssh or in a package build.

#include "app/appinfo.h"
#include "app/commandline.h"
#include "support/files.h"
#include "support/installation.h"
#include "support/run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using platform::CommandLine;
using platform::parseCommandLine;

namespace {

// The path of the built program comes from the build as a macro, so the tests run that one and not
// an installed molvane.
const QString program = QStringLiteral(MOLVANE_BINARY);

// Built from the same numbers the program uses, so a new version needs no change here.
QString versionLine()
{
    return QStringLiteral("Molvane %1.%2.%3\n")
        .arg(platform::AppInfo::major())
        .arg(platform::AppInfo::minor())
        .arg(platform::AppInfo::revision());
}

/** The environment of a session with no display at all, and a home of the test's own. */
QProcessEnvironment noDisplay(const TestHome &home)
{
    // All three must go. A DISPLAY or WAYLAND_DISPLAY inherited from the desktop could show a real
    // window, and QT_QPA_PLATFORM, if set to offscreen for the tests, would let the window open
    // without one.
    QProcessEnvironment env = home.environment();
    for (const QString &name : {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                QStringLiteral("QT_QPA_PLATFORM")})
        env.remove(name);
    return env;
}

// Short-lived runs only: each must end on its own, well within the bound.
Run run(const QString &command, const QStringList &arguments, const TestHome &home)
{
    // Starts the command with the display-less environment and hands it to finishRun, bounded to
    // 30 seconds.
    QProcess process;
    process.setProcessEnvironment(noDisplay(home));
    process.start(command, arguments);
    return finishRun(process, 30000);
}

} // namespace

// parse, the folder tests after it, terminalLanguage and displayUsable call the functions in this
// process; the others start the built program and judge it by exit code, output and files.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void missingFolderIsCreated();
    void folderThatIsAFile();
    void folderOfTheKernel_data();
    void folderOfTheKernel();
    void withoutDisplay_data();
    void withoutDisplay();
    void terminalLanguage_data();
    void terminalLanguage();
    void displayUsable_data();
    void displayUsable();
    void folderNotUsable_data();
    void folderNotUsable();
    void readOnlyMount();
    void chosenFolderHoldsTheLists_data();
    void chosenFolderHoldsTheLists();
    void folderReadOnceAtStart_data();
    void folderReadOnceAtStart();
};

void TestCommandLine::parse_data()
{
    // The test puts its temporary folder's path in place of "DIR", in the arguments and in the
    // expected errors.
    QTest::addColumn<QStringList>("arguments"); // "DIR" stands for an existing folder
    QTest::addColumn<bool>("exitNow");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // its beginning
    QTest::addColumn<QString>("errors");
    QTest::addColumn<bool>("folderChosen");

    const QString usage = QStringLiteral("Usage: molvane [options] [LIST.mv3]\n");
    QTest::newRow("nothing: the usual folder")
        << QStringList{} << false << 0 << QString() << QString() << false;
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << true << 0 << usage
                            << QString() << false;
    // -h comes first but prints no help: the whole line is checked before any option is acted on.
    QTest::newRow("an unknown option wins over -h")
        << QStringList{QStringLiteral("-h"), QStringLiteral("--bogus")} << true << 1 << QString()
        << QStringLiteral("molvane: Unknown option 'bogus'.\nTry 'molvane --help'.\n") << false;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << true << 0
                               << versionLine() << QString() << false;
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << true << 0 << versionLine()
                        << QString() << false;
    QTest::newRow("unknown long option")
        << QStringList{QStringLiteral("--bogus")} << true << 1 << QString()
        << QStringLiteral("molvane: Unknown option 'bogus'.\nTry 'molvane --help'.\n") << false;
    // One dash before a word is read as one long option, not as the letters b, o, g, u, s.
    QTest::newRow("unknown single-dash word")
        << QStringList{QStringLiteral("-bogus")} << true << 1 << QString()
        << QStringLiteral("molvane: Unknown option 'bogus'.\nTry 'molvane --help'.\n") << false;
    QTest::newRow("a list file that is not there")
        << QStringList{QStringLiteral("DIR/Shop.mv3")} << true << 2 << QString()
        << QStringLiteral("molvane: \"DIR/Shop.mv3\" is not a list file: No such file or "
                          "directory.\n")
        << false;
    QTest::newRow("a file that is no list")
        << QStringList{QStringLiteral("DIR/notes.txt")} << true << 2 << QString()
        << QStringLiteral("molvane: \"DIR/notes.txt\" is not a list file: its name does not end "
                          "in .mv3.\n")
        << false;
    QTest::newRow("a folder named as a list")
        << QStringList{QStringLiteral("DIR/folder.mv3")} << true << 2 << QString()
        << QStringLiteral("molvane: \"DIR/folder.mv3\" is not a list file: it is not a regular "
                          "file.\n")
        << false;
    // The address has a host, "laptop", so it is refused even though the path after it exists
    // here.
    QTest::newRow("a file on another computer")
        << QStringList{QStringLiteral("file://laptop/DIR/List.MV3")} << true << 2 << QString()
        << QStringLiteral("molvane: \"file://laptop/DIR/List.MV3\" is not a list file: it is not "
                          "a file on this computer.\n")
        << false;
    // The same existing file twice is still one argument too many, and the message names the
    // second.
    QTest::newRow("two list files")
        << QStringList{QStringLiteral("DIR/List.MV3"), QStringLiteral("DIR/List.MV3")} << true << 1
        << QString() << QStringLiteral("molvane: Unexpected argument 'DIR/List.MV3'.\n") << false;
    QTest::newRow("a list file and --lists")
        << QStringList{QStringLiteral("--lists"), QStringLiteral("DIR"),
                       QStringLiteral("DIR/List.MV3")}
        << true << 1 << QString()
        << QStringLiteral("molvane: Give --lists or a list file, not both.\n") << false;
    QTest::newRow("a list file: its folder") << QStringList{QStringLiteral("DIR/List.MV3")} << false
                                             << 0 << QString() << QString() << true;
    QTest::newRow("a file:// address: its folder")
        << QStringList{QStringLiteral("file://DIR/List.MV3")} << false << 0 << QString()
        << QString() << true;
    // "--add=" gives an empty item, which is kept and not refused; the items arrive in the order
    // given.
    QTest::newRow("--add twice, --list")
        << QStringList{QStringLiteral("--add"), QStringLiteral("milk"), QStringLiteral("--add="),
                       QStringLiteral("--list"), QStringLiteral("Shop")}
        << false << 0 << QString() << QString() << false;
    // One more than the limit of 250.
    QTest::newRow("--add of 251 characters")
        << QStringList{QStringLiteral("--add"), QString(251, u'x')} << true << 1 << QString()
        << QStringLiteral("molvane: An item holds at most 250 characters.\n") << false;
    QTest::newRow("--add of two lines")
        << QStringList{QStringLiteral("--add"), QStringLiteral("milk\neggs")} << true << 1
        << QString() << QStringLiteral("molvane: An item is one line.\n") << false;
    QTest::newRow("--add with --quick-add")
        << QStringList{QStringLiteral("--add"), QStringLiteral("milk"),
                       QStringLiteral("--quick-add")}
        << true << 1 << QString()
        << QStringLiteral("molvane: --add and --quick-add do not go together.\n") << false;
    QTest::newRow("--add with a list file")
        << QStringList{QStringLiteral("--add"), QStringLiteral("milk"),
                       QStringLiteral("DIR/List.MV3")}
        << true << 1 << QString()
        << QStringLiteral("molvane: --add and --quick-add take the list by --list NAME, not by "
                          "file.\n")
        << false;
    // A list name given but empty is refused, unlike the empty item of "--add=".
    QTest::newRow("--list with an empty name")
        << QStringList{QStringLiteral("--quick-add"), QStringLiteral("--list=")} << true << 1
        << QString() << QStringLiteral("molvane: --list needs the name of a list.\n") << false;
    QTest::newRow("--lists without its folder")
        << QStringList{QStringLiteral("--lists")} << true << 1 << QString()
        << QStringLiteral("molvane: Missing value after '--lists'.\nTry 'molvane --help'.\n")
        << false;
    // An empty value is not a missing one: the option has its argument, so another message appears
    // and the help is not suggested.
    QTest::newRow("--lists with an empty folder")
        << QStringList{QStringLiteral("--lists"), QString()} << true << 1 << QString()
        << QStringLiteral("molvane: --lists needs the path of a folder.\n") << false;
    QTest::newRow("--lists DIR") << QStringList{QStringLiteral("--lists"), QStringLiteral("DIR")}
                                 << false << 0 << QString() << QString() << true;
    QTest::newRow("--lists=DIR") << QStringList{QStringLiteral("--lists=DIR")} << false << 0
                                 << QString() << QString() << true;
    // Options that take a value must take it along: were "offscreen" or the geometry left over,
    // they would be read as a list file and refused.
    QTest::newRow("Qt's own options pass through")
        << QStringList{QStringLiteral("-platform"),        QStringLiteral("offscreen"),
                       QStringLiteral("-style=Fusion"),    QStringLiteral("-reverse"),
                       QStringLiteral("--lists"),          QStringLiteral("DIR"),
                       QStringLiteral("-qwindowgeometry"), QStringLiteral("300x200+10+10")}
        << false << 0 << QString() << QString() << true;
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, exitNow);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    QFETCH(bool, folderChosen);
    QTemporaryDir dir;
    // The upper-case ending shows that .mv3 is recognised in any letter case while the name is
    // reported as written.
    writeBytes(dir.filePath(QStringLiteral("List.MV3")), "#  a\r\n");
    writeBytes(dir.filePath(QStringLiteral("notes.txt")), "#  a\r\n");
    // A folder with a list's ending, so that the check of the file's kind is reached after that of
    // its name.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.mv3")));
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("DIR"), dir.path());
    errors.replace(QStringLiteral("DIR"), dir.path());
    // The program's own path comes first, as in argv. Messages begin with "molvane:" all the same,
    // so that name is not taken from here.
    arguments.prepend(QStringLiteral("/some/where/bin/molvane-3"));

    const CommandLine line = parseCommandLine(arguments);
    QCOMPARE(line.exitNow, exitNow);
    QCOMPARE(line.exitCode, exitCode);
    QVERIFY2(line.output.startsWith(output), qPrintable(line.output));
    // startsWith("") is true for any text, so the rows that expect no output need this second
    // check.
    QVERIFY(!output.isEmpty() || line.output.isEmpty());
    QCOMPARE(line.errors, errors);
    // For a list file the folder is the one holding it, so both ways of choosing give the same
    // path.
    QCOMPARE(line.listsFolder, folderChosen ? dir.path() : QString());
    // Also true for rows refused because of a second argument, hence the !exitNow in the
    // comparison below.
    const bool namesFile = arguments.last().endsWith(u"List.MV3");
    QCOMPARE(line.shownFile, namesFile && !exitNow ? QStringLiteral("List.MV3") : QString());
    // Only one row gets here, the accepted one with two --add, so its values can be written out.
    if (arguments.contains(QStringLiteral("--add")) && !exitNow) {
        QCOMPARE(line.mode, CommandLine::Mode::Add);
        QCOMPARE(line.items, (QStringList{QStringLiteral("milk"), QString()}));
        QCOMPARE(line.listName, QStringLiteral("Shop"));
        QVERIFY(!line.needsDisplay());
    }
    if (line.output.startsWith(u"Usage")) {
        QVERIFY(line.output.contains(QStringLiteral("--lists <folder>")));
        // Qt's options are accepted but must not be listed in the help.
        QVERIFY2(!line.output.contains(QStringLiteral("platform <")), "Qt's options stay hidden");
    }
}

void TestCommandLine::missingFolderIsCreated()
{
    QTemporaryDir dir;
    // Relative to where the program was started, and with spaces.
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back straight after the parse
    // and before the checks, which may leave the function early.
    QVERIFY(QDir::setCurrent(dir.path()));
    // Neither "synced" nor "My lists" exists yet, so the parent has to be made as well.
    const CommandLine line = parseCommandLine(
        {QStringLiteral("molvane"), QStringLiteral("--lists"), QStringLiteral("synced/My lists")});
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(line.exitNow, false);
    QCOMPARE(line.errors, QString());
    // The relative path comes back complete, so it still holds once the current folder has
    // changed.
    QCOMPARE(line.listsFolder, dir.filePath(QStringLiteral("synced/My lists")));
    QVERIFY(QFileInfo(line.listsFolder).isDir());
    // Nothing is written into it before the window does.
    QVERIFY(QDir(line.listsFolder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty());
}

void TestCommandLine::folderThatIsAFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lists"));
    {
        // The braces close the file, and so write out its bytes, before the parser looks at it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#  not a folder\r\n");
    }
    // The file itself given as the folder, then a folder to be made beneath it: the first exists
    // but is of the wrong kind, the second cannot be created.
    for (const QString &folder : {file, file + QStringLiteral("/below")}) {
        const CommandLine line
            = parseCommandLine({QStringLiteral("molvane"), QStringLiteral("--lists"), folder});
        QCOMPARE(line.exitNow, true);
        QCOMPARE(line.exitCode, 2);
        QVERIFY2(line.errors.startsWith(
                     QStringLiteral("molvane: cannot keep the lists in \"%1\": ").arg(folder)),
                 qPrintable(line.errors));
        // Either wording will do, as the reason may be the program's own or the system's.
        QVERIFY2(line.errors.contains(QStringLiteral("not a folder"))
                     || line.errors.contains(QStringLiteral("Not a directory")),
                 qPrintable(line.errors));
    }
    // The refusals must not have replaced or emptied the file.
    QCOMPARE(bytesOf(file), QByteArray("#  not a folder\r\n"));
}

void TestCommandLine::folderOfTheKernel_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("kind");
    // These folders exist, so it is the kind of file system that must stop them, not a failed
    // mkdir.
    QTest::newRow("proc") << QStringLiteral("/proc/self") << QStringLiteral("proc");
    QTest::newRow("sysfs") << QStringLiteral("/sys/kernel") << QStringLiteral("sysfs");
    // Root could make it: it must not even be made.
    QTest::newRow("devtmpfs, a folder to be made")
        << QStringLiteral("/dev/molvane-lists") << QStringLiteral("devtmpfs");
}

void TestCommandLine::folderOfTheKernel()
{
    QFETCH(QString, folder);
    QFETCH(QString, kind);
    const CommandLine line
        = parseCommandLine({QStringLiteral("molvane"), QStringLiteral("--lists"), folder});
    QCOMPARE(line.exitNow, true);
    QCOMPARE(line.exitCode, 2);
    QCOMPARE(line.errors,
             QStringLiteral("molvane: cannot keep the lists in \"%1\": it is on %2, a file "
                            "system of the kernel's, not of files.\n")
                 .arg(folder, kind));
    // Checked in each row, though only the last names this path: the file system has to be judged
    // before anything is created on it.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/dev/molvane-lists")));
}

void TestCommandLine::withoutDisplay_data()
{
    // "HOME" stands for the test's own home, and leading words such as DISPLAY=:93 are settings
    // for the environment, not arguments.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // its beginning
    QTest::addColumn<QString>("err");

    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0
                            << QStringLiteral("Usage: molvane [options] [LIST.mv3]\n") << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0 << versionLine()
                               << QString();
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--bogus")} << 1 << QString()
        << QStringLiteral("molvane: Unknown option 'bogus'.\nTry 'molvane --help'.\n");
    const QString noDisplay = QStringLiteral("molvane: no display to show the window on (set "
                                             "DISPLAY or WAYLAND_DISPLAY; `--add` needs none)\n");
    QTest::newRow("the window") << QStringList{} << 1 << QString() << noDisplay;
    QTest::newRow("the window over the lists folder")
        << QStringList{QStringLiteral("--lists"), QStringLiteral("HOME/lists")} << 1 << QString()
        << noDisplay;
    QTest::newRow("the quick-add window")
        << QStringList{QStringLiteral("--quick-add")} << 1 << QString() << noDisplay;
    // Naming a platform that needs a display does not get round the check.
    QTest::newRow("an X11 platform asked for")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb")} << 1 << QString()
        << noDisplay;
    // The variable is set, but no X server is expected at :93; the run must end with the same
    // plain message and exit code 1.
    QTest::newRow("a display that is not there")
        << QStringList{QStringLiteral("DISPLAY=:93"), QStringLiteral("-platform"),
                       QStringLiteral("xcb")}
        << 1 << QString() << noDisplay;
    // Silent on success: no output, no errors, and the item is found in the default list's file
    // afterwards.
    QTest::newRow("--add needs none")
        << QStringList{QStringLiteral("--lists"), QStringLiteral("HOME/lists"),
                       QStringLiteral("--add"), QStringLiteral("milk")}
        << 0 << QString() << QString();
    // Placeholders and the parser's complaints too.
    QTest::newRow("--help in Portuguese")
        << QStringList{QStringLiteral("LANG=pt_BR.UTF-8"), QStringLiteral("--help")} << 0
        << QStringLiteral(
               "Uso: molvane [op\u00e7\u00f5es] [LIST.mv3]\n"
               "V\u00e1rias listas de tarefas com nome, cada uma num arquivo de texto simples.\n\n"
               "Op\u00e7\u00f5es:\n"
               "  -h, --help          Mostra esta ajuda.\n"
               "  -v, --version       Mostra a vers\u00e3o.\n"
               "  --lists <pasta>     Guarda as listas em <pasta>, que \u00e9 criada se faltar.\n"
               "  --add <texto>       Acrescenta <texto> como item da lista, sem janela; pode vir "
               "v\u00e1rias vezes.\n"
               "  --list <nome>       A lista \u00e0 qual --add e --quick-add acrescentam")
        << QString();
    // The desktop's LANG is English, but LANGUAGE puts Portuguese first, and pt_PT is served by
    // the same translation.
    QTest::newRow("an unknown option in Portuguese")
        << QStringList{QStringLiteral("LANGUAGE=pt_PT:en"), QStringLiteral("LANG=en_US.UTF-8"),
                       QStringLiteral("-x")}
        << 1 << QString()
        << QStringLiteral(
               "molvane: Op\u00e7\u00e3o desconhecida 'x'.\nExperimente 'molvane --help'.\n");
    QTest::newRow("a missing value in Portuguese")
        << QStringList{QStringLiteral("LANG=pt_BR.UTF-8"), QStringLiteral("--lists")} << 1
        << QString()
        << QStringLiteral(
               "molvane: Falta o valor depois de '--lists'.\nExperimente 'molvane --help'.\n");
    // Exit code 2, as for any folder that cannot be used, against 1 for a wrong command line.
    QTest::newRow("a folder that cannot hold lists, in Portuguese")
        << QStringList{QStringLiteral("LANG=pt_BR.UTF-8"), QStringLiteral("--lists"),
                       QStringLiteral("/proc/lists"), QStringLiteral("--add"),
                       QStringLiteral("milk")}
        << 2 << QString()
        << QStringLiteral("molvane: n\u00e3o \u00e9 poss\u00edvel guardar as listas em "
                          "\"/proc/lists\": ela fica em proc, um sistema de arquivos do kernel, "
                          "n\u00e3o de arquivos.\n");
}

void TestCommandLine::withoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    TestHome home;
    // Words like NAME=value are put in the environment, the rest are arguments.
    QStringList environment;
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("HOME"), home.path());
    // Stops at the first word without '='. An option such as --lists=DIR must therefore not stand
    // first in a row, or it would end up in the environment.
    while (!arguments.isEmpty() && arguments.first().contains(u'='))
        environment.append(arguments.takeFirst());
    // The desktop's language is the row's alone.
    const QStringList unset{QStringLiteral("-u"), QStringLiteral("LC_ALL"),
                            QStringLiteral("-u"), QStringLiteral("LC_MESSAGES"),
                            QStringLiteral("-u"), QStringLiteral("LANGUAGE"),
                            QStringLiteral("-u"), QStringLiteral("LANG")};
    // env removes the four language variables first and then sets the row's own, so a row's LANG
    // survives its own -u. What follows the settings is the command to run.
    const Run result
        = run(QStringLiteral("env"), unset + environment + QStringList{program} + arguments, home);
    QCOMPARE(result.exitCode, exitCode);
    // Output is compared by its beginning, errors in full, so any extra warning on standard error
    // fails the row.
    QVERIFY2(QString::fromUtf8(result.out).startsWith(out), result.out.constData());
    QCOMPARE(QString::fromUtf8(result.err), err);
    if (exitCode == 0 && arguments.contains(QStringLiteral("--add"))) {
        // The folder did not exist before: --add makes it and the default list, with the item
        // written as one line ending in CR LF.
        QCOMPARE(bytesOf(home.filePath(QStringLiteral("lists/Molvane3.mv3"))),
                 QByteArray("#  milk\r\n"));
    }
}

void TestCommandLine::terminalLanguage_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("language");
    const QString pt = QStringLiteral("pt_BR");
    // An empty result stands for the built-in English; otherwise it is pt_BR, whichever Portuguese
    // was asked for.
    QTest::newRow("nothing set") << QStringList{} << QString();
    QTest::newRow("LANG") << QStringList{QStringLiteral("LANG=pt_BR.UTF-8")} << pt;
    QTest::newRow("Portugal's Portuguese too") << QStringList{QStringLiteral("LANG=pt_PT")} << pt;
    // LC_MESSAGES outranks LANG, so this English setting hides the Portuguese one.
    QTest::newRow("LC_MESSAGES over LANG")
        << QStringList{QStringLiteral("LANG=pt_BR.UTF-8"), QStringLiteral("LC_MESSAGES=en_GB")}
        << QString();
    // LC_ALL outranks both, so two English settings lose to it.
    QTest::newRow("LC_ALL over both")
        << QStringList{QStringLiteral("LANG=en_US"), QStringLiteral("LC_MESSAGES=en_GB"),
                       QStringLiteral("LC_ALL=pt_BR.UTF-8")}
        << pt;
    QTest::newRow("LANGUAGE's first choice")
        << QStringList{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LANGUAGE=pt_BR:en")}
        << pt;
    // Only the first choice counts here: the pt later in the list changes nothing.
    QTest::newRow("LANGUAGE's first choice is English")
        << QStringList{QStringLiteral("LANG=pt_BR.UTF-8"), QStringLiteral("LANGUAGE=en:pt")}
        << QString();
    // As in gettext, LANGUAGE has no effect when the locale itself is C.
    QTest::newRow("the C locale ignores LANGUAGE")
        << QStringList{QStringLiteral("LC_ALL=C"), QStringLiteral("LANGUAGE=pt_BR")} << QString();
}

void TestCommandLine::terminalLanguage()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, language);
    // Starts empty and not as a copy of the real environment, so only the row's variables are
    // seen.
    QProcessEnvironment env;
    // Splits at the first '=' only: "LANGUAGE=pt_BR:en" gives the name LANGUAGE and the rest,
    // whole, as its value.
    for (const QString &word : environment)
        env.insert(word.section(u'=', 0, 0), word.section(u'=', 1));
    QCOMPARE(platform::terminalLanguage(env), language);
}

void TestCommandLine::displayUsable_data()
{
    // "@RUN@" is replaced by a folder in which wayland-0 exists and nothing else does.
    QTest::addColumn<QStringList>("environment"); // @RUN@ stands for a runtime folder
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("usable");
    QTest::newRow("nothing") << QStringList{} << QStringList{} << false;
    QTest::newRow("DISPLAY") << QStringList{QStringLiteral("DISPLAY=:0")} << QStringList{} << true;
    // A variable set to nothing counts as not set.
    QTest::newRow("an empty DISPLAY")
        << QStringList{QStringLiteral("DISPLAY=")} << QStringList{} << false;
    QTest::newRow("-display") << QStringList{}
                              << QStringList{QStringLiteral("-display"), QStringLiteral(":1")}
                              << true;
    QTest::newRow("a Wayland socket") << QStringList{QStringLiteral("XDG_RUNTIME_DIR=@RUN@"),
                                                     QStringLiteral("WAYLAND_DISPLAY=wayland-0")}
                                      << QStringList{} << true;
    // The folder is there but wayland-9 is not in it, so the variable alone is not enough.
    QTest::newRow("a Wayland display with no socket")
        << QStringList{QStringLiteral("XDG_RUNTIME_DIR=@RUN@"),
                       QStringLiteral("WAYLAND_DISPLAY=wayland-9")}
        << QStringList{} << false;
    QTest::newRow("offscreen needs none")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")} << QStringList{} << true;
    // The command line outranks the environment: xcb would need a display, offscreen does not.
    QTest::newRow("-platform offscreen over xcb")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb")}
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << true;
    // A list separated by semicolons is tried in order; it fails only if each platform in it needs
    // a display and there is none.
    QTest::newRow("xcb, then wayland: both need one")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb;wayland")} << QStringList{} << false;
    QTest::newRow("a fallback that needs none")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland;offscreen")} << QStringList{}
        << true;
}

void TestCommandLine::displayUsable()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(bool, usable);
    QTemporaryDir runtime;
    // An ordinary empty file plays the socket: its presence under that name is enough for this
    // check.
    writeBytes(runtime.filePath(QStringLiteral("wayland-0")), "");
    QProcessEnvironment env;
    // Taken by value, since replace() changes the word.
    for (QString word : environment) {
        word.replace(QStringLiteral("@RUN@"), runtime.path());
        env.insert(word.section(u'=', 0, 0), word.section(u'=', 1));
    }
    arguments.prepend(QStringLiteral("molvane"));
    // No value means no problem; a value is the message to show, which withoutDisplay compares
    // word for word.
    const std::optional<QString> problem = platform::noDisplayMessage(arguments, env);
    QCOMPARE(!problem.has_value(), usable);
}

void TestCommandLine::folderNotUsable_data()
{
    // Octal permission bits for the folder, or -1 for the row where the folder is still to be
    // made.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reason");
    // 0300 lets the owner write and enter but not list the folder.
    QTest::newRow("unreadable folder") << 0300 << QStringLiteral("cannot be read");
    // 0555 lets everyone list and enter it, but nobody write.
    QTest::newRow("folder that cannot be written") << 0555 << QStringLiteral("cannot be written");
    QTest::newRow("missing folder under one that cannot be written")
        << -1 << QStringLiteral("cannot be created");
}

void TestCommandLine::folderNotUsable()
{
    QFETCH(int, mode);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    TestHome home;
    // A temporary folder is made for its owner alone. Under root the program runs as another user,
    // who would be stopped here before reaching the folder under test.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
    const QString folder = dir.filePath(QStringLiteral("lists"));
    QVERIFY(QDir().mkdir(folder));
    QString chosen = folder;
    if (mode >= 0) {
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)) == 0);
    } else {
        // The parent is the one that cannot be written; the folder chosen is "new" inside it,
        // which does not exist.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        chosen = folder + QStringLiteral("/new");
    }

    // Root may read and write anything; a user who may not is what this is about.
    Run result;
    // Permissions do not stop root, so under root the program is started through setpriv with user
    // and group 65534 and no further groups.
    if (::geteuid() == 0) {
        result = run(QStringLiteral("setpriv"),
                     {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                      QStringLiteral("--clear-groups"), QStringLiteral("--"), program,
                      QStringLiteral("--lists"), chosen},
                     home);
    } else {
        result = run(program, {QStringLiteral("--lists"), chosen}, home);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // The mode is put back to 0700 before the first check, as a failed check leaves the function
    // at once, and an unreadable folder could be neither listed below nor removed with its parent.
    QCOMPARE(result.exitCode, 2);
    // Only the beginning is compared, up to the bracket: the system's own reason follows in it.
    QVERIFY2(result.err.startsWith(
                 QStringLiteral("molvane: cannot keep the lists in \"%1\": the folder %2 (")
                     .arg(chosen, reason)
                     .toUtf8()),
             result.err.constData());
    QVERIFY(result.out.isEmpty());
    // No trial file is left behind, and in the last row "new" has not been made.
    QVERIFY(
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

void TestCommandLine::readOnlyMount()
{
    QTemporaryDir dir;
    TestHome home;
    // A mount of its own needs user and mount namespaces; the test makes one for itself.
    const QString mountAndRun
        = QStringLiteral("mount -t tmpfs -o ro tmpfs \"$1\" || exit 99; shift; exec \"$@\"");
    // A trial with the command "true" first, so a machine that forbids this is skipped and not
    // failed. In the script $1 is the mount point; after the shift the rest is run as the command.
    // The "sh" after the script only fills $0.
    const Run probe = run(QStringLiteral("unshare"),
                          {QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                           QStringLiteral("sh"), QStringLiteral("-c"), mountAndRun,
                           QStringLiteral("sh"), dir.path(), QStringLiteral("true")},
                          home);
    if (probe.exitCode != 0)
        QSKIP("This machine gives no user and mount namespaces, so no read-only mount.");

    // The mount lived in the trial's own namespace and went with it, so this run makes it again.
    // It needs no unmounting for the same reason.
    const Run result
        = run(QStringLiteral("unshare"),
              {QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"),
               QStringLiteral("-c"), mountAndRun, QStringLiteral("sh"), dir.path(), program,
               QStringLiteral("--lists"), dir.path()},
              home);
    QCOMPARE(result.exitCode, 2);
    // The mount is new and its user appears as root, so the reason must be the file system's state
    // and not a lack of permission.
    QVERIFY2(result.err.startsWith(
                 QStringLiteral("molvane: cannot keep the lists in \"%1\": the folder cannot be "
                                "written (Read-only file system).")
                     .arg(dir.path())
                     .toUtf8()),
             result.err.constData());
}

void TestCommandLine::chosenFolderHoldsTheLists_data()
{
    QTest::addColumn<bool>("byFile"); // a list file given, not the folder
    QTest::newRow("--lists, a folder made") << false;
    QTest::newRow("a list file, as one mailed to Downloads") << true;
}

void TestCommandLine::chosenFolderHoldsTheLists()
{
    QFETCH(bool, byFile);
    QTemporaryDir dir;
    TestHome home;
    const QString folder = dir.filePath(QStringLiteral("synced lists/Shop"));
    const QString list = QDir(folder).filePath(QStringLiteral("Shop.mv3"));
    // In the other row the folder stays missing, so that the program has to make it.
    if (byFile) {
        QVERIFY(QDir().mkpath(folder));
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#  milk\r\n");
    }
    QProcess molvane;
    // Qt's own option, not the environment, picks the platform.
    molvane.setProcessEnvironment(noDisplay(home));
    // The program's errors go to the test's own output, where they explain a start that fails.
    molvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    molvane.start(program, QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")}
                               + (byFile ? QStringList{list}
                                         : QStringList{QStringLiteral("--lists"), folder}));
    QVERIFY(molvane.waitForStarted());
    // The signals are caught before the lock is taken (in the home's runtime folder), so from
    // then on a signal ends it well.
    const QDir runtime(home.runtimePath());
    // The lock is the sign that the program is ready. A signal sent earlier could end it by
    // default action, which would count as a crash and not as a normal exit.
    QTRY_VERIFY_WITH_TIMEOUT(
        !runtime.entryList({QStringLiteral("molvane-*.lock")}, QDir::Files).isEmpty(), 30000);
    ::kill(pid_t(molvane.processId()), SIGTERM);
    QVERIFY(molvane.waitForFinished(30000));
    // Checked before the exit code, which means nothing if the signal itself ended the process.
    QCOMPARE(molvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(molvane.exitCode(), 0);
    // Left untouched: the folder holds no default list the user never made.
    QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("Molvane3.mv3"))));
    if (byFile)
        QCOMPARE(bytesOf(list), QByteArray("#  milk\r\n"));
}

void TestCommandLine::folderReadOnceAtStart_data()
{
    QTest::addColumn<bool>("withDefault");
    QTest::newRow("no default list file") << false;
    QTest::newRow("a default list file") << true;
}

// A large folder costs its reading at every start: it is read once, and not again a moment
// later with nothing changed in it.
void TestCommandLine::folderReadOnceAtStart()
{
    QFETCH(bool, withDefault);
    QTemporaryDir dir;
    TestHome home;
    const QString folder = dir.filePath(QStringLiteral("lists"));
    QVERIFY(QDir().mkpath(folder));
    // Enough files to make it a folder of some size; they are empty, as only the listing of the
    // folder is counted.
    for (int i = 0; i < 200; ++i) {
        QFile list(QDir(folder).filePath(QStringLiteral("list %1.mv3").arg(i)));
        QVERIFY(list.open(QIODevice::WriteOnly));
    }
    if (withDefault) {
        QFile list(QDir(folder).filePath(QStringLiteral("Molvane3.mv3")));
        QVERIFY(list.open(QIODevice::WriteOnly));
    }
    // Well past the settling of the folder's first events, then a quit as at a session's end.
    const QString trace = dir.filePath(QStringLiteral("trace"));
    // strace follows child processes (-f), as the program is started by timeout, which is started
    // by env. timeout sends TERM after 4 seconds, and --preserve-status passes on the program's
    // own exit code instead of 124.
    const Run result
        = run(QStringLiteral("strace"),
              {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
               QStringLiteral("trace=openat"), QStringLiteral("-o"), trace,
               // LeakSanitizer cannot work under a tracer.
               QStringLiteral("env"), QStringLiteral("ASAN_OPTIONS=detect_leaks=0"),
               QStringLiteral("timeout"), QStringLiteral("--preserve-status"), QStringLiteral("-s"),
               QStringLiteral("TERM"), QStringLiteral("4"), program, QStringLiteral("-platform"),
               QStringLiteral("offscreen"), QStringLiteral("--lists"), folder},
              home);
    // Zero therefore shows that the program was still running well when the signal came and then
    // quit normally.
    QVERIFY2(result.exitCode == 0, result.err.constData());
    // A listing opens the folder as readdir does (non-blocking); a write's sync of the folder
    // opens it otherwise.
    int listings = 0;
    for (const QByteArray &line : bytesOf(trace).split('\n')) {
        // The closing quote right after the path leaves out files inside the folder:
        // "/tmp/x/lists/list 1.mv3" does not contain "/tmp/x/lists" with both quotes.
        if (line.contains('"' + QFile::encodeName(folder) + '"') && line.contains("O_DIRECTORY")
            && line.contains("O_NONBLOCK"))
            ++listings;
    }
    // Exactly one: none would mean the folder was never listed, two that it was read again with
    // nothing changed.
    QCOMPARE(listings, 1);
}

// Runs without a GUI application, so this test itself needs no display; where a window is
// involved, it belongs to the program started.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
