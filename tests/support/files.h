#pragma once

#include <QByteArray>
#include <QFile>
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
