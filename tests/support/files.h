#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>

#include <cstdio>

/** A file's bytes, or a marker that no list ever holds where it cannot be read. */
inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

/** Writes the bytes as another program would, failing the test where it cannot. */
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

/** Replaces a file as editors and sync tools do: written beside it, then renamed over it. */
inline void replaceByRename(const QString &path, const QByteArray &bytes)
{
    const QString temporary = path + QStringLiteral(".new");
    writeBytes(temporary, bytes);
    QVERIFY(
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData())
        == 0);
}

/** A list file as a test lays it out: its name, its bytes, and how long ago it was changed. */
struct ListOnDisk
{
    QString fileName;
    QByteArray bytes;
    int minutesAgo;
};

/** Writes the lists into the folder, each with its time of change, newest to oldest as given. */
inline void writeLists(const QString &folder, const QList<ListOnDisk> &lists)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const ListOnDisk &list : lists) {
        QFile file(QDir(folder).filePath(list.fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(list.bytes), list.bytes.size());
        QVERIFY(file.setFileTime(now.addSecs(-60 * list.minutesAgo),
                                 QFileDevice::FileModificationTime));
    }
}
