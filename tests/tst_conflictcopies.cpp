#include "lists/conflictcopies.h"

#include <QTest>

using lists::ConflictCopy;

namespace {

QStringList items(const char *text)
{
    const QString all = QString::fromUtf8(text);
    return all.isEmpty() ? QStringList() : all.split(QLatin1Char('|'));
}

} // namespace

class TestConflictCopies : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void base_data();
    void base();
    void linesOfText_data();
    void linesOfText();
};

void TestConflictCopies::names_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("listFileName"); // empty: no conflict copy
    QTest::addColumn<int>("tool");

    const int syncthing = ConflictCopy::Syncthing;
    const int nextcloud = ConflictCopy::Nextcloud;
    const int dropbox = ConflictCopy::Dropbox;
    QTest::newRow("Syncthing") << QStringLiteral("Shop.sync-conflict-20261224-101500-ABCDEFG.mv3")
                               << QStringLiteral("Shop.mv3") << syncthing;
    QTest::newRow("Syncthing, device with digits, extension as spelt")
        << QStringLiteral("Things to do.sync-conflict-20240229-235959-7ZQ2X3A.MV3")
        << QStringLiteral("Things to do.MV3") << syncthing;
    QTest::newRow("Syncthing, a dot in the name")
        << QStringLiteral("v1.2 plans.sync-conflict-20261224-101500-ABCDEFG.mv3")
        << QStringLiteral("v1.2 plans.mv3") << syncthing;
    QTest::newRow("Syncthing, of the default list")
        << QStringLiteral("Molvane3.sync-conflict-20261224-101500-ABCDEFG.mv3")
        << QStringLiteral("Molvane3.mv3") << syncthing;
    QTest::newRow("Syncthing, of a conflict copy")
        << QStringLiteral("Shop.sync-conflict-20261224-101500-ABCDEFG.sync-conflict-20261225-"
                          "101500-BCDEFGH.mv3")
        << QStringLiteral("Shop.sync-conflict-20261224-101500-ABCDEFG.mv3") << syncthing;
    QTest::newRow("Nextcloud") << QStringLiteral("Shop (conflicted copy 2026-12-24 101500).mv3")
                               << QStringLiteral("Shop.mv3") << nextcloud;
    QTest::newRow("Dropbox") << QStringLiteral("Shop (Ana's conflicted copy 2026-12-24).mv3")
                             << QStringLiteral("Shop.mv3") << dropbox;
    QTest::newRow("Dropbox, a machine name with blanks")
        << QStringLiteral("Shop (Ana Lima's MacBook Pro conflicted copy 2026-12-24).mv3")
        << QStringLiteral("Shop.mv3") << dropbox;

    QTest::newRow("a list") << QStringLiteral("Shop.mv3") << QString() << 0;
    QTest::newRow("a list named like a copy, no date")
        << QStringLiteral("Shop (conflicted copy).mv3") << QString() << 0;
    QTest::newRow("Syncthing, no such day")
        << QStringLiteral("Shop.sync-conflict-20261332-101500-ABCDEFG.mv3") << QString() << 0;
    QTest::newRow("Syncthing, no such time")
        << QStringLiteral("Shop.sync-conflict-20261224-246000-ABCDEFG.mv3") << QString() << 0;
    QTest::newRow("Syncthing, device in lower case")
        << QStringLiteral("Shop.sync-conflict-20261224-101500-abcdefg.mv3") << QString() << 0;
    QTest::newRow("Syncthing, device too short")
        << QStringLiteral("Shop.sync-conflict-20261224-101500-ABCDEF.mv3") << QString() << 0;
    QTest::newRow("Syncthing, not base32")
        << QStringLiteral("Shop.sync-conflict-20261224-101500-ABCDEF1.mv3") << QString() << 0;
    QTest::newRow("Syncthing, another extension")
        << QStringLiteral("Shop.sync-conflict-20261224-101500-ABCDEFG.txt") << QString() << 0;
    QTest::newRow("Syncthing, no name")
        << QStringLiteral(".sync-conflict-20261224-101500-ABCDEFG.mv3") << QString() << 0;
    QTest::newRow("Syncthing, the word in capitals")
        << QStringLiteral("Shop.SYNC-CONFLICT-20261224-101500-ABCDEFG.mv3") << QString() << 0;
    QTest::newRow("Nextcloud, no time")
        << QStringLiteral("Shop (conflicted copy 2026-12-24).mv3") << QString() << 0;
    QTest::newRow("Nextcloud, no name")
        << QStringLiteral(" (conflicted copy 2026-12-24 101500).mv3") << QString() << 0;
    QTest::newRow("Dropbox, no one's")
        << QStringLiteral("Shop ( conflicted copy 2026-12-24).mv3") << QString() << 0;
    QTest::newRow("Dropbox, no such day")
        << QStringLiteral("Shop (Ana's conflicted copy 2026-02-30).mv3") << QString() << 0;
    QTest::newRow("Molvane's own outside copy")
        << QStringLiteral("Shop (outside 2026-12-24 10-15-00).mv3") << QString() << 0;
}

void TestConflictCopies::names()
{
    QFETCH(QString, fileName);
    QFETCH(QString, listFileName);
    QFETCH(int, tool);

    const std::optional<ConflictCopy> copy = lists::conflictCopyOf(fileName);
    QCOMPARE(copy.has_value(), !listFileName.isEmpty());
    if (copy) {
        QCOMPARE(copy->listFileName, listFileName);
        QCOMPARE(int(copy->tool), tool);
    }
}

void TestConflictCopies::base_data()
{
    QTest::addColumn<QStringList>("versions"); // the newest first, each '/'-separated
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("copy");
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<bool>("found");

    QTest::newRow("the common version is the base")
        << QStringList{QStringLiteral("a|b|c")} << items("a|b|c|x") << items("a|c|y")
        << items("a|c|x|y") << true;
    QTest::newRow("one side's own text is no base, the older one is")
        << QStringList{QStringLiteral("a|b|c|x"), QStringLiteral("a|b|c")} << items("a|b|c|x")
        << items("a|c|y") << items("a|c|x|y") << true;
    QTest::newRow("the other side's own text is no base either")
        << QStringList{QStringLiteral("a|c|y"), QStringLiteral("a|b|c")} << items("a|b|c|x")
        << items("a|c|y") << items("a|c|x|y") << true;
    QTest::newRow("the newest version without overlap wins over an overlapping newer one")
        << QStringList{QStringLiteral("a|q|c"), QStringLiteral("a|b|c")} << items("a|b|c|x")
        << items("a|c|y") << items("a|c|x|y") << true;
    QTest::newRow("else the fewest lines changed by both")
        << QStringList{QStringLiteral("z1|z2|z3"), QStringLiteral("a|b2|c")} << items("a|b|c")
        << items("a|b1|c") << items("a|b|b1|c") << true;
    QTest::newRow("a tick in the list and an edit in the copy give one ticked line")
        << QStringList{QStringLiteral("#  a|#  b")} << items("#  [x] a|#  b")
        << items("#  a (2 l)|#  b") << items("#  [x] a (2 l)|#  b") << true;
    QTest::newRow("no version: no base")
        << QStringList() << items("a|b") << items("a|c") << QStringList() << false;
    QTest::newRow("only the sides' own texts: no base")
        << QStringList{QStringLiteral("a|b"), QStringLiteral("a|c")} << items("a|b") << items("a|c")
        << QStringList() << false;
    QTest::newRow("a copy alike needs no base")
        << QStringList() << items("a|b") << items("a|b") << items("a|b") << true;
}

void TestConflictCopies::base()
{
    QFETCH(QStringList, versions);
    QFETCH(QStringList, list);
    QFETCH(QStringList, copy);
    QFETCH(QStringList, merged);
    QFETCH(bool, found);

    QList<QStringList> texts;
    for (const QString &version : std::as_const(versions))
        texts.append(version.split(QLatin1Char('|')));
    const std::optional<lists::LineMerge> result = lists::mergeConflictCopy(texts, list, copy);
    QCOMPARE(result.has_value(), found);
    if (result)
        QCOMPARE(result->lines, merged);
}

void TestConflictCopies::linesOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("CR LF") << QStringLiteral("#  a\r\n#  b") << items("#  a|#  b");
    QTest::newRow("LF") << QStringLiteral("#  a\n#  b") << items("#  a|#  b");
    QTest::newRow("an LF inside a line of CR LF text")
        << QStringLiteral("#  a\nb\r\n#  c")
        << QStringList{QStringLiteral("#  a\nb"), QStringLiteral("#  c")};
    QTest::newRow("a blank item kept") << QStringLiteral("#  a\r\n\r\n#  c") << items("#  a||#  c");
}

void TestConflictCopies::linesOfText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(lists::linesOfText(text), lines);
}

QTEST_APPLESS_MAIN(TestConflictCopies)
#include "tst_conflictcopies.moc"
