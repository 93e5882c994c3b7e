#include "support/harness.h"

#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void firstRun();
};

void TestStartup::firstRun()
{
    Harness h;
    Form1 &form = h.open();
    QCOMPARE(form.Arquivo, QStringLiteral("Molvane3.mv3"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
