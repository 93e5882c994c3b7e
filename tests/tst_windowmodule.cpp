// The modules of the real program, copied with it into a folder below one that others may
// write, as people copy the program beside their lists: loaded only where no one but root and
// the user could have put them, and refused with the reason otherwise. The window's module for
// a window; the bus's for an `--add` that a window on the folder takes, and never for one that
// no window takes.

#include "app/singleinstance.h"
#include "support/installation.h"
#include "support/nobody.h"
#include "support/run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Maker { User, Nobody };

struct Layout
{
    QString shared;  // the folder others may write, above the program's own
    QString program; // shared/bin/molvane
    QString module;  // where that program looks for its window module
};

bool makeModule(const QString &module, const QString &from, bool asLink)
{
    if (!QDir().mkpath(QFileInfo(module).absolutePath()))
        return false;
    return asLink ? QFile::link(from, module) : QFile::copy(from, module);
}

/** A folder open to all, in which shared, with that mode, holds bin/molvane, a copy of ours. */
struct SharedInstall
{
    QTemporaryDir base;
    QString shared;
    QString program;

    explicit SharedInstall(int sharedMode)
        : shared(base.filePath(QStringLiteral("shared")))
        , program(QDir(shared).filePath(QStringLiteral("bin/molvane")))
    {
        // Open to all, as the system's temporary folder is, that nobody may reach the folder
        // below.
        QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
        QVERIFY(QDir().mkdir(shared));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode_t(sharedMode)) == 0);
        QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
        QVERIFY(QFile::copy(QStringLiteral(MOLVANE_BINARY), program));
    }
    /** Where the program looks for a module installed at that path from its folder. */
    QString module(const char *installed) const
    {
        return QDir::cleanPath(QFileInfo(program).absolutePath() + u'/'
                               + QString::fromUtf8(installed));
    }
};

/** The environment variable set to value while it lives. */
class Variable
{
public:
    Variable(const char *name, const QByteArray &value)
        : m_name(name)
        , m_was(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~Variable()
    {
        if (m_wasSet)
            qputenv(m_name, m_was);
        else
            qunsetenv(m_name);
    }
    Variable(const Variable &) = delete;
    Variable &operator=(const Variable &) = delete;

private:
    const char *m_name;
    QByteArray m_was;
    bool m_wasSet;
};

} // namespace

Q_DECLARE_METATYPE(Maker)

class TestWindowModule : public QObject
{
    Q_OBJECT

private slots:
    void fromWhere_data();
    void fromWhere();
    void busModule_data();
    void busModule();
};

void TestWindowModule::fromWhere_data()
{
    QTest::addColumn<int>("sharedMode");
    QTest::addColumn<Maker>("maker");
    QTest::addColumn<int>("moduleMode");
    QTest::addColumn<bool>("asLink");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("said"); // after "cannot load the window: ", with %1 the folder
                                       // others may write; empty where the module is loaded

    QTest::newRow("the user's own, below a sticky folder of root's")
        << 01777 << Maker::User << 0644 << false << QString() << QString();
    QTest::newRow("planted by another user in a sticky folder")
        << 01777 << Maker::Nobody << 0644 << false << QString()
        << QStringLiteral("%1/lib belongs to another user (nobody)");
    QTest::newRow("planted by another user, said in Portuguese")
        << 01777 << Maker::Nobody << 0644 << false << QStringLiteral("pt_BR.UTF-8")
        << QStringLiteral("%1/lib pertence a outro usuário (nobody)");
    QTest::newRow("the user's own, below a folder anyone may replace it in")
        << 0777 << Maker::User << 0644 << false << QString()
        << QStringLiteral("others may write in %1");
    QTest::newRow("a module its group may write")
        << 01777 << Maker::User << 0664 << false << QString()
        << QStringLiteral("others may write in %1/lib/molvane/modules/molvane-window.so");
    QTest::newRow("a link to the module built here")
        << 01777 << Maker::User << 0644 << true << QString()
        << QStringLiteral("%1/lib/molvane/modules/molvane-window.so is a link, not followed");
}

void TestWindowModule::fromWhere()
{
    QFETCH(int, sharedMode);
    QFETCH(Maker, maker);
    QFETCH(int, moduleMode);
    QFETCH(bool, asLink);
    QFETCH(QString, language);
    QFETCH(QString, said);
    if (maker == Maker::Nobody && ::geteuid() != 0)
        QSKIP("Only root can be another user here (nobody) to plant the module.");

    const QString built = qEnvironmentVariable("MOLVANE_WINDOW_MODULE");
    QVERIFY2(QFile::exists(built), "The tests name the module built here in MOLVANE_WINDOW_MODULE");
    const SharedInstall install(sharedMode);
    if (QTest::currentTestFailed())
        return;
    const QString &shared = install.shared;
    const QString &program = install.program;
    const QString module = install.module(MOLVANE_WINDOW_MODULE_INSTALLED);
    if (maker == Maker::Nobody)
        QVERIFY(asNobody([&] { return makeModule(module, built, asLink); }));
    else
        QVERIFY(makeModule(module, built, asLink));
    if (!asLink)
        QVERIFY(::chmod(QFile::encodeName(module).constData(), mode_t(moduleMode)) == 0);

    TestHome home;
    QProcessEnvironment environment = home.environment();
    environment.remove(QStringLiteral("MOLVANE_WINDOW_MODULE"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!language.isEmpty()) {
        environment.insert(QStringLiteral("LANGUAGE"), language);
        environment.insert(QStringLiteral("LC_ALL"), language);
    }
    const QString lists = install.base.filePath(QStringLiteral("lists"));
    QVERIFY(QDir().mkdir(lists));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--lists"), lists, QStringLiteral("--list"),
                            QStringLiteral("Nope")});
    const Run result = finishRun(process, 60000);
    if (said.isEmpty()) {
        // Only the window's part knows a list is missing: it was loaded.
        QCOMPARE(result.err, QByteArray("molvane: no list Nope\n"));
        QCOMPARE(result.exitCode, 2);
        return;
    }
    const QString cannot = language.isEmpty()
                               ? QStringLiteral("molvane: cannot load the window: ")
                               : QStringLiteral("molvane: não foi possível carregar a janela: ");
    QCOMPARE(QString::fromUtf8(result.err), cannot + said.arg(shared) + u'\n');
    QCOMPARE(result.exitCode, 1);
}

void TestWindowModule::busModule_data()
{
    QTest::addColumn<bool>("heldByWindow"); // the folder's guard held by a copy that is no --add
    QTest::addColumn<QString>("module");    // the file put where the bus module belongs, or none
    QTest::addColumn<Maker>("maker");
    QTest::addColumn<QString>("said"); // after "molvane: ", with %1 the folder others may write;
                                       // empty where the item is added

    const QString bus = QStringLiteral("molvane-bus.so");
    const QString window = QStringLiteral("molvane-window.so");
    const QString unreached = QStringLiteral("the window open on this folder cannot be reached: ");
    QTest::newRow("no window: the item added with no bus module there")
        << false << QString() << Maker::User << QString();
    QTest::newRow("a window: the module loaded, and no bus to reach it on")
        << true << bus << Maker::User
        << QStringLiteral("the window open on this folder does not answer (no session bus?); "
                          "add the item there.");
    QTest::newRow("a window, and no bus module")
        << true << QString() << Maker::User
        << unreached
               + QStringLiteral("%1/lib/molvane/modules/molvane-bus.so: No such file or "
                                "directory; add the item there.");
    QTest::newRow("a window, the bus module planted by another user")
        << true << bus << Maker::Nobody
        << unreached
               + QStringLiteral("%1/lib belongs to another user (nobody); add the item there.");
    QTest::newRow("a window, another module in the bus module's place")
        << true << window << Maker::User
        << unreached
               + QStringLiteral("%1/lib/molvane/modules/molvane-bus.so comes from another build "
                                "(?; this program is %2); add the item there.");
}

void TestWindowModule::busModule()
{
    QFETCH(bool, heldByWindow);
    QFETCH(QString, module);
    QFETCH(Maker, maker);
    QFETCH(QString, said);
    if (maker == Maker::Nobody && ::geteuid() != 0)
        QSKIP("Only root can be another user here (nobody) to plant the module.");

    // The modules of the build lie side by side.
    const QString built = QFileInfo(qEnvironmentVariable("MOLVANE_WINDOW_MODULE")).absolutePath();
    const SharedInstall install(01777);
    if (QTest::currentTestFailed())
        return;
    const QString planted = install.module(MOLVANE_BUS_MODULE_INSTALLED);
    if (module.isEmpty()) {
        // Where a package without it would leave the folder.
        QVERIFY(QDir().mkpath(QFileInfo(planted).absolutePath()));
    } else {
        const QString from = QDir(built).filePath(module);
        QVERIFY(QFile::exists(from));
        if (maker == Maker::Nobody)
            QVERIFY(asNobody([&] { return makeModule(planted, from, false); }));
        else
            QVERIFY(makeModule(planted, from, false));
    }

    TestHome home;
    QProcessEnvironment environment = home.environment();
    environment.remove(QStringLiteral("MOLVANE_WINDOW_MODULE"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
    const QString lists = install.base.filePath(QStringLiteral("lists"));
    QVERIFY(QDir().mkdir(lists));
    // This test holds the guard as a window's copy would: its command line has no --add.
    std::unique_ptr<platform::SingleInstance> guard;
    if (heldByWindow) {
        const Variable runtime("XDG_RUNTIME_DIR", QFile::encodeName(home.runtimePath()));
        guard = std::make_unique<platform::SingleInstance>(lists);
        QVERIFY(guard->isFirst());
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(install.program, {QStringLiteral("--lists"), lists, QStringLiteral("--add"),
                                    QStringLiteral("milk")});
    const Run result = finishRun(process, 60000);
    const QString list = QDir(lists).filePath(QStringLiteral("Molvane3.mv3"));
    if (said.isEmpty()) {
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        QFile file(list);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("#  milk\r\n"));
        return;
    }
    const QString err = QString::fromUtf8(result.err);
    const QString expected = QStringLiteral("molvane: ")
                             + QString(said).replace(QStringLiteral("%1"), install.shared) + u'\n';
    // %2, where the program names its own build, stands for any id.
    const QStringList around = expected.split(QStringLiteral("%2"));
    if (around.size() == 1)
        QCOMPARE(err, expected);
    else
        QVERIFY2(err.startsWith(around.first()) && err.endsWith(around.last()), qPrintable(err));
    QCOMPARE(result.exitCode, 1);
    QVERIFY(!QFile::exists(list));
}

QTEST_GUILESS_MAIN(TestWindowModule)

#include "tst_windowmodule.moc"
