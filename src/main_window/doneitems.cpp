#include "main_window/doneitems.h"

#include "app/settings.h"
#include "lists/donemark.h"
#include "main_window/itemcommands.h"
#include "main_window/listdocument.h"
#include "main_window/themecolours.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>

namespace {

/** Strikes done items through and dims them, as a format of the view: the text stays. */
class DoneItemFormat : public QSyntaxHighlighter
{
public:
    DoneItemFormat(QPlainTextEdit *listBox)
        : QSyntaxHighlighter(listBox->document())
        , m_listBox(listBox)
    {
        refresh();
    }

    /**
     * Takes the box's colours and sets the format on every paragraph at once (so the toolkit's
     * own later pass finds nothing to do), unheard by the document's watchers: the text did
     * not change, and the list box would read it back as a change made by other hands.
     */
    void refresh()
    {
        m_format.setFontStrikeOut(true);
        m_format.setForeground(themecolours::doneText(m_listBox));
        const QSignalBlocker unheard(document());
        rehighlight();
    }

protected:
    void highlightBlock(const QString &text) override
    {
        // A large list's paragraph holds many lines, joined by line separators.
        const QStringView all(text);
        qsizetype start = 0;
        while (start <= all.size()) {
            qsizetype end = all.indexOf(QChar(u'\u2028'), start);
            if (end < 0)
                end = all.size();
            if (lists::isDoneItem(all.sliced(start, end - start)))
                setFormat(int(start), int(end - start), m_format);
            start = end + 1;
        }
    }

private:
    QPlainTextEdit *m_listBox;
    QTextCharFormat m_format;
};

} // namespace

DoneItems::DoneItems(QWidget *window, QPlainTextEdit *listBox, ItemCommands &items,
                     platform::Settings &settings, Needs needs)
    : QObject(window)
    , m_listBox(listBox)
    , m_viewport(listBox->viewport())
    , m_items(items)
    , m_settings(settings)
    , m_needs(std::move(needs))
    , m_format(new DoneItemFormat(listBox))
{
    const auto action = [this](const char *name, auto handler) {
        auto *made = new QAction(this);
        made->setObjectName(QLatin1String(name));
        connect(made, &QAction::triggered, this, handler);
        return made;
    };
    m_done = action("MarkDone", [this] { toggle(); });
    m_hide = action("HideDone", [this](bool checked) { setHidden(checked); });
    m_hide->setCheckable(true);
    m_remove = action("RemoveDone", [this] { removeDone(); });
    m_hiddenCount = new QAction(this);
    m_hiddenCount->setObjectName(QStringLiteral("DoneHiddenCount"));
    m_hiddenCount->setEnabled(false);
    retranslate();

    // From anywhere in the window, as typing goes to the item box after each command.
    auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), window);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, [this] { toggle(); });
    m_viewport->installEventFilter(this);
    m_listBox->installEventFilter(this);

    const bool hidden = m_settings.hidesDone();
    m_hide->setChecked(hidden);
    m_items.setDoneHidden(hidden);
}

DoneItems::~DoneItems() = default;

void DoneItems::retranslate()
{
    //: Marks the selected items done, or open again.
    //: pt_BR: Feit&o
    m_done->setText(tr("D&one"));
    m_done->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    m_done->setShortcutContext(Qt::WidgetShortcut);
    //: pt_BR: Oc&ultar itens feitos
    m_hide->setText(tr("&Hide done items"));
    //: pt_BR: Re&mover itens feitos
    m_remove->setText(tr("Re&move done items"));
}

void DoneItems::addTo(QMenu &menu)
{
    retranslate();
    const bool change = m_needs.mayChange();
    m_done->setEnabled(change);
    m_remove->setEnabled(change);
    menu.addSeparator();
    menu.addActions({m_done, m_hide, m_remove});
    if (m_items.doneHidden()) {
        //: pt_BR: Itens feitos ocultos: %1
        m_hiddenCount->setText(tr("Done items hidden: %1").arg(m_items.model().doneCount()));
        menu.addAction(m_hiddenCount);
    }
}

void DoneItems::toggle()
{
    if (m_needs.mayChange())
        m_items.toggleDone();
}

void DoneItems::setHidden(bool hidden)
{
    m_hide->setChecked(hidden);
    m_items.setDoneHidden(hidden);
    m_settings.setHidesDone(hidden);
}

void DoneItems::removeDone()
{
    if (!m_needs.mayChange() || m_items.model().doneCount() == 0)
        return;
    m_needs.keepShownVersion();
    m_items.removeDone();
}

std::optional<qsizetype> DoneItems::markAt(QPoint at) const
{
    const QTextCursor nearest = m_listBox->cursorForPosition(at);
    const QTextDocument *document = m_listBox->document();
    const lists::ListPlace place = listdocument::placeAt(document, nearest.position());
    if (place.column > 1 || !lists::isItem(m_items.model().line(place.line)))
        return std::nullopt;
    QTextCursor start(m_listBox->document());
    start.setPosition(listdocument::positionOf(document, {place.line, 0}));
    const QRect before = m_listBox->cursorRect(start);
    start.setPosition(start.position() + 1);
    const QRect after = m_listBox->cursorRect(start);
    if (at.x() < before.left() || at.x() > after.left() || at.y() < before.top()
        || at.y() > before.bottom())
        return std::nullopt;
    return place.line;
}

bool DoneItems::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listBox && event->type() == QEvent::PaletteChange) {
        static_cast<DoneItemFormat *>(m_format)->refresh();
        return false;
    }
    if (watched != m_viewport || event->type() != QEvent::MouseButtonPress)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier
        || !m_needs.mayChange() || m_items.busy())
        return false;
    const std::optional<qsizetype> line = markAt(mouse->position().toPoint());
    if (!line)
        return false;
    m_items.toggleDone(*line);
    return true;
}
