// The window module of the real program, copied with it into a folder below one that others
// may write, as people copy the program beside their lists: loaded only where no one but root
// and the user could have put it, and refused with the reason otherwise.

#include "support/installation.h"
#include "support/nobody.h"
#include "support/run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace

Q_DECLARE_METATYPE(Maker)

class TestWindowModule : public QObject
{
    Q_OBJECT

private slots:
    void fromWhere_data();
    void fromWhere();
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
    QTemporaryDir base;
    // Open to all, as the system's temporary folder is, that nobody may reach the folder below.
    QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
    const QString shared = base.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode_t(sharedMode)) == 0);
    const QString program = QDir(shared).filePath(QStringLiteral("bin/molvane"));
    QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
    QVERIFY(QFile::copy(QStringLiteral(MOLVANE_BINARY), program));
    const QString module = QDir::cleanPath(QFileInfo(program).absolutePath() + u'/'
                                           + QStringLiteral(MOLVANE_WINDOW_MODULE_INSTALLED));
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
    const QString lists = base.filePath(QStringLiteral("lists"));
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

QTEST_GUILESS_MAIN(TestWindowModule)

#include "tst_windowmodule.moc"
