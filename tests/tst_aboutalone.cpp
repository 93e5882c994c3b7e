// The about window with the desktop layer alone: no part of the main window is linked in, so
// a use of it from about/ fails this build.

#include "about/frmabout.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestAboutAlone : public QObject
{
    Q_OBJECT

private slots:
    void buildsWithoutTheWindows();
};

void TestAboutAlone::buildsWithoutTheWindows()
{
    platform::DesktopShell shell;
    platform::QtDialogs dialogs;
    frmAbout about(shell, dialogs);
    // Its own picture comes with it.
    QVERIFY(QFile::exists(QStringLiteral(":/pictures/about.svg")));
    QVERIFY(about.findChild<QLabel *>(QStringLiteral("lblApp")));
    auto *ok = about.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    QVERIFY(ok);
    about.show();
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!about.isVisible());
}

QTEST_MAIN(TestAboutAlone)
#include "tst_aboutalone.moc"
