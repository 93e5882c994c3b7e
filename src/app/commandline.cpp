#include "app/commandline.h"

#include "app/listdirectory.h"

#include "buildinfo.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

const QString programName = QStringLiteral("molvane");
// As the window's item box keeps it.
constexpr int maxItemLength = 250;

// The options QApplication reads for itself, so that they pass this first reading.
void addQtOptions(QCommandLineParser &parser)
{
    const char *const withValue[] = {"platform",
                                     "platformpluginpath",
                                     "platformtheme",
                                     "plugin",
                                     "qwindowgeometry",
                                     "qwindowicon",
                                     "qwindowtitle",
                                     "geometry",
                                     "title",
                                     "icon",
                                     "session",
                                     "display",
                                     "name",
                                     "visual",
                                     "style",
                                     "stylesheet",
                                     "qmljsdebugger"};
    const char *const flags[]
        = {"reverse", "widgetcount", "sync", "nograb", "dograb", "testability"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString folderMessage(const QString &path, const QString &problem)
{
    //: pt_BR: %1: não é possível guardar as listas em "%2": %3.
    return terminalText(
               QT_TRANSLATE_NOOP("commandline", "%1: cannot keep the lists in \"%2\": %3."))
        .arg(programName, QDir::toNativeSeparators(path), problem);
}

CommandLine usageError(const QString &message)
{
    CommandLine result;
    result.exitNow = true;
    result.exitCode = 1;
    result.errors = programName + QStringLiteral(": ") + message + u'\n';
    return result;
}

} // namespace

std::optional<QString> listsFolderProblem(const QString &absolutePath)
{
    // Checked before anything is made: root could make a folder in /dev.
    if (const std::optional<QString> kernel = pseudoFileSystemOf(absolutePath))
        return folderMessage(
            absolutePath,
            //: pt_BR: ela fica em %1, um sistema de arquivos do kernel, não de
            //: arquivos
            terminalText(QT_TRANSLATE_NOOP("commandline", "it is on %1, a file system of the "
                                                          "kernel's, not of files"))
                .arg(*kernel));
    const QFileInfo info(absolutePath);
    if (info.exists() && !info.isDir())
        return folderMessage(
            absolutePath,
            //: pt_BR: é um arquivo, não uma pasta
            terminalText(QT_TRANSLATE_NOOP("commandline", "it is a file, not a folder")));
    if (!info.exists()) {
        errno = 0;
        if (!QDir().mkpath(absolutePath)) {
            const int error = errno;
            //: pt_BR: motivo desconhecido
            const char *unknown = QT_TRANSLATE_NOOP("commandline", "unknown reason");
            return folderMessage(
                absolutePath,
                //: pt_BR: a pasta não pode ser criada (%1)
                terminalText(QT_TRANSLATE_NOOP("commandline", "the folder cannot be created (%1)"))
                    .arg(error ? qt_error_string(error) : terminalText(unknown)));
        }
    }
    const QByteArray native = QFile::encodeName(absolutePath);
    if (::access(native.constData(), R_OK | X_OK) != 0) {
        return folderMessage(
            absolutePath,
            //: pt_BR: a pasta não pode ser lida (%1)
            terminalText(QT_TRANSLATE_NOOP("commandline", "the folder cannot be read (%1)"))
                .arg(qt_error_string(errno)));
    }
    // Access answers for a read-only mount too, even to root.
    if (::access(native.constData(), W_OK) != 0) {
        return folderMessage(
            absolutePath,
            //: pt_BR: a pasta não pode ser gravada (%1)
            terminalText(QT_TRANSLATE_NOOP("commandline", "the folder cannot be written (%1)"))
                .arg(qt_error_string(errno)));
    }
    return std::nullopt;
}

namespace {

// The texts a terminal shows, in the desktop's language; read before any application exists.
QTranslator *terminalTranslator = nullptr;

struct OptionHelp
{
    const char *names;
    const char *placeholder; // after the names, and as %1 in the text; may be null
    const char *text;
};

QString helpText()
{
    static const OptionHelp options[] = {
        {"-h, --help", nullptr,
         //: pt_BR: Mostra esta ajuda.
         QT_TRANSLATE_NOOP("commandline", "Displays this help.")},
        {"-v, --version", nullptr,
         //: pt_BR: Mostra a versão.
         QT_TRANSLATE_NOOP("commandline", "Displays version information.")},
        {"--lists",
         //: pt_BR: <pasta>
         QT_TRANSLATE_NOOP("commandline", "<folder>"),
         //: pt_BR: Guarda as listas em %1, que é criada se faltar.
         QT_TRANSLATE_NOOP("commandline", "Keeps the lists in %1, which is created when missing.")},
        {"--add",
         //: pt_BR: <texto>
         QT_TRANSLATE_NOOP("commandline", "<text>"),
         //: pt_BR: Acrescenta %1 como item da lista, sem janela; pode vir várias vezes.
         QT_TRANSLATE_NOOP("commandline", "Adds %1 as an item to the list, without a window; may "
                                          "be given several times.")},
        {"--list",
         //: pt_BR: <nome>
         QT_TRANSLATE_NOOP("commandline", "<name>"),
         //: pt_BR: A lista à qual --add e --quick-add acrescentam (a lista padrão se nenhuma for
         //: dada).
         QT_TRANSLATE_NOOP("commandline", "The list --add and --quick-add add to (the default "
                                          "list if none is given).")},
        {"--quick-add", nullptr,
         //: pt_BR: Abre uma janela pequena que acrescenta um item.
         QT_TRANSLATE_NOOP("commandline", "Opens a small window that adds one item.")},
        {"LIST.mv3", nullptr,
         //: pt_BR: Um arquivo de lista (ou endereço file://) a mostrar, na pasta dele.
         QT_TRANSLATE_NOOP("commandline",
                           "A list file (or a file:// address) to show, in its own folder.")},
    };
    QString text = QStringLiteral("%1: %2 %3 [LIST.mv3]\n")
                       //: pt_BR: Uso
                       .arg(terminalText(QT_TRANSLATE_NOOP("commandline", "Usage")), programName,
                            //: pt_BR: [opções]
                            terminalText(QT_TRANSLATE_NOOP("commandline", "[options]")));
    //: pt_BR: Várias listas de tarefas com nome, cada uma num arquivo de texto simples.
    text += terminalText(
        QT_TRANSLATE_NOOP("commandline", "Several named to-do lists, one plain text file each."));
    //: pt_BR: Opções:
    text += QStringLiteral("\n\n") + terminalText(QT_TRANSLATE_NOOP("commandline", "Options:"))
            + u'\n';
    for (const OptionHelp &option : options) {
        QString names = QString::fromLatin1(option.names);
        QString explained = terminalText(option.text);
        if (option.placeholder) {
            const QString placeholder = terminalText(option.placeholder);
            names += u' ' + placeholder;
            if (explained.contains(u"%1"))
                explained = explained.arg(placeholder);
        }
        text += QStringLiteral("  %1  %2\n").arg(names, -18).arg(explained);
    }
    //: pt_BR: As opções do próprio Qt, como -platform e -style, também são aceitas.
    text += u'\n'
            + terminalText(QT_TRANSLATE_NOOP(
                "commandline", "Qt's own options, such as -platform and -style, are accepted too."))
            + u'\n';
    return text;
}

/** The parser's complaint, in the language of the rest (Qt's own texts are not loaded). */
QString parserErrorText(const QCommandLineParser &parser)
{
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
        //: pt_BR: Opção desconhecida '%1'.
        return terminalText(QT_TRANSLATE_NOOP("commandline", "Unknown option '%1'."))
            .arg(unknown.first());
    static const QRegularExpression missingValue(QStringLiteral("^Missing value after '(.*)'\\.$"));
    if (const QRegularExpressionMatch missing = missingValue.match(parser.errorText());
        missing.hasMatch())
        //: pt_BR: Falta o valor depois de '%1'.
        return terminalText(QT_TRANSLATE_NOOP("commandline", "Missing value after '%1'."))
            .arg(missing.captured(1));
    return parser.errorText();
}

CommandLine unknownOption(const QString &parserError)
{
    CommandLine result = usageError(parserError);
    //: pt_BR: Experimente 'molvane --help'.
    result.errors
        += terminalText(QT_TRANSLATE_NOOP("commandline", "Try 'molvane --help'.")) + u'\n';
    return result;
}

CommandLine notAListFile(const QString &given, const QString &why)
{
    CommandLine result;
    result.exitNow = true;
    result.exitCode = 2;
    //: pt_BR: %1: "%2" não é um arquivo de lista: %3.
    result.errors
        = terminalText(QT_TRANSLATE_NOOP("commandline", "%1: \"%2\" is not a list file: %3."))
              .arg(programName, given, why)
          + u'\n';
    return result;
}

/** The list file an argument names, or why it names none; sets the folder and file. */
std::optional<CommandLine> takeListFile(const QString &given, CommandLine &result)
{
    QString path = given;
    if (given.startsWith(u"file:", Qt::CaseInsensitive)) {
        const QUrl url(given);
        if (!url.isLocalFile() || !url.host().isEmpty())
            //: pt_BR: não é um arquivo deste computador
            return notAListFile(given, terminalText(QT_TRANSLATE_NOOP(
                                           "commandline", "it is not a file on this computer")));
        path = url.toLocalFile();
    }
    const QFileInfo info(QDir::current().absoluteFilePath(path));
    if (!info.fileName().endsWith(QStringLiteral(".mv3"), Qt::CaseInsensitive))
        //: pt_BR: o nome não termina em .mv3
        return notAListFile(
            given, terminalText(QT_TRANSLATE_NOOP("commandline", "its name does not end in .mv3")));
    if (!info.exists())
        return notAListFile(given, qt_error_string(ENOENT));
    if (!info.isFile())
        //: pt_BR: não é um arquivo comum
        return notAListFile(
            given, terminalText(QT_TRANSLATE_NOOP("commandline", "it is not a regular file")));
    const QString folder = QDir::cleanPath(info.absolutePath());
    if (const std::optional<QString> problem = listsFolderProblem(folder)) {
        CommandLine refused;
        refused.exitNow = true;
        refused.exitCode = 2;
        refused.errors = *problem + u'\n';
        return refused;
    }
    result.listsFolder = folder;
    result.shownFile = info.fileName();
    return std::nullopt;
}

} // namespace

QString terminalLanguage(const QProcessEnvironment &environment)
{
    // As gettext: the first of these that is set is the locale; LANGUAGE then lists the
    // languages by preference, unless the locale is the plain C one.
    QString locale;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment.value(QString::fromLatin1(name));
        if (!locale.isEmpty())
            break;
    }
    if (locale.isEmpty() || locale == u"C" || locale.startsWith(u"C.") || locale == u"POSIX")
        return {};
    const QString languages = environment.value(QStringLiteral("LANGUAGE"));
    const QString first = languages.isEmpty() ? locale : languages.section(u':', 0, 0);
    return first.startsWith(u"pt") ? QStringLiteral("pt_BR") : QString();
}

void setTerminalLanguage(const QString &language)
{
    static QTranslator translator;
    terminalTranslator = nullptr;
    if (!language.isEmpty() && translator.load(QStringLiteral(":/i18n/molvane_") + language))
        terminalTranslator = &translator;
}

QString terminalText(const char *source)
{
    if (terminalTranslator) {
        QString translated = terminalTranslator->translate("commandline", source);
        if (!translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(source);
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption lists(QStringLiteral("lists"), QString(), QStringLiteral("folder"));
    const QCommandLineOption add(QStringLiteral("add"), QString(), QStringLiteral("text"));
    const QCommandLineOption list(QStringLiteral("list"), QString(), QStringLiteral("name"));
    const QCommandLineOption quickAdd(QStringLiteral("quick-add"));
    parser.addOptions({help, version, lists, add, list, quickAdd});
    addQtOptions(parser);

    if (!parser.parse(arguments))
        return unknownOption(parserErrorText(parser));
    CommandLine result;
    if (parser.isSet(help)) {
        result.exitNow = true;
        result.output = helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.exitNow = true;
        result.output = QStringLiteral("Molvane %1.%2.%3\n")
                            .arg(buildinfo::versionMajor)
                            .arg(buildinfo::versionMinor)
                            .arg(buildinfo::versionRevision);
        return result;
    }
    if (parser.isSet(add) && parser.isSet(quickAdd))
        //: pt_BR: --add e --quick-add não andam juntos.
        return usageError(terminalText(
            QT_TRANSLATE_NOOP("commandline", "--add and --quick-add do not go together.")));
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty() && (parser.isSet(add) || parser.isSet(quickAdd)))
        //: pt_BR: --add e --quick-add escolhem a lista por --list NOME, não por arquivo.
        return usageError(terminalText(QT_TRANSLATE_NOOP(
            "commandline", "--add and --quick-add take the list by --list NAME, not by file.")));
    if (positional.size() > 1)
        return usageError(QStringLiteral("Unexpected argument '%1'.").arg(positional.at(1)));
    if (parser.isSet(lists)) {
        const QString given = parser.value(lists);
        if (given.isEmpty())
            return usageError(QStringLiteral("--lists needs the path of a folder."));
        if (!positional.isEmpty())
            //: pt_BR: Dê --lists ou um arquivo de lista, não os dois.
            return usageError(terminalText(
                QT_TRANSLATE_NOOP("commandline", "Give --lists or a list file, not both.")));
        const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(given));
        if (const std::optional<QString> problem = listsFolderProblem(folder)) {
            result.exitNow = true;
            result.exitCode = 2;
            result.errors = *problem + u'\n';
            return result;
        }
        result.listsFolder = folder;
    }
    if (!positional.isEmpty()) {
        if (std::optional<CommandLine> refused = takeListFile(positional.first(), result))
            return *std::move(refused);
    }
    if (parser.isSet(add)) {
        result.mode = CommandLine::Mode::Add;
        result.items = parser.values(add);
        for (const QString &item : std::as_const(result.items)) {
            if (item.contains(u'\n') || item.contains(u'\r'))
                //: pt_BR: Um item é uma linha só.
                return usageError(
                    terminalText(QT_TRANSLATE_NOOP("commandline", "An item is one line.")));
            if (item.size() > maxItemLength) {
                //: pt_BR: Um item tem no máximo %1 caracteres.
                return usageError(
                    terminalText(
                        QT_TRANSLATE_NOOP("commandline", "An item holds at most %1 characters."))
                        .arg(maxItemLength));
            }
        }
    } else if (parser.isSet(quickAdd)) {
        result.mode = CommandLine::Mode::QuickAdd;
    }
    if (parser.isSet(list)) {
        result.listName = parser.value(list);
        if (result.listName.isEmpty())
            //: pt_BR: --list precisa do nome de uma lista.
            return usageError(
                terminalText(QT_TRANSLATE_NOOP("commandline", "--list needs the name of a list.")));
    }
    return result;
}

QString noDisplayMessage()
{
    //: pt_BR: molvane: não há tela onde mostrar a janela (defina DISPLAY ou WAYLAND_DISPLAY;
    //: `--add` não precisa de nenhuma)
    return terminalText(QT_TRANSLATE_NOOP("commandline",
                                          "molvane: no display to show the window on (set "
                                          "DISPLAY or WAYLAND_DISPLAY; `--add` needs none)"));
}

std::optional<QString> noDisplayMessage(const QStringList &arguments,
                                        const QProcessEnvironment &environment)
{
    QString platforms = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    QString display = environment.value(QStringLiteral("DISPLAY"));
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == u"-platform" || arguments.at(i) == u"--platform")
            platforms = arguments.at(i + 1);
        else if (arguments.at(i) == u"-display" || arguments.at(i) == u"--display")
            display = arguments.at(i + 1);
    }
    for (const QString &argument : arguments) {
        if (argument.startsWith(u"-platform=") || argument.startsWith(u"--platform="))
            platforms = argument.section(u'=', 1);
    }
    // A platform of its own (offscreen, minimal, vnc, a frame buffer) needs no display.
    for (const QString &platform : platforms.split(u';', Qt::SkipEmptyParts)) {
        const QString name = platform.section(u':', 0, 0).trimmed();
        if (!name.isEmpty() && name != u"xcb" && !name.startsWith(u"wayland"))
            return std::nullopt;
    }
    if (!display.isEmpty())
        return std::nullopt;
    const QString wayland = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (!wayland.isEmpty()) {
        const QString socket
            = wayland.startsWith(u'/')
                  ? wayland
                  : environment.value(QStringLiteral("XDG_RUNTIME_DIR")) + u'/' + wayland;
        if (QFileInfo::exists(socket))
            return std::nullopt;
    }
    return noDisplayMessage();
}

CommandLine readCommandLine(int argc, char **argv)
{
    // Only what terminalLanguage() reads: the whole environment costs an `--add` more.
    QProcessEnvironment localeVariables;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        if (qEnvironmentVariableIsSet(name))
            localeVariables.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
    setTerminalLanguage(terminalLanguage(localeVariables));
    QStringList arguments;
    arguments.reserve(argc);
    QStringList undecodable; // as decoded, with U+FFFD in place of what is not UTF-8
    for (int i = 0; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        arguments.append(utf8(QByteArrayView(argv[i])));
        if (utf8.hasError())
            undecodable.append(arguments.back());
    }
    CommandLine result = parseCommandLine(arguments);
    // An item of bytes that are no UTF-8 would be written changed: the terminal's encoding is
    // not one that round-trips.
    for (const QString &item : std::as_const(result.items)) {
        const bool fromUndecodable
            = std::any_of(undecodable.cbegin(), undecodable.cend(), [&](const QString &given) {
                  return given == item || given.endsWith(u'=' + item);
              });
        if (result.mode == CommandLine::Mode::Add && fromUndecodable) {
            //: pt_BR: Um item é texto em UTF-8; "%1" não é.
            result = usageError(
                terminalText(
                    QT_TRANSLATE_NOOP("commandline", "An item is text in UTF-8; \"%1\" is not."))
                    .arg(item));
            break;
        }
    }
    if (!result.output.isEmpty())
        std::fputs(result.output.toLocal8Bit().constData(), stdout);
    if (!result.errors.isEmpty())
        std::fputs(result.errors.toLocal8Bit().constData(), stderr);
    return result;
}

} // namespace platform
