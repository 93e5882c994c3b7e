// Molvane's benchmark: start-up, loading, Add and Switch of the real window, each beside a
// floor that bare Qt needs for the same work, measured in the same run.
//
//   molvane_bench [--json FILE] [--quick] [--only SECTION]
//   molvane_bench --start app|bare DIR   (one start-up, run by the benchmark itself)
//   molvane_bench --idle app|bare DIR    (a window left alone, watched by the benchmark)
//   molvane_bench --load app|bare DIR    (a large list shown, its peak memory reported)
//   molvane_bench --edit app|bare DIR    (a large list edited, its memory reported)
//   molvane_bench --echo load|merge|conflict|find DIR  (typing meanwhile, the waits reported)

#include "figures.h"
#include "merge.h"
#include "moves.h"
#include "search.h"
#include "windows.h"

#include "platform/unsharedpixels.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The start-up children inherit it, so Qt has no cause to warn in each of them.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    // The windows measured keep recovery copies and earlier versions: never among the user's,
    // and in the one a start-up child is given where it measures a history.
    QTemporaryDir stateDir;
    if (stateDir.isValid() && !qEnvironmentVariableIsSet("MOLVANE_BENCH_STATE"))
        qputenv("XDG_STATE_HOME", stateDir.path().toLocal8Bit());
    // The program's own window starts as the program starts it; the floors as Qt does.
    std::optional<platform::UnsharedPixels> pixels;
    if (argc >= 3 && std::strcmp(argv[2], "app") == 0)
        pixels.emplace();
    QApplication app(argc, argv);
    pixels.reset();
    QApplication::setApplicationName(QStringLiteral("Molvane"));
    QApplication::setOrganizationName(QStringLiteral("Harvolt"));

    const QStringList args = QApplication::arguments();
    if (args.size() == 4 && args.at(1) == u"--start")
        return bench::startChild(args.at(2), args.at(3), sinceMain);
    if (args.size() == 4 && args.at(1) == u"--idle")
        return bench::idleChild(args.at(2), args.at(3));
    if (args.size() == 4 && args.at(1) == u"--load")
        return bench::loadChild(args.at(2), args.at(3));
    if (args.size() == 4 && args.at(1) == u"--edit")
        return bench::editChild(args.at(2), args.at(3));
    if (args.size() == 4 && args.at(1) == u"--echo")
        return bench::echoChild(args.at(2), args.at(3));

    bench::Runs runs;
    QString json;
    QString only; // measures the one section of that name
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == u"--json" && i + 1 < args.size()) {
            json = args.at(++i);
        } else if (args.at(i) == u"--only" && i + 1 < args.size()) {
            only = args.at(++i);
        } else if (args.at(i) == u"--quick") {
            runs.startup = 3;
            runs.scale = 4;
            runs.idleSeconds = 5;
        } else {
            std::fprintf(stderr, "usage: molvane_bench [--json FILE] [--quick] [--only SECTION]\n");
            return 2;
        }
    }

    constexpr int largest = 10000;
    QTemporaryDir emptyDir;
    QTemporaryDir fullDir;
    bench::writeFile(QDir(fullDir.path()).filePath(QStringLiteral("Molvane3.mv3")),
                     bench::listBytes(1000));
    bench::writeListFiles(fullDir.path(), largest - 1, bench::listBytes(1000));

    QList<bench::Row> rows;
    const auto section = [&](const char *name, const std::function<QList<bench::Row>()> &figures) {
        if (!only.isEmpty() && only != QLatin1String(name))
            return;
        rows += figures();
        std::fprintf(stderr, "measured: %s\n", name);
    };
    section("start-up",
            [&] { return bench::startupFigures(emptyDir.path(), fullDir.path(), largest, runs); });
    section("start-up with history", [&] { return bench::historyStartupFigures(runs); });
    section("start-up under X11", [&] {
        return bench::x11StartupFigures(emptyDir.path(), fullDir.path(), largest, runs);
    });
    section("idle", [&] { return bench::idleFigures(fullDir.path(), runs); });
    section("as a user starts it", [&] { return bench::userStartFigures(); });
    section("large list memory", [&] { return bench::largeListMemoryFigures(runs); });
    section("loading", [&] { return bench::loadFigures(runs); });
    section("Add", [&] { return bench::addFigures(runs); });
    section("Switch", [&] { return bench::switchFigures({10, 1000, largest}, runs); });
    section("merge", [&] { return bench::mergeFigures(runs); });
    section("--add", [&] { return bench::addCommandFigures(runs); });
    section("task add", [&] { return bench::peerAddFigures(runs); });
    section("editing", [&] { return bench::editingFigures(runs); });
    section("editing memory", [&] { return bench::editingMemoryFigures(runs); });
    section("echo", [&] { return bench::echoFigures(runs); });
    section("done items", [&] { return bench::doneItemFigures(runs); });
    section("moves", [&] { return bench::moveFigures(runs); });
    section("find in every list", [&] { return bench::searchFigures(runs); });
    section("desktop search", [&] { return bench::providerFigures(runs); });

    bench::printTable(rows);
    if (!json.isEmpty() && !bench::writeJson(rows, json)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(json));
        return 1;
    }
    return 0;
}
