// What a screen reader hears for each control of the main window, in both languages.

#include "about/frmabout.h"
#include "main_window/picturebutton.h"
#include "support/harness.h"

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <tuple>

namespace {

// Gives an empty string when Qt has no accessible interface for the widget, which includes a null
// widget. A control missing from the window then shows up as a failed comparison with the expected
// words.
QString spoken(QWidget *widget, QAccessible::Text text)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(text) : QString();
}

} // namespace

// Each test makes its own Harness and window, so it starts from a fresh window and not from one
// whose language or focus an earlier test changed. The slots ending in _data fill the rows, and Qt
// Test runs the slot of the same name once for each row.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void labelsKeepTheirText_data();
    void labelsKeepTheirText();
    void counterReadWithItsMeaning();
    void oneFocusAndPlacedEntries();
    void everyControlNamed();
    void windowWithoutDecorations();
    void linksAreLinks_data();
    void linksAreLinks();
    void aboutWindowReadOnce();
};

void TestAccessibility::names_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("names");    // English, Portuguese
    QTest::addColumn<QStringList>("tooltips"); // buttons show their keys
    // The tips default to an empty string, and names() compares them too: a row without tips
    // requires that the control shows no tooltip in either language.
    const auto row = [](const char *name, const char *control, const char *english,
                        const char *portuguese, const char *englishTip = "",
                        const char *portugueseTip = "") {
        const QStringList names{QString::fromUtf8(english), QString::fromUtf8(portuguese)};
        const QStringList tips{QString::fromUtf8(englishTip), QString::fromUtf8(portugueseTip)};
        QTest::newRow(name) << QString::fromUtf8(control) << names << tips;
    };
    row("catalogue", "List1", "Lists", "Listas");
    row("list text", "Text3", "List text", "Texto da lista");
    row("new item, by its caption", "Text1", "Item", "Ítem");
    row("add", "Command1", "Add", "Adiciona", "Add (Alt+A)", "Adiciona (Alt+A)");
    // The key in the tip belongs to the language as well: Alt+D in English becomes Alt+R in
    // Portuguese, so name and tip must change together.
    row("Del, by what it does", "Command2", "Remove the selected text",
        "Remover o texto selecionado", "Remove the selected text (Alt+D)",
        "Remover o texto selecionado (Alt+R)");
    // The toggle names the language it leads to, not the one in place, so the English window says
    // "Switch to Portuguese" and the Portuguese one offers English.
    row("toggle, by what it does", "Command7", "Switch to Portuguese", "Mudar para o inglês",
        "Switch to Portuguese (Alt+P)", "Mudar para o inglês (Alt+E)");
    row("recover", "Command8", "Recover", "Recuperar", "Recover (Alt+C)", "Recuperar (Alt+C)");
    row("print", "Command9", "Print", "Imprimir", "Print (Ctrl+P)", "Imprimir (Ctrl+P)");
    row("new list", "Command10", "New List", "Nova Lista", "New List (Ctrl+N)",
        "Nova Lista (Ctrl+N)");
    row("item caption", "Label1", "Item", "Ítem");
    row("tasks caption", "Label2", "- Tasks", "- Tarefas");
    row("help", "Command6", "Help", "Ajuda", "Help (F1)", "Ajuda (F1)");
    row("about", "Command5", "About", "Sobre", "About (Alt+B)", "Sobre (Alt+B)");
    row("exit", "Command4", "Exit", "Sair", "Exit (Ctrl+Q)", "Sair (Ctrl+Q)");
    row("clear", "Command3", "Clear", "Limpar", "Clear (Alt+L)", "Limpar (Alt+L)");
}

// The window opens in English, so index 0 is compared first; one press of Command7 then makes
// index 1 the expected one.
void TestAccessibility::names()
{
    QFETCH(QString, control);
    QFETCH(QStringList, names);
    QFETCH(QStringList, tooltips);
    Harness h;
    Form1 &form = h.open();
    QWidget *widget = form.findChild<QWidget *>(control);
    // This comparison comes before the tooltip for a reason: if the control is not found, spoken()
    // returns an empty string, the comparison fails and the test returns before the null pointer
    // is used.
    QCOMPARE(spoken(widget, QAccessible::Name), names[0]);
    QCOMPARE(widget->toolTip(), tooltips[0]);

    // The names follow the language when it is switched, not only at start-up.
    QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
    QCOMPARE(spoken(widget, QAccessible::Name), names[1]);
    QCOMPARE(widget->toolTip(), tooltips[1]);
}

// These labels show text that is itself the news, so the words for what they are belong in the
// description and not in the name.
void TestAccessibility::labelsKeepTheirText_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("descriptions"); // English, Portuguese
    const auto row
        = [](const char *name, const char *control, const char *english, const char *portuguese) {
              const QStringList names{QString::fromUtf8(english), QString::fromUtf8(portuguese)};
              QTest::newRow(name) << QString::fromUtf8(control) << names;
          };
    row("clock", "Label3", "Date and time", "Data e hora");
    row("help page", "Label5", "Help page", "Página de ajuda");
    row("web link", "Label6", "Maker's web site", "Site do fabricante");
}

void TestAccessibility::labelsKeepTheirText()
{
    QFETCH(QString, control);
    QFETCH(QStringList, descriptions);
    Harness h;
    Form1 &form = h.open();
    auto *label = qobject_cast<QLabel *>(form.findChild<QWidget *>(control));
    // An arbitrary text replaces the one shown, so a fixed name cannot pass: the name has to
    // follow the label's present text, here 42.
    label->setText(QStringLiteral("42"));
    QCOMPARE(spoken(label, QAccessible::Name), QStringLiteral("42"));
    QCOMPARE(spoken(label, QAccessible::Description), descriptions[0]);
    QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
    // Only the description is compared after the switch, because the label's text may be set anew
    // along with the language.
    QCOMPARE(spoken(label, QAccessible::Description), descriptions[1]);
}

// The counter is read with what it counts, in the language in place.
void TestAccessibility::counterReadWithItsMeaning()
{
    Harness h;
    Form1 &form = h.open();
    auto *counter = named<QLabel>(form, "Label4");
    // Two counts are enough to tell singular from plural: 1 gives "1 task" and "1 tarefa", 3 gives
    // "3 tasks" and "3 tarefas".
    for (const auto &[shown, english, portuguese] :
         {std::tuple{"1", "1 task", "1 tarefa"}, std::tuple{"3", "3 tasks", "3 tarefas"}}) {
        counter->setText(QLatin1String(shown));
        // A pass ends in Portuguese, where idioma() is 2, so the second pass has to switch back
        // before it compares the English words. The first pass starts in English and skips this.
        if (form.idioma() == 2)
            QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
        QCOMPARE(spoken(counter, QAccessible::Name), QLatin1String(english));
        QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
        QCOMPARE(spoken(counter, QAccessible::Name), QString::fromUtf8(portuguese));
    }
    // The loop leaves the window in Portuguese, which is why the description is expected in that
    // language.
    QCOMPARE(spoken(counter, QAccessible::Description), QStringLiteral("Número de tarefas"));
}

// One object says it has the focus: the focused control, or the catalogue's current entry
// while the catalogue has the focus; the entries are list items that know their place.
void TestAccessibility::oneFocusAndPlacedEntries()
{
    Harness h;
    // With the default list these two files make three entries: the default at row 0, Home at row
    // 1 and Work at row 2. The counts and rows below depend on it.
    h.writeFile(QStringLiteral("Home.mv3"), "");
    h.writeFile(QStringLiteral("Work.mv3"), "");
    Form1 &form = h.show();
    form.activateWindow();
    // Keyboard focus belongs to the active window, so the focused states mean nothing until the
    // window is active.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Walks the accessible tree below the window and collects the name of every node that claims
    // the focus. Comparing the whole list with a single name proves two things at once: the right
    // object has the focus, and no other object claims it. The walker is a std::function because
    // it has to call itself.
    const auto focused = [&form] {
        QStringList found;
        std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface *child = node->child(i);
                if (!child)
                    continue;
                if (child->state().focused)
                    found.append(child->text(QAccessible::Name));
                walk(child);
            }
        };
        walk(QAccessible::queryAccessibleInterface(&form));
        return found;
    };
    QCOMPARE(focused(), QStringList{QStringLiteral("Item")});

    auto *list = named<QListWidget>(form, "List1");
    list->setFocus();
    // From the default entry at row 0, Down makes Home the current one.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(focused(), QStringList{QStringLiteral("Home")});
    QAccessibleInterface *catalogue = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(catalogue->role(), QAccessible::List);
    QCOMPARE(catalogue->childCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QAccessibleInterface *entry = catalogue->child(row);
        QCOMPARE(entry->role(), QAccessible::ListItem);
        QCOMPARE(entry->text(QAccessible::Name), list->item(row)->text());
        // The place is counted from one: row 0 is read as "1 of 3".
        QCOMPARE(entry->text(QAccessible::Description), QStringLiteral("%1 of 3").arg(row + 1));
        QCOMPARE(catalogue->indexOfChild(entry), row);
        QCOMPARE(entry->parent(), catalogue);
        // Down was pressed once, so row 1 alone is selected.
        QCOMPARE(entry->state().selected, row == 1);
    }
    QCOMPARE(catalogue->focusChild(), catalogue->child(1));

    // Entries go with a listing of the folder and come back with the new one.
    h.writeFile(QStringLiteral("Zoo.mv3"), "");
    // Choosing another list makes the window read the folder again, which brings in the new file
    // as the fourth entry. The entries are asked for anew below, since those fetched before the
    // listing may be gone.
    h.clickEntry(QStringLiteral("Work"));
    QCOMPARE(list->count(), 4);
    QCOMPARE(catalogue->childCount(), 4);
    QCOMPARE(catalogue->child(list->count() - 1)->text(QAccessible::Name),
             list->item(list->count() - 1)->text());
    QVERIFY(catalogue->child(list->count() - 1)->isValid());

    named<QPlainTextEdit>(form, "Text1")->setFocus();
    QCOMPARE(focused(), QStringList{QStringLiteral("Item")});
}

// A control added to the window without a name fails here.
void TestAccessibility::everyControlNamed()
{
    Harness h;
    Form1 &form = h.open();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    // The language is switched at the end of a pass, so the first pass checks the English words
    // and the second the Portuguese ones.
    for (int language = 0; language < 2; ++language) {
        const auto children = form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        QVERIFY(!children.isEmpty());
        for (QWidget *child : children) {
            // What screen readers do not meet (the covered help page, words not being said)
            // needs no name.
            if (window->indexOfChild(QAccessible::queryAccessibleInterface(child)) < 0)
                continue;
            // A name or a description will do. The name is trimmed so that a label holding nothing
            // but spaces does not count as named.
            const QString said = spoken(child, QAccessible::Name).trimmed()
                                 + spoken(child, QAccessible::Description);
            QVERIFY2(!said.isEmpty(), child->metaObject()->className());
        }
        QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
    }
}

// The window is a window named by its title; what only draws, and the covered help page, are
// not among its children.
void TestAccessibility::windowWithoutDecorations()
{
    Harness h;
    Form1 &form = h.show();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Molvane"));
    // Lists the object names of the window's accessible children and checks the way back as well:
    // a child whose index is not the one it was fetched by adds a marker to the list, which is
    // looked for below.
    const auto children = [window] {
        QStringList names;
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface *child = window->child(i);
            names.append(child->object()->objectName());
            if (window->indexOfChild(child) != i)
                names.append(QStringLiteral("(index mismatch)"));
        }
        return names;
    };
    const QStringList shown = children();
    for (const char *drawing : {"Shape1", "Line1", "Label5"})
        QVERIFY2(!shown.contains(QLatin1String(drawing)), drawing);
    QVERIFY(shown.contains(QStringLiteral("Text3")));
    QVERIFY(!shown.contains(QStringLiteral("(index mismatch)")));

    // Opening the help page must bring Label5 into the tree, while Shape1 stays out of it. The
    // children are listed a second time because the first list is a copy made before the click.
    QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
    const QStringList withHelp = children();
    QVERIFY(withHelp.contains(QStringLiteral("Label5")));
    QVERIFY(!withHelp.contains(QStringLiteral("Shape1")));
}

void TestAccessibility::linksAreLinks_data()
{
    QTest::addColumn<bool>("portuguese");
    QTest::newRow("English") << false;
    QTest::newRow("Portuguese") << true;
}

void TestAccessibility::linksAreLinks()
{
    QFETCH(bool, portuguese);
    Harness h;
    // The setting has to be stored before the window is made; 2 is the value idioma() gives for
    // Portuguese.
    if (portuguese)
        h.storeSetting(QStringLiteral("Idioma"), QStringLiteral("2"));
    Form1 &form = h.show();
    auto *link = named<QLabel>(form, "Label6");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(link);
    QCOMPARE(accessible->role(), QAccessible::Link);
    QCOMPARE(accessible->text(QAccessible::Name), link->text());
    // A link must also be reachable without the mouse, so both its accessible state and its Tab
    // policy are checked.
    QVERIFY(accessible->state().focusable);
    QVERIFY(link->focusPolicy() & Qt::TabFocus);
    // A screen reader's press opens it as a click does.
    QAccessibleActionInterface *action = accessible->actionInterface();
    QVERIFY(action);
    QVERIFY(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
    // The harness's shell keeps what it was asked to open, so one press must leave one entry.
    QCOMPARE(h.shell.opened.size(), 1);
}

// The about window: its links are links, the maker's name is read once, the bands not at all.
void TestAccessibility::aboutWindowReadOnce()
{
    Harness h;
    Form1 &form = h.show();
    frmAbout about(h.shell, h.dialogs, &form);
    about.show();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&about);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QStringList children;
    int links = 0;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        const QObject *object = child->object();
        // The number is appended to each name, and it is 0 for an object without an index
        // property. An object named Label1 with index 2 is therefore listed as "Label12", and one
        // with index 3 as "Label13".
        children.append(object->objectName() + QString::number(object->property("index").toInt()));
        if (child->role() == QAccessible::Link)
            ++links;
    }
    QCOMPARE(links, 3);
    QVERIFY(children.contains(QStringLiteral("Label12")));
    for (const char *drawing : {"Label13", "shpAbout0", "shpAbout1", "lneShad0", "lneHigh0"})
        QVERIFY2(!children.contains(QLatin1String(drawing)), drawing);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
