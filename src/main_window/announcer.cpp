#include "main_window/announcer.h"

#include <QTimer>

Announcer::Announcer(QWidget *window)
    : QLabel(window)
{
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextFormat(Qt::PlainText);
    // No room on the screen: only its accessible object is met.
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::itemAdded(const QString &item, int tasks)
{
    //: Said to screen readers in place of an item added with no text.
    //: pt_BR: Item vazio
    const QString said = item.trimmed().isEmpty() ? tr("Empty item") : item.simplified();
    if (tasks == 1) {
        //: Said to screen readers after Add: the item, and that the list has one task now.
        //: pt_BR: %1 adicionado, 1 tarefa
        say(tr("%1 added, 1 task").arg(said));
        return;
    }
    //: Said to screen readers after Add: the item and how many tasks the list has now.
    //: pt_BR: %1 adicionado, %2 tarefas
    say(tr("%1 added, %2 tasks").arg(said, QString::number(tasks)));
}

void Announcer::helpShown(bool shown)
{
    if (shown) {
        //: Said to screen readers as the help page covers the list.
        //: pt_BR: Página de ajuda; F1 ou Esc volta para a lista
        say(tr("Help page; F1 or Escape goes back to the list"));
    } else {
        //: Said to screen readers as the help page goes and the list shows again.
        //: pt_BR: Página de ajuda fechada
        say(tr("Help page closed"));
    }
}

void Announcer::say(const QString &text)
{
    QTimer::singleShot(0, this, [this, text] {
        // Hidden and shown again, so that the same words twice are spoken twice.
        hide();
        setText(text);
        show();
    });
}
