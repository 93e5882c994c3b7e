// Moving between lists in the catalogue, creating and deleting lists.

#include "support/harness.h"

#include "main_window/picturebutton.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using Answer = platform::Dialogs::Answer;
using Style = platform::Dialogs::Style;

namespace {

const QString defaultEntry = QStringLiteral("<-- Default -->");
const QString defaultFile = QStringLiteral("Molvane3.mv3");

void typeItem(Form1 &form, const QString &item)
{
    named<QPlainTextEdit>(form, "Text1")->setPlainText(item);
    QTest::mouseClick(named<QPushButton>(form, "Command1"), Qt::LeftButton);
}

bool editingEnabled(const Form1 &form)
{
    return named<QPushButton>(form, "Command1")->isEnabled()
           && named<QPushButton>(form, "Command2")->isEnabled()
           && !named<PictureButton>(form, "Command3")->isHidden()
           && !named<QPlainTextEdit>(form, "Text1")->isReadOnly();
}

} // namespace

class TestSwitching : public QObject
{
    Q_OBJECT

private slots:
    void clickCurrentEntryDoesNothing_data();
    void clickCurrentEntryDoesNothing();
    void clickAnotherWritesFirst();
    void arrowKeysSwitch();
    void switchKeepsUnwritableList();
    void newList_data();
    void newList();
    void newListWritesShownListFirst();
    void newListThatCannotBeCreated();
    void deleteAnswered_data();
    void deleteAnswered();
    void afterDelete_data();
    void afterDelete();
    void deleteThatFails();
};

void TestSwitching::clickCurrentEntryDoesNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("default entry on the default list") << defaultEntry;
    QTest::newRow("entry of the current list") << QStringLiteral("work");
}

void TestSwitching::clickCurrentEntryDoesNothing()
{
    QFETCH(QString, entry);
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    Form1 &form = h.show();
    if (entry != defaultEntry) {
        h.clickEntry(entry);
        QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
    }
    const QByteArray defaultBytes = h.readFile(defaultFile);
    typeItem(form, QStringLiteral("unsaved"));
    const QString shown = form.listText();

    // The click reaches the window as a click, though the selection does not change.
    QSignalSpy clicked(named<QListWidget>(form, "List1"), &QListWidget::itemClicked);
    h.clickEntry(entry);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(form.listText(), shown);
    QCOMPARE(h.readFile(QStringLiteral("work.mv3")), QByteArray("#  w\r\n"));
    QCOMPARE(h.readFile(defaultFile), defaultBytes);
}

void TestSwitching::clickAnotherWritesFirst()
{
    Harness h;
    h.writeFile(defaultFile, "#  d\r\n");
    h.writeFile(QStringLiteral("work.mv3"), "#  w1\r\n#  \r\n#  w2\r\n");
    Form1 &form = h.show();
    typeItem(form, QStringLiteral("milk"));

    h.clickEntry(QStringLiteral("work"));
    QCOMPARE(h.readFile(defaultFile), QByteArray("#  d\r\n#  milk\r\n"));
    QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
    QCOMPARE(form.listText(), QStringLiteral("#  w1\r\n#  w2"));
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QStringLiteral("3"));
    QCOMPARE(h.selectedEntry(), QStringLiteral("work"));

    typeItem(form, QStringLiteral("more"));
    h.clickEntry(defaultEntry);
    QCOMPARE(h.readFile(QStringLiteral("work.mv3")), QByteArray("#  w1\r\n#  w2\r\n#  more\r\n"));
    QCOMPARE(form.arquivo(), defaultFile);
    QCOMPARE(form.listText(), QStringLiteral("#  d\r\n#  milk"));
    QCOMPARE(h.selectedEntry(), defaultEntry);
}

void TestSwitching::arrowKeysSwitch()
{
    Harness h;
    h.writeFile(QStringLiteral("a1.mv3"), "#  one\r\n");
    h.writeFile(QStringLiteral("b2.mv3"), "#  two\r\n");
    Form1 &form = h.show();
    named<QListWidget>(form, "List1")->setFocus();
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Down);
    QCOMPARE(form.arquivo(), QStringLiteral("a1.mv3"));
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Down);
    QCOMPARE(form.arquivo(), QStringLiteral("b2.mv3"));
    QCOMPARE(form.listText(), QStringLiteral("#  two"));
    QCOMPARE(h.readFile(QStringLiteral("a1.mv3")), QByteArray("#  one\r\n"));
}

void TestSwitching::switchKeepsUnwritableList()
{
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    Form1 &form = h.show();
    typeItem(form, QStringLiteral("precious"));
    QVERIFY(QDir(h.dir.path()).mkdir(defaultFile)); // another program put a folder there

    h.dialogs.answerMessage(Answer::Ok);
    h.clickEntry(QStringLiteral("work"));
    QCOMPARE(h.dialogs.asked.size(), 1);
    QCOMPARE(h.dialogs.asked.first().style, Style::Error);
    QVERIFY(h.dialogs.asked.first().text.contains(QStringLiteral("could not be saved")));
    QCOMPARE(form.arquivo(), defaultFile);
    QCOMPARE(form.listText(), QStringLiteral("#  precious"));
    QCOMPARE(h.selectedEntry(), defaultEntry);
}

void TestSwitching::newList_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message"); // empty: no message

    const QString invalid = QString::fromUtf8("Name with invalid character, try another name.\n"
                                              "Nome com caractere inválido, tente outro nome.");
    const QString same = QStringLiteral("List with same name found, try another name.\n"
                                        "Lista de nome igual encontrada, tente outro nome");
    QTest::newRow("cancelled") << QString() << QString();
    QTest::newRow("two characters stop silently") << "ab" << QString();
    QTest::newRow("a.b") << "a.b" << invalid;
    for (const char c : QByteArray("*?.:/\\|<>\"")) {
        QTest::newRow(qPrintable(QStringLiteral("invalid %1").arg(QLatin1Char(c))))
            << QStringLiteral("x%1y").arg(QLatin1Char(c)) << invalid;
    }
    QTest::newRow("entry in other letter case") << "SHOPPING" << same;
    QTest::newRow("default base name") << "molvane3" << same;
    QTest::newRow("file not yet in the catalogue") << "later" << same;
}

void TestSwitching::newList()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    Harness h;
    h.writeFile(QStringLiteral("shopping.mv3"), "#  eggs\r\n");
    Form1 &form = h.show();
    h.writeFile(QStringLiteral("later.mv3"), "#  keep me\r\n");
    typeItem(form, QStringLiteral("typed"));

    h.dialogs.answerInput(answer);
    if (!message.isEmpty()) {
        h.dialogs.answerMessage(Answer::Ok);
        h.dialogs.answerInput(QString()); // asked again; the user gives up
    }
    QTest::mouseClick(named<QPushButton>(form, "Command10"), Qt::LeftButton);
    QCOMPARE(h.dialogs.pending(), 0);

    const QList<Asked> &asked = h.dialogs.asked;
    QCOMPARE(asked.first().kind, Asked::Input);
    QCOMPARE(asked.first().text,
             QStringLiteral("Put the name of the new list. Names witch less than 2 characters or "
                            "matched to an existing list will not be accepted."));
    QCOMPARE(asked.first().defaultText, QString());
    if (!message.isEmpty()) {
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(1).text, message);
        QCOMPARE(asked.at(1).style, Style::Exclamation);
        QCOMPARE(asked.at(2).defaultText, answer);
    } else {
        QCOMPARE(asked.size(), 1);
    }
    QCOMPARE(form.arquivo(), defaultFile);
    QCOMPARE(form.listText(), QStringLiteral("#  typed"));
    QCOMPARE(h.readFile(QStringLiteral("later.mv3")), QByteArray("#  keep me\r\n"));
    QCOMPARE(h.readFile(QStringLiteral("shopping.mv3")), QByteArray("#  eggs\r\n"));
}

void TestSwitching::newListWritesShownListFirst()
{
    Harness h;
    h.storeSetting(QStringLiteral("Idioma"), QStringLiteral("2"));
    Form1 &form = h.show();
    typeItem(form, QStringLiteral("milk"));
    QTest::mouseClick(named<PictureButton>(form, "Command6"),
                      Qt::LeftButton); // help shown: editing blocked

    h.dialogs.answerInput(QStringLiteral("Groceries"));
    QTest::mouseClick(named<QPushButton>(form, "Command10"), Qt::LeftButton);
    QVERIFY(h.dialogs.asked.first().text.startsWith(QStringLiteral("Coloque o nome")));
    QCOMPARE(h.readFile(defaultFile), QByteArray("#  milk\r\n"));
    QCOMPARE(form.arquivo(), QStringLiteral("Groceries.mv3"));
    QVERIFY(h.exists(QStringLiteral("Groceries.mv3")));
    QCOMPARE(h.readFile(QStringLiteral("Groceries.mv3")), QByteArray());
    QCOMPARE(form.listText(), QString());
    QCOMPARE(h.selectedEntry(), QStringLiteral("Groceries"));
    QVERIFY(editingEnabled(form));

    // The box offers the previous answer next time.
    h.dialogs.answerInput(QString());
    QTest::mouseClick(named<QPushButton>(form, "Command10"), Qt::LeftButton);
    QCOMPARE(h.dialogs.asked.last().defaultText, QStringLiteral("Groceries"));
}

void TestSwitching::newListThatCannotBeCreated()
{
    Harness h;
    Form1 &form = h.show();
    typeItem(form, QStringLiteral("typed"));
    const QString tooLong(300, u'n'); // longer than any file system allows a name

    h.dialogs.answerInput(tooLong);
    h.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(named<QPushButton>(form, "Command10"), Qt::LeftButton);
    QCOMPARE(h.dialogs.asked.size(), 2);
    QCOMPARE(h.dialogs.asked.at(1).style, Style::Error);
    QVERIFY(h.dialogs.asked.at(1).text.contains(QStringLiteral("could not be created")));
    QCOMPARE(form.arquivo(), defaultFile);
    QCOMPARE(form.listText(), QStringLiteral("#  typed"));
    QCOMPARE(h.selectedEntry(), defaultEntry);
    QVERIFY(editingEnabled(form));
}

void TestSwitching::deleteAnswered_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(Answer::No);
    QTest::newRow("Cancel") << int(Answer::Cancel);
    QTest::newRow("Yes") << int(Answer::Yes);
}

void TestSwitching::deleteAnswered()
{
    QFETCH(int, answer);
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    Form1 &form = h.show();
    h.clickEntry(QStringLiteral("work"));

    h.dialogs.answerMessage(Answer(answer));
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
    QCOMPARE(h.dialogs.asked.first().style, Style::Question);
    if (Answer(answer) != Answer::Yes) {
        QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
        QCOMPARE(form.listText(), QStringLiteral("#  w"));
        QVERIFY(h.exists(QStringLiteral("work.mv3")));
        QVERIFY(editingEnabled(form));
        return;
    }
    QVERIFY(!h.exists(QStringLiteral("work.mv3")));
    QVERIFY(form.arquivo().isEmpty());
    QCOMPARE(form.listText(), QString());
    QVERIFY(!named<QPushButton>(form, "Command1")->isEnabled());
    QVERIFY(named<PictureButton>(form, "Command3")->isHidden());
    QVERIFY(named<QPlainTextEdit>(form, "Text1")->isReadOnly());
    QCOMPARE(h.entries(), QStringList{defaultEntry});
    QCOMPARE(named<QListWidget>(form, "List1")->currentRow(), -1);
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QStringLiteral("1"));

    // With no list current, leaving writes no list.
    const QStringList before = QDir(h.dir.path()).entryList(QDir::Files);
    QTest::mouseClick(named<PictureButton>(form, "Command4"), Qt::LeftButton);
    QCOMPARE(QDir(h.dir.path()).entryList(QDir::Files), before);
}

void TestSwitching::afterDelete_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("default entry") << defaultEntry << defaultFile << "#  d";
    QTest::newRow("another entry") << "work"
                                   << "work.mv3"
                                   << "#  w";
}

void TestSwitching::afterDelete()
{
    QFETCH(QString, entry);
    QFETCH(QString, file);
    QFETCH(QString, text);
    Harness h;
    h.writeFile(defaultFile, "#  d\r\n");
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    h.writeFile(QStringLiteral("gone.mv3"), "#  g\r\n");
    Form1 &form = h.show();
    h.clickEntry(QStringLiteral("gone"));
    h.dialogs.answerMessage(Answer::Yes);
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
    QVERIFY(form.arquivo().isEmpty());

    h.clickEntry(entry);
    QCOMPARE(form.arquivo(), file);
    QCOMPARE(form.listText(), text);
    QCOMPARE(h.selectedEntry(), entry);
    QVERIFY(editingEnabled(form));
    QCOMPARE(h.readFile(defaultFile), QByteArray("#  d\r\n"));
    QCOMPARE(h.readFile(QStringLiteral("work.mv3")), QByteArray("#  w\r\n"));
    QVERIFY(!h.exists(QStringLiteral("gone.mv3")));
}

void TestSwitching::deleteThatFails()
{
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    Form1 &form = h.show();
    h.clickEntry(QStringLiteral("work"));
    // Another program replaced the file by a folder that cannot simply be unlinked.
    QVERIFY(QFile::remove(h.path(QStringLiteral("work.mv3"))));
    QVERIFY(QDir(h.dir.path()).mkpath(QStringLiteral("work.mv3/inside")));

    h.dialogs.answerMessage(Answer::Yes);
    h.dialogs.answerMessage(Answer::Ok);
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
    QCOMPARE(h.dialogs.asked.size(), 2);
    QCOMPARE(h.dialogs.asked.at(1).style, Style::Error);
    QVERIFY(h.dialogs.asked.at(1).text.contains(QStringLiteral("could not be deleted")));
    QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
    QCOMPARE(form.listText(), QStringLiteral("#  w"));
    QVERIFY(editingEnabled(form));
}

QTEST_MAIN(TestSwitching)
#include "tst_switching.moc"
