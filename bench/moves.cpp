/*
 * Times two operations on generated lists of about 10 MB, each beside a hand-written floor: moving
 * one line into another list file, and sorting a list and writing it. Every timed step uses up its
 * input, so each medianMs() call has a prepare step that restores the model, lines, keys or target
 * file first. One model and one temporary folder serve all the runs.
 */
#include "moves.h"

#include "lists/findtext.h"
#include "lists/listfile.h"
#include "lists/listmodel.h"
#include "lists/listmove.h"
#include "lists/listsort.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>

namespace bench {

namespace {

// About `bytes` of items in no order, joined by CR LF.
QString largeListText(qsizetype bytes, quint32 seed)
{
    // A fixed seed gives the same text in every run of the benchmark, so figures can be compared;
    // source and target use different seeds.
    QRandomGenerator random(seed);
    QString text;
    text.reserve(bytes + 100);
    while (text.size() < bytes) {
        // The break goes before each item but the first, so the text ends without one and
        // splitting it yields no empty last line.
        if (!text.isEmpty())
            text += u"\r\n";
        text += QStringLiteral("#  Buy %1 of item %2 from the shop")
                    .arg(random.bounded(100))
                    .arg(random.bounded(1000000));
    }
    return text;
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

QList<Row> moveFigures(const Runs &runs)
{
    const QString group = QStringLiteral("moves");
    // Never fewer than 3 runs: a scale of 1 gives 9, and a scale of 4 gives 9 / 4 = 2, raised to
    // 3.
    const int n = std::max(3, 9 / runs.scale);
    QTemporaryDir dir;
    const QString targetPath = QDir(dir.path()).filePath(QStringLiteral("Target.mv3"));
    const QString sourceText = largeListText(10'000'000, 5);
    const QByteArray targetBytes
        = lists::listFileBytes(largeListText(10'000'000, 7), lists::Encoding::Utf8);
    QList<Row> rows;

    lists::ListModel model;
    // Must be a valid index. An item with its break takes at most 40 characters, so 10,000,000 of
    // them hold at least 250,000 items.
    const qsizetype middle = 100'000;
    const double move = medianMs(
        n,
        [&] {
            // The call stays outside Q_ASSERT, which drops its whole expression in builds without
            // asserts.
            const lists::WriteResult written = lists::moveToList(model, middle, 1, targetPath);
            Q_ASSERT(written.ok);
        },
        [&] {
            // Each move shortens the model and grows the target file, so both are put back for the
            // next run.
            model.setText(sourceText);
            put(targetPath, targetBytes);
        });
    QStringList bareLines;
    const double bare = medianMs(
        n,
        [&] {
            const QString line = bareLines.takeAt(middle);
            QFile target(targetPath);
            if (!target.open(QIODevice::ReadOnly))
                return;
            QByteArray bytes = target.readAll();
            target.close();
            bytes += line.toUtf8() + "\r\n";
            // QSaveFile writes to a temporary file and replaces the target only on commit(), which
            // is why the target is read and closed first.
            QSaveFile out(targetPath);
            if (out.open(QIODevice::WriteOnly)) {
                out.write(bytes);
                out.commit();
            }
        },
        [&] {
            bareLines = sourceText.split(QStringLiteral("\r\n"));
            put(targetPath, targetBytes);
        });
    rows.append({group, QStringLiteral("move a line, 10 MB list to 10 MB list"), move,
                 QStringLiteral("bare remove and append-write"), bare, QStringLiteral("ms")});

    const QString listPath = QDir(dir.path()).filePath(QStringLiteral("Sorted.mv3"));
    const double sort = medianMs(
        n,
        [&] {
            model.sortItems();
            const lists::WriteResult written
                = lists::writeListFile(listPath, model.text(), lists::Encoding::Utf8);
            Q_ASSERT(written.ok);
        },
        [&] { model.setText(sourceText); });
    const QStringList sourceLines = sourceText.split(QStringLiteral("\r\n"));
    // Pairs each key with its line's index in sourceLines, so the sort moves no text. Making the
    // keys falls in prepare and is not timed.
    std::vector<std::pair<lists::ItemSortKey, qsizetype>> keys;
    const double bareSort = medianMs(
        n,
        [&] {
            std::sort(keys.begin(), keys.end(),
                      [](const auto &a, const auto &b) { return a.first < b.first; });
            QString text;
            // The loop ends every line with a break, the last included, which is exactly 2
            // characters more than sourceText.
            text.reserve(sourceText.size() + 2);
            for (const auto &key : keys) {
                text += sourceLines.at(key.second);
                text += QStringLiteral("\r\n");
            }
            QSaveFile out(listPath);
            if (out.open(QIODevice::WriteOnly)) {
                out.write(text.toUtf8());
                out.commit();
            }
        },
        [&] {
            keys.clear();
            for (qsizetype i = 0; i < sourceLines.size(); ++i)
                keys.emplace_back(lists::sortKeyOf(sourceLines.at(i)), i);
        });
    rows.append({group, QStringLiteral("Sort A to Z a 10 MB list, and write it"), sort,
                 QStringLiteral("std::sort of the same keys, and the write"), bareSort,
                 QStringLiteral("ms")});
    return rows;
}

} // namespace bench
