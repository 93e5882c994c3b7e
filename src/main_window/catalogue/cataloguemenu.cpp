/*
 * Adds two actions to the catalogue, one to bring back a kept version of the list shown and one to
 * merge a conflict copy into its list. refresh() sets their text and state from CurrentList and
 * ConflictMerger: at construction, on a row change, on a language change and as the menu opens. A
 * triggered action asks those objects again instead of relying on the last refresh. The result
 * leaves by a signal, versionChosen or mergedInto; the window's text is not touched here.
 */
#include "main_window/catalogue/cataloguemenu.h"

#include "lists/currentlist.h"
#include "lists/listname.h"
#include "lists/versionhistory.h"
#include "main_window/shownlist/conflictmerger.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QEvent>
#include <QListWidget>

namespace {

// The name a list goes by in messages and in the merge action: the default file has an entry of
// its own, other files go by their name.
QString entryOf(const QString &fileName)
{
    return lists::isDefaultFile(fileName) ? lists::defaultEntry() : lists::nameOfFile(fileName);
}

// One line of the version chooser: local time, then the version's first lines trimmed and without
// the blank ones. " milk ", "" and "bread" show as "milk  ·  bread".
QString versionLine(const lists::ListVersion &version)
{
    QStringList shown;
    for (const QString &line : version.firstLines) {
        if (!line.trimmed().isEmpty())
            shown.append(line.trimmed());
    }
    //: pt_BR: (vazia)
    const QString lines
        = shown.isEmpty() ? CatalogueMenu::tr("(empty)") : shown.join(QStringLiteral("  ·  "));
    return version.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
           + QStringLiteral("   ") + lines;
}

} // namespace

CatalogueMenu::CatalogueMenu(QListWidget *catalogue, platform::Dialogs &dialogs,
                             lists::CurrentList &list, ConflictMerger &merger,
                             const ShownText &shown, QWidget *dialogParent)
    : QObject(catalogue)
    , m_catalogue(catalogue)
    , m_dialogs(dialogs)
    , m_list(list)
    , m_merger(merger)
    , m_shown(shown)
    , m_dialogParent(dialogParent)
    , m_versions(new QAction(catalogue))
    , m_merge(new QAction(catalogue))
{
    m_versions->setObjectName(QStringLiteral("EarlierVersions"));
    m_merge->setObjectName(QStringLiteral("MergeInto"));
    connect(m_versions, &QAction::triggered, this, &CatalogueMenu::chooseEarlierVersion);
    connect(m_merge, &QAction::triggered, this, &CatalogueMenu::mergeShownCopy);
    // The order of these calls is the order on the menu.
    catalogue->addAction(m_versions);
    catalogue->addAction(m_merge);
    // Made afresh as the menu opens, and whenever another list is shown.
    catalogue->installEventFilter(this);
    // Context menu events arrive at the viewport, language changes at the catalogue itself, hence
    // a filter on both.
    catalogue->viewport()->installEventFilter(this);
    connect(catalogue, &QListWidget::currentRowChanged, this, &CatalogueMenu::refresh);
    refresh();
}

bool CatalogueMenu::eventFilter(QObject *watched, QEvent *event)
{
    // The refresh comes before the event goes on to its receiver, so the menu opens with current
    // entries.
    if (event->type() == QEvent::ContextMenu
        || (event->type() == QEvent::LanguageChange && watched == m_catalogue))
        refresh();
    return QObject::eventFilter(watched, event);
}

void CatalogueMenu::refresh()
{
    //: pt_BR: Versões anteriores…
    m_versions->setText(tr("Earlier versions…"));
    const QString shown = m_list.fileName();
    m_versions->setEnabled(lists::isListFileName(shown)
                           && m_list.unwritable() == lists::Unwritable::No);
    // Has a value when the file shown is a copy that can be merged into a list. Without one the
    // action is hidden, and the empty name in its text is not seen.
    const std::optional<QString> list = m_merger.listOfCopy(shown);
    m_merge->setVisible(list.has_value());
    //: pt_BR: Juntar a %1
    m_merge->setText(tr("Merge into %1").arg(list ? entryOf(*list) : QString()));
}

void CatalogueMenu::chooseEarlierVersion()
{
    const QString fileName = m_list.fileName();
    // The same condition as in refresh(), checked again because the action's enabled state dates
    // from the last refresh.
    if (!lists::isListFileName(fileName) || m_list.unwritable() != lists::Unwritable::No)
        return;
    const QString path = m_merger.historyPath(fileName);
    lists::VersionHistory &history = m_merger.history();
    // The text shown now is no earlier version; every other is offered.
    QList<lists::ListVersion> versions = history.versions(path);
    const QString shown = m_shown.text();
    QStringList items;
    QList<lists::ListVersion> offered;
    // items and offered grow together, so a position in the box is a position in offered. If the
    // first of three versions equals the text shown, two are offered, and choosing 0 means the
    // second version. A version that cannot be read differs from any text, so it is offered too
    // and reported once chosen.
    for (const lists::ListVersion &version : std::as_const(versions)) {
        if (history.read(path, version.id) == shown)
            continue;
        items.append(versionLine(version));
        offered.append(version);
    }
    if (items.isEmpty()) {
        m_dialogs.message(
            m_dialogParent,
            //: pt_BR: Nenhuma versão anterior da lista "%1" foi guardada.
            tr("No earlier version of the list \"%1\" is kept.").arg(entryOf(fileName)),
            platform::Dialogs::Style::Exclamation);
        return;
    }
    const std::optional<int> chosen = m_dialogs.chooseItem(
        m_dialogParent,
        //: pt_BR: Versões anteriores
        tr("Earlier versions"),
        //: pt_BR: Versões anteriores da lista "%1", a mais nova primeiro. A escolhida vai para a
        //: janela; Ctrl+Z a desfaz.
        tr("Earlier versions of the list \"%1\", the newest first. The one chosen goes into the "
           "window; Ctrl+Z undoes it.")
            .arg(entryOf(fileName)),
        items);
    // The list shown may have changed while the box was open: the version is of its own list.
    if (!chosen || m_list.fileName() != fileName)
        return;
    // The texts compared above were not kept, so the chosen one is read again, and that read may
    // fail.
    const std::optional<QString> text = history.read(path, offered.at(*chosen).id);
    if (!text) {
        m_dialogs.message(m_dialogParent,
                          //: pt_BR: Essa versão não pode mais ser lida.
                          tr("That version can no longer be read."),
                          platform::Dialogs::Style::Exclamation);
        return;
    }
    emit versionChosen(*text);
}

void CatalogueMenu::mergeShownCopy()
{
    const QString copy = m_list.fileName();
    const std::optional<QString> list = m_merger.listOfCopy(copy);
    if (!list)
        return;
    // The text passed is the one in the window, not one read from the copy's file. Without success
    // no signal is sent, and the window stays on the copy.
    if (m_merger.mergeByHand(copy, m_shown.text()))
        emit mergedInto(*list);
}
