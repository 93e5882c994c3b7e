// What the window does with what other programs do to the list it shows, decided without it.

#include "lists/outsidechanges.h"

#include <QTest>

using lists::NamedBytes;

namespace {

// A list file written as its items separated by '|', each ending in CR LF; "" is empty.
QByteArray file(const char *items)
{
    QByteArray bytes;
    for (const QByteArray &item : QByteArray(items).split('|')) {
        if (!item.isEmpty())
            bytes += "#  " + item + "\r\n";
    }
    return bytes;
}

} // namespace

class TestOutsideChanges : public QObject
{
    Q_OBJECT

private slots:
    void renamedTo_data();
    void renamedTo();
};

void TestOutsideChanges::renamedTo_data()
{
    QTest::addColumn<QByteArray>("known"); // what the window last read of the list shown
    QTest::addColumn<QList<NamedBytes>>("cameSince");
    QTest::addColumn<QString>("renamedTo"); // empty: not renamed

    const QByteArray shop = file("milk|tea|jam");
    const auto as = [](const char *name, const QByteArray &bytes) {
        return NamedBytes(QString::fromUtf8(name), bytes);
    };
    QTest::newRow("renamed as it was") << shop << QList{as("Market.mv3", shop)} << "Market.mv3";
    QTest::newRow("written with an item more, then renamed")
        << shop << QList{as("Market.mv3", file("milk|tea|jam|eggs"))} << "Market.mv3";
    QTest::newRow("written with an item less, then renamed")
        << shop << QList{as("Market.mv3", file("milk|jam"))} << "Market.mv3";
    QTest::newRow("made LF, then renamed")
        << shop << QList{as("Market.mv3", QByteArray("#  milk\n#  tea\n#  jam\n"))} << "Market.mv3";
    QTest::newRow("the one as it was, beside one changed")
        << shop << QList{as("Other.mv3", file("milk|tea")), as("Market.mv3", shop)} << "Market.mv3";
    QTest::newRow("two as it was: a copy")
        << shop << QList{as("A.mv3", shop), as("B.mv3", shop)} << "";
    QTest::newRow("two changed from it: a copy")
        << shop << QList{as("A.mv3", file("milk|tea|jam|x")), as("B.mv3", file("milk|tea"))} << "";
    QTest::newRow("a list of its own came meanwhile")
        << shop << QList{as("Work.mv3", file("report|call"))} << "";
    QTest::newRow("more of it dropped than kept")
        << shop << QList{as("Market.mv3", file("milk|bread|eggs"))} << "";
    QTest::newRow("half of it kept")
        << file("milk|tea") << QList{as("Market.mv3", file("milk|eggs"))} << "";
    QTest::newRow("a repeated item counts each time")
        << file("milk|milk|milk|tea") << QList{as("Market.mv3", file("milk|tea|eggs"))} << "";
    QTest::newRow("an empty list says nothing")
        << QByteArray() << QList{as("Market.mv3", QByteArray())} << "";
    QTest::newRow("nothing came") << shop << QList<NamedBytes>() << "";
}

void TestOutsideChanges::renamedTo()
{
    QFETCH(QByteArray, known);
    QFETCH(QList<NamedBytes>, cameSince);
    QFETCH(QString, renamedTo);

    QCOMPARE(lists::renamedTo(known, cameSince).value_or(QString()), renamedTo);
}

QTEST_APPLESS_MAIN(TestOutsideChanges)
#include "tst_outsidechanges.moc"
