// The quick-add window: Enter adds the item to the list chosen and closes, Escape closes
// without adding, a refusal is said in the window, which keeps what was typed.

#include "main_window/quickadd.h"
#include "platform/appicon.h"
#include "support/named.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Drives the window by key presses, with a lambda in place of the real adder. The lambda records
// what it was asked and answers with a refusal or an empty string, which means the item was taken.
class TestQuickAdd : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void asScreenReadersAndTheDesktopSeeIt();
};

void TestQuickAdd::keys_data()
{
    QTest::addColumn<QString>("chosen"); // the list --list named
    QTest::addColumn<int>("pick");       // the chooser's row picked, or -1
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("refusal"); // what the adder answers
    // The adder's arguments in a row, list name then item; empty when it must not be called.
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("closed");

    const QString shop = QStringLiteral("Shop");
    // The default row of the chooser reaches the adder as an empty name, not as its label.
    QTest::newRow("Enter adds to the default list")
        << QString() << -1 << QStringLiteral("milk") << int(Qt::Key_Return) << QString()
        << QStringList{QString(), QStringLiteral("milk")} << true;
    // Key_Enter is the keypad's key and Key_Return the main one; both have to add.
    QTest::newRow("the list --list named")
        << shop << -1 << QStringLiteral("eggs") << int(Qt::Key_Enter) << QString()
        << QStringList{shop, QStringLiteral("eggs")} << true;
    // Rows count from 0 with the default first, so row 2 is "Work".
    QTest::newRow("a list picked")
        << QString() << 2 << QStringLiteral("rent") << int(Qt::Key_Return) << QString()
        << QStringList{QStringLiteral("Work"), QStringLiteral("rent")} << true;
    QTest::newRow("an empty item, as Add takes it")
        << QString() << -1 << QString() << int(Qt::Key_Return) << QString()
        << QStringList{QString(), QString()} << true;
    QTest::newRow("Escape adds nothing")
        << QString() << -1 << QStringLiteral("milk") << int(Qt::Key_Escape) << QString()
        << QStringList{} << true;
    QTest::newRow("a refusal stays in the window")
        << QString() << -1 << QStringLiteral("milk") << int(Qt::Key_Return)
        << QStringLiteral("molvane: the list is full")
        << QStringList{QString(), QStringLiteral("milk")} << false;
}

void TestQuickAdd::keys()
{
    QFETCH(QString, chosen);
    QFETCH(int, pick);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, refusal);
    QFETCH(QStringList, asked);
    QFETCH(bool, closed);

    QStringList calls;
    QuickAdd window(
        {QStringLiteral("<-- Default -->"), QStringLiteral("Shop"), QStringLiteral("Work")}, chosen,
        [&](const QString &listName, const QString &item) {
            // Both arguments go into one flat list, so a second call would make it four long and
            // fail the comparison.
            calls << listName << item;
            return refusal;
        });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *item = named<QLineEdit>(window, "QuickItem");
    auto *list = named<QComboBox>(window, "QuickList");
    // With -1 the chooser is left as the window set it up, which is what tests the list passed as
    // chosen.
    if (pick >= 0)
        list->setCurrentIndex(pick);
    item->setFocus();
    QTest::keyClicks(item, typed);
    QTest::keyClick(item, Qt::Key(key));
    QCOMPARE(calls, asked);
    QCOMPARE(window.isVisible(), !closed);
    // Closing is not enough: after Escape the window is closed but nothing was added, and after a
    // refusal the adder was asked but the window stays open.
    QCOMPARE(window.added(), closed && !asked.isEmpty());
    auto *message = named<QLabel>(window, "QuickMessage");
    QCOMPARE(message->isVisible(), !refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QCOMPARE(message->text(), refusal);
        // What was typed is still there after a refusal, so the user can try again without
        // retyping.
        QCOMPARE(item->text(), typed);
    }
}

void TestQuickAdd::asScreenReadersAndTheDesktopSeeIt()
{
    QuickAdd window({QStringLiteral("<-- Default -->")}, QString(),
                    [](const QString &, const QString &) { return QString(); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Asks for what a screen reader would be given, so role and name are checked as exposed, not
    // as set on the widget.
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(&window);
    QVERIFY(top);
    QCOMPARE(top->role(), QAccessible::Dialog);
    QCOMPARE(top->text(QAccessible::Name), QStringLiteral("New item"));
    // Its item box and list chooser are read as its children.
    QCOMPARE(top->childCount(), 4);
    // The program's own icon, as the main window carries it.
    QVERIFY(!window.windowIcon().isNull());
    // Icons have no comparison of their own, so both are drawn at 48 and compared pixel by pixel.
    QCOMPARE(window.windowIcon().pixmap(48).toImage(),
             platform::applicationIcon().pixmap(48).toImage());
}

QTEST_MAIN(TestQuickAdd)
#include "tst_quickadd.moc"
