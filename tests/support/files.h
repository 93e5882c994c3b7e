#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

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
